/*
 * Converts between binary item headers and their "keyword:value" text lines. One table per header
 * layout gives the place and kind of its fields, and reading and writing walk the same table in
 * the same order. ReadHeaderRecordStart has to run first: it fills bytes 0 to 5, from which the
 * caller creates the item, and the tables go on at offset 6. The header must be filled with 0xFF
 * beforehand, because empty or short values leave the remaining bytes as they are.
 */
#include "items/FamilyBHeaderLines.h"

#include "calctext/CatalogEscapeText.h"
#include "calctext/TokenConvert.h"
#include "items/CTextFile.h"
#include "platform/ByteOrder.h"

#include <cstring>

namespace {

constexpr int kLine = 4;  // token tables of the rk-3100/RKC-5600 line
using K = HeaderFieldKind;

// Columns are keyword, kind, offset, width and whether the value may be empty. Rows stand in the
// order of the lines in the file. The fields join without gaps: Capacity fills 6 to 9, File Name
// 10 to 17, and so on up to Option4 at 40 and 41.
const HeaderLine kText[] = {
    {"Capacity", K::Number, 6, 4, false},
    {"File Name", K::Name, 10, 8, false},
    {"Group Name", K::Name, 18, 8, true},
    {"Password", K::Name, 26, 8, true},
    {"Option1", K::Name, 34, 2, true},
    {"Option2", K::Name, 36, 2, true},
    {"Option3", K::Name, 38, 2, true},
    {"Option4", K::Name, 40, 2, true},
};

// An empty "Mark:" leaves the mark 0xFF: graph functions of type 1 have
// none, and refusing the line would lose the whole file.
const HeaderLine kFunction[] = {
    {"Capacity", K::Number, 6, 4, false},
    {"Function Name", K::Name, 10, 7, false},
    {"Mark", K::Name, 17, 1, true},
    {"Group Name", K::Name, 18, 8, true},
    {"Option1", K::Name, 26, 6, true},
    {"Option2", K::Name, 32, 6, true},
    {"Option3", K::Name, 38, 6, true},
};

// Variable Type and Variable Length may not be empty, because together they decide the number type
// and the size of an element.
const HeaderLine kValue[] = {
    {"Rows", K::Number, 6, 2, false},
    {"Columns", K::Number, 8, 2, false},
    {"Variable Name", K::Name, 10, 8, false},
    {"Group Name", K::Name, 18, 8, true},
    {"Variable Type", K::Name, 26, 1, false},
    {"Variable Length", K::Number, 27, 1, false},
    {"Option1", K::Name, 28, 2, true},
    {"Option2", K::Name, 30, 2, true},
    {"Option3", K::Name, 32, 2, true},
    {"Option4", K::Name, 34, 2, true},
};

const HeaderLine kImage[] = {
    {"Height", K::Number, 6, 2, false},
    {"Width", K::Number, 8, 2, false},
    {"Data Name", K::Name, 10, 8, false},
    {"Group Name", K::Name, 18, 8, true},
    {"Start Position", K::Raw, 26, 2, false},
    {"Direction", K::Raw, 28, 1, false},
    {"Byte Direction", K::Raw, 29, 1, false},
    {"Bit Weight", K::Raw, 30, 1, false},
    {"Colors", K::Number, 31, 2, false},
    {"Sheets", K::Number, 33, 2, false},
    {"Option1", K::Name, 35, 2, true},
    {"Option2", K::Name, 37, 2, true},
    {"Option3", K::Name, 39, 2, true},
    {"Option4", K::Name, 41, 2, true},
};

const HeaderLine kMemory[] = {
    {"Capacity", K::Number, 6, 4, false},
    {"Data Name", K::Name, 10, 8, false},
    {"Group Name", K::Name, 18, 8, true},
    {"Model", K::Name, 26, 7, false},
    {"Option1", K::Name, 33, 2, true},
    {"Option2", K::Name, 35, 2, true},
    {"Option3", K::Name, 37, 2, true},
    {"Option4", K::Name, 39, 2, true},
};

// Option is written as hex because its 14 bytes need not be text; they make 28 digits.
const HeaderLine kBackUp[] = {
    {"Capacity", K::Number, 6, 4, false},
    {"Data Name", K::Name, 10, 8, false},
    {"Group Name", K::Name, 18, 8, true},
    {"Model", K::Name, 26, 7, false},
    {"Option", K::Hex, 33, 14, true},
};

// N is deduced from the array, so a new row needs no separate count. The result points at the
// array, which has to outlive it.
template <size_t N>
constexpr HeaderLineTable Table(const HeaderLine (&lines)[N])
{
    return HeaderLineTable{lines, static_cast<int>(N)};
}

// The number format of a line ("%d" widths up to 4 bytes are unsigned).
std::string LineText(const HeaderLine& line, const uint8_t* field)
{
    std::string text = std::string(line.keyword) + ":";
    switch (line.kind) {
    case K::Number:
        text += std::to_string(GetBig(field, line.width));
        break;
    case K::Name: {
        std::string bytes(reinterpret_cast<const char*>(field), line.width);
        text += TokenBytesToText(bytes, kLine, false);
        break;
    }
    case K::Raw:
        text.append(reinterpret_cast<const char*>(field), line.width);
        break;
    case K::Hex:
        text += HexText(field, line.width);
        break;
    }
    return text;
}

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// Fails on text that cannot be converted or a number too large for the field. Names and raw values
// are cut at the field width, and shorter ones leave the rest untouched: one raw byte in a field
// of width 2 keeps 0xFF in the second byte.
bool StoreValue(const HeaderLine& line, const std::string& value, uint8_t* field)
{
    switch (line.kind) {
    case K::Number: {
        // Width 2 gives (1 << 16) - 1 = 65535. Width 4 is handled apart because shifting a 32-bit
        // value by 32 is undefined.
        uint32_t max = line.width >= 4 ? 0xFFFFFFFFu : (1u << (8 * line.width)) - 1;
        uint32_t v = 0;
        if (!ParseDecimal(value, max, &v))
            return false;
        PutBig(v, field, line.width);
        return true;
    }
    case K::Name: {
        std::string bytes;
        if (!CatalogTextToBytes(value, kLine, bytes))
            return false;
        size_t n = bytes.size() < line.width ? bytes.size() : line.width;
        std::memcpy(field, bytes.data(), n);
        return true;
    }
    case K::Raw: {
        size_t n = value.size() < line.width ? value.size() : line.width;
        std::memcpy(field, value.data(), n);
        return true;
    }
    case K::Hex: {
        std::vector<uint8_t> bytes;
        if (!ParseHexLine(value, bytes))
            return false;
        // A longer value than the field holds is ignored.
        if (bytes.size() <= line.width)
            std::memcpy(field, bytes.data(), bytes.size());
        return true;
    }
    }
    return false;
}

} // namespace

