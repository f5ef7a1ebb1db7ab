#pragma once
// The algebra input and output replay memories of the SYMBOLA RK line
// (type 254, file names "REPLAYI" / "REPLAYO"; Data Types "AIR" / "AOR"):
// a sequence of 0-terminated token strings, ended by an empty string or the
// end of the block. Record: one line per string.

#include "items/familyc/CTlv5Mcs.h"

#include <vector>

class CTlv5AlgebraReplay : public CTlv5Mcs {
public:
    const char* GetClassName() const override { return "CTlv5AlgebraReplay"; }

    CTelvaObject* WrapForCatalog() override;
    bool IsCountedWhenLast() override { return false; }
    // The title, then "%d/%d:" and the string per string (numbered down
    // from the count).
    void ShowInEditor(IEditBuffer* edit, int header) override;

    // The strings of a header's data, in order.
    std::vector<std::string> GetStrings(int header);

protected:
    virtual std::string ViewTitle() const = 0;
    // How one string is shown.
    virtual std::string ViewString(const std::string& tokens);
    virtual bool ViewEndsWithEmptyLine() const { return false; }

    bool WriteRecordLines(CTextFile* writer, int header, const uint8_t* data, uint32_t size) override;
    bool ReadRecordLines(CTextFile* reader, int header, std::vector<uint8_t>& block) override;
};

class CTlv5AlgebraInputReplay : public CTlv5AlgebraReplay {
public:
    const char* GetClassName() const override { return "CTlv5AlgebraInputReplay"; }
    CTelvaObject* NewInstance() const override;
    const char* GetDataType() const override { return "AIR"; }
    std::string GetDisplayName() override { return "InputReplay"; }

protected:
    std::string ViewTitle() const override { return "Algebra InputReplay:"; }
};

class CTlv5AlgebraOutputReplay : public CTlv5AlgebraReplay {
public:
    const char* GetClassName() const override { return "CTlv5AlgebraOutputReplay"; }
    CTelvaObject* NewInstance() const override;
    const char* GetDataType() const override { return "AOR"; }
    std::string GetDisplayName() override { return "OutputReplay"; }

protected:
    std::string ViewTitle() const override { return "Algebra OutputReplay:"; }
    // The string without its last two characters, and " [n]" when those
    // two read as a decimal number n other than 0.
    std::string ViewString(const std::string& tokens) override;
    bool ViewEndsWithEmptyLine() const override { return true; }
};
