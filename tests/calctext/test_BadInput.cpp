// Parsers and converters meet text from files and users: whatever the
// text, they must stay inside their buffers and give one of their defined
// results. (Run under the sanitizer build to see overruns.)
#include "calctext/CNumberText4.h"
#include "calctext/CNumberText5.h"
#include "calctext/CalcCharset.h"
#include "calctext/TokenConvert.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

std::string RandomText(std::mt19937& rng, size_t maxLength)
{
    static const char* const pieces[] = {"\\EE", "\\ab/c", "\\{i}", "\\", "+", "-", ".", " ", "\t", "0",
                                         "1",    "9",      "5",     "E",  "\xFF", "\x80", "\xBB", "\r\n", "?", ":"};
    std::string s;
    const size_t n = rng() % maxLength;
    while (s.size() < n) {
        if (rng() % 5 == 0)
            s += static_cast<char>(rng() % 256);
        else
            s += pieces[rng() % (sizeof pieces / sizeof pieces[0])];
    }
    return s;
}

// True when a one-byte 0xFF (not the code of a pair) is in the bytes.
bool HasEndByte(const std::string& bytes)
{
    for (size_t p = 0; p < bytes.size(); ++p) {
        const auto b = static_cast<unsigned char>(bytes[p]);
        if (b == 0x7F || b == 0xF7 || b == 0xF9)
            ++p;
        else if (b == 0xFF)
            return true;
    }
    return false;
}

}  // namespace

TEST(BadInput, NumberParsersGiveDefinedResultsForAnyText)
{
    std::mt19937 rng(3100);
    const std::string fixed[] = {
        std::string(5000, '9'), std::string(300, '\\'), "1234567890123456789012345678901234567890",
        "1\\EE99999999999999999999", "1\\EE-99999999999999999999", "-----", "1+2+3+4+5\\{i}\\{i}\\{i}",
        std::string(2000, '-') + "1", "\\{i}\\{i}", std::string("\0\0\0", 3), "1\\ab/c" + std::string(100, '1'),
    };
    auto check = [](const std::string& text) {
        for (int kind = 0; kind <= 4; ++kind) {
            for (int type = 0; type <= 5; ++type) {
                CNumberText4 n(text);
                n.ParseValue(type, kind);
                int len = -1;
                const uint8_t* bytes = n.GetBytes(len);
                const bool valid = len == 0 || (kind == 1 && len == (type == 1 ? 8 : type == 2 ? 10 : type == 3 ? 16 : 20)) ||
                                   ((kind == 2 || kind == 3) && len == 10);
                ASSERT_TRUE(valid) << len;
                if (len > 0)
                    (void)CNumberText4::FormatValueText(bytes, static_cast<size_t>(len), kind == 1 ? type : 2, true);
            }
        }
        CNumberText5 e(text);
        e.ParseText();
        int count = 0;
        const uint8_t* elements = e.GetBytes(count);
        ASSERT_TRUE(count == 1 || count == 2);
        CNumberText5 back(elements, 1, static_cast<size_t>(count) * 9);
        back.FormatFileText(0);
        back.FormatDisplayText(0);
        EXPECT_FALSE(back.IsEmpty());
    };
    for (const auto& text : fixed)
        check(text);
    for (int i = 0; i < 1500; ++i)
        check(RandomText(rng, 80));
}

TEST(BadInput, NumberFormattersReadOnlyTheirBytes)
{
    // Each formatter gives what it gives for exactly the bytes its type
    // needs, in a buffer of just that size (the sanitizer build sees any
    // read beyond it); one byte fewer gives "". The elements of a SYMBOLA RK
    // array beyond the available bytes read as zero, and an index outside
    // the values gives "".
    std::mt19937 rng(9);
    for (int i = 0; i < 3000; ++i) {
        uint8_t bytes[20];
        for (auto& b : bytes)
            b = static_cast<uint8_t>(rng());
        for (int type = 1; type <= 4; ++type) {
            const size_t needed = type == 1 ? 8 : type == 2 ? 10 : type == 3 ? 16 : 20;
            const std::vector<uint8_t> exact(bytes, bytes + needed);
            for (bool display : {false, true}) {
                const std::string text = CNumberText4::FormatValueText(bytes, sizeof bytes, type, display);
                ASSERT_EQ(CNumberText4::FormatValueText(exact.data(), exact.size(), type, display), text);
                ASSERT_EQ(CNumberText4::FormatValueText(exact.data(), exact.size() - 1, type, display), "");
            }
        }

        // Two values at 20 bytes: a complex one asks for 4 elements (36
        // bytes); the two whole elements there are read, the rest is zero.
        CNumberText5 e(bytes, 2, sizeof bytes);
        std::vector<uint8_t> padded(bytes, bytes + 18);
        padded.resize(36, 0);
        CNumberText5 zeroFilled(padded.data(), 2, padded.size());
        ASSERT_EQ(e.IsComplex(), zeroFilled.IsComplex());
        for (int index = -1; index <= 2; ++index) {
            e.FormatFileText(index);
            zeroFilled.FormatFileText(index);
            ASSERT_EQ(e.GetText(), zeroFilled.GetText()) << index;
            const std::string fileText = e.GetText();
            e.FormatDisplayText(index);
            zeroFilled.FormatDisplayText(index);
            ASSERT_EQ(e.GetText(), zeroFilled.GetText()) << index;
            if (index < 0 || index > 1) {
                EXPECT_EQ(fileText, "") << index;
                EXPECT_EQ(e.GetText(), "") << index;
            } else {
                EXPECT_FALSE(e.GetText().empty()) << index;
            }
        }
    }
}

TEST(BadInput, TokenConversionsAcceptAnyBytesAndText)
{
    std::mt19937 rng(5);
    for (int i = 0; i < 150; ++i) {
        std::string s;
        const size_t n = rng() % 200;
        for (size_t k = 0; k < n; ++k)
            s += static_cast<char>(rng() % 256);
        for (int line : {0, 2, 4, 5}) {
            for (bool display : {false, true}) {
                const std::string text = TokenBytesToText(s, line, display);
                const std::string bytes = TokenTextToBytes(s, line, display);
                (void)TokenTextToBytes(text, line, display);
                EXPECT_FALSE(HasEndByte(bytes));
            }
            std::string back;
            (void)UnicodeToCalc(s, line, back);
            (void)CalcToUnicode(s, line);
        }
    }
}
