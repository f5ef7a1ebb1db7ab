#pragma once
// A special setting of the SYMBOLA RK line (tag "SET1"). Header: 0-3
// "SET1", 4 number, 5 recursion type data, 6-13 option name, 14-37 0xFF; no
// data. All specials are one item and any two special headers are equal,
// so a new special replaces the first one held. Specials live in the
// "Y=Data" collection.

#include "items/familyc/CTelvaObject5.h"

class CTlv5Special : public CTelvaObject5 {
public:
    static constexpr int kNumber = 4;
    static constexpr int kRecrTypeData = 5;
    static constexpr int kOptionName = 6;
    static constexpr int kNameWidth = 8;

    const char* GetClassName() const override { return "CTlv5Special"; }
    CTelvaObject* NewInstance() const override;

    std::string GetDisplayName() override { return "Special"; }
    std::string GetEntryName(int) override { return std::string(); }
    int GetEntryCount() override { return 0; }
    int GetCompatibilityGroup() override { return 1; }
    bool CanOpenEntry(int, int, int) override { return false; }
    int CompareHeader(const uint8_t* header, const uint8_t* bytes, uint16_t size) override;
    HeaderKeyKind GetHeaderKey(const uint8_t* header, uint16_t size, CHeaderKey& key) const override;
    // The option name up to its first 0xFF.
    std::string PromptName(int header) override;
    CTelvaObject* WrapForCatalog() override;
    // Headers only; a declined header ends the item (CTelvaObject5Link.cpp).
    bool SendItem(CLinkChannel* link) override;

    // The option name's end and the fill of bytes 14-37.
    void CatalogNormalForm(int header, std::vector<uint8_t>& headerBytes, std::vector<uint8_t>& block) override;
    bool WriteHeaderRecord(CTextFile* writer, int header) override;
    bool ReadHeaderRecord(CTextFile* reader, uint8_t* header, uint16_t length) override;
    bool ReadDataRecord(CTextFile* reader, uint32_t* size) override;
};
