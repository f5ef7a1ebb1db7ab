#pragma once
// View-window settings (data type "WD"): one header per setting (Xmin,
// Xmax, ...), each with one element, all of one window in one item
// (same group name). The graph screen's window ("Y=Data" group name) goes
// into the "Y=Data" group, the others into "V-Window".

#include "items/CTlv4Value.h"

class CTlv4ViewWindow : public CTlv4Value {
public:
    const char* GetClassName() const override { return "CTlv4ViewWindow"; }
    CTelvaObject* NewInstance() const override;

    // "V-Window" for the graph screen's window, else the group name of
    // header 0 as escape text.
    std::string GetDisplayName() override;
    int GetEntryCount() override { return 0; }
    // "<display name>:", then "<name> = <value>" per header.
    void ShowInEditor(IEditBuffer* edit, int header) override;
};
