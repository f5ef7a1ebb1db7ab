/*
 * Converts between the lines of catalog files and the bytes of items: names, token text, numbers
 * and hex data. The reading functions only move forward, so fields have to be asked for in the
 * order they stand in the file. A keyword match yields the offset of the value, which WordValue or
 * WholeValue then cuts from the line. Names are fixed-width fields that end at 0xFF; numbers are
 * nine-byte elements, where bit 0x80 of the first byte marks a complex value. A complex array
 * keeps its imaginary parts behind all the real ones.
 */
#include "items/familyc/FamilyCRecords.h"

#include "calctext/CNumberText5.h"
#include "calctext/CatalogEscapeText.h"
#include "calctext/TokenConvert.h"
#include "items/CTextFile.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace FamilyCRecords {

const char* const kHeaderRecord = "%Header Record";
const char* const kDataRecord = "%Data Record";
const char* const kEnd = "%End";

namespace {

constexpr int kLineC = 5;
constexpr int kElement = 9;

bool IsLineEnd(char c)
{
    return c == '\r' || c == '\n';
}

// Takes two spellings for 10 to 15: the characters ':' to '?' that follow '9', and 'A' to 'F'.
// Both ';' (0x3B - 0x30) and 'B' (0x42 - 0x37) give 11. Lower case letters give -1.
int HexValue(char c)
{
    auto u = static_cast<unsigned char>(c);
    int v = (u >= '0' && u <= '?') ? u - 0x30 : u - 0x37;
    return (v >= 0 && v <= 15) ? v : -1;
}

std::string FormatV(const char* format, va_list args)
{
    // The text is formatted twice, first to measure and then to write. The first pass uses up its
    // argument list, so it works on a copy.
    va_list copy;
    va_copy(copy, args);
    int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    // A format error and an empty result both come back as an empty string.
    if (n <= 0)
        return std::string();
    // One byte more than the text, for the terminating zero that vsnprintf writes; the resize
    // drops it again.
    std::string out(static_cast<size_t>(n) + 1, '\0');
    std::vsnprintf(out.data(), out.size(), format, args);
    out.resize(static_cast<size_t>(n));
    return out;
}

} // namespace

// --- Lines -------------------------------------------------------------------

bool NextLine(CTextFile* reader, std::string& line)
{
    // The end of the file and a read error both give false, so loops built on this function end in
    // either case.
    if (!reader || !reader->ReadLine(line))
        return false;
    return !line.empty();
}

std::string WithoutLineEnd(const std::string& line)
{
    size_t n = line.size();
    while (n > 0 && IsLineEnd(line[n - 1]))
        --n;
    return line.substr(0, n);
}

// An empty string counts as blank too.
bool IsBlank(const std::string& line)
{
    for (char c : line)
        if (c != ' ' && c != '\t' && !IsLineEnd(c))
            return false;
    return true;
}

bool IsEndLine(const std::string& line)
{
    // Most lines are data: only a line whose first word begins with '%'
    // can be the end, and the others need not be cut into words.
    size_t first = line.find_first_not_of(" \t");
    if (first == std::string::npos || line[first] != '%')
        return false;
    int position = 0;
    // The end mark carries no colon, so a blank is the separator here, where the field keywords
    // use ':'.
    return MatchKeyword(line, position, " ", kEnd);
}

bool MatchesKeyword(const std::string& line, const char* keyword, int* valueStart)
{
    int position = 0;
    if (!MatchKeyword(line, position, ":", keyword))
        return false;
    // Written only on a match; otherwise the caller's offset keeps its old value.
    if (valueStart)
        *valueStart = position;
    return true;
}

// Does not stop at "%End": a field missing from one record is searched for in the records after
// it. FindInRecord is the variant that stays inside the record.
bool SkipToKeyword(CTextFile* reader, const char* keyword, std::string& line, int* valueStart)
{
    while (NextLine(reader, line)) {
        if (MatchesKeyword(line, keyword, valueStart))
            return true;
    }
    return false;
}

