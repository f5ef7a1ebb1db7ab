#pragma once
// A memory backup of the SYMBOLA RK line (tag "BKU1"). Header: 0-3 "BKU1",
// 4-7 memory type (4 characters, also the name), 8-11 size of the data
// block, 12-37 0xFF. All backups are one item; a backup of a memory type
// already held replaces it.

#include "items/familyc/CTelvaObject5.h"

class CTlv5BackUp : public CTelvaObject5 {
public:
    static constexpr int kMemoryType = 4;
    static constexpr int kCapacity = 8;

    const char* GetClassName() const override { return "CTlv5BackUp"; }
    CTelvaObject* NewInstance() const override;

    std::string GetDisplayName() override { return "Backup"; }
    // The memory type, 4 raw bytes.
    std::string GetEntryName(int entry) override;
    int GetCompatibilityGroup() override { return 3; }
    bool CanOpenEntry(int, int, int) override { return false; }
    uint32_t DataSize(int header, int position, int part) override;
    // Equal memory types.
    int CompareHeader(const uint8_t* header, const uint8_t* bytes, uint16_t size) override;
    HeaderKeyKind GetHeaderKey(const uint8_t* header, uint16_t size, CHeaderKey& key) const override;

    // The fill of bytes 12-37.
    void CatalogNormalForm(int header, std::vector<uint8_t>& headerBytes, std::vector<uint8_t>& block) override;
    bool WriteHeaderRecord(CTextFile* writer, int header) override;
    bool ReadHeaderRecord(CTextFile* reader, uint8_t* header, uint16_t length) override;
    bool WriteDataRecord(CTextFile* writer, int header, int position) override;
    bool ReadDataRecord(CTextFile* reader, uint32_t* size) override;
};
