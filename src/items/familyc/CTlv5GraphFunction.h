#pragma once
// Graph and recursion functions of the SYMBOLA RK line (type number 2;
// file names beginning "AN", "BN", "CN" are recursion functions).
// Data: 0-1 graph type (16-bit, low byte first), 2 select info, 3 colour
// info, 4.. expression tokens, a final byte.

#include "items/familyc/CTlv5Mcs.h"

class CTlv5GraphFunction : public CTlv5Mcs {
public:
    static constexpr int kGraphType = 0;
    static constexpr int kSelectInfo = 2;
    static constexpr int kColorInfo = 3;
    static constexpr int kExpression = 4;

    const char* GetClassName() const override { return "CTlv5GraphFunction"; }
    CTelvaObject* NewInstance() const override;
    const char* GetDataType() const override { return "GF"; }

    std::string GetDisplayName() override { return "Graph Function"; }
    // "Y=Data" functions go into a new "Y=Data" collection, the others into
    // a new "Function" collection.
    CTelvaObject* WrapForCatalog() override;
    // "Graph Function:", then per header the graph-type letter, the file
    // name, the relation and the expression.
    void ShowInEditor(IEditBuffer* edit, int header) override;

    // The graph type of a header (0 without data).
    int GetGraphType(int header);
    // The view's letter and relation of a graph type (empty for others).
    static std::string GraphLetter(int graphType);
    static std::string GraphRelation(int graphType);

protected:
    // The expression of a data block as display text.
    static std::string ExpressionDisplay(const uint8_t* data, uint32_t size);

    bool WriteRecordLines(CTextFile* writer, int header, const uint8_t* data, uint32_t size) override;
    bool ReadRecordLines(CTextFile* reader, int header, std::vector<uint8_t>& block) override;
};

// Recursion functions ("AN", "BN", "CN"; Data Type "RF"): stored and
// recorded as graph functions.
class CTlv5RecursionFunction : public CTlv5GraphFunction {
public:
    const char* GetClassName() const override { return "CTlv5RecursionFunction"; }
    CTelvaObject* NewInstance() const override;
    const char* GetDataType() const override { return "RF"; }

    std::string GetDisplayName() override { return "Recursion Function"; }
    // "Recursion Function:", then per header the file name, "=" and the
    // expression.
    void ShowInEditor(IEditBuffer* edit, int header) override;
};
