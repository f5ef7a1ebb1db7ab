#pragma once
// Family A view window "GR": one packet of nine numbers (Xmin, Xmax, Xscl,
// Ymin, Ymax, Yscl, T-theta min, max, pitch). It becomes a family B view
// window ("VAL"/"WD") of nine headers, group name "V", 0x99, "Win1", in a
// "V-Window" group.

#include "familya/CTelvaObject3.h"

class CTlv3Range : public CTelvaObject3 {
public:
    static constexpr int kNumbers = 9;

    const char* GetClassName() const override { return "CTlv3Range"; }
    CTelvaObject* NewInstance() const override { return new CTlv3Range; }

    int ExpectedPackets(int) override { return 1; }
    uint32_t PacketSize(int header, int) override { return IsR8(header) ? 74 : 92; }
    void PrepareTransfer(CLinkChannel* link) override { PrepareProgress(link, PacketSize(0, 0)); }
    CItemList* ConvertToCatalogList() override;

    static std::string SettingName(int index);
};
