#pragma once
// Main-memory files of the SYMBOLA RK line that hold one token text and a
// final byte: function memories, CAS variable memories and the algebra
// answer and equation memories. Record: the tokens (Capacity - 1 bytes) as
// escape text; read back like any token text.

#include "items/familyc/CTlv5Mcs.h"

class CTlv5TokenMemory : public CTlv5Mcs {
public:
    const char* GetClassName() const override { return "CTlv5TokenMemory"; }

    // The view's title, then per header "<name>:<text><suffix>".
    void ShowInEditor(IEditBuffer* edit, int header) override;

protected:
    virtual std::string ViewTitle() const = 0;
    // The name shown in front of a header's text.
    virtual std::string ViewName(int header);
    // What follows each text, and whether an empty line closes the view.
    virtual std::string ViewSuffix() const { return std::string(); }
    virtual bool ViewEndsWithEmptyLine() const { return false; }

    // The text of a header's data as display text (without the final byte).
    std::string TextDisplay(int header);

    bool WriteRecordLines(CTextFile* writer, int header, const uint8_t* data, uint32_t size) override;
    bool ReadRecordLines(CTextFile* reader, int header, std::vector<uint8_t>& block) override;
};

// "F-Mem" (type 4, Data Type "FM"). File names such as FMEM3: bytes 10-13
// and a number in byte 14. All function memories form one item.
class CTlv5FunctionMemory : public CTlv5TokenMemory {
public:
    static constexpr int kNumber = 14;

    const char* GetClassName() const override { return "CTlv5FunctionMemory"; }
    CTelvaObject* NewInstance() const override;
    const char* GetDataType() const override { return "FM"; }
    std::string GetDisplayName() override { return "F-Mem"; }
    // File-name bytes 10-13 followed by byte 14 in decimal.
    std::string GetEntryName(int entry) override;

protected:
    bool IdentityByOptionName() const override { return false; }
    std::string ViewTitle() const override { return "Function Memory:"; }
    std::string ViewName(int header) override { return GetEntryName(header); }
    std::string ViewSuffix() const override { return " "; }
    bool WriteFileNameField(CTextFile* writer, int header) override;
    bool ReadFileNameField(const std::string& value, uint8_t* header) override;
};

// "CAS Var mem" (type 254, file names "var..."; Data Type "CVM").
class CTlv5CasVarMemory : public CTlv5TokenMemory {
public:
    const char* GetClassName() const override { return "CTlv5CasVarMemory"; }
    CTelvaObject* NewInstance() const override;
    const char* GetDataType() const override { return "CVM"; }
    std::string GetDisplayName() override { return "CAS Var mem"; }
    bool CanOpenEntry(int, int, int) override { return false; }

protected:
    std::string ViewTitle() const override { return "CAS Variable:"; }
};

// "ANS" (type 254, file names "ANS..."; Data Type "AAM"): in the "Algebra"
// collection.
class CTlv5AlgebraAns : public CTlv5TokenMemory {
public:
    const char* GetClassName() const override { return "CTlv5AlgebraAns"; }
    CTelvaObject* NewInstance() const override;
    const char* GetDataType() const override { return "AAM"; }
    std::string GetDisplayName() override { return "ANS"; }
    CTelvaObject* WrapForCatalog() override;
    bool IsCountedWhenLast() override { return false; }

protected:
    std::string ViewTitle() const override { return "Algebra ANS:"; }
    bool ViewEndsWithEmptyLine() const override { return true; }
};

// "Equation" (type 254, file names "eqn..."; Data Type "AEM"): in the
// "Algebra" collection.
class CTlv5AlgebraEqn : public CTlv5TokenMemory {
public:
    const char* GetClassName() const override { return "CTlv5AlgebraEqn"; }
    CTelvaObject* NewInstance() const override;
    const char* GetDataType() const override { return "AEM"; }
    std::string GetDisplayName() override { return "Equation"; }
    CTelvaObject* WrapForCatalog() override;
    bool IsCountedWhenLast() override { return false; }

protected:
    std::string ViewTitle() const override { return "Algebra Equation:"; }
    bool ViewEndsWithEmptyLine() const override { return true; }
};