bool ReadDecimalField(CTextFile* reader, const char* keyword, uint32_t max, uint32_t& value)
{
    std::string line;
    int at = 0;
    // A missing field, a value without digits and a value above `max` all give false.
    return SkipToKeyword(reader, keyword, line, &at) && ParseDecimal(WordValue(line, at), max, value);
}

bool ReadNameField(CTextFile* reader, const char* keyword, uint8_t* field, int width)
{
    std::string line;
    int at = 0;
    if (!SkipToKeyword(reader, keyword, line, &at))
        return false;
    std::string name = WholeValue(line, at);
    // An empty name is no error and leaves the field as it was.
    if (name.empty())
        return true;
    // Cleared before storing, because StoreName writes only the name's own bytes and the tail of a
    // longer old name would otherwise stay.
    std::memset(field, 0xFF, static_cast<size_t>(width));
    return StoreName(field, width, name);
}

bool ReadRecordFormat(CTextFile* reader, uint8_t* header)
{
    std::string line;
    int at = 0;
    if (!SkipToKeyword(reader, kHeaderRecord, line) || !SkipToKeyword(reader, "Format", line, &at))
        return false;
    std::string format = WordValue(line, at);
    if (format.empty())
        return false;
    // `header` needs room for four bytes. The characters are copied as they stand, without token
    // conversion, and a shorter format leaves the remaining bytes alone.
    std::memcpy(header, format.data(), format.size() < 4 ? format.size() : 4);
    return true;
}

bool FindInRecord(CTextFile* reader, const char* keyword, std::string& line, int* valueStart)
{
    while (NextLine(reader, line)) {
        if (MatchesKeyword(line, keyword, valueStart))
            return true;
        // The end line has been read by now, so after a false result the next search starts behind
        // this record.
        if (IsEndLine(line))
            return false;
    }
    return false;
}

bool ExpectEnd(CTextFile* reader)
{
    std::string line;
    while (NextLine(reader, line)) {
        if (IsEndLine(line))
            return true;
        // Blank lines before the end mark are passed over; a line with anything else on it means
        // the record holds more than was expected.
        if (!IsBlank(line))
            return false;
    }
    return false;
}

// --- Values --------------------------------------------------------------------

std::string WordValue(const std::string& line, int valueStart)
{
    std::string token;
    GetToken(line, valueStart, " ", token);
    return token;
}

// Runs to the first line end and trims nothing, so a name with blanks in it comes back complete,
// while WordValue would stop at the first blank after the word.
std::string WholeValue(const std::string& line, int valueStart)
{
    if (valueStart < 0 || static_cast<size_t>(valueStart) >= line.size())
        return std::string();
    size_t end = static_cast<size_t>(valueStart);
    while (end < line.size() && !IsLineEnd(line[end]))
        ++end;
    return line.substr(static_cast<size_t>(valueStart), end - static_cast<size_t>(valueStart));
}

namespace {

// The value of a hex digit (either case), -1 for any other character.
int DigitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Digits of `base` after optional blanks, up to the first other character.
bool ParseDigits(const std::string& text, int base, uint32_t max, uint32_t& value)
{
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    uint64_t v = 0;
    size_t digits = 0;
    // Reading stops at the first character that is no digit of the base, so "12abc" gives 12 in
    // base 10.
    for (; i < text.size(); ++i, ++digits) {
        int d = DigitValue(text[i]);
        if (d < 0 || d >= base)
            break;
        v = v * static_cast<uint64_t>(base) + static_cast<uint64_t>(d);
        // Checked after each digit, so `v` never exceeds a 32-bit limit before the next
        // multiplication and cannot overflow 64 bits. With a limit of 255, "300" passes 3 and 30
        // and fails at 300. `value` is left alone on failure.
        if (v > max)
            return false;
    }
    if (digits == 0)
        return false;
    value = static_cast<uint32_t>(v);
    return true;
}

} // namespace

