#pragma once
// Matrices (data type "MT"): one header per matrix, rows x columns
// elements. All matrices of a document form one item.

#include "items/CTlv4Value.h"

class CTlv4Matrix : public CTlv4Value {
public:
    const char* GetClassName() const override { return "CTlv4Matrix"; }
    CTelvaObject* NewInstance() const override;

    std::string GetDisplayName() override { return "Matrix"; }
    // "<name> : <r> rows, <c> columns", then "[<row>,<column>] = <value>"
    // per element.
    void ShowInEditor(IEditBuffer* edit, int header) override;
};
