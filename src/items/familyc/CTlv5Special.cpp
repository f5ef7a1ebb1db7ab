/*
 * Turns header-only settings into catalog records and back, and places them in their collection.
 * The header carries everything: the record writer and reader handle the same fields in the same
 * order, and the data record is an empty frame. Comparison and key agree that any two usable
 * headers are the same.
 */
#include "items/familyc/CTlv5Special.h"

#include "items/CTextFile.h"
#include "items/familyc/CTlv5Collection.h"
#include "items/familyc/FamilyCRecords.h"

#include <cstring>
#include <new>

using namespace FamilyCRecords;

CTelvaObject* CTlv5Special::NewInstance() const
{
    return new (std::nothrow) CTlv5Special;
}

int CTlv5Special::CompareHeader(const uint8_t* header, const uint8_t* bytes, uint16_t size)
{
    // Contents are not looked at: 0 (equal) for any two non-empty headers, -1 when one is null or
    // the size is 0.
    return header && bytes && size > 0 ? 0 : -1;
}

CTelvaObject::HeaderKeyKind CTlv5Special::GetHeaderKey(const uint8_t* header, uint16_t size, CHeaderKey& key) const
{
    // Every header equals every other: one key for all.
    if (!header || size == 0)
        return keyNever;
    // An empty key is the same for every header, which matches CompareHeader; the keyNever case
    // above matches its -1.
    key.size = 0;
    return keyMade;
}

std::string CTlv5Special::PromptName(int header)
{
    return NameBytes(HeaderField(header, kOptionName, kNameWidth), kNameWidth);
}

CTelvaObject* CTlv5Special::WrapForCatalog()
{
    auto* collection = new (std::nothrow) CTlv5DrawData;
    if (!collection)
        return this;
    if (!collection->TakeContents(this, true)) {
        // The item must let go of the collection before the delete, or its parent would be a
        // dangling pointer.
        SetParent(nullptr);
        delete collection;
        return this;
    }
    return collection;
}

void CTlv5Special::CatalogNormalForm(int, std::vector<uint8_t>& headerBytes, std::vector<uint8_t>&)
{
    EndName(headerBytes, kOptionName, kNameWidth);
    // Starts at 6 + 8 = 14, the first byte after the option name.
    FillFrom(headerBytes, kOptionName + kNameWidth, kHeaderSize, 0xFF);
}

bool CTlv5Special::WriteHeaderRecord(CTextFile* writer, int header)
{
    const uint8_t* h = HeaderField(header, 0, kHeaderSize);
    if (!h)
        return false;
    return WriteRawField(writer, "Format:", header, 0, 4) && WriteLine(writer, "Type Number:") &&
           WriteLine(writer, "File Name:") &&
           WriteLine(writer, "Option Name:" + NameText(h + kOptionName, kNameWidth)) &&
           WriteFormatted(writer, "Number:%u", static_cast<unsigned>(h[kNumber])) &&
           WriteFormatted(writer, "RecrTypeData:%u", static_cast<unsigned>(h[kRecrTypeData]));
}

bool CTlv5Special::ReadHeaderRecord(CTextFile* reader, uint8_t* header, uint16_t length)
{
    if (!header || length < kHeaderSize)
        return false;
    std::string line;
    uint32_t number = 0;
    if (!ReadRecordFormat(reader, header))
        return false;
    // Both lines are written without a value, so they are only stepped over.
    if (!SkipToKeyword(reader, "Type Number", line) || !SkipToKeyword(reader, "File Name", line))
        return false;
    if (!ReadNameField(reader, "Option Name", header + kOptionName, kNameWidth))
        return false;
    if (!ReadDecimalField(reader, "Number", 255, number))
        return false;
    // The limit of 255 in the read above means the cast loses nothing.
    header[kNumber] = static_cast<uint8_t>(number);
    if (!ReadDecimalField(reader, "RecrTypeData", 255, number))
        return false;
    header[kRecrTypeData] = static_cast<uint8_t>(number);
    return true;
}

bool CTlv5Special::ReadDataRecord(CTextFile* reader, uint32_t* size)
{
    // Set before reading, so a failed read also reports size 0.
    if (size)
        *size = 0;
    std::string line;
    return SkipToKeyword(reader, kDataRecord, line) && ExpectEnd(reader);
}
