/*
 * Keeps a memory as one record cut into blocks of at most 65000 bytes, all sized from the capacity
 * field of its header. PartCount and DataSize turn that field into block counts and sizes, and
 * both the catalog reader and the writer follow them. ReadDataRecords works on the last header, so
 * a header has to be in the item before its data is read.
 */
#include "items/CTlv4Memory.h"

#include "items/CTextFile.h"

#include <cstring>
#include <vector>

namespace {
constexpr size_t kHexBytesPerLine = 16;
}

int CTlv4Memory::PartCount(uint32_t capacity)
{
    // Rounds capacity - 2 bytes up to whole parts: 65002 gives 64999 / 65000 + 1 = 1 part, 65003
    // gives 65000 / 65000 + 1 = 2. The test for 3 keeps the unsigned subtraction from wrapping.
    return capacity < 3 ? 0 : static_cast<int>((capacity - 3) / kPartSize + 1);
}

uint32_t CTlv4Memory::GetCapacity(int header) const
{
    const uint8_t* field = HeaderField(header, 6, 4);
    return field ? GetBig(field, 4) : 0;
}

std::string CTlv4Memory::GetDisplayName()
{
    return EscapeName(0, 10, 8);
}

bool CTlv4Memory::IsSameItem(CTelvaObject* other)
{
    return IsSameByHeaderField(other, 10, 8);
}

int CTlv4Memory::CompareHeader(const uint8_t* header, const uint8_t* bytes, uint16_t size)
{
    return CompareNameAndGroup(header, bytes, size);
}

CTelvaObject::HeaderKeyKind CTlv4Memory::GetHeaderKey(const uint8_t* header, uint16_t size, CHeaderKey& key) const
{
    return NameAndGroupKey(header, size, key);
}

int CTlv4Memory::GetHeaderBlockCount(int header)
{
    // The sum of the record's block counts; counting one block here would
    // lose every part after the first when the item is copied.
    return GetRecordCount(header) > 0 ? GetRecordBlockCount(header, 0) : 0;
}

int CTlv4Memory::GetRecordBlockCount(int header, int record)
{
    if (record != 0)
        return 0;
    return PartCount(GetCapacity(header));
}

uint32_t CTlv4Memory::DataSize(int header, int record, int part)
{
    if (record != 0)
        return 0;
    uint32_t capacity = GetCapacity(header);
    int parts = PartCount(capacity);
    if (part < 0 || part >= parts)
        return 0;
    if (part < parts - 1)
        return kPartSize;
    // The last part takes what is left: capacity 65003 means 65001 bytes, so part 0 has 65000 and
    // part 1 has 1.
    return (capacity - 2) - kPartSize * static_cast<uint32_t>(parts - 1);
}

std::string CTlv4Memory::PromptName(int header)
{
    return RawName(header, 10, 8);
}

bool CTlv4Memory::CheckHeader(const uint8_t* header, uint16_t length)
{
    if (!header || length < kHeaderSize)
        return false;
    uint32_t capacity = GetBig(header + 6, 4);
    // The lower limit is tested first so that capacity - 2 cannot wrap. It also gives each
    // accepted header at least one part.
    return capacity >= 3 && capacity - 2 <= kMaxDataBytes;
}

bool CTlv4Memory::ReadHeaderRecord(CTextFile* reader, uint8_t* header, uint16_t length)
{
    return ReadHeaderLines(reader, header, length, HeaderLines());
}

bool CTlv4Memory::WriteHeaderRecord(CTextFile* writer, int header)
{
    uint16_t size = 0;
    const uint8_t* h = GetHeader(header, &size);
    return WriteHeaderLines(writer, h, size, HeaderLines());
}

bool CTlv4Memory::ReadDataRecords(CTextFile* reader, int* count)
{
    if (count)
        *count = 0;
    std::string line;
    int pos = 0;
    if (!FindKeywordLine(reader, "%Data Record", line, pos))
        return false;
    int header = GetHeaderCount() - 1;
    uint32_t capacity = GetCapacity(header);
    int parts = PartCount(capacity);
    // Two digits per byte must be in the rest of the file; a capacity
    // beyond that cannot be filled, so nothing is allocated for it.
    if (static_cast<uint64_t>(capacity) * 2 > reader->GetBytesLeft(uint64_t{capacity} * 2) + 4)
        return false;

    // Decoded bytes are carried over from one part to the next, because a line may straddle the
    // boundary. With 16 bytes per line, 4062 lines fill 64992 bytes of part 0, and the next line
    // gives it 8 bytes and part 1 the other 8.
    std::vector<uint8_t> bytes;
    size_t used = 0;  // bytes of `bytes` already stored
    for (int part = 0; part < parts; ++part) {
        uint32_t size = DataSize(header, 0, part);
        uint8_t* block = AllocDataBlock(-1, size);
        if (!block)
            return false;
        uint32_t filled = 0;
        while (filled < size) {
            if (used == bytes.size()) {
                bytes.clear();
                used = 0;
                if (!reader->ReadLine(line) || line.empty())
                    return false;
                // A record that ends early would leave the item's parts
                // shorter than its header says.
                if (LineStartsWith(line, "%End"))
                    return false;
                if (!ParseHexLine(line, bytes))
                    return false;
            }
            size_t take = bytes.size() - used;
            if (take > size - filled)
                take = size - filled;
            std::memcpy(block + filled, bytes.data() + used, take);
            filled += static_cast<uint32_t>(take);
            used += take;
        }
    }
    // Bytes beyond the capacity do not belong to this record.
    if (used != bytes.size())
        return false;
    if (!reader->ReadLine(line) || !LineStartsWith(line, "%End"))
        return false;
    if (count)
        *count = 1;
    return true;
}

bool CTlv4Memory::WriteDataRecord(CTextFile* writer, int header, int record)
{
    int first = GetFirstBlock(header, record);
    int n = GetRecordBlockCount(header, record);
    // Without a first block nothing is written and the result is still true. The last test stops
    // at the end of the stored blocks.
    for (int i = 0; first >= 0 && i < n && first + i < GetDataBlockCount(); ++i) {
        uint32_t size = 0;
        const uint8_t* block = GetDataBlock(first + i, &size);
        for (uint32_t at = 0; block && at < size; at += kHexBytesPerLine) {
            // Lines restart with each part, so a full part of 65000 bytes ends in a line of 8. The
            // reader counts bytes, not lines, and takes that as it is.
            size_t piece = size - at < kHexBytesPerLine ? size - at : kHexBytesPerLine;
            if (!writer->WriteLine(HexText(block + at, piece)))
                return false;
        }
    }
    return true;
}
