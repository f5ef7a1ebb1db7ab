/*
 * Checks that nine-byte number elements turn into file text and display text, and that file text
 * parses back to the same bytes. The samples pass through CNumberText5 by way of Parse, FileText
 * and DisplayText. Byte 0 holds a class nibble (sign, exponent sign, complex flag) and the
 * exponent's tens; byte 1 holds the exponent's units and the first digit; the other seven bytes
 * hold fourteen more digits. In a fraction the two exponent nibbles hold 0xA and the nibble count
 * less one. A complex value takes a real and an imaginary element.
 */
#include "calctext/CNumberText5.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

std::string Hex(const uint8_t* b, size_t n)
{
    std::string s;
    // Two hex digits, a space and the terminator fill the four bytes exactly.
    char buf[4];
    for (size_t i = 0; i < n; ++i) {
        std::snprintf(buf, sizeof buf, "%02X ", b[i]);
        s += buf;
    }
    return s;
}
std::string Hex(const Bytes& b) { return Hex(b.data(), b.size()); }

// ParseText has to run before GetBytes, which gives a pointer and a count of elements, not bytes,
// hence the factor 9. The bytes are copied out while n is still alive.
Bytes Parse(const std::string& text)
{
    CNumberText5 n(text);
    n.ParseText();
    int count = 0;
    const uint8_t* p = n.GetBytes(count);
    return Bytes(p, p + count * 9);
}

// count is the number of values and elements.size() the length in bytes, so one complex value goes
// in as count 1 with 18 bytes. index picks the value to write.
std::string FileText(const Bytes& elements, int count, int index = 0)
{
    CNumberText5 n(elements.data(), count, elements.size());
    n.FormatFileText(index);
    return n.GetText();
}

std::string DisplayText(const Bytes& elements, int count, int index = 0)
{
    CNumberText5 n(elements.data(), count, elements.size());
    n.FormatDisplayText(index);
    return n.GetText();
}

Bytes Concat(const Bytes& a, const Bytes& b)
{
    Bytes r = a;
    r.insert(r.end(), b.begin(), b.end());
    return r;
}

}  // namespace

