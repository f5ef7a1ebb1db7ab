#include "calctext/CTokenDisplayText.h"
#include "calctext/CTokenEscapeText.h"
#include "calctext/CatalogEscapeText.h"
#include "calctext/ModelLine.h"
#include "calctext/TokenConvert.h"
#include "calctext/TokenIndex.h"
#include "calctext/TokenTables.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::string B(std::initializer_list<int> bytes)
{
    std::string s;
    for (int b : bytes)
        s += static_cast<char>(b);
    return s;
}

std::string EscapeOf(const std::string& bytes, int line)
{
    CTokenEscapeText t(bytes.data(), bytes.size());
    t.BytesToText(line);
    return t.GetString();
}

std::string DisplayOf(const std::string& bytes, int line)
{
    CTokenDisplayText t(bytes.data(), bytes.size());
    t.BytesToText(line);
    return std::string(t.GetData(), static_cast<size_t>(t.GetLength()));
}

std::string BytesOfEscape(const std::string& text, int line)
{
    CTokenEscapeText t(text);
    t.TextToBytes(line);
    return t.GetString();
}

std::string BytesOfDisplay(const std::string& text, int line)
{
    CTokenDisplayText t(text);
    t.TextToBytes(line);
    return t.GetString();
}

// Restores the application's current model line after a test.
struct CurrentLineGuard {
    ModelLine saved = GetCurrentModelLine();
    ~CurrentLineGuard() { SetCurrentModelLine(saved); }
};

}  // namespace

TEST(TokenText, ConstructorFromPointerKeepsZeroBytes)
{
    const char data[] = {'A', 0, 'B'};
    CTokenEscapeText t(data, 3);
    EXPECT_EQ(t.GetLength(), 3);
    t.BytesToText(4);
    EXPECT_EQ(t.GetString(), "A\\@00B");
    CTokenDisplayText empty(static_cast<const char*>(nullptr));
    EXPECT_TRUE(empty.IsEmpty());
}

TEST(TokenText, DisplayTextBreaksLinesAfterNewlineAndDisplayCodes)
{
    // F7 00 is "If " on the rk-3100/RKC-5600 line; 0x0D shows as the newline glyph.
    EXPECT_EQ(DisplayOf(B({0xF7, 0x00, 0x0D}), 4), "If \xB7\r\n");
    EXPECT_EQ(DisplayOf(B({'A', 0x0C, 'B'}), 5), "A\xD8\r\nB");
    // The escape name of 0x0D is the line break itself; nothing is added.
    EXPECT_EQ(EscapeOf(B({'A', 0x0D, 'B', 0x0C}), 4), "A\r\nB\\Disp");
    // Display text with or without its line breaks gives the same bytes.
    const std::string bytes = B({'A', 0x0D, 0xF7, 0x00, 'X', 0x0C, 'B'});
    const std::string display = DisplayOf(bytes, 4);
    EXPECT_EQ(BytesOfDisplay(display, 4), bytes);
    std::string withoutBreaks;
    for (char c : display)
        if (c != '\r' && c != '\n')
            withoutBreaks += c;
    EXPECT_EQ(BytesOfDisplay(withoutBreaks, 4), bytes);
    // The escape text relies on CR LF as the name of 0x0D.
    EXPECT_EQ(BytesOfEscape("A\r\nB", 5), B({'A', 0x0D, 'B'}));
}

TEST(TokenText, EndByteStopsTheTextAndTheLettersEofStayLetters)
{
    EXPECT_EQ(EscapeOf(B({'A', 0xFF, 'B'}), 4), "A");
    EXPECT_EQ(DisplayOf(B({'A', 0x0D, 0xFF}), 5), "A\xD9\r\n");
    // A pair's second byte 0xFF is a code, not the end.
    EXPECT_EQ(EscapeOf(B({0x7F, 0xFF, 'C'}), 4), "\\@7FFFC");
    // "EOF" never converts back to 0xFF: a string "GEOFF" must not cut the program.
    EXPECT_EQ(BytesOfEscape("\"GEOFF\"", 4), "\"GEOFF\"");
    EXPECT_EQ(BytesOfDisplay("EOF", 5), "EOF");
}

