/*
 * Looks for the needle by comparing it in place at one start after another, rising or falling,
 * where MatchesAt checks no bounds, so each start tried must be at most text size minus needle
 * size.
 */
#include "calctext/CalcTextSearch.h"

namespace {

unsigned char Folded(unsigned char c)
{
    return c >= 'a' && c <= 'z' ? static_cast<unsigned char>(c - 'a' + 'A') : c;
}

bool MatchesAt(const std::string& text, const std::string& needle, size_t at, bool matchCase)
{
    for (size_t i = 0; i < needle.size(); ++i) {
        auto a = static_cast<unsigned char>(text[at + i]);
        auto b = static_cast<unsigned char>(needle[i]);
        if (matchCase ? a != b : Folded(a) != Folded(b))
            return false;
    }
    return true;
}

} // namespace

size_t FindCalcText(const std::string& text, const std::string& needle, size_t from, bool down,
                    bool matchCase)
{
    if (needle.empty() || needle.size() > text.size())
        return kCalcTextNoMatch;
    const size_t last = text.size() - needle.size();
    if (down) {
        for (size_t at = from; at <= last; ++at)
            if (MatchesAt(text, needle, at, matchCase))
                return at;
        return kCalcTextNoMatch;
    }
    if (from < needle.size())
        return kCalcTextNoMatch;
    // Going up, `from` limits where the match ends: with from 5 and a needle of 2 the first start
    // tried is 3.
    size_t at = from - needle.size();
    if (at > last)
        at = last;
    for (;;) {
        if (MatchesAt(text, needle, at, matchCase))
            return at;
        // Tested before the decrement, because an unsigned 0 would wrap to a huge index.
        if (at == 0)
            return kCalcTextNoMatch;
        --at;
    }
}