TEST(NumberText5, FractionElementOneTenthRoundTrips)
{
    // The low nibble 0xA of byte 0 marks a fraction, and the 3 in byte 1 says four nibbles follow:
    // 1, 0xA, 1, 0. Inside the digits 0xA is the fraction mark.
    const Bytes tenth = {0x1A, 0x31, 0xA1, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(FileText(tenth, 1), "1\\ab/c10");
    // The literal is split because a \x escape takes in every hex digit after it, and "10" would
    // become part of the code.
    EXPECT_EQ(DisplayText(tenth, 1), "1\xBB" "10");
    EXPECT_EQ(Hex(Parse("1\\ab/c10")), Hex(tenth));
    EXPECT_EQ(Hex(Parse("-2\\ab/c3")), Hex(Bytes{0x6A, 0x22, 0xA3, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(FileText(Parse("-2\\ab/c3"), 1), "-2\\ab/c3");
    // A fraction of zero nibbles writes nothing, shown as 0.
    EXPECT_EQ(FileText(Bytes{0x1A, 0, 0, 0, 0, 0, 0, 0, 0}, 1), "0");
    // Nibbles beyond fifteen are dropped.
    const Bytes cut = Parse("1234567890\\ab/c123456789");
    // Ten digits, the mark and four more digits make fifteen nibbles, stored as 15 - 1 = 14.
    EXPECT_EQ(cut[1] >> 4, 14);
    EXPECT_EQ(FileText(cut, 1), "1234567890\\ab/c1234");
}

TEST(NumberText5, DecimalElementsInBothForms)
{
    // 1.5 x 10^-3: negative-exponent class 0, stored 100 - 3 = 97.
    const Bytes b = {0x09, 0x71, 0x50, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(FileText(b, 1), "1.5\\EE-3");
    EXPECT_EQ(DisplayText(b, 1), "1.5\xBC-3");
    EXPECT_EQ(Hex(Parse("1.5\\EE-3")), Hex(b));
    // Class 6 is a negative number with an exponent of zero or more. Exponent 12 is split over
    // 0x61 and 0x22, then come the digits 2 and 5.
    EXPECT_EQ(Hex(Parse("-2.5\\EE12")), Hex(Bytes{0x61, 0x22, 0x50, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(FileText(Parse("-2.5\\EE12"), 1), "-2.5\\EE12");
    EXPECT_EQ(FileText(Parse("7\\EE5"), 1), "7\\EE5");
    EXPECT_EQ(Hex(Parse("42")), Hex(Bytes{0x10, 0x04, 0x20, 0, 0, 0, 0, 0, 0}));
    // Zero: no digits, no exponent; shown as 0 in both forms.
    EXPECT_EQ(Hex(Parse("0")), Hex(Bytes{0x10, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(FileText(Bytes(9, 0), 1), "0");
    EXPECT_EQ(DisplayText(Bytes(9, 0), 1), "0");
    // An element of class 0xF with a non-zero low nibble has no text.
    EXPECT_EQ(FileText(Bytes{0xF1, 0x05, 0, 0, 0, 0, 0, 0, 0}, 1), "0");
    // Index beyond the count gives empty text.
    EXPECT_EQ(FileText(b, 1, 1), "");
    EXPECT_EQ(FileText(b, 1, -1), "");
}

TEST(NumberText5, ComplexFormsInFileAndDisplayText)
{
    // Class 9 is class 1 plus 8, the complex flag. It stays set on a zero real part, since it
    // announces the imaginary element.
    const Bytes zeroReal = {0x90, 0, 0, 0, 0, 0, 0, 0, 0};
    const Bytes two = {0x10, 0x02, 0, 0, 0, 0, 0, 0, 0};
    const Bytes one = {0x10, 0x01, 0, 0, 0, 0, 0, 0, 0};
    const Bytes minusOne = {0x60, 0x01, 0, 0, 0, 0, 0, 0, 0};
    const Bytes threeC = {0x90, 0x03, 0, 0, 0, 0, 0, 0, 0};
    // With a zero real part the file text keeps the leading plus sign, while the display text
    // drops it.
    EXPECT_EQ(FileText(Concat(zeroReal, two), 1), "+2\\{i}");
    EXPECT_EQ(DisplayText(Concat(zeroReal, two), 1), "2\xBD");
    // Display text leaves out a 1 before the unit; file text writes it.
    EXPECT_EQ(DisplayText(Concat(threeC, one), 1), "3+\xBD");
    EXPECT_EQ(FileText(Concat(threeC, one), 1), "3+1\\{i}");
    EXPECT_EQ(DisplayText(Concat(threeC, minusOne), 1), "3-\xBD");
    EXPECT_EQ(DisplayText(Concat(zeroReal, minusOne), 1), "-\xBD");
    EXPECT_EQ(FileText(Concat(threeC, minusOne), 1), "3-1\\{i}");
    // With an exponent the unit is appended, never replacing a 1.
    const Bytes oneE5 = {0x10, 0x51, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(DisplayText(Concat(threeC, oneE5), 1), "3+1\xBC" "5\xBD");
    // Both parts zero: written as 0 (never an empty field).
    EXPECT_EQ(FileText(Concat(zeroReal, Bytes(9, 0)), 1), "0");
    EXPECT_EQ(DisplayText(Concat(zeroReal, Bytes(9, 0)), 1), "0");
    // Imaginary part zero: the real text alone.
    EXPECT_EQ(FileText(Concat(threeC, Bytes(9, 0)), 1), "3");

    // Parsing: the real part carries the complex flag.
    const Bytes parsed = Parse("3+2\\{i}");
    ASSERT_EQ(parsed.size(), 18u);
    EXPECT_EQ(Hex(parsed), Hex(Concat(threeC, two)));
    EXPECT_EQ(Hex(Parse("+2\\{i}")), Hex(Concat(zeroReal, two)));
    // A unit without digits counts as 1, with the sign in front of it if there is one.
    EXPECT_EQ(Hex(Parse("\\{i}")), Hex(Concat(zeroReal, one)));
    EXPECT_EQ(Hex(Parse("-\\{i}")), Hex(Concat(zeroReal, minusOne)));
}

// Value i of n has its real part in element i and its imaginary part in element n + i, so value 1
// of 3 uses elements 1 and 4.
TEST(NumberText5, ArraysWithAComplexValueHoldTwiceTheElements)
{
    // Three values, the second complex: real parts then imaginary parts.
    Bytes elements;
    const Bytes reals[3] = {{0x10, 0x01, 0, 0, 0, 0, 0, 0, 0}, {0x90, 0x02, 0, 0, 0, 0, 0, 0, 0}, {0x10, 0x03, 0, 0, 0, 0, 0, 0, 0}};
    const Bytes imags[3] = {Bytes(9, 0), {0x10, 0x05, 0, 0, 0, 0, 0, 0, 0}, Bytes(9, 0)};
    for (const auto& r : reals)
        elements = Concat(elements, r);
    for (const auto& i : imags)
        elements = Concat(elements, i);
    CNumberText5 n(elements.data(), 3, elements.size());
    EXPECT_TRUE(n.IsComplex());
    EXPECT_EQ(n.GetValueCount(), 3);
    int count = 0;
    const uint8_t* p = n.GetBytes(count);
    // Must stop the test on a mismatch, because the next check reads 6 * 9 = 54 bytes through p.
    ASSERT_EQ(count, 6);
    EXPECT_EQ(Hex(p, 54), Hex(elements));
    n.FormatFileText(1);
    EXPECT_EQ(n.GetText(), "2+5\\{i}");
    n.FormatFileText(2);
    EXPECT_EQ(n.GetText(), "3");
    // Without a complex flag only n elements are taken.
    const Bytes plain = Concat(reals[0], reals[2]);
    CNumberText5 r(plain.data(), 2, plain.size());
    r.GetBytes(count);
    EXPECT_EQ(count, 2);
    // A buffer shorter than 2n elements reads as zeros beyond its end.
    CNumberText5 shortBuf(elements.data(), 3, 4 * 9);
    shortBuf.FormatFileText(1);
    EXPECT_EQ(shortBuf.GetText(), "2");  // its imaginary part lies beyond the buffer
    shortBuf.FormatFileText(2);
    EXPECT_EQ(shortBuf.GetText(), "3");
    CNumberText5 none(nullptr, 4);
    none.GetBytes(count);
    EXPECT_EQ(count, 0);
}

// Digits are cut, not rounded: the sixteenth digit of the first sample is 6, yet the fifteenth
// stays 5.
TEST(NumberText5, TextThatDoesNotFitIsCutInsideTheElement)
{
    // Twenty digits: the first fifteen are kept.
    EXPECT_EQ(FileText(Parse("1.2345678901234567890"), 1), "1.23456789012345");
    // Exponents beyond 99 are held at 99.
    EXPECT_EQ(FileText(Parse("1\\EE150"), 1), "1\\EE99");
    EXPECT_EQ(FileText(Parse("1\\EE-150"), 1), "1\\EE-99");
    // 10^-0 and a bare exponent mark are exponent 0.
    EXPECT_EQ(Hex(Parse("5\\EE-0")), Hex(Parse("5")));
    EXPECT_EQ(Hex(Parse("5\\EE")), Hex(Parse("5")));
    // Characters that mean nothing are skipped.
    EXPECT_EQ(Hex(Parse("1x,5\xFF")), Hex(Parse("15")));
    EXPECT_EQ(Hex(Parse("")), Hex(Parse("0")));
    // Digits ":" to "?" stand for the nibbles 10-15 and come back as such.
    const Bytes odd = {0x10, 0x0A, 0xBC, 0xDE, 0xF0, 0, 0, 0, 0};
    // The character is '0' plus the nibble, so 0xA gives 0x3A, ":". Here 0xA is a digit, as the
    // low nibble of byte 0 does not mark a fraction.
    EXPECT_EQ(FileText(odd, 1), ":.;<=>?");
    EXPECT_EQ(Hex(Parse(":.;<=>?")), Hex(odd));
}

TEST(NumberText5, FormatThenParseGivesTheSameElements)
{
    // The fixed seed lets a failing round be repeated.
    std::mt19937 rng(5600);
    auto randomDecimal = [&](bool complexFlag) {
        Bytes e(9, 0);
        const int digits = 1 + static_cast<int>(rng() % 15);
        // Digit 1 is the low nibble of byte 1. After that even j fills the high and odd j the low
        // nibble of byte j / 2 + 1, so digit 15 ends in byte 8.
        for (int j = 1; j <= digits; ++j) {
            // A first digit of 1 to 9 rules out a zero mantissa, which would print as "0" and lose
            // its sign and exponent.
            int d = (j == 1) ? 1 + static_cast<int>(rng() % 9) : static_cast<int>(rng() % 10);
            if (j == 1)
                e[1] = static_cast<uint8_t>(d);
            else if (j % 2 == 0)
                e[j / 2 + 1] |= static_cast<uint8_t>(d << 4);
            else
                e[j / 2 + 1] |= static_cast<uint8_t>(d);
        }
        const int exp = static_cast<int>(rng() % 199) - 99;
        const bool neg = rng() % 2;
        // A negative complex part with exponent -3 gets class 0 + 5 + 8 = 13 and stored exponent
        // 97, so byte 0 is 0xD9 and byte 1 starts with 7.
        int cls = (exp >= 0 ? 1 : 0) + (neg ? 5 : 0) + (complexFlag ? 8 : 0);
        const int stored = exp >= 0 ? exp : 100 + exp;
        e[0] = static_cast<uint8_t>(cls << 4 | stored / 10);
        e[1] |= static_cast<uint8_t>((stored % 10) << 4);
        return e;
    };
    auto randomFraction = [&]() {
        Bytes e(9, 0);
        const int total = 3 + static_cast<int>(rng() % 13);
        // The sure mark falls between nibble 2 and total - 1, so a digit stands on both sides of
        // it.
        const int mark = 2 + static_cast<int>(rng() % static_cast<unsigned>(total - 2));  // at least one
        for (int j = 1; j <= total; ++j) {
            int v = (j == mark || (j > 1 && j < total && rng() % 4 == 0)) ? 0xA : static_cast<int>(rng() % 10);
            if (j == 1)
                e[1] = static_cast<uint8_t>(v);
            else if (j % 2 == 0)
                e[j / 2 + 1] |= static_cast<uint8_t>(v << 4);
            else
                e[j / 2 + 1] |= static_cast<uint8_t>(v);
        }
        e[0] = static_cast<uint8_t>((rng() % 2 ? 0x60 : 0x10) | 0x0A);
        e[1] |= static_cast<uint8_t>((total - 1) << 4);
        return e;
    };
    for (int round = 0; round < 500; ++round) {
        const Bytes d = randomDecimal(false);
        EXPECT_EQ(Hex(Parse(FileText(d, 1))), Hex(d)) << FileText(d, 1);
        const Bytes f = randomFraction();
        EXPECT_EQ(Hex(Parse(FileText(f, 1))), Hex(f)) << FileText(f, 1);
        // Only the real part carries the flag. Neither part can be zero, so both appear in the
        // text.
        const Bytes c = Concat(randomDecimal(true), randomDecimal(false));
        EXPECT_EQ(Hex(Parse(FileText(c, 1))), Hex(c)) << FileText(c, 1);
    }
}
