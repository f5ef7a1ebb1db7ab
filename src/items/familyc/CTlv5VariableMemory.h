#pragma once
// An alpha memory of the SYMBOLA RK line (type number 0, Data Type "VM"):
// one value, 9 bytes (18 when complex).

#include "items/familyc/CTlv5Mcs.h"

class CTlv5VariableMemory : public CTlv5Mcs {
public:
    const char* GetClassName() const override { return "CTlv5VariableMemory"; }
    CTelvaObject* NewInstance() const override;
    const char* GetDataType() const override { return "VM"; }

    std::string GetDisplayName() override { return "Alpha-Mem"; }
    // "Alpha Memory:", then per header the file name, "=" and the value.
    void ShowInEditor(IEditBuffer* edit, int header) override;
    void CatalogNormalForm(int header, std::vector<uint8_t>& headerBytes, std::vector<uint8_t>& block) override;

protected:
    bool WriteRecordLines(CTextFile* writer, int header, const uint8_t* data, uint32_t size) override;
    bool ReadRecordLines(CTextFile* reader, int header, std::vector<uint8_t>& block) override;
};
