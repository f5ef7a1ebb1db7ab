#pragma once
// Main-memory files of the SYMBOLA RK line whose bytes the program does not
// interpret: pictures, graph memories and dynamic memories. Record: the
// bytes as upper-case hex, 16 bytes (32 digits) per line, the last line
// shorter; read back line by line, blank lines skipped. None of them is
// opened in the editor.

#include "items/familyc/CTlv5Mcs.h"

class CTlv5HexMemory : public CTlv5Mcs {
public:
    const char* GetClassName() const override { return "CTlv5HexMemory"; }
    bool CanOpenEntry(int, int, int) override { return false; }

protected:
    bool WriteRecordLines(CTextFile* writer, int header, const uint8_t* data, uint32_t size) override;
    bool ReadRecordLines(CTextFile* reader, int header, std::vector<uint8_t>& block) override;
};

// "Picture" (type 7, Data Type "PC"): 2048 bytes, written as two halves of
// 64 lines with an empty line between them. All pictures form one item.
class CTlv5Picture : public CTlv5HexMemory {
public:
    static constexpr uint32_t kHalf = 1024;

    const char* GetClassName() const override { return "CTlv5Picture"; }
    CTelvaObject* NewInstance() const override;
    const char* GetDataType() const override { return "PC"; }
    std::string GetDisplayName() override { return "Picture"; }

protected:
    bool IdentityByOptionName() const override { return false; }
    bool WriteRecordLines(CTextFile* writer, int header, const uint8_t* data, uint32_t size) override;
};

// "G-Mem" (type 254, file names "GMEM..."; Data Type "GM").
class CTlv5GraphMemory : public CTlv5HexMemory {
public:
    const char* GetClassName() const override { return "CTlv5GraphMemory"; }
    CTelvaObject* NewInstance() const override;
    const char* GetDataType() const override { return "GM"; }
    std::string GetDisplayName() override { return "G-Mem"; }
};

// "DynaMem" (type 254, file names "D_MEM..."; Data Type "DM"): in the
// "DynaMem" collection.
class CTlv5DynaMemory : public CTlv5HexMemory {
public:
    const char* GetClassName() const override { return "CTlv5DynaMemory"; }
    CTelvaObject* NewInstance() const override;
    const char* GetDataType() const override { return "DM"; }
    std::string GetDisplayName() override { return "DynaMem"; }
    CTelvaObject* WrapForCatalog() override;
};

// "DynaMemG" (type 254, file names "D_MEMG..."; Data Type "DMG"): in the
// "DynaMem" collection.
class CTlv5DynaGraphMemory : public CTlv5HexMemory {
public:
    const char* GetClassName() const override { return "CTlv5DynaGraphMemory"; }
    CTelvaObject* NewInstance() const override;
    const char* GetDataType() const override { return "DMG"; }
    std::string GetDisplayName() override { return "DynaMemG"; }
    CTelvaObject* WrapForCatalog() override;
};
