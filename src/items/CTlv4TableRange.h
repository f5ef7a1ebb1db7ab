#pragma once
// Table ranges (data type "TR"): one header per setting, each with one
// element. They go into the "Y=Data" group.

#include "items/CTlv4Value.h"

class CTlv4TableRange : public CTlv4Value {
public:
    const char* GetClassName() const override { return "CTlv4TableRange"; }
    CTelvaObject* NewInstance() const override;

    std::string GetDisplayName() override { return "Table Range"; }
    int GetEntryCount() override { return 0; }
    // "Table Range:", then "<name>=<value>" per header.
    void ShowInEditor(IEditBuffer* edit, int header) override;
};
