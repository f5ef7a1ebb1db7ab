#pragma once
// Graph zoom factors (data type "FT"): one header per setting, each with one
// element. They go into the "Y=Data" group.

#include "items/CTlv4Value.h"

class CTlv4GraphFactor : public CTlv4Value {
public:
    const char* GetClassName() const override { return "CTlv4GraphFactor"; }
    CTelvaObject* NewInstance() const override;

    std::string GetDisplayName() override { return "Graph Factor"; }
    int GetEntryCount() override { return 0; }
    // "Graph Factor:", then "<name>=<value>" per header.
    void ShowInEditor(IEditBuffer* edit, int header) override;
};
