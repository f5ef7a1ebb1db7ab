#include "calctext/CalcCharset.h"
#include "calctext/TokenConvert.h"
#include "calctext/TokenTables.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

namespace {

// Expected size and exact longest name length of one table.
struct TableCase {
    int line;
    bool display;
    int count;
    size_t longest;
};

const TableCase kTables[] = {
    {4, true, kTokenCount4, 13},
    {4, false, kTokenCount4, 16},
    {5, true, kTokenCount5, 13},
    {5, false, kTokenCount5, 16},
};

// Splits a flat index, so 0x11B asks for page 1, code 0x1B. A null result becomes "<null>", since
// a std::string must not be built from a null pointer.
std::string Name(int line, bool display, int index)
{
    const char* n = GetTokenName(line, display, index >> 8, index & 0xFF);
    return n ? std::string(n) : std::string("<null>");
}

}  // namespace

TEST(TokenTables, EveryTableIsCompleteNonEmptyAndOneToOne)
{
    for (const auto& t : kTables) {
        SCOPED_TRACE(testing::Message() << "line " << t.line << (t.display ? " display" : " escape"));
        // Has to hold before the loop, which reads t.count entries of the table.
        ASSERT_EQ(GetTokenPageCount(t.line) * 256, t.count);
        const char* const* table = GetTokenTable(t.line, t.display);
        ASSERT_NE(table, nullptr);
        std::set<std::string> names;
        size_t longest = 0;
        for (int i = 0; i < t.count; ++i) {
            // Stops the test on a null entry before strlen would read through it.
            ASSERT_NE(table[i], nullptr) << i;
            const size_t len = std::strlen(table[i]);
            EXPECT_GE(len, 1u) << i;
            EXPECT_LE(len, 16u) << i;
            longest = std::max(longest, len);
            // The set holds std::string copies, so names are compared by their characters and not
            // by pointer. EXPECT lets one run report every duplicate.
            EXPECT_TRUE(names.insert(table[i]).second) << "duplicate name at " << std::hex << i << ": " << table[i];
        }
        EXPECT_EQ(names.size(), static_cast<size_t>(t.count));
        // Pins the exact maximum, where the check in the loop only sets an upper bound.
        EXPECT_EQ(longest, t.longest);
    }
}

