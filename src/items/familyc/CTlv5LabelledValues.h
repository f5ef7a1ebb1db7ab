#pragma once
// Main-memory files of the SYMBOLA RK line that hold a fixed row of
// labelled values: view windows, graph factors, table ranges and recursion
// ranges. Record: one line per value, the label immediately followed by the
// value in file form; read back in line order, 9 bytes each from offset 0.

#include "items/familyc/CTlv5Mcs.h"

class CTlv5LabelledValues : public CTlv5Mcs {
public:
    const char* GetClassName() const override { return "CTlv5LabelledValues"; }

    // The title line of the view and then "label value" per element.
    void ShowInEditor(IEditBuffer* edit, int header) override;
    void CatalogNormalForm(int header, std::vector<uint8_t>& headerBytes, std::vector<uint8_t>& block) override;

    // The labels of the values, in order ("Xmin ", ...), and their number.
    virtual const char* const* Labels(int& count) const = 0;
    // The view's first line (without its line end).
    virtual std::string ViewTitle(int header) = 0;

protected:
    bool WriteRecordLines(CTextFile* writer, int header, const uint8_t* data, uint32_t size) override;
    bool ReadRecordLines(CTextFile* reader, int header, std::vector<uint8_t>& block) override;
};

// "V-Window" (type 5, file names "VMEM", "VWIN"; Data Type "WD"): 11 values.
class CTlv5ViewWindow : public CTlv5LabelledValues {
public:
    const char* GetClassName() const override { return "CTlv5ViewWindow"; }
    CTelvaObject* NewInstance() const override;
    const char* GetDataType() const override { return "WD"; }
    std::string GetDisplayName() override { return "V-Window"; }
    // Into a new "Y=Data" collection when the option name begins with
    // "Y=Data", else itself.
    CTelvaObject* WrapForCatalog() override;
    const char* const* Labels(int& count) const override;
    std::string ViewTitle(int header) override;
};

// "GraphFactor" (type 5, file name "FACTOR"; Data Type "GFA"): 2 values.
class CTlv5GraphFactor : public CTlv5LabelledValues {
public:
    const char* GetClassName() const override { return "CTlv5GraphFactor"; }
    CTelvaObject* NewInstance() const override;
    const char* GetDataType() const override { return "GFA"; }
    std::string GetDisplayName() override { return "GraphFactor"; }
    CTelvaObject* WrapForCatalog() override;
    const char* const* Labels(int& count) const override;
    std::string ViewTitle(int) override { return "Graph Factor:"; }
};

// "TableRange" (type 254, file name "RANGE"; Data Type "TR"): 3 values.
class CTlv5TableRange : public CTlv5LabelledValues {
public:
    const char* GetClassName() const override { return "CTlv5TableRange"; }
    CTelvaObject* NewInstance() const override;
    const char* GetDataType() const override { return "TR"; }
    std::string GetDisplayName() override { return "TableRange"; }
    CTelvaObject* WrapForCatalog() override;
    const char* const* Labels(int& count) const override;
    std::string ViewTitle(int) override { return "Table Range:"; }
};

// "RecursionRange" (type 254, file name "RECRG"; Data Type "RR"): 14 values.
class CTlv5RecursionRange : public CTlv5LabelledValues {
public:
    const char* GetClassName() const override { return "CTlv5RecursionRange"; }
    CTelvaObject* NewInstance() const override;
    const char* GetDataType() const override { return "RR"; }
    std::string GetDisplayName() override { return "RecursionRange"; }
    CTelvaObject* WrapForCatalog() override;
    const char* const* Labels(int& count) const override;
    std::string ViewTitle(int) override { return "Recursion Range:"; }
};
