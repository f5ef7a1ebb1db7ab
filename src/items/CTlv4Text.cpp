/*
 * Stores each text as one header and one block at the same index, so a block is found without
 * adding up counts. The capacity field is 2 more than the number of data bytes; DataSize takes the
 * 2 off and CheckHeader sets the limits.
 */
#include "items/CTlv4Text.h"

#include "items/CTextFile.h"
#include "items/FamilyBHeaderLines.h"

int OneBlockPerHeader(const CTelvaObject* item, int header)
{
    int count = item->GetHeaderCount();
    // -1 asks for the position behind the last block. The header count itself is let through below
    // and gives the same: with 3 headers, -1 and 3 both give 3, while 4 gives -1.
    if (header == -1)
        return count;
    if (header < 0 || header > count)
        return -1;
    return header;
}

int CTlv4Text::GetFirstBlock(int header, int)
{
    return OneBlockPerHeader(this, header);
}

uint32_t CTlv4Text::GetCapacity(int header) const
{
    const uint8_t* field = HeaderField(header, 6, 4);
    return field ? GetBig(field, 4) : 0;
}

uint32_t CTlv4Text::DataSize(int header, int, int)
{
    uint32_t capacity = GetCapacity(header);
    // Capacity 5 means 3 bytes. A missing header reads as capacity 0 and gives 0, and the test
    // keeps the unsigned subtraction from wrapping.
    return capacity > 2 ? capacity - 2 : 0;
}

std::string CTlv4Text::PromptName(int header)
{
    return RawName(header, 10, 8);
}

int CTlv4Text::CompareHeader(const uint8_t* header, const uint8_t* bytes, uint16_t size)
{
    return CompareNameAndGroup(header, bytes, size);
}

CTelvaObject::HeaderKeyKind CTlv4Text::GetHeaderKey(const uint8_t* header, uint16_t size, CHeaderKey& key) const
{
    return NameAndGroupKey(header, size, key);
}

bool CTlv4Text::CheckHeader(const uint8_t* header, uint16_t length)
{
    // Capacity 2 is an empty text (no bytes, an empty block); below that
    // the field means nothing.
    if (!header || length < kHeaderSize)
        return false;
    uint32_t capacity = GetBig(header + 6, 4);
    return capacity >= 2 && capacity - 2 <= kMaxDataBytes;
}

bool CTlv4Text::ReadHeaderRecord(CTextFile* reader, uint8_t* header, uint16_t length)
{
    return ReadHeaderLines(reader, header, length, kTextHeaderLines);
}

bool CTlv4Text::WriteHeaderRecord(CTextFile* writer, int header)
{
    uint16_t size = 0;
    const uint8_t* h = GetHeader(header, &size);
    return WriteHeaderLines(writer, h, size, kTextHeaderLines);
}

bool CTlv4Text::ReadDataRecords(CTextFile* reader, int* count)
{
    return ReadTokenRecord(reader, count);
}

bool CTlv4Text::WriteDataRecord(CTextFile* writer, int header, int)
{
    return WriteTokenBlock(writer, GetFirstBlock(header, 0));
}
