#pragma once
// Family B functions (Format "FNC"): graph, recursion and other functions.
// Header: 6-9 capacity (data size + 2), 10-16 function name, 17 mark,
// 18-25 group name, 26-43 three options of 6 bytes. One record of one
// block per header: the formula's token bytes ended by 0xFF. Functions go
// into the "Y=Data" group of a catalog.

#include "items/CTelvaObject4.h"

class CTlv4Function : public CTelvaObject4 {
public:
    const char* GetClassName() const override { return "CTlv4Function"; }
    CTelvaObject* NewInstance() const override { return new CTlv4Function; }

    int GetFirstBlock(int header, int record) override;
    uint32_t DataSize(int header, int record, int part) override;
    // The function name (7 bytes), raw.
    std::string PromptName(int header) override;
    // Function names, marks, then group names.
    int CompareHeader(const uint8_t* header, const uint8_t* bytes, uint16_t size) override;
    HeaderKeyKind GetHeaderKey(const uint8_t* header, uint16_t size, CHeaderKey& key) const override;
    bool CheckHeader(const uint8_t* header, uint16_t length) override;

    bool ReadHeaderRecord(CTextFile* reader, uint8_t* header, uint16_t length) override;
    bool ReadDataRecords(CTextFile* reader, int* count) override;
    bool WriteHeaderRecord(CTextFile* writer, int header) override;
    bool WriteDataRecord(CTextFile* writer, int header, int record) override;

protected:
    // One line per header: name, mark and formula as display text.
    void ShowFunctions(IEditBuffer* edit, const char* title);
};
