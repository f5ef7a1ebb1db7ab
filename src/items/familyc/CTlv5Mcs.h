#pragma once
// Base of every main-memory file of the SYMBOLA RK line (tag "MCS1").
// Header: 0-3 "MCS1", 4 communication switch, 5-8 Capacity (the size of
// the data block, big-endian), 9 type number (signed), 10-17 file name,
// 18-25 option name (group name such as "Y=Data" or a list file), 26-37
// 0xFF. The data block of a header is exactly Capacity bytes.

#include "items/familyc/CTelvaObject5.h"

#include <cstdint>
#include <string>
#include <vector>

class CTlv5Collection;

class CTlv5Mcs : public CTelvaObject5 {
public:
    static constexpr int kCommSwitch = 4;
    static constexpr int kCapacity = 5;
    static constexpr int kTypeNumber = 9;
    static constexpr int kFileName = 10;
    static constexpr int kOptionName = 18;
    static constexpr int kNameWidth = 8;

    const char* GetClassName() const override { return "CTlv5Mcs"; }
    CTelvaObject* NewInstance() const override;

    // The file name, byte for byte, up to its first 0xFF.
    std::string GetEntryName(int entry) override;
    // The option name up to its first 0xFF.
    std::string PromptName(int header) override;
    uint32_t DataSize(int header, int position, int part) override;
    // Same class and the same option name (all 8 bytes).
    bool IsSameItem(CTelvaObject* other) override;
    // Option names, then file names; 0 when both are equal.
    int CompareHeader(const uint8_t* header, const uint8_t* bytes, uint16_t size) override;
    HeaderKeyKind GetHeaderKey(const uint8_t* header, uint16_t size, CHeaderKey& key) const override;
    int GetCompatibilityGroup() override { return 2; }

    bool WriteHeaderRecord(CTextFile* writer, int header) override;
    bool ReadHeaderRecord(CTextFile* reader, uint8_t* header, uint16_t length) override;
    // Name bytes after the names and the fill of bytes 26-37.
    void CatalogNormalForm(int header, std::vector<uint8_t>& headerBytes, std::vector<uint8_t>& block) override;
    bool WriteDataRecord(CTextFile* writer, int header, int position) override;
    bool ReadDataRecord(CTextFile* reader, uint32_t* size) override;

    // What every main-memory file has: its data block, and the MCS lines
    // and data type of its catalog header record.
    virtual uint8_t* GetHeaderData(int header, uint32_t* size);
    virtual bool WriteMcsFields(CTextFile* writer, int header);
    virtual bool WriteDataType(CTextFile* writer, int header);

    // The class's Data Type code of the catalog records.
    virtual const char* GetDataType() const { return "MP"; }

    uint32_t Capacity(int header) const { return HeaderNumber(header, kCapacity, 4); }
    // Name fields of a header up to their first 0xFF (empty when missing).
    std::string FileNameBytes(int header) const;
    std::string OptionNameBytes(int header) const;
    // True when the option name of the header begins with `prefix`.
    bool OptionNameBeginsWith(int header, const char* prefix) const;

protected:
    // False for the classes whose items are one per class whatever their
    // option names (function memories, pictures).
    virtual bool IdentityByOptionName() const { return true; }

    // The record's lines (between "%Data Record" and "%End") of `header`.
    virtual bool WriteRecordLines(CTextFile* writer, int header, const uint8_t* data, uint32_t size);
    // Reads the lines after "%Data Record" up to and including "%End" into
    // `block`, which holds Capacity zero bytes; text records may grow it
    // (the header's Capacity follows). False for a line that does not fit.
    virtual bool ReadRecordLines(CTextFile* reader, int header, std::vector<uint8_t>& block);
    // The File Name line of the header record.
    virtual bool WriteFileNameField(CTextFile* writer, int header);
    virtual bool ReadFileNameField(const std::string& value, uint8_t* header);

    // Stores token bytes at `offset`, keeping `reserve` bytes after them
    // (the final byte of the data); the block grows to take a text that
    // does not fit. False when it would grow beyond any calculator's memory.
    static bool PutTokens(std::vector<uint8_t>& block, size_t offset, const std::string& tokens, size_t reserve);

    // Moves this item into `collection` (which takes it as a member) and
    // returns the collection; this item when the collection could not be
    // made or refused it.
    CTelvaObject* WrapInto(CTlv5Collection* collection);

    // Appends text at the edit control's caret.
    static void Show(IEditBuffer* edit, const std::string& text);
};
