#pragma once
// A program of the SYMBOLA RK line (type number 1, Data Type "PG").
// Data: 0-7 password (calculator codes), 8-9 base-n flag (big-endian),
// 10.. program tokens, a final 0 byte.

#include "items/familyc/CTlv5Mcs.h"

class CTlv5ProgramFile : public CTlv5Mcs {
public:
    static constexpr int kPassword = 0;
    static constexpr int kPasswordWidth = 8;
    static constexpr int kBaseN = 8;
    static constexpr int kText = 10;

    const char* GetClassName() const override { return "CTlv5ProgramFile"; }
    CTelvaObject* NewInstance() const override;
    const char* GetDataType() const override { return "PG"; }

    std::string GetDisplayName() override { return "Program"; }
    // The file name as escape text.
    std::string GetEntryName(int entry) override;
    bool IsProgramText() override { return true; }

    // A new program: an MCS1 header of Capacity 11 with the names (at most
    // 8 bytes each) and 11 zero bytes of data. The header index, or -1.
    int16_t CreateNew(const std::string& name, const std::string& groupName) override;
    // "Filename:" and the name, then the listing in display text.
    void ShowInEditor(IEditBuffer* edit, int header) override;
    // Lines 2 to the last become the program's tokens; password and base-n
    // flag are kept; Capacity is the token count + 11. False, with the item
    // as it was, for more than the block limit or when memory runs out.
    bool StoreFromEditor(IEditBuffer* edit, int header) override;
    // Also the password's fill: 0xFF after it (which no text can hold)
    // counts as the 0 bytes the record reader supplies.
    void CatalogNormalForm(int header, std::vector<uint8_t>& headerBytes, std::vector<uint8_t>& block) override;

protected:
    bool WriteRecordLines(CTextFile* writer, int header, const uint8_t* data, uint32_t size) override;
    bool ReadRecordLines(CTextFile* reader, int header, std::vector<uint8_t>& block) override;
};
