#pragma once
// "BU": a memory backup, only ever inside an "AL" transfer. One packet of
// 32768 bytes ("TYPEA00", "TYPEA02" in bytes 2-8) or 8128 bytes
// ("TYPEA01"); other models send nothing. It becomes nothing.

#include "familya/CTelvaObject3.h"

class CTlv3BackUp : public CTelvaObject3 {
public:
    const char* GetClassName() const override { return "CTlv3BackUp"; }
    CTelvaObject* NewInstance() const override { return new CTlv3BackUp; }

    int ExpectedPackets(int) override { return 1; }
    uint32_t PacketSize(int header, int) override;
    void PrepareTransfer(CLinkChannel* link) override { PrepareProgress(link, PacketSize(0, 0)); }
    CItemList* ConvertToCatalogList() override { return nullptr; }
};