const HeaderLineTable kTextHeaderLines = Table(kText);
const HeaderLineTable kFunctionHeaderLines = Table(kFunction);
const HeaderLineTable kValueHeaderLines = Table(kValue);
const HeaderLineTable kImageHeaderLines = Table(kImage);
const HeaderLineTable kMemoryHeaderLines = Table(kMemory);
const HeaderLineTable kBackUpHeaderLines = Table(kBackUp);

bool WriteHeaderLines(CTextFile* writer, const uint8_t* header, uint16_t length, const HeaderLineTable& table)
{
    if (!writer || !header)
        return false;
    for (int i = 0; i < table.count; ++i) {
        const HeaderLine& line = table.lines[i];
        // Keeps a table from reaching past a shorter header. Lines written before this point stay
        // in the output.
        if (line.offset + line.width > length)
            return false;
        if (!writer->WriteLine(LineText(line, header + line.offset)))
            return false;
    }
    return true;
}

// Lines with other keywords are skipped and not looked at again, so a missing line makes the
// search run on until reading ends. On success position is where MatchKeyword left it, ready for
// reading the value.
bool FindKeywordLine(CTextFile* reader, const char* keyword, std::string& line, int& position)
{
    for (;;) {
        if (!reader->ReadLine(line) || line.empty())
            return false;
        position = 0;
        if (MatchKeyword(line, position, ":", keyword))
            return true;
    }
}

