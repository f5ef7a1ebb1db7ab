#pragma once
// "AL": a transfer of everything. After its own header come the headers of
// its members, each followed by the member's packets, until a header that
// starts with 0x17, 0x17. Each member is an item of its own code (a backup
// "BU" only arrives here) and becomes a child of "AL"; the conversion
// joins the members' conversions.

#include "familya/CTelvaObject3.h"

class CTlv3All : public CTelvaObject3 {
public:
    const char* GetClassName() const override { return "CTlv3All"; }
    CTelvaObject* NewInstance() const override { return new CTlv3All; }

    bool NeedsEndPacket() override { return true; }
    // Members end their headers with 0x17, 0xFF; "AL" itself with 0x17, 0x17.
    bool IsEndHeader(const uint8_t* bytes, uint16_t size) override;
    void PrepareTransfer(CLinkChannel* link) override { PreparePacketCount(link); }
    // Every member converted in order, joined by the merge rule (equal
    // items and groups become one).
    CItemList* ConvertToCatalogList() override;

protected:
    bool TransferAll(const Source& source) override;
};
