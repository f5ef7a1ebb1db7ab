#pragma once
// Function memories ("TXT"/"FM").

#include "items/CTlv4Text.h"

class CTlv4FunctionMemory : public CTlv4Text {
public:
    const char* GetClassName() const override { return "CTlv4FunctionMemory"; }
    CTelvaObject* NewInstance() const override { return new CTlv4FunctionMemory; }

    std::string GetDisplayName() override { return "F-mem"; }
    int GetEntryCount() override { return 0; }
    // "Function Memory:", then "name:text " per header.
    void ShowInEditor(IEditBuffer* edit, int header) override;
    // Progress over six units; CTelvaObject4Link.cpp.
    void PrepareTransfer(CLinkChannel* link) override;
};
