#pragma once
// Family A variable memories: "AM" and "AD" (the 28 variables r, theta,
// A ... Z) and "DM". H16(4) packets follow the header, each one variable:
// with "R8" an 8-byte number at offset 2, otherwise a complex value of two
// 10-byte numbers at offsets 2 and 12. "AM"/"AD" become family B variable
// memories ("VAL"/"VM", group "Variable"); "DM" becomes nothing.
//
// The variables are the packets that are not end packets, in order,
// whatever H16(4) says; more than 28 are refused.

#include "familya/CTelvaObject3.h"

class CTlv3VariableMemory : public CTelvaObject3 {
public:
    static constexpr int kVariables = 28;

    const char* GetClassName() const override { return "CTlv3VariableMemory"; }
    CTelvaObject* NewInstance() const override { return new CTlv3VariableMemory; }

    int ExpectedPackets(int header) override { return static_cast<int>(H16(header, 4)); }
    uint32_t PacketSize(int header, int) override { return IsR8(header) ? 10 : 22; }
    bool AcceptPacket(int header, int packet, int block) override;
    void PrepareTransfer(CLinkChannel* link) override;
    CItemList* ConvertToCatalogList() override;

    // The name of variable i (0xCD, 0xCE, then "A" ... "Z").
    static std::string VariableName(int index);

private:
    bool IsDisplayMemory() const;
};
