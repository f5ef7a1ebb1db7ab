#pragma once
// Family A statistics data: "SS" (single-variable data, two numbers per
// packet) and "SR" (regression data, three numbers per packet). H16(4)
// packets follow the header; the elements are the packets that are not
// end packets. They become family B lists ("VAL"/"LT") "List 1", "List 2"
// ("SS") or "List 3" ... "List 5" ("SR"), at most 255 elements each (the
// calculator's list length).

#include "familya/CTelvaObject3.h"

class CTlv3StatisticsSdData : public CTelvaObject3 {
public:
    static constexpr int kMaxElements = 255;

    const char* GetClassName() const override { return "CTlv3StatisticsSdData"; }
    CTelvaObject* NewInstance() const override { return new CTlv3StatisticsSdData; }

    int ExpectedPackets(int header) override { return static_cast<int>(H16(header, 4)); }
    uint32_t PacketSize(int header, int) override { return IsR8(header) ? 18 : 22; }
    void PrepareTransfer(CLinkChannel* link) override;
    CItemList* ConvertToCatalogList() override;

protected:
    // Lists `firstList` ... of the `lists` numbers of every packet.
    CItemList* ConvertLists(int lists, int firstList);
};

class CTlv3StatisticsRegData : public CTlv3StatisticsSdData {
public:
    const char* GetClassName() const override { return "CTlv3StatisticsRegData"; }
    CTelvaObject* NewInstance() const override { return new CTlv3StatisticsRegData; }

    uint32_t PacketSize(int header, int) override { return IsR8(header) ? 26 : 32; }
    CItemList* ConvertToCatalogList() override;
};
