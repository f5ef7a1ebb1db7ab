// Numbers and token texts between the two lines.

#include "test_conversion_support.h"

#include "items/familyc/NumberConvert.h"
#include "items/familyc/TokenConvertModel.h"

#include <gtest/gtest.h>

namespace {

// Taking ints lets hex values and characters such as 'A' stand in one list; each is cut to a byte.
Bytes Hex(std::initializer_list<int> values)
{
    Bytes b;
    for (int v : values)
        b.push_back(static_cast<uint8_t>(v));
    return b;
}

// A refusal becomes a word that no number text equals, so a failed case shows up plainly in the
// comparison. The element is read only after a successful conversion.
std::string BToC(const Bytes& value)
{
    uint8_t e[9];
    if (!ConvertNumberBToC(value.data(), static_cast<unsigned>(value.size()), e))
        return "refused";
    return TextOfElementC(e);
}

// Each text is parsed to a value, converted and formatted again, so the check is on the number and
// not on its bytes. Type 1 gives 8-byte short reals and type 2 gives 10-byte long reals.
TEST(NumberConvert, ValuesOfTheRk3100LineBecomeElements)
{
    struct Case {
        std::string text;
        int type;
        std::string expected;
    } cases[] = {
        {"1.5", 2, "1.5"},
        {"-2.5\\EE-3", 2, "-2.5\\EE-3"},
        {"1.2\\EE12", 2, "1.2\\EE12"},
        {"1.23456789012345\\EE14", 2, "1.23456789012345\\EE14"},
        {"0", 2, "0"},
        {"3\\ab/c4", 2, "3\\ab/c4"},
        {"-1\\ab/c2\\ab/c3", 2, "-1\\ab/c2\\ab/c3"},
        {"12345\\ab/c67890", 2, "12345\\ab/c67890"}, // count 10: BCD 0x10
        // Short reals keep their flags and exponent in their own places.
        {"9.5", 1, "9.5"},
        {"-7.25\\EE-12", 1, "-7.25\\EE-12"},
        {"4.5\\EE33", 1, "4.5\\EE33"},
        {"2\\ab/c3", 1, "2\\ab/c3"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BToC(NumberB(c.text, c.type)), c.expected) << c.text;
}

TEST(NumberConvert, ValuesWithoutAnEqualElementAreRefused)
{
    // The exponent is kept in BCD with 100 added. In the first case the digits 2 and 50 read as
    // 250, which means 150; in the second 000 means -100. Both lie outside the -99 to 99 that an
    // element can hold.
    const Bytes cases[] = {
        Hex({0x01, 0, 0, 0, 0, 0, 0, 0, 0x02, 0x50}),                  // exponent 150
        Hex({0x01, 0, 0, 0, 0, 0, 0, 0, 0x00, 0x00}),                  // exponent -100
        Hex({0xE0, 0, 0, 0, 0, 0, 0, 0, 0, 0x07}),                     // error value
        Hex({0xF3, 'A', 'B', 'C', 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}), // string
        Hex({0x01, 0x2B, 0x34, 0x56, 0x78, 0x9B, 0x12, 0x30, 0x0A, 0x12}), // 13 fraction nibbles
        Hex({0x01, 0x2C, 0x30, 0, 0, 0, 0, 0, 0x0A, 0x03}),            // nibble C
        Hex({0x03, 0x1A, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00}), // digit A
        Hex({0x23, 0, 0, 0, 0, 0, 0, 0x05}),                           // short real, flag 3
    };
    for (const Bytes& value : cases) {
        uint8_t e[9];
        EXPECT_FALSE(ConvertNumberBToC(value.data(), static_cast<unsigned>(value.size()), e));
    }
    uint8_t e[9];
    EXPECT_FALSE(ConvertNumberBToC(cases[0].data(), 9, e));
}

// The expected text has its own column because this side writes a plus before a positive exponent:
// \EE99 comes back as \EE+99. The cases with 99 and -99 are the two ends of the exponent range.
TEST(NumberConvert, ElementsBecomeLongReals)
{
    struct Case {
        std::string text;
        std::string expected;
    } cases[] = {
        {"1.5", "1.5"},
        {"-2.5\\EE-3", "-2.5\\EE-3"},
        {"9.87654321098765\\EE99", "9.87654321098765\\EE+99"},
        {"1\\EE-99", "1\\EE-99"},
        {"0", "0"},
        {"3\\ab/c4", "3\\ab/c4"},
        {"-1\\ab/c2\\ab/c3", "-1\\ab/c2\\ab/c3"},
    };
    for (const Case& c : cases) {
        Bytes element = ElementC(c.text);
        uint8_t value[10];
        // ASSERT rather than EXPECT, since a refused element may leave the value unset and its
        // text would mean nothing.
        ASSERT_TRUE(ConvertNumberCToB(element.data(), value)) << c.text;
        EXPECT_EQ(TextOfValueB(value), c.expected) << c.text;
    }
    // A fraction of 13 nibbles keeps its count as two BCD digits.
    Bytes fraction = Hex({0x1A, 0xC1, 0x23, 0x45, 0x67, 0xA8, 0x91, 0x23, 0x00});
    uint8_t value[10];
    ASSERT_TRUE(ConvertNumberCToB(fraction.data(), value));
    // The element's count nibble C is 12, one less than the number of nibbles, and 12 in BCD is
    // 0x12.
    EXPECT_EQ(value[9], 0x12);
    EXPECT_EQ(value[8], 0x0A);
    // The separator changes from nibble A to nibble B. It follows the digits 1 to 7, which fill
    // the low half of byte 0 and bytes 1 to 3, so it lands in the high half of byte 4, before the
    // 8.
    EXPECT_EQ(value[4], 0xB8);

    const Bytes refused[] = {
        Hex({0x20, 0x10, 0, 0, 0, 0, 0, 0, 0}),  // class 2
        Hex({0xF0, 0, 0, 0, 0, 0, 0, 0, 0}),     // the empty marker
        Hex({0x00, 0x01, 0, 0, 0, 0, 0, 0, 0}),  // exponent -100
        Hex({0x1A, 0xF1, 0, 0, 0, 0, 0, 0, 0}),  // 16 nibbles
        Hex({0x1A, 0x21, 0xB2, 0, 0, 0, 0, 0, 0}), // nibble B
    };
    for (const Bytes& element : refused)
        EXPECT_FALSE(ConvertNumberCToB(element.data(), value));
}

// One code per number on one side is a prefix plus a digit on the other: 0x14 to 0x19 match 0xF9
// 0x1B with '1' to '6'. 0x7F 0xA5 and 0x7F 0xA6 change places, while 0xF7 0xA5 stays. The end mark
// goes from 0xFF to 0x00, and the sizes passed include it.
TEST(TokenConvertModel, ProgramsMapTheirNumberedTokens)
{
    struct Case {
        Bytes b;
        Bytes c;
    } cases[] = {
        {Hex({0x14, 0x19, 0xFF}), Hex({0xF9, 0x1B, '1', 0xF9, 0x1B, '6', 0x00})},
        {Hex({0xF7, 0xB2, 0xF7, 0xB7, 0xFF}), Hex({0xF9, 0x1D, '1', 0xF9, 0x1D, '6', 0x00})},
        {Hex({0xF7, 0xB8, 0xF7, 0xBD, 0xFF}), Hex({0xF9, 0x1C, '1', 0xF9, 0x1C, '6', 0x00})},
        {Hex({0x7F, 0x6A, 0x7F, 0x6F, 0xFF}), Hex({0x7F, 0x51, '1', 0x7F, 0x51, '6', 0x00})},
        {Hex({0x7F, 0xA5, 0xF7, 0xA5, 0x7F, 0xA6, 0xFF}), Hex({0x7F, 0xA6, 0xF7, 0xA5, 0x7F, 0xA5, 0x00})},
        {Hex({0xFF}), Hex({0x00})},
    };
    for (const Case& c : cases) {
        std::string toC = ConvertProgramTokensBToC(c.b.data(), static_cast<uint32_t>(c.b.size()));
        EXPECT_EQ(Bytes(toC.begin(), toC.end()), c.c);
        std::string toB = ConvertProgramTokensCToB(c.c.data(), static_cast<uint32_t>(c.c.size()));
        EXPECT_EQ(Bytes(toB.begin(), toB.end()), c.b);
    }
}

// Checked in one direction, because what is left out can't be restored. When a numbered token is
// dropped, the character after it stays as plain text: 0xF9 0x1B '7' leaves '7'.
TEST(TokenConvertModel, TheOtherLinesTokensAreLeftOut)
{
    struct Case {
        Bytes c;
        Bytes b;
    } cases[] = {
        // Without a digit 1-6 the numbered token has no meaning there.
        {Hex({0xF9, 0x1B, '7', 'A', 0x00}), Hex({'7', 'A', 0xFF})},
        {Hex({0xF9, 0x1C, 0x00}), Hex({0xFF})},
        // Other 0xF9 tokens go; "List 12" keeps its "List " token.
        {Hex({'1', 0xF9, 0x05, '2', 0x00}), Hex({'1', '2', 0xFF})},
        {Hex({0x7F, 0x51, '1', '2', 0x00}), Hex({0x7F, 0x51, '1', '2', 0xFF})},
        {Hex({0x7F, 0x51, 0x00}), Hex({0x7F, 0x51, 0xFF})},
        // A prefix cut off by the end mark is dropped.
        {Hex({'A', 0xF7, 0x00}), Hex({'A', 0xFF})},
        {Hex({0x00}), Hex({0xFF})},
    };
    for (const Case& c : cases) {
        std::string toB = ConvertProgramTokensCToB(c.c.data(), static_cast<uint32_t>(c.c.size()));
        EXPECT_EQ(Bytes(toB.begin(), toB.end()), c.b);
    }
    // Function texts don't map the numbered tokens: 0xF9 0x1B goes and its '1' stays, where a
    // program would get 0x14. The exchange of 0x7F 0xA5 and 0x7F 0xA6 still applies.
    Bytes function = Hex({'X', 0xF9, 0x1B, '1', 0x7F, 0xA5, 0x00});
    std::string toB = ConvertFunctionTokensCToB(function.data(), static_cast<uint32_t>(function.size()));
    EXPECT_EQ(Bytes(toB.begin(), toB.end()), Hex({'X', '1', 0x7F, 0xA6, 0xFF}));
    // In the other direction 0x14 passes through unchanged instead of becoming a numbered token.
    Bytes bfunction = Hex({0x14, 0x7F, 0xA6, 0xFF});
    std::string toC = ConvertFunctionTokensBToC(bfunction.data(), static_cast<uint32_t>(bfunction.size()));
    EXPECT_EQ(Bytes(toC.begin(), toC.end()), Hex({0x14, 0x7F, 0xA5, 0x00}));
}

} // namespace

namespace {

// Any value one way that comes back keeps its text; nothing is read or
// written outside the nine or ten bytes (the sanitizer build watches).
TEST(NumberConvert, RandomValuesThatConvertComeBackUnchanged)
{
    // The fixed seed makes each run use the same values, so a failing round can be repeated.
    uint32_t seed = 38000;
    auto next = [&seed]() {
        // Unsigned arithmetic wraps at 32 bits by definition. Bits 16 to 23 are taken because the
        // low bits of such a generator repeat after a short period.
        seed = seed * 1103515245u + 12345u;
        return static_cast<uint8_t>(seed >> 16);
    };
    int converted = 0;
    for (int round = 0; round < 20000; ++round) {
        uint8_t b[10];
        for (uint8_t& x : b)
            x = next();
        // Mostly well-formed digits, so that many values convert.
        if (round % 2) {
            // The mask leaves 0, 1, 8 or 9: a valid first digit with the flag nibble cleared.
            b[0] &= 0x09;
            for (int i = 1; i < 8; ++i)
                b[i] = static_cast<uint8_t>(((next() % 10) << 4) | (next() % 10));
            // The low nibble is the hundreds digit of the exponent, 0 or 1. With the two digits of
            // the next byte that gives 0 to 199, so exponents from -100 to 99, of which -100 must
            // be refused.
            b[8] = static_cast<uint8_t>((round % 4 == 1 ? 0x50 : 0x00) | (next() % 2));
            b[9] = static_cast<uint8_t>(((next() % 10) << 4) | (next() % 10));
        }
        uint8_t e[9];
        if (ConvertNumberBToC(b, 10, e)) {
            uint8_t back[10];
            // Whatever converts must also convert back, so a refusal here is an error. Texts are
            // compared because equal numbers may differ in unused nibbles.
            ASSERT_TRUE(ConvertNumberCToB(e, back));
            EXPECT_EQ(TextOfValueB(back), TextOfValueB(b));
            ++converted;
        }
        uint8_t c[9];
        for (uint8_t& x : c)
            x = next();
        uint8_t v[10];
        uint8_t again[9];
        // (Zeros come back as the one zero; nibbles past a fraction's
        // count are not carried.)
        std::string text = TextOfElementC(c);
        // The order matters: v is filled by the first call and read by the second. An element
        // refused in either direction is passed over, not counted as an error.
        if (ConvertNumberCToB(c, v) && ConvertNumberBToC(v, 10, again) &&
            text.find_first_of("123456789") != std::string::npos) {
            EXPECT_EQ(TextOfElementC(again), text);
        }
    }
    // Keeps the test from passing on refusals alone. Half of the 20000 rounds have well-formed
    // digits, and more than 5000 must convert.
    EXPECT_GT(converted, 5000);
}

} // namespace