TEST(TokenText, GreedyMatchTakesTheLongestName)
{
    EXPECT_EQ(BytesOfEscape("\\Graph Y>=", 4), B({0xF2}));
    EXPECT_EQ(BytesOfEscape("\\Graph Y>", 4), B({0xF0}));
    EXPECT_EQ(BytesOfEscape("\\Graph Y>=X", 4), B({0xF2, 'X'}));
    EXPECT_EQ(BytesOfEscape("1.5\\EE-3", 4), B({'1', '.', '5', 0x0F, 0x99, '3'}));
    EXPECT_EQ(BytesOfEscape("For 1 \\To 5", 4), "For 1" + B({0xF7, 0x05}) + "5");
}

TEST(TokenText, CharactersThatStartNoNameAreDropped)
{
    EXPECT_EQ(BytesOfEscape("A\tB", 4), "AB");
    EXPECT_EQ(BytesOfEscape("A\\B", 5), "AB");  // a lone backslash
    EXPECT_EQ(BytesOfEscape("\\", 4), "");
    EXPECT_EQ(BytesOfDisplay("X\x80\x81Y", 4), "XY");  // bytes that start no display name
    EXPECT_EQ(BytesOfDisplay("\r\n\r\n", 5), "");

    // Where they were, for callers that must not lose them: the tab, the
    // backslash that starts no name, the three bytes of a UTF-8 arrow.
    std::vector<size_t> unmatched;
    EXPECT_EQ(TokenTextToBytes("A\tB\\->\\q\xE2\x86\x92", 4, false, &unmatched), B({'A', 'B', 0x0E, 'q'}));
    EXPECT_EQ(unmatched, (std::vector<size_t>{1, 6, 8, 9, 10}));
}

TEST(TokenText, PageThreeOfTheRkLineIsTwoOneByteCodes)
{
    EXPECT_EQ(DisplayOf(B({0xF9, 0x41}), 4), "@F9A");
    EXPECT_EQ(BytesOfDisplay("@F9A", 4), B({0xF9, 0x41}));
    EXPECT_EQ(EscapeOf(B({0xF9, 0x0C}), 4), "\\@F9\\Disp");
    EXPECT_EQ(BytesOfEscape("\\@F9\\Disp", 4), B({0xF9, 0x0C}));
    // The 0xFF after 0xF9 is the end byte there.
    EXPECT_EQ(EscapeOf(B({'A', 0xF9, 0xFF, 'B'}), 4), "A\\@F9");
    // On the SYMBOLA RK line the pair is one token.
    EXPECT_EQ(EscapeOf(B({0xF9, 0x01}), 5), "\\>Dec");
    EXPECT_EQ(BytesOfEscape("\\>Dec", 5), B({0xF9, 0x01}));
}

TEST(TokenText, RkTextNeverGivesALonePrefixByte)
{
    // The characters @ 7 F in a string show as "@7F", the name of the lone
    // prefix 0x7F; read back as that byte they would swallow the "O".
    const std::string chars = "\"@7FO@F7A\"";
    EXPECT_EQ(DisplayOf(chars, 4), chars);
    EXPECT_EQ(BytesOfDisplay(chars, 4), chars);
    EXPECT_EQ(BytesOfEscape(chars, 4), chars);
    EXPECT_EQ(BytesOfEscape("\\@7FO", 4), "@7FO");  // the lone backslash goes
    // The names of real pairs and of 0xF9 (no prefix on this line) still count.
    EXPECT_EQ(BytesOfDisplay("@7F03@F9A", 4), B({0x7F, 0x03, 0xF9, 'A'}));
}

TEST(TokenText, PrefixAsLastByteTakesCodeZero)
{
    EXPECT_EQ(EscapeOf(B({'A', 0x7F}), 4), "A\\Xmin");
    EXPECT_EQ(DisplayOf(B({0xF7}), 5), "If ");
}

