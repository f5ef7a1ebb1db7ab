/*
 * Stores pictures as bit planes, one block per record, and converts them to and from catalog text.
 * The header's height, width, colour count and sheet count fix how many planes there are and how
 * large each is; a plane's block starts with its sheet and colour numbers, two bytes each,
 * followed by the pixel bytes. CheckHeader bounds these sizes, and ReadDataRecords calls it before
 * allocating anything. ReadDataRecords fills the last header of the item, so that header must have
 * been added first.
 */
#include "items/CTlv4Image.h"

#include "items/CTextFile.h"
#include "items/FamilyBHeaderLines.h"

#include <vector>

namespace {

constexpr int kHeight = 6;
constexpr int kWidth = 8;
constexpr int kDataName = 10;
constexpr int kGroupName = 18;
constexpr int kColours = 31;
constexpr int kSheets = 33;

// Returned in 64 bits so that callers can compare the count with their limit before narrowing it:
// 65535 x 65535 does not fit an int. Callers first check that the header is long enough.
uint64_t PlaneCount(const uint8_t* header)
{
    return static_cast<uint64_t>(GetBig(header + kColours, 2)) * GetBig(header + kSheets, 2);
}

// The decimal value after the colon of a "Sheet" or "Color" line.
bool LineNumber(const std::string& line, int position, uint32_t* value)
{
    std::string text;
    // A value must start with a digit, so blank and signed ones are refused; 0xFFFF is the most
    // the plane's two-byte fields can hold.
    if (GetToken(line, position, "\t", text) < 0 || text.empty() || text[0] < '0' || text[0] > '9')
        return false;
    return ParseDecimal(text, 0xFFFF, value);
}

} // namespace

CTelvaObject* CTlv4Image::NewInstance() const
{
    return new CTlv4Image;
}

uint32_t CTlv4Image::PlaneSize(const uint8_t* header, uint16_t length)
{
    if (!header || length < kWidth + 2)
        return 0;
    // 32-bit arithmetic: 65535 x 65535 still fits.
    uint32_t pixels = GetBig(header + kHeight, 2) * GetBig(header + kWidth, 2);
    // Height 64 and width 128 give 8192 pixels, so 1024 bytes plus 4 for the two numbers: 1028.
    return 4 + pixels / 8;
}

int CTlv4Image::GetRecordCount(int header)
{
    uint16_t size = 0;
    const uint8_t* h = GetHeader(header, &size);
    if (!h || size < kSheets + 2)
        return 0;
    uint64_t n = PlaneCount(h);
    // Clamped before the cast, since the product can exceed an int.
    return n > static_cast<uint64_t>(kMaxEntries) ? kMaxEntries : static_cast<int>(n);
}

int CTlv4Image::GetFirstBlock(int header, int record)
{
    return OneBlockPerRecord(header, record);
}

uint32_t CTlv4Image::DataSize(int header, int, int)
{
    uint16_t size = 0;
    const uint8_t* h = GetHeader(header, &size);
    return PlaneSize(h, size);
}

std::string CTlv4Image::GetDisplayName()
{
    return EscapeName(0, kDataName, 8);
}

std::string CTlv4Image::PromptName(int header)
{
    return RawName(header, kDataName, 8);
}

bool CTlv4Image::IsSameItem(CTelvaObject* other)
{
    // Goes by the data name field alone, while CompareHeader takes in the group name too.
    return IsSameByHeaderField(other, kDataName, 8);
}

int CTlv4Image::CompareHeader(const uint8_t* header, const uint8_t* bytes, uint16_t size)
{
    return CompareNameAndGroup(header, bytes, size);
}

CTelvaObject::HeaderKeyKind CTlv4Image::GetHeaderKey(const uint8_t* header, uint16_t size, CHeaderKey& key) const
{
    return NameAndGroupKey(header, size, key);
}

bool CTlv4Image::CheckHeader(const uint8_t* header, uint16_t length)
{
    if (!header || length < kHeaderSize)
        return false;
    uint64_t planes = PlaneCount(header);
    if (planes > static_cast<uint64_t>(kMaxEntries))
        return false;
    // The limit applies to all planes together: 6 planes of 1028 bytes count as 6168.
    return planes * PlaneSize(header, length) <= kMaxDataBytes;
}

// Catalog records ----------------------------------------------------------

