/*
 * Shows, writes and reads memories whose data is a token text followed by one final byte. The base
 * class does the work for all of them, leaving that byte out of views and records and keeping room
 * for it on reading. Subclasses supply titles, names and suffixes, and the algebra ones also wrap
 * themselves into a collection.
 */
#include "items/familyc/CTlv5TokenMemory.h"

#include "items/CTextFile.h"
#include "items/familyc/CTlv5Collection.h"
#include "items/familyc/FamilyCRecords.h"

#include <cstring>
#include <new>

using namespace FamilyCRecords;

std::string CTlv5TokenMemory::ViewName(int header)
{
    return NameDisplay(HeaderField(header, kFileName, kNameWidth), kNameWidth);
}

std::string CTlv5TokenMemory::TextDisplay(int header)
{
    uint32_t size = 0;
    const uint8_t* data = GetHeaderData(header, &size);
    // Size 5 shows 4 token bytes; size 0 or 1 holds no text and gives an empty string.
    return data && size > 1 ? DisplayText(data, size - 1) : std::string();
}

void CTlv5TokenMemory::ShowInEditor(IEditBuffer* edit, int)
{
    if (!edit)
        return;
    Show(edit, ViewTitle() + "\r\n");
    // The view covers the whole item, so the header argument is ignored; headers without data get
    // no line.
    for (int h = 0; h < GetHeaderCount(); ++h) {
        if (!GetHeaderData(h, nullptr))
            continue;
        Show(edit, ViewName(h) + ":" + TextDisplay(h) + ViewSuffix() + "\r\n");
    }
    if (ViewEndsWithEmptyLine())
        Show(edit, "\r\n");
}

bool CTlv5TokenMemory::WriteRecordLines(CTextFile* writer, int, const uint8_t* data, uint32_t size)
{
    return WriteLine(writer, size > 1 ? EscapeText(data, size - 1) : std::string());
}

bool CTlv5TokenMemory::ReadRecordLines(CTextFile* reader, int, std::vector<uint8_t>& block)
{
    std::string tokens;
    // The reserve of 1 keeps the final byte after the tokens: 4 tokens fill a block of 5, while 6
    // need it to grow to 7.
    return ReadTokenText(reader, tokens) && PutTokens(block, 0, tokens, 1);
}

// ---------------------------------------------------------------------------

CTelvaObject* CTlv5FunctionMemory::NewInstance() const
{
    return new (std::nothrow) CTlv5FunctionMemory;
}

std::string CTlv5FunctionMemory::GetEntryName(int entry)
{
    const uint8_t* name = HeaderField(entry, kFileName, kNameWidth);
    if (!name)
        return std::string();
    // The pointer starts at header byte 10, so the number in byte 14 is name[4]; "FMEM" and 3 give
    // "FMEM3".
    return NameBytes(name, 4) + std::to_string(name[kNumber - kFileName]);
}

bool CTlv5FunctionMemory::WriteFileNameField(CTextFile* writer, int header)
{
    const uint8_t* name = HeaderField(header, kFileName, kNameWidth);
    if (!name)
        return false;
    return WriteLine(writer, "File Name:" + NameText(name, 4) + std::to_string(name[kNumber - kFileName]));
}

bool CTlv5FunctionMemory::ReadFileNameField(const std::string& value, uint8_t* header)
{
    // "FMEM3": the first four characters are the name, the rest the number.
    uint32_t number = 0;
    // At least one digit must follow the four characters. The number is parsed first, so a bad one
    // leaves the header untouched.
    if (value.size() <= 4 || !ParseDecimal(value.substr(4), 255, number))
        return false;
    std::memset(header + kFileName, 0xFF, 4);
    if (!StoreName(header + kFileName, 4, value.substr(0, 4)))
        return false;
    header[kNumber] = static_cast<uint8_t>(number);
    return true;
}

CTelvaObject* CTlv5CasVarMemory::NewInstance() const
{
    return new (std::nothrow) CTlv5CasVarMemory;
}

CTelvaObject* CTlv5AlgebraAns::NewInstance() const
{
    return new (std::nothrow) CTlv5AlgebraAns;
}

CTelvaObject* CTlv5AlgebraAns::WrapForCatalog()
{
    // A failed allocation passes null, and WrapInto then returns this item itself.
    return WrapInto(new (std::nothrow) CTlv5AlgebraCollection);
}

CTelvaObject* CTlv5AlgebraEqn::NewInstance() const
{
    return new (std::nothrow) CTlv5AlgebraEqn;
}

CTelvaObject* CTlv5AlgebraEqn::WrapForCatalog()
{
    return WrapInto(new (std::nothrow) CTlv5AlgebraCollection);
}
