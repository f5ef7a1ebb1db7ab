#pragma once
// An add-in application of the SYMBOLA RK line (tag "ADD1"). Header: 0-3
// "ADD1", 4-7 add-in process (4 characters), 8-11 data count, 12-15 data
// length, 16-19 size of the data block, 20-23 save drive (4 characters),
// 24-37 0xFF. All add-ins are one item; every header is kept.

#include "items/familyc/CTelvaObject5.h"

class CTlv5Addin : public CTelvaObject5 {
public:
    static constexpr int kProcess = 4;
    static constexpr int kDataCount = 8;
    static constexpr int kDataLength = 12;
    static constexpr int kCapacity = 16;
    static constexpr int kSaveDrive = 20;

    const char* GetClassName() const override { return "CTlv5Addin"; }
    CTelvaObject* NewInstance() const override;

    std::string GetDisplayName() override { return "ADD-IN"; }
    int GetCompatibilityGroup() override { return 4; }
    bool CanOpenEntry(int, int, int) override { return false; }
    uint32_t DataSize(int header, int position, int part) override;

    // The fill of bytes 24-37.
    void CatalogNormalForm(int header, std::vector<uint8_t>& headerBytes, std::vector<uint8_t>& block) override;
    bool WriteHeaderRecord(CTextFile* writer, int header) override;
    bool ReadHeaderRecord(CTextFile* reader, uint8_t* header, uint16_t length) override;
    bool WriteDataRecord(CTextFile* writer, int header, int position) override;
    bool ReadDataRecord(CTextFile* reader, uint32_t* size) override;
};
