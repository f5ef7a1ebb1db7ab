#pragma once
// A program ("TXT"/"PG"): the item the program editor opens and stores.

#include "items/CTlv4Text.h"

class CTlv4ProgramFile : public CTlv4Text {
public:
    const char* GetClassName() const override { return "CTlv4ProgramFile"; }
    CTelvaObject* NewInstance() const override { return new CTlv4ProgramFile; }

    std::string GetDisplayName() override { return "Program"; }
    // The file name as escape text.
    std::string GetEntryName(int entry) override;
    bool IsProgramText() override { return true; }
    // One header "TXT"/"PG" of capacity 3 with the name and group name
    // (bytes copied unchanged, cut to the fields) and the data byte 0xFF.
    int16_t CreateNew(const std::string& name, const std::string& groupName) override;
    // "Filename:" with the name, then the listing.
    void ShowInEditor(IEditBuffer* edit, int header) override;
    // Takes the listing back from the second line on (whole lines). False,
    // with the item unchanged, for more than the block limit or without
    // memory.
    bool StoreFromEditor(IEditBuffer* edit, int header) override;
};
