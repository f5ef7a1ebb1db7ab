/*
 * Reads, checks, writes and shows items whose headers each describe a grid of numbers. An element
 * is one block: row and column in two bytes each, then the value bytes. GetFirstBlock turns header
 * and record into a block number, GetElement takes the block apart and FormatValue makes tokens of
 * the value, a path that WriteDataRecord and DisplayElement share. ReadDataRecords goes the other
 * way and works on the last header, which has to be in the item before its data lines are read.
 */
#include "items/CTlv4Value.h"

#include "calctext/CNumberText4.h"
#include "calctext/CatalogEscapeText.h"
#include "calctext/TokenConvert.h"
#include "items/CTextFile.h"
#include "items/FamilyBHeaderLines.h"
#include "platform/EditBuffer.h"

#include <climits>
#include <cstring>

namespace {

constexpr int kLine = 4;
constexpr int kRows = 6;
constexpr int kColumns = 8;
constexpr int kVariableName = 10;
constexpr int kGroupName = 18;
constexpr int kVariableType = 26;
constexpr int kVariableLength = 27;

// The kinds of a value line, as the number parser knows them.
struct ValueKind {
    const char* keyword;
    int kind;
};
const ValueKind kValueKinds[] = {
    {"Value", CNumberText4::kindValue},
    {"Error", CNumberText4::kindError},
    {"String", CNumberText4::kindString},
};

// Two 16-bit counts can give up to 65535 x 65535 = 4294836225, more than a signed int holds, so
// the product is taken in 64 bits.
uint64_t RecordProduct(const uint8_t* header)
{
    return static_cast<uint64_t>(GetBig(header + kRows, 2)) * GetBig(header + kColumns, 2);
}

// The line without its CR LF (or lone LF).
std::string WithoutLineEnd(std::string text)
{
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.pop_back();
    return text;
}

} // namespace

CTelvaObject* CTlv4Value::NewInstance() const
{
    return new CTlv4Value;
}

int CTlv4Value::NumberTypeOf(uint8_t variableType, uint8_t variableLength)
{
    // A number type needs both a known length and a known letter; 0 stands for none.
    if (variableLength != 8 && variableLength != 10)
        return 0;
    if (variableType == 'R')
        return variableLength == 8 ? CNumberText4::typeShortReal : CNumberText4::typeLongReal;
    if (variableType == 'C')
        return variableLength == 8 ? CNumberText4::typeShortComplex : CNumberText4::typeLongComplex;
    return 0;
}

uint32_t CTlv4Value::ElementSize(const uint8_t* header, uint16_t length)
{
    // The type and length bytes are at 26 and 27, so a header has to be at least 28 bytes long.
    if (!header || length <= kVariableLength)
        return 0;
    uint32_t part = header[kVariableLength];
    // A complex element has two parts behind the 4 bytes of row and column: 'C' with length 10
    // gives 4 + 20 = 24, another letter with length 10 gives 14.
    return 4 + (header[kVariableType] == 'C' ? 2 * part : part);
}

int CTlv4Value::GetDimensions(int header, int* rows, int* columns)
{
    // The four bytes from 6 on cover both counts. A missing header gives 0 x 0.
    const uint8_t* h = HeaderField(header, kRows, 4);
    int r = h ? static_cast<int>(GetBig(h, 2)) : 0;
    int c = h ? static_cast<int>(GetBig(h + 2, 2)) : 0;
    if (rows)
        *rows = r;
    if (columns)
        *columns = c;
    int64_t product = static_cast<int64_t>(r) * c;
    return product > INT_MAX ? INT_MAX : static_cast<int>(product);
}

int CTlv4Value::GetRecordCount(int header)
{
    int n = GetDimensions(header, nullptr, nullptr);
    // CheckHeader refuses more than kMaxEntries elements, so the cap only matters for a header
    // that has not passed it.
    return n > kMaxEntries ? kMaxEntries : n;
}

int CTlv4Value::GetFirstBlock(int header, int record)
{
    return OneBlockPerRecord(header, record);
}

std::string CTlv4Value::GetGroupName(int header)
{
    return RawName(header, kGroupName, 8);
}

std::string CTlv4Value::PromptName(int header)
{
    return RawName(header, kVariableName, 8);
}

bool CTlv4Value::IsSameItem(CTelvaObject* other)
{
    // The group name is compared, not the data name: lists with different names belong together
    // when they share a list file.
    return IsSameByHeaderField(other, kGroupName, 8);
}

int CTlv4Value::CompareHeader(const uint8_t* header, const uint8_t* bytes, uint16_t size)
{
    return CompareNameAndGroup(header, bytes, size);
}

