#pragma once
// Family B memories (Format "MEM"): graph memories, dynamic graph
// memories, whole-memory backups and other memories. Header: 6-9 capacity,
// 10-17 data name, 18-25 group name, 26-32 model, then options. One record
// per header, kept in parts: (c - 3) / 65000 + 1 parts for capacity c,
// each its own block of 65000 bytes but the last, together c - 2 bytes.
// On the link and in raw files the parts of the record form one packet.

#include "items/CTelvaObject4.h"
#include "items/FamilyBHeaderLines.h"

class CTlv4Memory : public CTelvaObject4 {
public:
    static constexpr uint32_t kPartSize = 65000;

    const char* GetClassName() const override { return "CTlv4Memory"; }
    CTelvaObject* NewInstance() const override { return new CTlv4Memory; }

    // The data name of header 0 as escape text.
    std::string GetDisplayName() override;
    int GetEntryCount() override { return 0; }
    bool CanOpenEntry(int, int, int) override { return false; }
    // Same class and equal data names of header 0.
    bool IsSameItem(CTelvaObject* other) override;
    // Data names, then group names.
    int CompareHeader(const uint8_t* header, const uint8_t* bytes, uint16_t size) override;
    HeaderKeyKind GetHeaderKey(const uint8_t* header, uint16_t size, CHeaderKey& key) const override;

    // A header's blocks are the parts of its one record.
    int GetHeaderBlockCount(int header) override;
    int GetRecordBlockCount(int header, int record) override;
    uint32_t DataSize(int header, int record, int part) override;
    std::string PromptName(int header) override;
    bool CheckHeader(const uint8_t* header, uint16_t length) override;

    bool ReadHeaderRecord(CTextFile* reader, uint8_t* header, uint16_t length) override;
    bool ReadDataRecords(CTextFile* reader, int* count) override;
    bool WriteHeaderRecord(CTextFile* writer, int header) override;
    bool WriteDataRecord(CTextFile* writer, int header, int record) override;

    // Parts of a record of capacity c (0 below 3).
    static int PartCount(uint32_t capacity);
    uint32_t GetCapacity(int header) const;

protected:
    virtual const HeaderLineTable& HeaderLines() const { return kMemoryHeaderLines; }
};