bool ParseDecimal(const std::string& text, uint32_t max, uint32_t& value)
{
    return ParseDigits(text, 10, max, value);
}

bool ParseHex(const std::string& text, uint32_t max, uint32_t& value)
{
    return ParseDigits(text, 16, max, value);
}

// --- Names and token text ---------------------------------------------------------

std::string NameBytes(const uint8_t* field, int width)
{
    if (!field || width <= 0)
        return std::string();
    int n = 0;
    // A name that fills the field has no 0xFF behind it, so the width ends it as well.
    while (n < width && field[n] != 0xFF)
        ++n;
    return std::string(reinterpret_cast<const char*>(field), static_cast<size_t>(n));
}

std::string NameText(const uint8_t* field, int width)
{
    return TokenBytesToText(NameBytes(field, width), kLineC, false);
}

// The same bytes as NameText, but converted with the display flag set. EscapeText and DisplayText
// differ in the same way for plain byte runs.
std::string NameDisplay(const uint8_t* field, int width)
{
    return TokenBytesToText(NameBytes(field, width), kLineC, true);
}

bool StoreName(uint8_t* field, int width, const std::string& text)
{
    std::string bytes;
    // The text is converted before the field is looked at, so a bad spelling is reported even when
    // there is nowhere to store it.
    if (!EscapeToTokens(text, bytes))
        return false;
    if (!field || width <= 0)
        return true;
    // Bytes beyond the width are dropped. Those after a shorter name are not touched, so the
    // caller has to have filled the field with 0xFF.
    size_t n = bytes.size() < static_cast<size_t>(width) ? bytes.size() : static_cast<size_t>(width);
    std::memcpy(field, bytes.data(), n);
    return true;
}

std::string EscapeText(const uint8_t* bytes, size_t length)
{
    if (!bytes || length == 0)
        return std::string();
    return TokenBytesToText(std::string(reinterpret_cast<const char*>(bytes), length), kLineC, false);
}

std::string DisplayText(const uint8_t* bytes, size_t length)
{
    if (!bytes || length == 0)
        return std::string();
    return TokenBytesToText(std::string(reinterpret_cast<const char*>(bytes), length), kLineC, true);
}

bool EscapeToTokens(const std::string& text, std::string& tokens)
{
    return CatalogTextToBytes(text, kLineC, tokens);
}

std::string DisplayToTokens(const std::string& text)
{
    return TokenTextToBytes(text, kLineC, true);
}

size_t TokenStringLength(const uint8_t* bytes, size_t length)
{
    size_t i = 0;
    while (bytes && i < length) {
        uint8_t b = bytes[i];
        if (b == 0x00)
            return i;
        // These three values begin two-byte tokens, whose second byte may be zero without ending
        // the string. For 41 7F 00 42 00 the steps go 0, 1, 3, 4 and the result is 4.
        i += (b == 0x7F || b == 0xF7 || b == 0xF9) ? 2 : 1;
    }
    // Without a zero byte the whole length counts, also when a two-byte token starts at the last
    // byte and the step goes past the end.
    return length;
}

namespace {

// Whether a LF of the line has no CR before it.
bool HasBareLineFeed(const std::string& line)
{
    for (size_t at = line.find('\n'); at != std::string::npos; at = line.find('\n', at + 1))
        if (at == 0 || line[at - 1] != '\r')
            return true;
    return false;
}

} // namespace

