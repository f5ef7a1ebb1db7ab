#pragma once
// Recursion table ranges (data type "RR"): one header per setting, each with one
// element. They go into the "Y=Data" group.

#include "items/CTlv4Value.h"

class CTlv4RecursionRange : public CTlv4Value {
public:
    const char* GetClassName() const override { return "CTlv4RecursionRange"; }
    CTelvaObject* NewInstance() const override;

    std::string GetDisplayName() override { return "Recursion Range"; }
    int GetEntryCount() override { return 0; }
    // "Recursion Range:", then "<name>=<value>" per header.
    void ShowInEditor(IEditBuffer* edit, int header) override;
};
