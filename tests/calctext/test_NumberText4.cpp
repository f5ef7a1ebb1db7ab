#include "calctext/CNumberText4.h"
#include "calctext/CTokenEscapeText.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

std::string Hex(const Bytes& b)
{
    std::string s;
    char buf[4];
    for (uint8_t x : b) {
        std::snprintf(buf, sizeof buf, "%02X ", x);
        s += buf;
    }
    return s;
}

// Escape text of one part in a mode.
std::string PartText(const Bytes& b, int mode)
{
    CNumberText4 n(b.data(), static_cast<int>(b.size()));
    n.FormatPart(mode);
    CTokenEscapeText t(n.GetText());
    t.BytesToText(4);
    return t.GetString();
}

std::string ValueText(const Bytes& b, int type)
{
    return CNumberText4::FormatValueText(b.data(), b.size(), type, false);
}

Bytes Parse(const std::string& text, int type, int kind = 1)
{
    CNumberText4 n(text);
    n.ParseValue(type, kind);
    int len = -1;
    const uint8_t* p = n.GetBytes(len);
    return Bytes(p, p + len);
}

}  // namespace

TEST(NumberText4, ZeroAndCoefficientOneFollowTheModes)
{
    const Bytes zero(8, 0);
    EXPECT_EQ(PartText(zero, 0), "0");
    EXPECT_EQ(PartText(zero, 1), "");
    EXPECT_EQ(PartText(zero, 2), "");
    EXPECT_EQ(PartText(zero, 3), "0");
    const Bytes longZero(10, 0);
    EXPECT_EQ(PartText(longZero, 0), "0");
    EXPECT_EQ(PartText(longZero, 1), "");
    EXPECT_EQ(PartText(longZero, 3), "0");

    // 1 + 1i: the coefficient 1 is left out before the imaginary unit.
    const Bytes one = {0x11, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(ValueText(Bytes{0x11, 0, 0, 0, 0, 0, 0, 0, 0x11, 0, 0, 0, 0, 0, 0, 0}, 3), "1+\\{i}");
    // -1i alone.
    EXPECT_EQ(ValueText(Bytes{0, 0, 0, 0, 0, 0, 0, 0, 0x16, 0, 0, 0, 0, 0, 0, 0}, 3), "-\\{i}");
    // Imaginary 1 with an exponent keeps its digit.
    EXPECT_EQ(PartText(Bytes{0x11, 0, 0, 0, 0, 0, 0, 0x02}, 2), "+1\\EE+2\\{i}");
    // Long form: 1 + 1i and 1 x 10^0 only when the exponent is exactly 100.
    const Bytes longOne = {1, 0, 0, 0, 0, 0, 0, 0, 0x81, 0x00};
    EXPECT_EQ(PartText(longOne, 2), "+\\{i}");
    EXPECT_EQ(PartText(Bytes{1, 0, 0, 0, 0, 0, 0, 0, 0x81, 0x01}, 2), "+1\\EE+1\\{i}");
    EXPECT_EQ(PartText(Bytes{1, 0, 0, 0, 0, 0, 0, 0, 0xD1, 0x00}, 3), "-\\{i}");
    EXPECT_EQ(PartText(one, 0), "1");
}

TEST(NumberText4, ShortRealExponentsAndSigns)
{
    // 1.5 x 10^-3: flag 0, byte 7 = 100 - 3.
    const Bytes b = {0x10, 0x50, 0, 0, 0, 0, 0, 0x97};
    EXPECT_EQ(PartText(b, 0), "1.5\\EE-3");
    EXPECT_EQ(Hex(Parse("1.5\\EE-3", 1)), Hex(b));
    EXPECT_EQ(Parse("1.5\\EE+25", 1)[7], 0x25);
    EXPECT_EQ(Parse("1.5\\EE25", 1)[0], 0x11);
    EXPECT_EQ(Parse("1.5\\EE-25", 1)[7], 0x75);
    EXPECT_EQ(Parse("-1.5\\EE-25", 1)[0], 0x15);
    EXPECT_EQ(Parse("-1.5\\EE25", 1)[0], 0x16);
    // Counting across tens boundaries.
    EXPECT_EQ(Parse("1\\EE19", 1)[7], 0x19);
    EXPECT_EQ(Parse("1\\EE20", 1)[7], 0x20);
    EXPECT_EQ(Parse("1\\EE-10", 1)[7], 0x90);
    EXPECT_EQ(Parse("1\\EE-11", 1)[7], 0x89);
    EXPECT_EQ(Parse("1\\EE-99", 1)[7], 0x01);
    EXPECT_EQ(Parse("1\\EE99", 1)[7], 0x99);
    // Without an exponent a number carries exponent 0 with the non-negative flag.
    EXPECT_EQ(Hex(Parse("2.5", 1)), Hex(Bytes{0x21, 0x50, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(Hex(Parse("-2", 1)), Hex(Bytes{0x26, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(Hex(Parse("1\\EE-0", 1)), Hex(Bytes{0x11, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(Hex(Parse("0", 1)), Hex(Bytes(8, 0)));
    // Spaces and tabs are skipped anywhere.
    EXPECT_EQ(Hex(Parse(" 1 .\t5 \\EE - 3 ", 1)), Hex(b));
    // Thirteen digits fit.
    EXPECT_EQ(Hex(Parse("1.234567890123", 1)), Hex(Bytes{0x11, 0x23, 0x45, 0x67, 0x89, 0x01, 0x23, 0}));
}

TEST(NumberText4, LongRealZeroForms)
{
    EXPECT_EQ(Hex(Parse("0", 2)), Hex(Bytes(10, 0)));
    const Bytes pointZero = Parse("0.0", 2);
    EXPECT_EQ(Hex(pointZero), Hex(Bytes{0, 0, 0, 0, 0, 0, 0, 0, 0x01, 0x00}));
    EXPECT_EQ(PartText(pointZero, 0), "0");
    EXPECT_EQ(Hex(Parse("-1.25\\EE-3", 2)), Hex(Bytes{1, 0x25, 0, 0, 0, 0, 0, 0, 0x50, 0x97}));
    EXPECT_EQ(Hex(Parse("9\\EE100", 2)), Hex(Bytes{9, 0, 0, 0, 0, 0, 0, 0, 0x02, 0x00}));
    EXPECT_EQ(PartText(Parse("9\\EE100", 2), 0), "9\\EE+100");
    EXPECT_EQ(Parse("1.23456789012345", 2).size(), 10u);
}

TEST(NumberText4, ErrorsStringsAndFractions)
{
    const Bytes err = Parse("07", 2, 2);
    EXPECT_EQ(Hex(err), Hex(Bytes{0xE0, 0, 0, 0, 0, 0, 0, 0, 0, 0x07}));
    EXPECT_EQ(PartText(err, 0), "07");
    EXPECT_EQ(Parse("7", 2, 2)[9], 0x07);
    EXPECT_EQ(Parse("123", 2, 2)[9], 0x12);
    const Bytes str = Parse("ABC", 2, 3);
    EXPECT_EQ(Hex(str), Hex(Bytes{0xF3, 0x41, 0x42, 0x43, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}));
    EXPECT_EQ(PartText(str, 0), "ABC");
    EXPECT_EQ(Hex(Parse("ABCDEFGHIJKL", 1, 3)), Hex(Bytes{0xF9, 'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I'}));
    // 1 2/3 as a short fraction: nibbles 1 B 2 B 3, four after the first.
    const Bytes frac = Parse("1\\ab/c2\\ab/c3", 1);
    EXPECT_EQ(Hex(frac), Hex(Bytes{0x01, 0xB2, 0xB3, 0, 0, 0, 0x0A, 0x04}));
    EXPECT_EQ(PartText(frac, 0), "1\\ab/c2\\ab/c3");
    const Bytes negFrac = Parse("-3\\ab/c4", 2);
    EXPECT_EQ(Hex(negFrac), Hex(Bytes{0x03, 0xB4, 0, 0, 0, 0, 0, 0, 0x5A, 0x02}));
    EXPECT_EQ(PartText(negFrac, 2), "-3\\ab/c4\\{i}");
    EXPECT_EQ(PartText(Parse("3\\ab/c4", 1), 2), "+3\\ab/c4\\{i}");
    // Nibbles beyond the format's room are cut, the count stays within it.
    const Bytes longFrac = Parse("1234567890\\ab/c12345678", 1);
    EXPECT_EQ(longFrac[7], 0x10);
    EXPECT_EQ(PartText(longFrac, 0), "1234567890\\ab/c");
    // A damaged count never reads the mark or count bytes as nibbles.
    EXPECT_EQ(PartText(Bytes{0x01, 0x23, 0x45, 0x67, 0x89, 0x01, 0x0A, 0x99}, 0), "12345678901");
}

TEST(NumberText4, ComplexValuesSplitAndCarryTheirFlags)
{
    const Bytes c = Parse("3+4\\{i}", 3);
    ASSERT_EQ(c.size(), 16u);
    EXPECT_EQ(Hex(Bytes(c.begin(), c.begin() + 8)), Hex(Bytes{0x31, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(Hex(Bytes(c.begin() + 8, c.end())), Hex(Bytes{0x41, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(ValueText(c, 3), "3+4\\{i}");
    // A bare imaginary unit is 1, after "-" it is -1; the missing real part is 0.
    EXPECT_EQ(Hex(Parse("\\{i}", 3)), Hex(Bytes{0, 0, 0, 0, 0, 0, 0, 0, 0x11, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(Parse("-\\{i}", 3)[8], 0x16);
    EXPECT_EQ(ValueText(Parse("2-\\{i}", 3), 3), "2-\\{i}");
    // A sign right after the exponent mark stays in its part.
    EXPECT_EQ(ValueText(Parse("1.5\\EE-5-2.5\\EE+3\\{i}", 3), 3), "1.5\\EE-5-2.5\\EE+3\\{i}");
    // Long complex: the real part is flagged when there is an imaginary part.
    const Bytes l = Parse("1+2\\{i}", 4);
    ASSERT_EQ(l.size(), 20u);
    EXPECT_EQ(l[8], 0x81);
    EXPECT_EQ(l[18], 0x81);
    const Bytes realOnly = Parse("5", 4);
    ASSERT_EQ(realOnly.size(), 20u);
    EXPECT_EQ(realOnly[8], 0x01);
    EXPECT_EQ(Hex(Bytes(realOnly.begin() + 10, realOnly.end())), Hex(Bytes(10, 0)));
    EXPECT_EQ(ValueText(realOnly, 4), "5");
    EXPECT_EQ(ValueText(Parse("-2\\{i}", 4), 4), "-2\\{i}");
    // Either part failing fails the value.
    EXPECT_TRUE(Parse("1.2.3+4\\{i}", 3).empty());
    EXPECT_TRUE(Parse("1+4x\\{i}", 4).empty());
}

TEST(NumberText4, ParseFailsExactlyOnTheListedFaults)
{
    struct Case {
        const char* text;
        int type;
        int kind;
    };
    const Case failures[] = {
        {"", 1, 1}, {"", 2, 2}, {"", 3, 3},           // empty initial text
        {"1.2345678901234", 1, 1},                      // 14 digits in a short real
        {"1.234567890123456", 2, 1},                    // 16 digits in a long real
        {"1234567890123456789012345678901234567890", 2, 1},
        {"1\\EE2\\EE3", 1, 1},                          // second exponent mark
        {"1\\EE101", 1, 1}, {"1\\EE-101", 2, 1},        // exponent count above 100
        {"1\\EE100", 1, 1},                             // +100 has no place in a short real
        {"1\\EE-100", 1, 1}, {"1\\EE-100", 2, 1},       // would read back as 10^0
        {"1-2", 1, 1}, {"1\\EE2-3", 1, 1}, {"1\\EE--3", 2, 1},  // sign in the middle
        {"12.5", 1, 1}, {"1.2.3", 2, 1}, {".5", 1, 1},  // "." only after digit 1
        {"1x", 1, 1}, {"1\\", 1, 1}, {"\\", 2, 1}, {"1\xB5", 1, 1}, {"1,5", 2, 1},
        {"1\\{i}", 1, 1},                               // no imaginary unit in a real
        {"1\\ab/c2x", 1, 1}, {"1\\ab/c-2", 2, 1},      // fraction: other characters, late sign
        {"1", 0, 1}, {"1", 5, 1}, {"1", 1, 4}, {"1", 1, 0},  // unknown type or kind
    };
    for (const auto& f : failures)
        EXPECT_TRUE(Parse(f.text, f.type, f.kind).empty()) << f.text << " type " << f.type << " kind " << f.kind;
    // Built without text (or from bytes) there is nothing to parse.
    CNumberText4 none;
    none.ParseValue(1, 1);
    int len = -1;
    none.GetBytes(len);
    EXPECT_EQ(len, 0);
    // A value that does not fit the caller's buffer is refused.
    uint8_t small[8];
    EXPECT_EQ(CNumberText4::ParseValueText("1", 2, 1, small, sizeof small), 0);
    EXPECT_EQ(CNumberText4::ParseValueText("1", 1, 1, small, sizeof small), 8);
}

TEST(NumberText4, FormatGivesEmptyTextForUnknownLayouts)
{
    EXPECT_EQ(PartText(Bytes(9, 0), 0), "");
    EXPECT_EQ(PartText(Bytes{0x20, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 0), "");
    EXPECT_EQ(PartText(Bytes{}, 0), "");
    std::vector<uint8_t> big(300, 1);
    CNumberText4 tooBig(big.data(), 300);
    tooBig.FormatPart(0);
    EXPECT_TRUE(tooBig.IsEmpty());
    EXPECT_EQ(CNumberText4::FormatValueTokens(big.data(), 12, 3), "");  // 16 bytes needed
}

TEST(NumberText4, FormatThenParseGivesTheSameBytes)
{
    std::mt19937 rng(380);
    auto digit = [&](int lo) { return static_cast<int>(rng() % static_cast<unsigned>(10 - lo)) + lo; };
    auto makeShort = [&]() {
        Bytes b(8, 0);
        const int exp = static_cast<int>(rng() % 199) - 99;
        const bool neg = rng() % 2;
        const int digits = 1 + static_cast<int>(rng() % 13);
        b[0] = static_cast<uint8_t>(digit(1) << 4 | ((exp >= 0 ? 1 : 0) + (neg ? 5 : 0)));
        for (int i = 2; i <= digits; ++i) {
            int d = digit(0);
            b[i / 2] |= static_cast<uint8_t>(i % 2 == 0 ? d << 4 : d);
        }
        const int e = exp >= 0 ? exp : 100 + exp;
        b[7] = static_cast<uint8_t>((e / 10) << 4 | (e % 10));
        return b;
    };
    auto makeLong = [&](bool complexPart) {
        Bytes b(10, 0);
        const int d = 100 + static_cast<int>(rng() % 199) - 99;  // 1 ... 199
        const int digits = 1 + static_cast<int>(rng() % 15);
        b[0] = static_cast<uint8_t>(digit(1));
        for (int i = 2; i <= digits; ++i) {
            int v = digit(0);
            b[i / 2] |= static_cast<uint8_t>(i % 2 == 0 ? v << 4 : v);
        }
        b[8] = static_cast<uint8_t>((rng() % 2 ? 0x50 : 0) | (complexPart ? 0x80 : 0) | d / 100);
        b[9] = static_cast<uint8_t>(((d % 100) / 10) << 4 | (d % 10));
        return b;
    };
    auto makeFraction = [&](int length) {
        Bytes b(static_cast<size_t>(length), 0);
        const int total = 3 + static_cast<int>(rng() % static_cast<unsigned>(2 * length - 7));
        const int mark = 2 + static_cast<int>(rng() % static_cast<unsigned>(total - 2));  // at least one
        for (int i = 1; i <= total; ++i) {
            int v = (i == mark || (i > 1 && i < total && rng() % 4 == 0)) ? 0xB : digit(0);
            if (i == 1)
                b[0] = static_cast<uint8_t>(v);
            else
                b[i / 2] |= static_cast<uint8_t>(i % 2 == 0 ? v << 4 : v);
        }
        b[length - 2] = static_cast<uint8_t>((rng() % 2 ? 0x50 : 0) | 0x0A);
        const int further = total - 1;
        b[length - 1] = static_cast<uint8_t>((further / 10) << 4 | (further % 10));
        return b;
    };
    for (int round = 0; round < 400; ++round) {
        std::vector<std::pair<Bytes, int>> values;
        values.push_back({makeShort(), 1});
        values.push_back({makeLong(false), 2});
        values.push_back({makeFraction(8), 1});
        values.push_back({makeFraction(10), 2});
        Bytes sc = makeShort(), si = makeShort();
        sc.insert(sc.end(), si.begin(), si.end());
        values.push_back({sc, 3});
        Bytes lc = makeLong(true), li = makeLong(true);
        lc.insert(lc.end(), li.begin(), li.end());
        values.push_back({lc, 4});
        for (const auto& [bytes, type] : values) {
            const std::string text = ValueText(bytes, type);
            EXPECT_EQ(Hex(Parse(text, type)), Hex(bytes)) << text << " type " << type;
        }
    }
}