bool ReadTokenText(CTextFile* reader, std::string& tokens)
{
    // Line by line, so that a line that cannot be read is the one the
    // message names: no escape name spans a line end but CR LF itself.
    tokens.clear();
    std::string line;
    for (;;) {
        if (!NextLine(reader, line))
            return false;
        if (IsEndLine(line))
            break;
        // A file whose lines end in LF alone (edited elsewhere) still holds
        // its newlines: the escape name of the newline token is CR LF. Lines
        // that end in CR LF (all that the writer makes) are taken as they
        // are, without a copy byte by byte.
        if (HasBareLineFeed(line)) {
            std::string normal;
            normal.reserve(line.size() + 1);
            for (size_t i = 0; i < line.size(); ++i) {
                // Puts a CR before each LF that lacks one: "A" LF becomes "A" CR LF, while an
                // existing CR LF stays as it is.
                if (line[i] == '\n' && (i == 0 || line[i - 1] != '\r'))
                    normal += '\r';
                normal += line[i];
            }
            line.swap(normal);
        }
        if (!AppendCatalogTextToBytes(line, kLineC, tokens))
            return false;
    }
    // The writer ends the text with one line end of its own.
    if (!tokens.empty() && tokens.back() == 0x0D)
        tokens.pop_back();
    return true;
}

// --- Numbers -------------------------------------------------------------------------

namespace {

// Real element `index` of the array has the complex flag.
bool HasComplexFlag(const uint8_t* elements, int count, size_t available, int index)
{
    if (!elements || index < 0 || index >= count)
        return false;
    // Flags are looked up at nine-byte steps, and an element that starts outside the available
    // bytes counts as real.
    size_t at = static_cast<size_t>(index) * kElement;
    return at < available && (elements[at] & 0x80) != 0;
}

} // namespace

CElementTexts::CElementTexts(const uint8_t* elements, int count, size_t available)
    : m_number(elements, count, available), m_elements(elements), m_count(count), m_available(available)
{
}

std::string CElementTexts::FileText(int index)
{
    m_number.FormatFileText(index);
    std::string s = m_number.GetText();
    // A complex value whose imaginary part is zero would read back as a
    // real one and lose its flag; written as "x+0\{i}" it stays complex.
    if (HasComplexFlag(m_elements, m_count, m_available, index) && s.find("\\{i}") == std::string::npos) {
        // With the flag set, "5" becomes "5+0\{i}" and an empty text becomes "0+0\{i}".
        if (s.empty())
            s.push_back('0'); // (assigning a literal here trips a false -Wrestrict in GCC 12)
        s += "+0\\{i}";
    }
    return s;
}

std::string CElementTexts::DisplayText(int index)
{
    // FileText and DisplayText format into the same number object, so the text has to be fetched
    // before the next call.
    m_number.FormatDisplayText(index);
    return m_number.GetText();
}

bool IsZeroElement(const uint8_t* element)
{
    // The first byte and the upper half of the second are ignored, so zeros that differ only there
    // are all recognised. A null element is not a zero.
    if (!element || (element[1] & 0x0F) != 0)
        return false;
    for (int i = 2; i < kElement; ++i)
        if (element[i] != 0)
            return false;
    return true;
}

void NormaliseZeroElements(uint8_t* elements, size_t count)
{
    for (size_t k = 0; elements && k < count; ++k) {
        uint8_t* e = elements + k * kElement;
        if (!IsZeroElement(e))
            continue;
        // Gives every zero the same bytes but keeps the complex flag: a first byte of 0x81 becomes
        // 0x90, one of 0x01 becomes 0x10, and eight zero bytes follow.
        e[0] = static_cast<uint8_t>((e[0] & 0x80) | 0x10);
        std::memset(e + 1, 0, kElement - 1);
    }
}

size_t ElementSlots(const uint8_t* elements, size_t count, size_t available)
{
    size_t fits = elements ? available / kElement : 0;
    size_t slots = count;
    for (size_t k = 0; k < count && k < fits; ++k) {
        // One flagged element is enough to make the whole array complex, which doubles the slots
        // because each element then has an imaginary part as well.
        if (elements[k * kElement] & 0x80) {
            slots = 2 * count;
            break;
        }
    }
    // Never more than the whole elements that fit. For a count of 3 with 40 bytes available, 4
    // fit: a real array gives 3, a complex one 4 instead of 6.
    return slots < fits ? slots : fits;
}

