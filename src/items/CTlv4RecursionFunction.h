#pragma once
// Recursion functions ("FNC"/"RF").

#include "items/CTlv4Function.h"

class CTlv4RecursionFunction : public CTlv4Function {
public:
    const char* GetClassName() const override { return "CTlv4RecursionFunction"; }
    CTelvaObject* NewInstance() const override { return new CTlv4RecursionFunction; }

    std::string GetDisplayName() override { return "Recursion Function"; }
    int GetEntryCount() override { return 0; }
    // "Recursion Function:", then one line per header: name, mark, formula.
    void ShowInEditor(IEditBuffer* edit, int header) override;
};
