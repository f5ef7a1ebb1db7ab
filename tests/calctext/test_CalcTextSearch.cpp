// Find and replace of the program editor compare calculator bytes; without
// match case only A-Z/a-z fold. And which calculator characters text can
// hold at all: those some display name of the line contains.

#include "calctext/CalcCharset.h"
#include "calctext/CalcTextSearch.h"
#include "calctext/TokenConvert.h"
#include "calctext/TokenTables.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::string B(std::initializer_list<int> bytes)
{
    std::string s;
    for (int b : bytes)
        s.push_back(static_cast<char>(b));
    return s;
}

} // namespace

TEST(CalcTextSearch, DownUpCaseAndBounds)
{
    const std::string text = "abcABCabc";
    struct Case {
        std::string needle;
        size_t from;
        bool down;
        bool matchCase;
        size_t expected;
    } cases[] = {
        {"abc", 0, true, true, 0},
        {"abc", 1, true, true, 6},
        {"ABC", 1, true, true, 3},
        {"abc", 1, true, false, 3}, // folded: ABC counts
        {"abc", 7, true, false, kCalcTextNoMatch}, // no wrap
        {"abc", 9, false, true, 6}, // upwards: ends at or before `from`
        {"abc", 8, false, true, 0},
        {"abc", 8, false, false, 3},
        {"abc", 2, false, false, kCalcTextNoMatch},
        {"abc", 100, false, true, 6}, // beyond the end counts as the end
        {"", 0, true, false, kCalcTextNoMatch},
        {"abcABCabcX", 0, true, false, kCalcTextNoMatch},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FindCalcText(text, c.needle, c.from, c.down, c.matchCase), c.expected)
            << c.needle << " from " << c.from << (c.down ? " down" : " up")
            << (c.matchCase ? " case" : "");
}

TEST(CalcTextSearch, OnlyAsciiLettersFold)
{
    // 0x00 and 0x01 show as A-macron and a-macron: one letter in two cases
    // to Unicode, two calculator characters here. Likewise 0xC0 and 0xE0
    // differ by the bit that separates ASCII cases.
    EXPECT_EQ(FindCalcText(B({0x01}), B({0x00}), 0, true, false), kCalcTextNoMatch);
    EXPECT_EQ(FindCalcText(B({0x20, 0xE0}), B({0xC0}), 0, true, false), kCalcTextNoMatch);
    EXPECT_EQ(FindCalcText(B({0x20, 0x7B}), B({0x5B}), 0, true, false), kCalcTextNoMatch);
    EXPECT_EQ(FindCalcText(B({0x20, 'z'}), B({'Z'}), 0, true, false), 1u);
    // On screen the first two are a letter in its two cases.
    EXPECT_EQ(CalcCharToUnicode(0x00, 4), U'\u0100');
    EXPECT_EQ(CalcCharToUnicode(0x01, 4), U'\u0101');
}

TEST(CalcTextSearch, TextHoldsOnlyCharactersOfDisplayNames)
{
    for (int line : {4, 5}) {
        for (int byte = 0; byte < 256; ++byte) {
            // A lone character is stored when it is a name, and dropped
            // when no name holds it.
            const std::string one(1, static_cast<char>(byte));
            std::vector<size_t> dropped;
            TokenTextToBytes(one, line, true, &dropped);
            if (IsInDisplayName(static_cast<uint8_t>(byte), line))
                continue;
            EXPECT_EQ(dropped.size(), 1u) << line << " " << byte;
        }
        EXPECT_TRUE(IsInDisplayName('A', line));
        EXPECT_FALSE(IsInDisplayName(0x00, line)) << "no name holds the code 0x00";
        EXPECT_FALSE(IsInDisplayName('\t', line));
    }
    // The calculator's multiplication sign of each line.
    EXPECT_TRUE(IsInDisplayName(0xA3, 4));
    EXPECT_TRUE(IsInDisplayName(0xC0, 5));
    EXPECT_FALSE(IsInDisplayName('A', 3 + 4)) << "no such line";
}