bool ValueEscapeText(const std::string& text, std::string& escape)
{
    return CatalogEscapeText(text, kLineC, escape);
}

// The result says whether there is an imaginary part, not whether the text was a number. Text that
// yields no bytes leaves both parts at nine zero bytes and gives false, as a real value does.
bool ParseElement(const std::string& text, uint8_t real[9], uint8_t imag[9])
{
    std::memset(real, 0, kElement);
    std::memset(imag, 0, kElement);
    CNumberText5 number(text);
    number.ParseText();
    int count = 0;
    const uint8_t* bytes = number.GetBytes(count);
    if (!bytes || count < 1)
        return false;
    std::memcpy(real, bytes, kElement);
    if (count >= 2) {
        std::memcpy(imag, bytes + kElement, kElement);
        return true;
    }
    return false;
}

bool ReadArrayRecordName(CTextFile* reader, std::vector<uint8_t>& block, size_t elements, int nameWidth)
{
    std::string line;
    int at = 0;
    // The fill runs one byte past `elements`, cut to the block's size: for 10 in a block of 100
    // bytes, bytes 0 to 10 become 0xFF.
    size_t fill = block.size() < elements + 1 ? block.size() : elements + 1;
    std::memset(block.data(), 0xFF, fill);
    if (!FindInRecord(reader, "File Name", line, &at))
        return false;
    // The name may not be wider than the block, since StoreName knows only the width it is given.
    int width = block.size() < static_cast<size_t>(nameWidth) ? static_cast<int>(block.size()) : nameWidth;
    return StoreName(block.data(), width, WholeValue(line, at));
}

bool StoreArrayElement(std::vector<uint8_t>& block, size_t first, size_t count, size_t index,
                       const uint8_t* real, const uint8_t* imag, bool complex)
{
    size_t realAt = first + kElement * index;
    if (realAt + kElement > block.size())
        return false;
    std::memcpy(block.data() + realAt, real, kElement);
    if (complex) {
        // Imaginary parts follow all `count` real ones. With first 10, count 3 and index 1, the
        // real part goes to 19 and the imaginary part to 10 + 9 * 4 = 46. `index` has to be below
        // `count`, as the slots from there on belong to the imaginary parts.
        size_t imagAt = first + kElement * (count + index);
        if (imagAt + kElement <= block.size())
            std::memcpy(block.data() + imagAt, imag, kElement);
        else if (!IsZeroElement(imag))
            return false;
    }
    return true;
}

bool ReadIndexedValues(CTextFile* reader, int indexCount, const PlaceValue& place)
{
    std::string line, token;
    uint32_t index[2] = {0, 0};
    uint8_t real[kElement], imag[kElement];
    for (;;) {
        if (!NextLine(reader, line))
            return false;
        if (IsEndLine(line))
            return true;
        if (IsBlank(line))
            continue;
        std::string text = WithoutLineEnd(line);
        // Whatever stands before the first colon is not looked at. With two indexes, "A: 2 3 5"
        // gives the indexes 2 and 3 and the value text "5".
        size_t colon = text.find(':');
        if (colon == std::string::npos)
            return false;
        int at = static_cast<int>(colon + 1);
        // At most two indexes are read. With a single one, index[1] stays 0 for every line.
        for (int k = 0; k < indexCount && k < 2; ++k) {
            at = GetToken(text, at, " ", token);
            if (at < 0 || !ParseDecimal(token, 0xFFFF, index[k]))
                return false;
        }
        // The offset is limited to the text's length, so a line that ends after its indexes gives
        // an empty value.
        size_t start = static_cast<size_t>(at) < text.size() ? static_cast<size_t>(at) : text.size();
        while (start < text.size() && (text[start] == ' ' || text[start] == '\t'))
            ++start;
        std::string value;
        if (!ValueEscapeText(text.substr(start), value))
            return false;
        bool complex = ParseElement(value, real, imag);
        // The callback decides whether the indexes are in range, and its false ends the whole
        // read.
        if (!place(index, real, imag, complex))
            return false;
    }
}