TEST(TokenTables, SpotChecksOfEveryPageAndKind)
{
    struct Entry {
        int line;
        bool display;
        int index;
        const char* name;
    };
    // Some literals are split, as in "a\xFE" "b/c", because "b" is a hex digit and would otherwise
    // be read as part of the escape.
    const Entry entries[] = {
        // rk-3100/RKC-5600, page 0
        {4, false, 0x0C, "\\Disp"}, {4, false, 0x0D, "\r\n"}, {4, false, 0x81, "\\sin "},
        {4, false, 0xA7, "\\ Not "}, {4, false, 0x41, "A"}, {4, false, 0x20, " "}, {4, false, 0x00, "\\@00"},
        {4, false, 0x24, "\\@24"}, {4, false, 0xFF, "EOF"}, {4, false, 0xA8, "^"}, {4, false, 0x99, "-"},
        {4, false, 0x89, "+"}, {4, false, 0x0F, "\\EE"}, {4, false, 0xBB, "\\ab/c"},
        {4, true, 0x0C, "\xBB"}, {4, true, 0x14, "f\xF1"}, {4, true, 0x85, "ln "}, {4, true, 0x81, "sin "},
        {4, true, 0x91, "sin\xFC "}, {4, true, 0xA8, "^"}, {4, true, 0x24, "$"}, {4, true, 0x7F, "@7F"},
        {4, true, 0xF5, "Graph(X,Y)=("}, {4, true, 0xFF, "EOF"},
        // rk-3100/RKC-5600, page 1 (0x7F xx)
        {4, false, 0x11B, "\\@7F1F"}, {4, false, 0x150, "\\{i}"}, {4, false, 0x10C, "\\Yfxt"},
        {4, false, 0x103, "\\@7F03"}, {4, false, 0x1FF, "\\@7FFF"}, {4, false, 0x1A5, "\\R a2"},
        {4, true, 0x11B, "@7F1B"}, {4, true, 0x10C, "Yfct"}, {4, true, 0x150, "\xB8"}, {4, true, 0x100, "Xmin"},
        {4, true, 0x103, "@7F03"}, {4, true, 0x1D0, "\"F\""},
        // rk-3100/RKC-5600, page 2 (0xF7 xx)
        {4, false, 0x205, " \\To "}, {4, false, 0x200, "\\If "}, {4, false, 0x2FF, "\\@F7FF"},
        {4, true, 0x200, "If "}, {4, true, 0x205, " To "}, {4, true, 0x213, "@F712"}, {4, true, 0x212, "Receive("},
        {4, true, 0x238, "a\xFE" "b/c"},
        // SYMBOLA RK, page 0
        {5, false, 0x40, "@"}, {5, false, 0x21, "!mark"}, {5, false, 0xF6, "\\@F6"}, {5, false, 0x0D, "\r\n"},
        {5, false, 0x7E, "~"}, {5, true, 0x40, "@40"}, {5, true, 0x5E, "\xED"}, {5, true, 0x01, "femto"},
        {5, true, 0x21, "\xB7!\xB7"}, {5, true, 0xD9, "Norm "},
        // SYMBOLA RK, page 1
        {5, false, 0x11B, "\\@7F1F"}, {5, false, 0x153, "\\infinity"}, {5, false, 0x1FF, "\\@7FFF"},
        {5, true, 0x11B, "@7F1B"}, {5, true, 0x153, "\xBE"}, {5, true, 0x10C, "Yfct"},
        // SYMBOLA RK, page 2
        {5, false, 0x26C, "\\Y\x0FType"}, {5, false, 0x2FC, "\\substitute("}, {5, false, 0x2FF, "\\@F7FF"},
        {5, true, 0x26C, "Y\xCAType"}, {5, true, 0x2FC, "substiture("}, {5, true, 0x2E2, "tExpand("},
        // SYMBOLA RK, page 3 (0xF9 xx)
        {5, false, 0x34B, "\\@F94B "}, {5, false, 0x300, "\\@F900"}, {5, false, 0x306, "\\>{a+b}i"},
        {5, true, 0x34B, "@F94B "}, {5, true, 0x300, "@F900"}, {5, true, 0x306, ">a+bi"}, {5, true, 0x301, ">Dec"},
        {5, true, 0x31B, "f\xD4"},
    };
    for (const auto& e : entries)
        EXPECT_EQ(Name(e.line, e.display, e.index), e.name)
            << "line " << e.line << (e.display ? " display " : " escape ") << std::hex << e.index;
}

TEST(TokenTables, PlainCharactersThatWouldCollideTakeGenericNames)
{
    // "^" is the power token 0xA8 on both lines; a plain "\" would swallow
    // following letters ("\EE").
    EXPECT_EQ(Name(4, false, 0x5E), "\\@5E");
    EXPECT_EQ(Name(4, true, 0x5E), "@5E");
    EXPECT_EQ(Name(5, false, 0x5E), "\\@5E");
    for (int line : {4, 5}) {
        EXPECT_EQ(Name(line, false, 0x5C), "\\@5C");
        EXPECT_EQ(Name(line, true, 0x5C), "@5C");
    }
    // The longest name at the start is "\@5C", which gives byte 0x5C, and the two letters follow
    // as themselves. A plain "\EE" would be read as the single token 0x0F.
    EXPECT_EQ(TokenTextToBytes("\\@5CEE", 4, false), std::string("\x5C" "EE"));
    // Only 0xA8 owns the name "^", so the text never gives 0x5E.
    EXPECT_EQ(TokenTextToBytes("^", 4, false), std::string("\xA8"));
}

TEST(TokenTables, LookupRefusesLinesAndPagesThatDoNotExist)
{
    EXPECT_EQ(GetTokenName(4, false, 3, 0x41), nullptr);  // rk line has no page 3
    EXPECT_EQ(GetTokenName(1, false, 0, 0x41), nullptr);
    // Codes end at 255; 256 must not run on into page 1.
    EXPECT_EQ(GetTokenName(5, true, 0, 256), nullptr);
    EXPECT_EQ(GetTokenTable(6, true), nullptr);
    EXPECT_STREQ(GetTokenName(2, false, 0, 0x0C), "\\Disp");  // current-line codes accepted
}

