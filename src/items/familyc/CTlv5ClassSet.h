#pragma once
// Class-set blocks of the SYMBOLA RK line (tags "BKU2", "ADD2"): header
// blocks only, carried as received (their inner layout is not needed). The
// catalog format has no fields for them; they travel on the link and in
// raw item files.

#include "items/familyc/CTelvaObject5.h"

class CTlv5ClassSet : public CTelvaObject5 {
public:
    const char* GetClassName() const override { return "CTlv5ClassSet"; }
    CTelvaObject* NewInstance() const override;

    std::string GetDisplayName() override { return "Class-Set"; }
    int GetCompatibilityGroup() override { return 3; }
    // A catalog entry cannot stand for a class-set block: refused.
    bool ReadHeaderRecord(CTextFile* reader, uint8_t* header, uint16_t length) override;
};