CTelvaObject::HeaderKeyKind CTlv4Value::GetHeaderKey(const uint8_t* header, uint16_t size, CHeaderKey& key) const
{
    return NameAndGroupKey(header, size, key);
}

uint32_t CTlv4Value::DataSize(int header, int, int)
{
    uint16_t size = 0;
    const uint8_t* h = GetHeader(header, &size);
    // Record and part play no role, as all elements of a header have the same size. A missing
    // header gives 0.
    return ElementSize(h, size);
}

bool CTlv4Value::CheckHeader(const uint8_t* header, uint16_t length)
{
    if (!header || length < kHeaderSize)
        return false;
    // Record counts are signed 16-bit wherever records are counted.
    uint64_t records = RecordProduct(header);
    if (records > static_cast<uint64_t>(kMaxEntries))
        return false;
    // The product stays small enough: the records are within kMaxEntries by now, and an element is
    // at most 4 + 2 x 255 = 514 bytes.
    return records * ElementSize(header, length) <= kMaxDataBytes;
}

int CTlv4Value::VariableLength(int header) const
{
    const uint8_t* field = HeaderField(header, kVariableLength, 1);
    return field ? *field : 0;
}

int CTlv4Value::GetNumberType(int header)
{
    const uint8_t* field = HeaderField(header, kVariableType, 2);
    return field ? NumberTypeOf(field[0], field[1]) : 0;
}

uint8_t* CTlv4Value::GetElement(int block, uint32_t* size, int* row, int* column)
{
    uint32_t n = 0;
    uint8_t* data = GetDataBlock(block, &n);
    // A block too short for row and column is no element. Only the size is set then; row and
    // column keep what the caller put there.
    if (!data || n < 4) {
        if (size)
            *size = 0;
        return nullptr;
    }
    if (size)
        *size = n;
    if (row)
        *row = static_cast<int>(GetBig(data, 2));
    if (column)
        *column = static_cast<int>(GetBig(data + 2, 2));
    // The pointer is to the start of the block, so the value begins at data + 4 and is size - 4
    // bytes long.
    return data;
}

std::string CTlv4Value::FormatValue(int type, const uint8_t* block, uint32_t size)
{
    if (!block || size <= 4)
        return std::string();
    return CNumberText4::FormatValueTokens(block + 4, size - 4, type);
}

std::string CTlv4Value::FormatValueForDisplay(int type, const uint8_t* block, uint32_t size)
{
    return TokenBytesToText(FormatValue(type, block, size), kLine, true);
}

std::string CTlv4Value::GetValueLabel(const uint8_t* block, uint32_t size, int variableLength)
{
    // Errors and strings need parts of 10 bytes, so with 8 the label is settled without looking at
    // the data.
    if (variableLength == 8)
        return "Value : ";
    if (!block || size <= 4)
        return "szDummyData";
    // The high half of the first value byte tells the kind: 0x05 is a value, 0xE1 an error and
    // 0xF2 a string. Others, such as 0x25, get a label that is none of the keywords
    // ReadDataRecords accepts.
    uint8_t first = block[4];
    if (first < 0x10)
        return "Value : ";
    if ((first >> 4) == 0xE)
        return "Error : ";
    if ((first >> 4) == 0xF)
        return "String: ";
    return "szDummyData";
}

// Catalog records ----------------------------------------------------------

bool CTlv4Value::ReadHeaderRecord(CTextFile* reader, uint8_t* header, uint16_t length)
{
    return ReadHeaderLines(reader, header, length, kValueHeaderLines);
}

bool CTlv4Value::WriteHeaderRecord(CTextFile* writer, int header)
{
    uint16_t size = 0;
    const uint8_t* h = GetHeader(header, &size);
    return WriteHeaderLines(writer, h, size, kValueHeaderLines);
}

bool CTlv4Value::WriteDataRecord(CTextFile* writer, int header, int record)
{
    int row = 0, column = 0;
    uint32_t size = 0;
    const uint8_t* block = GetElement(GetFirstBlock(header, record), &size, &row, &column);
    if (!block)
        return true;  // nothing stored for this element
    // Kind, row, column and value stand in the order in which ReadDataRecords takes them apart. A
    // value in row 2, column 1 starts with "Value : 2 1 ".
    std::string line = GetValueLabel(block, size, VariableLength(header)) + std::to_string(row) + " " +
                       std::to_string(column) + " " + FormatValue(GetNumberType(header), block, size);
    return writer->WriteLine(TokenBytesToText(line, kLine, false));
}

