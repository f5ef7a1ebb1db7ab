#pragma once
// Graph functions ("FNC"/"GF").

#include "items/CTlv4Function.h"

class CTlv4GraphFunction : public CTlv4Function {
public:
    const char* GetClassName() const override { return "CTlv4GraphFunction"; }
    CTelvaObject* NewInstance() const override { return new CTlv4GraphFunction; }

    std::string GetDisplayName() override { return "Graph Function"; }
    int GetEntryCount() override { return 0; }
    // "Graph Function:", then one line per header: name, mark, formula.
    void ShowInEditor(IEditBuffer* edit, int header) override;
};
