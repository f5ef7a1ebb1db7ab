// Escape text from catalog files edited by hand: characters that start no
// escape name are read as the calculator characters they show, or refused.
#include "calctext/CatalogEscapeText.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string B(std::initializer_list<int> bytes)
{
    std::string s;
    for (int b : bytes)
        s += static_cast<char>(b);
    return s;
}

}  // namespace

TEST(CatalogEscapeText, CharactersOutsideTheEscapeNamesReadAsWhatTheyShow)
{
    struct Case {
        const char* text;
        int line;
        bool readable;
        std::string bytes;
    } cases[] = {
        {"X\\->A", 4, true, B({'X', 0x0E, 'A'})},                     // plain escape text
        {"X\xE2\x86\x92" "A", 4, true, B({'X', 0x0E, 'A'})},          // "→" for "\->"
        {"X\xE2\x86\x92" "A", 5, true, B({'X', 0x0E, 'A'})},
        {"\xE2\x89\xA4\xE2\x89\xA5\xE2\x89\xA0", 4, true, B({0x10, 0x12, 0x11})},  // "≤≥≠", one run
        {"1\xE2\x86\xB5" "2", 5, true, B({'1', 0x0D, '2'})},          // the newline arrow
        {"A$B", 4, true, B({'A', 0x24, 'B'})},                        // "$" is "\@24" on this line
        {"A$B", 5, true, B({'A', 0x24, 'B'})},                        // and a name of its own here
        {"\\->\xE2\x86\x92\\->", 4, true, B({0x0E, 0x0E, 0x0E})},
        {"A\tB", 4, false, ""},                                       // a tab shows no character
        {"caf\xC3\xA9", 4, false, ""},                                // "é" has no calculator code
        {"caf\xE9", 5, false, ""},                                    // Latin-1, not UTF-8
        {"f\xE2\x82\x81", 4, false, ""},                              // "₁" is only part of "f₁"
        {"A\\B", 5, false, ""},                                       // a backslash that starts no name
        {"A\rB", 4, false, ""},                                       // a CR without its LF
    };
    for (const auto& c : cases) {
        std::string bytes = "stale";
        EXPECT_EQ(CatalogTextToBytes(c.text, c.line, bytes), c.readable) << c.text;
        EXPECT_EQ(bytes, c.bytes) << c.text;
    }
}

TEST(CatalogEscapeText, NumberTextsGetTheEscapeNamesOfWhatTheyShow)
{
    std::string escape;
    ASSERT_TRUE(CatalogEscapeText("-1.5\\EE-3", 4, escape));
    EXPECT_EQ(escape, "-1.5\\EE-3");
    // "ᴱ" is the exponent glyph, "ⅈ" the imaginary unit.
    ASSERT_TRUE(CatalogEscapeText("2\xE1\xB4\xB1" "3", 4, escape));
    EXPECT_EQ(escape, "2\\EE3");
    ASSERT_TRUE(CatalogEscapeText("3+2\xE2\x85\x88", 5, escape));
    EXPECT_EQ(escape, "3+2\\{i}");
    EXPECT_FALSE(CatalogEscapeText("1\xC3\xA9", 5, escape));
    EXPECT_EQ(escape, "");
}