bool CTlv4Image::ReadHeaderRecord(CTextFile* reader, uint8_t* header, uint16_t length)
{
    return ReadHeaderLines(reader, header, length, kImageHeaderLines);
}

bool CTlv4Image::WriteHeaderRecord(CTextFile* writer, int header)
{
    uint16_t size = 0;
    const uint8_t* h = GetHeader(header, &size);
    return WriteHeaderLines(writer, h, size, kImageHeaderLines);
}

bool CTlv4Image::WriteDataRecord(CTextFile* writer, int header, int record)
{
    uint32_t size = 0;
    const uint8_t* block = GetDataBlock(GetFirstBlock(header, record), &size);
    if (!block || size < 4)
        return true;  // nothing stored for this plane
    if (!writer->WriteLine("Sheet:" + std::to_string(GetBig(block, 2))) ||
        !writer->WriteLine("Color:" + std::to_string(GetBig(block + 2, 2))))
        return false;
    // Every plane is written whole, however large: the reader takes any
    // number of lines, and leaving lines out would lose the picture.
    for (uint32_t at = 4; at < size; at += kHexBytesPerLine) {
        uint32_t n = size - at < kHexBytesPerLine ? size - at : kHexBytesPerLine;
        if (!writer->WriteLine(HexText(block + at, n)))
            return false;
    }
    return true;
}

bool CTlv4Image::ReadDataRecords(CTextFile* reader, int* count)
{
    if (count)
        *count = 0;
    const int header = GetHeaderCount() - 1;
    uint16_t headerSize = 0;
    const uint8_t* h = GetHeader(header, &headerSize);
    if (!h || !CheckHeader(h, headerSize))
        return false;
    // CheckHeader has kept the count within kMaxEntries, so the cast loses nothing.
    const int expected = static_cast<int>(PlaneCount(h));
    const uint32_t planeSize = PlaneSize(h, headerSize);

    std::string line;
    int position = 0;
    if (!FindKeywordLine(reader, "%Data Record", line, position))
        return false;

    // Each plane is a Sheet line, a Color line, then any number of hex lines. A new Sheet line or
    // %End is accepted before the first plane or while InPlane, but not between Sheet and Color.
    enum class State { WantSheet, WantColor, InPlane };
    State state = State::WantSheet;
    int read = 0;
    int block = -1;
    uint32_t fill = 4;
    std::vector<uint8_t> bytes;
    for (;;) {
        if (!reader->ReadLine(line) || line.empty())
            return false;  // the file ends inside the data section
        std::string token;
        if (GetToken(line, 0, ":", token) < 0)
            return false;  // a blank line
        if (LineStartsWith(token, "%End"))
            break;
        uint32_t value = 0;
        position = 0;
        if (MatchKeyword(line, position, ":", "Sheet")) {
            // Never more planes than the header has: each takes memory.
            if (state == State::WantColor || read >= expected || !LineNumber(line, position, &value))
                return false;
            // Taken before the allocation, the count is the index of the new block, by which later
            // lines find the plane again.
            block = GetDataBlockCount();
            uint8_t* plane = AllocDataBlock(-1, planeSize);
            if (!plane)
                return false;
            PutBig(value, plane, 2);
            ++read;
            if (count)
                *count = read;
            state = State::WantColor;
            continue;
        }
        // The failed match above may have moved the position past the first token.
        position = 0;
        if (MatchKeyword(line, position, ":", "Color")) {
            if (state != State::WantColor || !LineNumber(line, position, &value))
                return false;
            PutBig(value, GetDataBlock(block) + 2, 2);
            state = State::InPlane;
            fill = 4;
            continue;
        }
        if (state != State::InPlane)
            return false;
        bytes.clear();
        if (!ParseHexLine(line, bytes))
            return false;
        // Bytes beyond the plane are ignored.
        uint8_t* plane = GetDataBlock(block);
        // `fill` starts at 4, behind the two numbers, and runs on across lines; a plane given too
        // few bytes keeps the rest as allocated.
        for (size_t i = 0; i < bytes.size() && fill < planeSize; ++i)
            plane[fill++] = bytes[i];
    }
    // A plane without its colour, or fewer planes than the header has,
    // would leave the header counting blocks of the next header as its own.
    return state != State::WantColor && read == expected;
}