// On failure the fields of earlier rows are already stored, so the caller has to drop the header.
bool ReadHeaderLines(CTextFile* reader, uint8_t* header, uint16_t length, const HeaderLineTable& table)
{
    if (!reader || !header)
        return false;
    std::string line;
    for (int i = 0; i < table.count; ++i) {
        const HeaderLine& lineDef = table.lines[i];
        if (lineDef.offset + lineDef.width > length)
            return false;
        int pos = 0;
        if (!FindKeywordLine(reader, lineDef.keyword, line, pos))
            return false;
        std::string value;
        if (GetToken(line, pos, "\t", value) < 0) {
            if (!lineDef.mayBeEmpty)
                return false;
            continue;  // nothing after the colon: the field stays 0xFF
        }
        if (lineDef.kind == K::Hex) {
            // The value may carry trailing blanks; they are not digits.
            while (!value.empty() && (value.back() == ' ' || value.back() == '\t'))
                value.pop_back();
        }
        if (!StoreValue(lineDef, value, header + lineDef.offset))
            return false;
    }
    return true;
}

RecordStart ReadHeaderRecordStart(CTextFile* reader, uint8_t* header, bool started)
{
    static const char* const kKeywords[] = {"%Header Record", "Format", "Communication SW", "Data Type"};
    std::string line;
    for (int k = 0; k < 4; ++k) {
        int pos = 0;
        for (;;) {
            if (!reader->ReadLine(line))
                return RecordStart::Failed;
            // An empty line here means the end of the input. That is a normal end only between
            // records; before the first record or inside one it is an error.
            if (line.empty())
                return (k == 0 && started) ? RecordStart::EndOfFile : RecordStart::Failed;
            pos = 0;
            if (MatchKeyword(line, pos, ":", kKeywords[k]))
                break;
        }
        if (k == 0)
            continue;
        std::string value;
        if (GetToken(line, pos, " ", value) < 0)
            return RecordStart::Failed;
        if (k == 2) {
            // Only the low byte is kept, whatever the number of digits.
            size_t i = 0;
            while (i < value.size() && (value[i] == ' ' || value[i] == '\t'))
                ++i;
            // The 8-bit variable wraps at each digit, which gives the number modulo 256: "300"
            // runs through 3 and 30 to 44.
            uint8_t v = 0;
            for (; i < value.size() && value[i] >= '0' && value[i] <= '9'; ++i)
                v = static_cast<uint8_t>(v * 10 + (value[i] - '0'));
            header[3] = v;
        } else {
            std::string bytes;
            if (!CatalogTextToBytes(value, kLine, bytes))
                return RecordStart::Failed;
            // Format fills bytes 0 to 2 and Data Type bytes 4 and 5, on either side of the switch
            // byte at 3.
            size_t width = k == 1 ? 3 : 2;
            size_t n = bytes.size() < width ? bytes.size() : width;
            std::memcpy(header + (k == 1 ? 0 : 4), bytes.data(), n);
        }
    }
    return RecordStart::Header;
}

// Reads digits up to the first other character; text without digits gives 0. The limit is checked
// after each digit, so the 64-bit sum cannot overflow however long the text is. With max 255,
// "256" passes 2 and 25 and is refused at 256, leaving *value unchanged.
bool ParseDecimal(const std::string& text, uint32_t max, uint32_t* value)
{
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    uint64_t v = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        v = v * 10 + static_cast<uint64_t>(text[i] - '0');
        if (v > max)
            return false;
    }
    *value = static_cast<uint32_t>(v);
    return true;
}

// Appends to out without clearing it. Blanks are skipped even inside a pair, so "4 A" gives 0x4A.
// An odd number of digits fails, but bytes completed before that remain in out.
bool ParseHexLine(const std::string& text, std::vector<uint8_t>& out)
{
    int high = -1;
    for (char c : text) {
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n')
            continue;
        int d = HexDigit(c);
        if (d < 0)
            return false;
        if (high < 0) {
            high = d;
        } else {
            out.push_back(static_cast<uint8_t>(high * 16 + d));
            high = -1;
        }
    }
    return high < 0;
}

// Two upper-case digits per byte, high nibble first, in a form ParseHexLine reads back.
std::string HexText(const uint8_t* bytes, size_t n)
{
    static const char kDigits[] = "0123456789ABCDEF";
    std::string text;
    text.reserve(2 * n);
    for (size_t i = 0; i < n; ++i) {
        text.push_back(kDigits[bytes[i] >> 4]);
        text.push_back(kDigits[bytes[i] & 15]);
    }
    return text;
}

// A line shorter than the prefix compares unequal, so no length check is needed.
bool LineStartsWith(const std::string& line, const char* prefix)
{
    return line.compare(0, std::strlen(prefix), prefix) == 0;
}