// Drops the first word, whatever it is, and the blanks around it: "  Xmin  -10" gives "-10". A
// line with one word gives an empty string.
std::string LabelledValue(const std::string& line)
{
    std::string text = WithoutLineEnd(line);
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    while (i < text.size() && text[i] != ' ' && text[i] != '\t')
        ++i;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    return text.substr(i);
}

// --- Hex -------------------------------------------------------------------------------

bool WriteHexLines(CTextFile* writer, const uint8_t* bytes, size_t length)
{
    static const char kDigits[] = "0123456789ABCDEF";
    // Sixteen bytes go on a line, so 20 bytes make one line of 32 digits and one of 8. Null or
    // empty input writes nothing and still succeeds.
    for (size_t at = 0; bytes && at < length; at += 16) {
        size_t n = length - at < 16 ? length - at : 16;
        std::string line;
        line.reserve(32);
        for (size_t i = 0; i < n; ++i) {
            line += kDigits[bytes[at + i] >> 4];
            line += kDigits[bytes[at + i] & 0x0F];
        }
        if (!WriteLine(writer, line))
            return false;
    }
    return true;
}

bool HexLineBytes(const std::string& line, std::string& bytes)
{
    bytes.clear();
    size_t n = line.size();
    while (n > 0 && (IsLineEnd(line[n - 1]) || line[n - 1] == ' ' || line[n - 1] == '\t'))
        --n;
    // Each byte takes two digits, so an odd count is refused. Trailing blanks are already gone,
    // while a blank between digits fails in HexValue.
    if (n % 2 != 0)
        return false;
    for (size_t i = 0; i < n; i += 2) {
        int high = HexValue(line[i]);
        int low = HexValue(line[i + 1]);
        if (high < 0 || low < 0)
            return false;
        bytes += static_cast<char>((high << 4) | low);
    }
    return true;
}

bool ReadHexLines(CTextFile* reader, std::vector<uint8_t>& block, size_t* filled)
{
    // `filled` carries the offset in and out, which lets several calls fill one block in turn. It
    // must not be larger than the block, because the room left is computed by an unsigned
    // subtraction.
    size_t at = filled ? *filled : 0;
    std::string line, bytes;
    for (;;) {
        if (!NextLine(reader, line))
            return false;
        if (IsEndLine(line))
            break;
        if (IsBlank(line))
            continue;
        if (!HexLineBytes(line, bytes))
            return false;
        // A memory image has its size; bytes beyond it are refused, never
        // written past the block.
        if (bytes.size() > block.size() - at)
            return false;
        // With a block of 32 bytes and 16 filled, one line of 16 bytes fits exactly and any
        // further byte is refused.
        std::memcpy(block.data() + at, bytes.data(), bytes.size());
        at += bytes.size();
    }
    // Updated only when the end mark was reached; after a failure the block may hold new bytes
    // while the offset still has its old value.
    if (filled)
        *filled = at;
    return true;
}

// --- Writing -----------------------------------------------------------------------------

bool WriteLine(CTextFile* writer, const std::string& text)
{
    return writer && writer->WriteLine(text);
}

// The text is built in full before it reaches the writer, so no fixed buffer limits its length. If
// formatting gives nothing, an empty line is written.
bool WriteFormatted(CTextFile* writer, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::string text = FormatV(format, args);
    va_end(args);
    return WriteLine(writer, text);
}

// Shares FormatV with WriteFormatted, so a format error also ends in an empty string here.
std::string Format(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::string text = FormatV(format, args);
    va_end(args);
    return text;
}

} // namespace FamilyCRecords
