#pragma once
// Family B texts (Format "TXT"): programs, function memories and other
// token texts. Header: 6-9 capacity (data size + 2), 10-17 file name,
// 18-25 group name, 26-33 password, 34-41 four options. One record of one
// block per header (block index = header index): the token bytes ended by
// 0xFF.

#include "items/CTelvaObject4.h"

class CTlv4Text : public CTelvaObject4 {
public:
    const char* GetClassName() const override { return "CTlv4Text"; }
    CTelvaObject* NewInstance() const override { return new CTlv4Text; }

    int GetFirstBlock(int header, int record) override;
    uint32_t DataSize(int header, int record, int part) override;
    // The file name, raw.
    std::string PromptName(int header) override;
    // File names, then group names.
    int CompareHeader(const uint8_t* header, const uint8_t* bytes, uint16_t size) override;
    HeaderKeyKind GetHeaderKey(const uint8_t* header, uint16_t size, CHeaderKey& key) const override;
    bool CheckHeader(const uint8_t* header, uint16_t length) override;

    bool ReadHeaderRecord(CTextFile* reader, uint8_t* header, uint16_t length) override;
    bool ReadDataRecords(CTextFile* reader, int* count) override;
    bool WriteHeaderRecord(CTextFile* writer, int header) override;
    bool WriteDataRecord(CTextFile* writer, int header, int record) override;

    // The capacity field of a header (0 when missing).
    uint32_t GetCapacity(int header) const;
};

// One block per header for texts and functions: block index = header index.
int OneBlockPerHeader(const CTelvaObject* item, int header);