TEST(TokenText, OnlyExplicitLinesSelectATableAndTheCurrentLineIsFollowed)
{
    CurrentLineGuard guard;
    const std::string bytes = B({0x0C, 'A'});
    // The explicit forms accept 4 and 5 only.
    EXPECT_EQ(EscapeOf(bytes, 2), "");
    EXPECT_EQ(DisplayOf(bytes, 3), "\r\n");  // only the line break
    EXPECT_EQ(BytesOfEscape("\\DispA", 1), "");

    SetCurrentModelLine(ModelLine::Rk);
    CTokenEscapeText rk(bytes.data(), bytes.size());
    rk.BytesToText();
    EXPECT_EQ(rk.GetString(), "\\DispA");
    rk.TextToBytes();
    EXPECT_EQ(rk.GetString(), bytes);

    SetCurrentModelLine(ModelLine::Symbola);
    CTokenDisplayText symbola(bytes.data(), bytes.size());
    symbola.BytesToText();
    EXPECT_EQ(symbola.GetString(), "\xD8\r\nA");
    symbola.TextToBytes();
    EXPECT_EQ(symbola.GetString(), bytes);

    // The rk-3100G keypad, and values no setting gives.
    for (int other : {0, 1, 4, 5}) {
        SetCurrentModelLine(static_cast<ModelLine>(other));
        CTokenEscapeText e(bytes.data(), bytes.size());
        e.BytesToText();
        EXPECT_EQ(e.GetString(), "") << other;
        CTokenEscapeText t("\\DispA");
        t.TextToBytes();
        EXPECT_EQ(t.GetString(), "") << other;
        CTokenDisplayText d(bytes.data(), bytes.size());
        d.BytesToText();
        EXPECT_EQ(d.GetString(), "\r\n") << other;
    }
}

TEST(TokenText, IndexesAreBuiltOnDemandAndCanBeRebuilt)
{
    FreeTokenIndexes();
    EXPECT_FALSE(TokenIndexesBuilt());
    EXPECT_EQ(BytesOfEscape("\\Disp", 4), B({0x0C}));  // builds them itself
    EXPECT_TRUE(TokenIndexesBuilt());
    EXPECT_EQ(LongestTokenName(4, false), 16);
    EXPECT_EQ(LongestTokenName(5, true), 13);
    FreeTokenIndexes();
    EXPECT_TRUE(BuildTokenIndexes());
    EXPECT_TRUE(BuildTokenIndexes());
    EXPECT_EQ(BytesOfDisplay("If ", 5), B({0xF7, 0x00}));
}

TEST(TokenText, EveryCodeOfEveryTableRoundTripsInAProgram)
{
    // Each code followed by a newline, so neighbouring names cannot merge.
    for (int line : {4, 5}) {
        for (bool display : {false, true}) {
            std::string program;
            const int count = GetTokenPageCount(line) * 256;
            for (int i = 0; i < count; ++i) {
                if (i == 0xFF)
                    continue;
                if (i >> 8)
                    program += static_cast<char>(TokenPagePrefix(i >> 8));
                program += static_cast<char>(i & 0xFF);
                program += '\x0D';
            }
            const std::string text = TokenBytesToText(program, line, display);
            EXPECT_GT(text.size(), 4096u);  // crosses the working buffer's steps
            EXPECT_EQ(TokenTextToBytes(text, line, display), program)
                << "line " << line << (display ? " display" : " escape");
        }
    }
}

TEST(TokenText, LongProgramsConvertCompletely)
{
    std::string program;
    for (int i = 0; i < 8000; ++i) {
        program += static_cast<char>(0xF7);
        program += static_cast<char>(0x00);  // "\If "
        program += static_cast<char>('A' + i % 26);
        program += static_cast<char>(0x0D);
    }
    CTokenEscapeText t(program.data(), program.size());
    t.BytesToText(5);
    EXPECT_EQ(t.GetLength(), 8000 * 7);
    t.TextToBytes(5);
    EXPECT_EQ(t.GetString(), program);
}

// Escape text from catalog files edited by hand: characters that start no
// escape name are read as the calculator characters they show, or refused.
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
        // Appended to what a reader has gathered, which a refused line leaves as it was.
        std::string gathered = "held";
        EXPECT_EQ(AppendCatalogTextToBytes(c.text, c.line, gathered), c.readable) << c.text;
        EXPECT_EQ(gathered, "held" + c.bytes) << c.text;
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