TEST(CalcCharset, EachLineMapsAllBytesOneToOneWithAsciiUnchanged)
{
    for (int line : {4, 5}) {
        std::set<char32_t> seen;
        // An int counter is needed, as a uint8_t could never reach 256.
        for (int b = 0; b < 256; ++b) {
            char32_t c = CalcCharToUnicode(static_cast<uint8_t>(b), line);
            // A repeated character would leave two bytes with one Unicode form, and the way back
            // could give only one of them.
            EXPECT_TRUE(seen.insert(c).second) << line << " " << b;
            EXPECT_EQ(UnicodeToCalcChar(c, line), b);
            // Other codes must land at 0xA0 or above, which keeps them clear of the control
            // characters, 0x7F and the range 0x80 to 0x9F.
            if ((b >= 0x20 && b <= 0x7E) || b == '\t' || b == '\n' || b == '\r')
                EXPECT_EQ(c, static_cast<char32_t>(b));
            else
                EXPECT_GE(c, 0xA0u) << "code " << b << " must show as a visible character";
        }
    }
    EXPECT_EQ(CalcCharToUnicode(0x41, 3), U'A');
    // Zero can report an unknown line because no byte maps to it; even code 0 maps to 0xA0 or
    // above.
    EXPECT_EQ(CalcCharToUnicode(0x41, 1), 0u);
    EXPECT_EQ(CalcToUnicode("\xBB", 4), "\u25E2");  // the display triangle
    EXPECT_EQ(CalcToUnicode("\xD8", 5), "\u25E2");
}

TEST(CalcCharset, EveryDisplayNameSurvivesTheRoundTripThroughUnicode)
{
    for (int line : {4, 5}) {
        const char* const* table = GetTokenTable(line, true);
        const int count = GetTokenPageCount(line) * 256;
        for (int i = 0; i < count; ++i) {
            if (i == 0xFF)
                continue;  // the end byte never comes back from text
            const int page = i >> 8, code = i & 0xFF;
            std::string bytes;
            // Codes on pages above 0 are written as two bytes, the page's prefix and then the
            // code.
            if (page)
                bytes += static_cast<char>(TokenPagePrefix(page));
            bytes += static_cast<char>(code);
            // Starts from the table's name, so lone prefix bytes are also tested although the byte
            // conversion below is skipped for them.
            std::string display = table[i];
            // A lone prefix byte is not a code in a byte stream; its name
            // only appears in text (0xF9 on the rk-3100/RKC-5600 line).
            if (page != 0 || TokenPageOfPrefix(static_cast<uint8_t>(code)) == 0) {
                const std::string fromBytes = TokenBytesToText(bytes, line, true);
                // Only codes 0x0C and 0x0D of page 0 gain a line break. On page 1 the same 0x0C is
                // an ordinary name.
                EXPECT_EQ(fromBytes, display + (page == 0 && (code == 0x0C || code == 0x0D) ? "\r\n" : ""));
                display = fromBytes;
            }
            const std::string unicode = CalcToUnicode(display, line);
            std::string back;
            ASSERT_TRUE(UnicodeToCalc(unicode, line, back)) << std::hex << i;
            EXPECT_EQ(back, display) << std::hex << i;
            // On the rk-3100/RKC-5600 line the names of the lone prefixes read
            // back as their plain characters.
            const bool lonePrefix = line == 4 && (i == 0x7F || i == 0xF7);
            EXPECT_EQ(TokenTextToBytes(back, line, true), lonePrefix ? display : bytes)
                << "line " << line << " code " << std::hex << i;
        }
    }
}

TEST(CalcCharset, UnknownAndMalformedInputIsLeftOutAndReported)
{
    // Shared by all the calls below, so each one must replace the earlier result and not append to
    // it.
    std::string bytes;
    EXPECT_FALSE(UnicodeToCalc("A\u4E2DB", 4, bytes));  // a character without a code
    EXPECT_EQ(bytes, "AB");
    // Length 4 takes in the literal's terminating zero, which follows the unfinished sequence and
    // is left out as well.
    EXPECT_FALSE(UnicodeToCalc(std::string("A\xE2\x86", 4), 4, bytes));  // cut sequence
    EXPECT_EQ(bytes, "A");
    // C0 AF would decode to 0x2F, "/", which UTF-8 allows only as a single byte.
    EXPECT_FALSE(UnicodeToCalc("A\xC0\xAF" "B", 5, bytes));  // overlong encoding
    EXPECT_EQ(bytes, "AB");
    EXPECT_TRUE(UnicodeToCalc("\u2192x\r\n", 5, bytes));
    EXPECT_EQ(bytes, "\xE3x\r\n");
    // An unknown line fails even for plain ASCII and empties the output.
    EXPECT_FALSE(UnicodeToCalc("A", 7, bytes));
    EXPECT_TRUE(bytes.empty());
}
