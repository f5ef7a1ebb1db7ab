#pragma once
// Family A graph functions: "G1" (one), "GA" (all, one header each up to
// an end header), "A1" and "AA" (dynamic graph, one and all). Each header
// brings the formula's token bytes in one packet. They become family B
// graph functions ("FNC"/"GF") in a "Y=Data" group; "A1" becomes nothing.
//
// Header bytes the conversion reads: 7 selection, 8 graph type (name
// prefix and mark), 9 colour, 10 "also in the table" when 0, 11 bit 0 the
// table selection.

#include "familya/CTlv3Program.h"

class CTlv3GraphFunctionOne : public CTlv3TextItem {
public:
    static constexpr int kMaxFunctions = 20;

    const char* GetClassName() const override { return "CTlv3GraphFunctionOne"; }
    CTelvaObject* NewInstance() const override { return new CTlv3GraphFunctionOne; }
    CItemList* ConvertToCatalogList() override;

protected:
    // Function headers from the family A headers (at most 20 that are not
    // end headers, or only the first), named by their graph type.
    CItemList* ConvertGraphFunctions(bool allHeaders);
};

class CTlv3GraphFunctionAll : public CTlv3GraphFunctionOne {
public:
    const char* GetClassName() const override { return "CTlv3GraphFunctionAll"; }
    CTelvaObject* NewInstance() const override { return new CTlv3GraphFunctionAll; }
    bool NeedsEndPacket() override { return true; }
    void PrepareTransfer(CLinkChannel* link) override { PreparePacketCount(link); }
    CItemList* ConvertToCatalogList() override;
};

class CTlv3DynamicGraphOne : public CTlv3TextItem {
public:
    const char* GetClassName() const override { return "CTlv3DynamicGraphOne"; }
    CTelvaObject* NewInstance() const override { return new CTlv3DynamicGraphOne; }
    bool NeedsEndPacket() override { return true; }
    void PrepareTransfer(CLinkChannel* link) override { PreparePacketCount(link); }
    // Nothing: a single dynamic function has no family B form.
    CItemList* ConvertToCatalogList() override { return nullptr; }
};

class CTlv3DynamicGraphAll : public CTlv3DynamicGraphOne {
public:
    const char* GetClassName() const override { return "CTlv3DynamicGraphAll"; }
    CTelvaObject* NewInstance() const override { return new CTlv3DynamicGraphAll; }
    // Up to 20 functions "Y1", "Y2", ... with mark "=".
    CItemList* ConvertToCatalogList() override;
};

// The family B function header and data for one family A function header
// (shared with the table conversions).
namespace familya {
class CItemBuilder;
}
void AddGraphFunction(familya::CItemBuilder& builder, const std::vector<uint8_t>& data,
                      const std::string& name, const std::string& mark,
                      const std::vector<std::string>& options);
