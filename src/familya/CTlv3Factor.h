#pragma once
// Family A graph factor "GF": one packet of two numbers. It becomes a
// family B graph factor ("VAL"/"FT") "Xfct", "Yfct" in the "Y=Data" group.

#include "familya/CTelvaObject3.h"

class CTlv3Factor : public CTelvaObject3 {
public:
    const char* GetClassName() const override { return "CTlv3Factor"; }
    CTelvaObject* NewInstance() const override { return new CTlv3Factor; }

    int ExpectedPackets(int) override { return 1; }
    uint32_t PacketSize(int header, int) override { return IsR8(header) ? 18 : 22; }
    void PrepareTransfer(CLinkChannel* link) override { PrepareProgress(link, PacketSize(0, 0)); }
    CItemList* ConvertToCatalogList() override;
};
