#pragma once
// A whole-memory backup ("MEM"/"BU"). It cannot share a catalog with other
// items (compatibility group 3) and ends a transfer or raw file by itself:
// no end packet follows it.

#include "items/CTlv4Memory.h"

class CTlv4BackUp : public CTlv4Memory {
public:
    const char* GetClassName() const override { return "CTlv4BackUp"; }
    CTelvaObject* NewInstance() const override { return new CTlv4BackUp; }

    int GetCompatibilityGroup() override { return 3; }
    bool NeedsEndPacket() override { return false; }
    // Progress in bytes of the whole backup; CTelvaObject4Link.cpp.
    void PrepareTransfer(CLinkChannel* link) override;

protected:
    const HeaderLineTable& HeaderLines() const override { return kBackUpHeaderLines; }
};
