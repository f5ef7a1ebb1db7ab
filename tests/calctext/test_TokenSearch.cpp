// Text to tokens searches names through a trie. Over random texts its
// answers must be those of a plain search: at each position every length
// from the longest name down, looked up among the table's names.

#include "calctext/CTokenDisplayText.h"
#include "calctext/CTokenEscapeText.h"
#include "calctext/ModelLine.h"
#include "calctext/TokenConvert.h"
#include "calctext/TokenIndex.h"
#include "calctext/TokenTables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <random>
#include <string>

namespace {

// Names text never gives: the end byte's "EOF", and on the rk-3100/RKC-5600
// line the lone prefix bytes 0x7F and 0xF7.
bool Refused(int line, int token)
{
    return token == 0xFF || (line == 4 && (token == 0x7F || token == 0xF7));
}

struct PlainTable {
    std::map<std::string, int> names;
    size_t longest = 0;
    std::vector<std::string> all;  // every name, refused ones too

    PlainTable(int line, bool display)
    {
        const char* const* table = GetTokenTable(line, display);
        for (int i = 0; i < GetTokenPageCount(line) * 256; ++i) {
            all.push_back(table[i]);
            longest = std::max(longest, all.back().size());
            if (!Refused(line, i))
                names[table[i]] = i;
        }
    }

    std::string TextToBytes(const std::string& text) const
    {
        std::string out;
        size_t p = 0;
        while (p < text.size()) {
            size_t k = std::min(longest, text.size() - p);
            auto found = names.end();
            for (; k > 0; --k)
                if ((found = names.find(text.substr(p, k))) != names.end())
                    break;
            if (k == 0) {
                ++p;
                continue;
            }
            if (found->second > 0xFF)
                out += static_cast<char>(TokenPagePrefix(found->second >> 8));
            out += static_cast<char>(found->second & 0xFF);
            p += k;
        }
        return out;
    }
};

// Texts that make the search work: names of the table side by side (so
// that neighbours can merge into longer names), names cut short, single
// bytes of every value, line breaks and tabs.
std::string RandomText(const PlainTable& table, std::mt19937& random)
{
    std::string text;
    const size_t pieces = 1 + random() % 120;
    for (size_t i = 0; i < pieces; ++i) {
        const std::string& name = table.all[random() % table.all.size()];
        switch (random() % 8) {
        case 0:
            text += name.substr(0, 1 + random() % name.size());
            break;
        case 1:
            text += static_cast<char>(random() % 256);
            break;
        case 2:
            text += random() % 2 ? "\r\n" : "\t";
            break;
        default:
            text += name;
            break;
        }
    }
    return text;
}

} // namespace

TEST(TokenSearch, GreedyMatchEqualsAPlainSearchOverRandomTexts)
{
    const ModelLine savedLine = GetCurrentModelLine();
    for (int line : {4, 5}) {
        for (bool display : {false, true}) {
            SCOPED_TRACE(std::string("line ") + std::to_string(line) + (display ? " display" : " escape"));
            const PlainTable table(line, display);
            std::mt19937 random(static_cast<unsigned>(line * 2 + display));
            for (int round = 0; round < 400; ++round) {
                const std::string text = RandomText(table, random);
                const std::string expected = table.TextToBytes(text);
                ASSERT_EQ(TokenTextToBytes(text, line, display), expected) << "text: " << text;
                // The converters, with the line named and as the current line.
                SetCurrentModelLine(line == 4 ? ModelLine::Rk : ModelLine::Symbola);
                if (display) {
                    CTokenDisplayText named(text), current(text);
                    named.TextToBytes(line);
                    current.TextToBytes();
                    ASSERT_EQ(named.GetString(), expected);
                    ASSERT_EQ(current.GetString(), expected);
                } else {
                    CTokenEscapeText named(text), current(text);
                    named.TextToBytes(line);
                    current.TextToBytes();
                    ASSERT_EQ(named.GetString(), expected);
                    ASSERT_EQ(current.GetString(), expected);
                }
                SetCurrentModelLine(savedLine);
            }
        }
    }
    SetCurrentModelLine(savedLine);
}

TEST(TokenSearch, ExactLookUpFindsEveryNameAndNothingElse)
{
    for (int line : {4, 5}) {
        for (bool display : {false, true}) {
            const PlainTable table(line, display);
            EXPECT_EQ(LongestTokenName(line, display), static_cast<int>(table.longest));
            std::mt19937 random(static_cast<unsigned>(10 + line * 2 + display));
            for (const std::string& name : table.all) {
                // The name itself, and pieces of it and of its neighbours.
                const std::string glued = name + table.all[random() % table.all.size()];
                for (size_t from = 0; from < std::min<size_t>(glued.size(), 3); ++from) {
                    for (size_t n = 1; from + n <= glued.size(); ++n) {
                        const std::string piece = glued.substr(from, n);
                        auto found = table.names.find(piece);
                        int page = -1, code = -1;
                        const bool hit = FindTokenName(line, display, piece.data(), static_cast<int>(n), page, code);
                        ASSERT_EQ(hit, found != table.names.end()) << piece;
                        if (hit) {
                            ASSERT_EQ(page * 256 + code, found->second) << piece;
                        }
                    }
                }
            }
        }
    }
}
