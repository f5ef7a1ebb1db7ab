/*
 * Identifies memory backups by their 4-byte memory type and converts their headers to and from
 * catalog record lines. The type serves as entry name, as comparison and as lookup key, so these
 * must stay on the same bytes. The record reader expects the lines in the order in which the
 * writer puts them out.
 */
#include "items/familyc/CTlv5BackUp.h"

#include "items/CTextFile.h"
#include "items/familyc/FamilyCRecords.h"

#include <cstring>
#include <new>

using namespace FamilyCRecords;

CTelvaObject* CTlv5BackUp::NewInstance() const
{
    return new (std::nothrow) CTlv5BackUp;
}

std::string CTlv5BackUp::GetEntryName(int entry)
{
    const uint8_t* type = HeaderField(entry, kMemoryType, 4);
    // Built with an explicit length, so spaces and zero bytes stay in the name. A header that
    // cannot be had gives an empty name.
    return type ? std::string(reinterpret_cast<const char*>(type), 4) : std::string();
}

uint32_t CTlv5BackUp::DataSize(int header, int, int)
{
    return HeaderNumber(header, kCapacity, 4);
}

int CTlv5BackUp::CompareHeader(const uint8_t* header, const uint8_t* bytes, uint16_t size)
{
    // A missing or short header counts as different, never as equal.
    if (!header || !bytes || size < kMemoryType + 4)
        return -1;
    // Only the type is compared: two backups of one type match even if their capacities differ.
    return std::memcmp(header + kMemoryType, bytes + kMemoryType, 4);
}

CTelvaObject::HeaderKeyKind CTlv5BackUp::GetHeaderKey(const uint8_t* header, uint16_t size, CHeaderKey& key) const
{
    if (!header || size < kMemoryType + 4)
        return keyNever;
    // The key covers the same four bytes as CompareHeader. If one changed without the other,
    // lookup by key and comparison would disagree.
    key.Assign(header, {{kMemoryType, 4}});
    return keyMade;
}

void CTlv5BackUp::CatalogNormalForm(int, std::vector<uint8_t>& headerBytes, std::vector<uint8_t>&)
{
    // The fill starts at byte 12, right behind the capacity.
    FillFrom(headerBytes, kCapacity + 4, kHeaderSize, 0xFF);
}

bool CTlv5BackUp::WriteHeaderRecord(CTextFile* writer, int header)
{
    return WriteRawField(writer, "Format:", header, 0, 4) && WriteLine(writer, "Type Number:") &&
           WriteLine(writer, "File Name:") && WriteLine(writer, "Option Name:") &&
           WriteRawField(writer, "Memory Type:", header, kMemoryType, 4) &&
           WriteFormatted(writer, "Capacity:%lu", static_cast<unsigned long>(DataSize(header, 0, 0)));
}

bool CTlv5BackUp::ReadHeaderRecord(CTextFile* reader, uint8_t* header, uint16_t length)
{
    if (!header || length < kHeaderSize)
        return false;
    std::string line;
    int at = 0;
    if (!ReadRecordFormat(reader, header))
        return false;
    // Read past, not used.
    if (!SkipToKeyword(reader, "Type Number", line) || !SkipToKeyword(reader, "File Name", line) ||
        !SkipToKeyword(reader, "Option Name", line))
        return false;
    // The memory type is four raw characters, spaces included.
    if (!SkipToKeyword(reader, "Memory Type", line, &at))
        return false;
    std::string type = WholeValue(line, at);
    // An empty type is refused, since it is what identifies the backup.
    if (type.empty())
        return false;
    // A type shorter than four characters leaves the remaining bytes as the caller set them, and a
    // longer one is cut.
    std::memcpy(header + kMemoryType, type.data(), type.size() < 4 ? type.size() : 4);
    uint32_t capacity = 0;
    if (!ReadDecimalField(reader, "Capacity", 0xFFFFFFFFu, capacity))
        return false;
    PutBig(capacity, header + kCapacity, 4);
    return true;
}

bool CTlv5BackUp::WriteDataRecord(CTextFile* writer, int header, int)
{
    return WriteHexDataRecord(writer, header);
}

bool CTlv5BackUp::ReadDataRecord(CTextFile* reader, uint32_t* size)
{
    return ReadHexDataRecord(reader, size);
}