bool CTlv4Value::ReadDataRecords(CTextFile* reader, int* count)
{
    if (count)
        *count = 0;
    const int header = GetHeaderCount() - 1;
    uint16_t headerSize = 0;
    const uint8_t* h = GetHeader(header, &headerSize);
    // A header that passes has at most kMaxEntries elements, so the cast of the product to int
    // below loses nothing.
    if (!h || !CheckHeader(h, headerSize))
        return false;
    const int expected = static_cast<int>(RecordProduct(h));
    const int type = GetNumberType(header);
    const int partLength = VariableLength(header);
    const uint32_t elementSize = DataSize(header, 0, 0);

    std::string line;
    int position = 0;
    if (!FindKeywordLine(reader, "%Data Record", line, position))
        return false;
    int read = 0;
    for (;;) {
        if (!reader->ReadLine(line) || line.empty())
            return false;  // the file ends inside the data section
        std::string token;
        if (GetToken(line, 0, ":", token) < 0)
            return false;  // a blank line
        if (LineStartsWith(token, "%End"))
            break;
        int kind = 0;
        for (const ValueKind& k : kValueKinds) {
            // The position after a match is where the row is read from further down, so each
            // keyword is tried from 0 again.
            position = 0;
            if (MatchKeyword(line, position, ":", k.keyword)) {
                kind = k.kind;
                break;
            }
        }
        if (kind == 0)
            return false;
        // More lines than the header has elements, or an error or string
        // (10 bytes) where a part holds only 8: refused before anything is
        // stored.
        if (read >= expected || (kind != CNumberText4::kindValue && partLength != 10))
            return false;

        std::string rowText, columnText;
        position = GetToken(line, position, " ", rowText);
        if (position < 0)
            return false;
        position = GetToken(line, position, " ", columnText);
        if (position < 0)
            return false;
        // The limit 0xFFFF is what fits the two bytes that row and column each get in the block.
        uint32_t row = 0, column = 0;
        if (rowText.empty() || columnText.empty() || !ParseDecimal(rowText, 0xFFFF, &row) ||
            !ParseDecimal(columnText, 0xFFFF, &column))
            return false;

        // The value is the whole rest of the line, not one more token, so blanks inside a string
        // are kept.
        std::string valueText = WithoutLineEnd(line.substr(static_cast<size_t>(position)));
        // A string holds calculator characters, which the writer put in
        // escape text like the rest of the line; a number is read from its
        // escape text.
        std::string text;
        if (!(kind == CNumberText4::kindString ? CatalogTextToBytes(valueText, kLine, text)
                                               : CatalogEscapeText(valueText, kLine, text)))
            return false;
        CNumberText4 number(text);
        number.ParseValue(type, kind);
        int length = 0;
        const uint8_t* bytes = number.GetBytes(length);
        // The value has to fit behind row and column: with an element size of 14, lengths 1 to 10
        // are accepted and 11 is refused.
        if (length <= 0 || static_cast<uint32_t>(length) + 4 > elementSize)
            return false;

        // Allocated only after the line has passed its checks, so a bad line adds no block. Blocks
        // of earlier lines stay in the item, and count tells the caller how many there are even
        // when the result is false.
        uint8_t* block = AllocDataBlock(-1, elementSize);
        if (!block)
            return false;
        PutBig(row, block, 2);
        PutBig(column, block + 2, 2);
        std::memcpy(block + 4, bytes, static_cast<size_t>(length));
        ++read;
        if (count)
            *count = read;
    }
    // Fewer lines than elements would leave the header counting blocks of
    // the next header as its own.
    return read == expected;
}

// Text descriptions --------------------------------------------------------

bool CTlv4Value::DisplayElement(int header, int record, std::string* value, int* row, int* column)
{
    // value must not be null, while row and column may be, as GetElement tests them. A missing
    // element leaves value unchanged.
    uint32_t size = 0;
    const uint8_t* block = GetElement(GetFirstBlock(header, record), &size, row, column);
    if (!block)
        return false;
    *value = FormatValueForDisplay(GetNumberType(header), block, size);
    return true;
}

void CTlv4Value::ShowNamedValues(IEditBuffer* edit, const char* title, const char* separator, bool skipEmpty)
{
    if (!edit)
        return;
    if (title)
        edit->InsertAtCaret(std::string(title) + "\r\n");
    for (int header = 0; header < GetHeaderCount(); ++header) {
        int rows = 0, columns = 0;
        int records = GetDimensions(header, &rows, &columns);
        // Empty means that both counts are 0; a header of 3 x 0 is still listed.
        if (skipEmpty && rows == 0 && columns == 0)
            continue;
        std::string value;
        // Only the first element is shown. A header without elements keeps the empty text and
        // still gets its name line, but an element that cannot be fetched ends the whole listing.
        if (records > 0 && !DisplayElement(header, 0, &value, nullptr, nullptr))
            return;
        edit->InsertAtCaret(DisplayName(header, kVariableName, 8) + separator + value + "\r\n");
    }
}
