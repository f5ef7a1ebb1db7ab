#pragma once
// Lists (data type "LT"): one header per list, rows elements in one
// column. All lists of one list file (group name) form one item; lists
// with a group name go into the "List File" group.

#include "items/CTlv4Value.h"

class CTlv4List : public CTlv4Value {
public:
    const char* GetClassName() const override { return "CTlv4List"; }
    CTelvaObject* NewInstance() const override;

    // The list file name of header 0 as escape text, or "List".
    std::string GetDisplayName() override;
    // "<name> : <n> data", then "[<row>] = <value>" per element.
    void ShowInEditor(IEditBuffer* edit, int header) override;
};
