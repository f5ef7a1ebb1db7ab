#pragma once
// Variable (alpha) memories (data type "VM"): one header per variable,
// each with one element.

#include "items/CTlv4Value.h"

class CTlv4VariableMemory : public CTlv4Value {
public:
    const char* GetClassName() const override { return "CTlv4VariableMemory"; }
    CTelvaObject* NewInstance() const override;

    std::string GetDisplayName() override { return "Var mem"; }
    int GetEntryCount() override { return 0; }
    // "Variable:", then "<name>=<value>" per header that has a value.
    void ShowInEditor(IEditBuffer* edit, int header) override;
};
