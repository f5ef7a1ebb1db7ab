/*
 * Translates text between single calculator bytes and UTF-8 through one 256-entry table per model
 * line. The forward direction indexes the table by byte and encodes the code point found. The
 * backward direction decodes each UTF-8 character and looks it up in a sorted copy of the table,
 * built on first use. Each public function first resolves the line to a table and gives its own
 * failure result when there is none.
 */
#include "calctext/CalcCharset.h"

#include "calctext/CalcCharsetData.h"
#include "calctext/ModelLine.h"

#include <algorithm>
#include <array>
#include <utility>

namespace {

const char32_t* MapOf(int line)
{
    switch (ExplicitLineOf(line)) {
    case kLineFamilyB:
        return g_calcCharset4;
    case kLineFamilyC:
        return g_calcCharset5;
    default:
        return nullptr;
    }
}

using Reverse = std::array<std::pair<char32_t, uint8_t>, 256>;

// The map must be one of the two charset tables, since it is compared by address and anything
// other than the first selects the second.
const Reverse& ReverseOf(const char32_t* map)
{
    static Reverse reverse4, reverse5;
    static bool built = false;
    if (!built) {
        for (int b = 0; b < 256; ++b) {
            reverse4[b] = {g_calcCharset4[b], static_cast<uint8_t>(b)};
            reverse5[b] = {g_calcCharset5[b], static_cast<uint8_t>(b)};
        }
        // Pairs sort by code point first, which is the order that the binary search in
        // UnicodeToCalcChar depends on.
        std::sort(reverse4.begin(), reverse4.end());
        std::sort(reverse5.begin(), reverse5.end());
        built = true;
    }
    return map == g_calcCharset4 ? reverse4 : reverse5;
}

void AppendUtf8(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        // The four-byte form is needed because the tables hold code points above 0xFFFF, such as
        // 0x1D670.
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Decodes one UTF-8 character at p; returns its length, 0 when malformed.
size_t DecodeUtf8(const std::string& s, size_t p, char32_t& c)
{
    const auto b0 = static_cast<unsigned char>(s[p]);
    size_t n;
    char32_t min;
    if (b0 < 0x80) {
        c = b0;
        return 1;
    } else if ((b0 & 0xE0) == 0xC0) {
        n = 2;
        c = b0 & 0x1F;
        // The smallest code point that really needs this length; the check after the loop uses it
        // to refuse overlong forms. C0 80 would decode to 0, which is below 0x80.
        min = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        n = 3;
        c = b0 & 0x0F;
        min = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        n = 4;
        c = b0 & 0x07;
        min = 0x10000;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the string is refused before its missing bytes are read.
    if (s.size() - p < n)
        return 0;
    for (size_t i = 1; i < n; ++i) {
        const auto b = static_cast<unsigned char>(s[p + i]);
        if ((b & 0xC0) != 0x80)
            return 0;
        c = (c << 6) | (b & 0x3F);
    }
    // Surrogates and values above 0x10FFFF are not Unicode characters, so they count as malformed
    // too.
    if (c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
        return 0;
    return n;
}

}  // namespace

char32_t CalcCharToUnicode(uint8_t byte, int line)
{
    const char32_t* map = MapOf(line);
    return map ? map[byte] : 0;
}

int UnicodeToCalcChar(char32_t codePoint, int line)
{
    const char32_t* map = MapOf(line);
    if (!map)
        return -1;
    const Reverse& reverse = ReverseOf(map);
    // Byte 0 is the smallest second member, so the search lands on the first entry with this code
    // point, whatever its byte. On the first table 0x21D2 finds 0xEE.
    auto it = std::lower_bound(reverse.begin(), reverse.end(), std::make_pair(codePoint, uint8_t(0)));
    if (it == reverse.end() || it->first != codePoint)
        return -1;
    return it->second;
}

std::string CalcToUnicode(const std::string& bytes, int line)
{
    std::string out;
    const char32_t* map = MapOf(line);
    if (!map)
        return out;
    out.reserve(bytes.size() * 2);
    for (unsigned char b : bytes)
        AppendUtf8(out, map[b]);
    return out;
}

bool UnicodeToCalc(const std::string& utf8, int line, std::string& bytes)
{
    // The output is cleared before the input is read, so both arguments must not be the same
    // string.
    bytes.clear();
    if (!MapOf(line))
        return false;
    bool complete = true;
    for (size_t p = 0; p < utf8.size();) {
        char32_t c = 0;
        size_t n = DecodeUtf8(utf8, p, c);
        if (n == 0) {
            complete = false;
            // Only one byte is skipped after a decoding failure, so a valid character that starts
            // right behind a broken one is still found.
            ++p;
            continue;
        }
        p += n;
        int b = UnicodeToCalcChar(c, line);
        if (b < 0) {
            // An unmapped character is dropped and the loop goes on, so a false result still
            // leaves all convertible characters in the output.
            complete = false;
            continue;
        }
        bytes += static_cast<char>(b);
    }
    return complete;
}
