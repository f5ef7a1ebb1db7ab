/*
 * Converts add-in headers between their binary form and the keyword lines of a catalog record. The
 * writer puts the lines out in a fixed order and the reader searches for the keywords in that same
 * order, so the two have to change together. The size of the data block is taken from the header's
 * capacity field, and the block itself passes through the shared hex record routines.
 */
#include "items/familyc/CTlv5Addin.h"

#include "items/CTextFile.h"
#include "items/familyc/FamilyCRecords.h"

#include <cstring>
#include <new>

using namespace FamilyCRecords;

CTelvaObject* CTlv5Addin::NewInstance() const
{
    return new (std::nothrow) CTlv5Addin;
}

uint32_t CTlv5Addin::DataSize(int header, int, int)
{
    return HeaderNumber(header, kCapacity, 4);
}

void CTlv5Addin::CatalogNormalForm(int, std::vector<uint8_t>& headerBytes, std::vector<uint8_t>&)
{
    // kSaveDrive + 4 is 24, the first byte after the last field, so headers that differ only in
    // their fill get the same catalog form.
    FillFrom(headerBytes, kSaveDrive + 4, kHeaderSize, 0xFF);
}

bool CTlv5Addin::WriteHeaderRecord(CTextFile* writer, int header)
{
    // Numbers are unsigned 32-bit: written as such they read back whole.
    return WriteRawField(writer, "Format:", header, 0, 4) && WriteLine(writer, "Type Number:") &&
           WriteLine(writer, "File Name:") && WriteLine(writer, "Option Name:") &&
           WriteRawField(writer, "AddinProcess:", header, kProcess, 4) &&
           WriteFormatted(writer, "DataCount:%lu", static_cast<unsigned long>(HeaderNumber(header, kDataCount, 4))) &&
           WriteFormatted(writer, "DataLength:%lu",
                          static_cast<unsigned long>(HeaderNumber(header, kDataLength, 4))) &&
           WriteFormatted(writer, "Capacity:%lu", static_cast<unsigned long>(HeaderNumber(header, kCapacity, 4))) &&
           WriteRawField(writer, "SaveDrive:", header, kSaveDrive, 4);
}

bool CTlv5Addin::ReadHeaderRecord(CTextFile* reader, uint8_t* header, uint16_t length)
{
    // The fields below are stored at fixed offsets up to byte 23 without further checks.
    if (!header || length < kHeaderSize)
        return false;
    std::string line;
    int at = 0;
    if (!ReadRecordFormat(reader, header))
        return false;
    // These lines must be present and in this order, but their values are not stored.
    if (!SkipToKeyword(reader, "Type Number", line) || !SkipToKeyword(reader, "File Name", line) ||
        !SkipToKeyword(reader, "Option Name", line))
        return false;

    // An empty value leaves its bytes as they are.
    struct RawField {
        const char* keyword;
        int offset;
    };
    auto readRaw = [&](const RawField& field) {
        if (!SkipToKeyword(reader, field.keyword, line, &at))
            return false;
        std::string raw = WholeValue(line, at);
        std::memcpy(header + field.offset, raw.data(), raw.size() < 4 ? raw.size() : 4);
        return true;
    };
    auto readNumber = [&](const RawField& field) {
        if (!SkipToKeyword(reader, field.keyword, line, &at))
            return false;
        std::string text = WordValue(line, at);
        // An empty value counts as success, while text that is not a decimal number of at most
        // 4294967295 fails the whole header.
        if (text.empty())
            return true;
        uint32_t number = 0;
        if (!ParseDecimal(text, 0xFFFFFFFFu, number))
            return false;
        // Big-endian: 4096 is stored as 00 00 10 00.
        PutBig(number, header + field.offset, 4);
        return true;
    };
    // Evaluated left to right, which gives the search order. The first failure ends the chain, and
    // fields stored before it stay in the header.
    return readRaw({"AddinProcess", kProcess}) && readNumber({"DataCount", kDataCount}) &&
           readNumber({"DataLength", kDataLength}) && readNumber({"Capacity", kCapacity}) &&
           readRaw({"SaveDrive", kSaveDrive});
}

bool CTlv5Addin::WriteDataRecord(CTextFile* writer, int header, int)
{
    return WriteHexDataRecord(writer, header);
}

bool CTlv5Addin::ReadDataRecord(CTextFile* reader, uint32_t* size)
{
    return ReadHexDataRecord(reader, size);
}
