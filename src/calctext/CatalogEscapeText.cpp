#include "calctext/CatalogEscapeText.h"

#include "calctext/CalcCharset.h"
#include "calctext/TokenConvert.h"

#include <vector>

namespace {

// The tokens a run of characters shows as display text, or false when the
// run does not read whole.
bool ShownTokens(const std::string& run, int line, std::string& tokens)
{
    std::string calc;
    if (!UnicodeToCalc(run, line, calc))
        return false;
    std::vector<size_t> left;
    tokens = TokenTextToBytes(calc, line, true, &left);
    return left.empty() && !tokens.empty();
}

// Walks the text: pieces that read as escape names go to `escapePiece`,
// runs of characters that start none are read as display text and their
// tokens go to `shown`. The greedy match starts afresh after every
// character it drops, so each piece between such runs converts alone to
// the same bytes as inside the whole text.
template <typename EscapePiece, typename Shown>
bool Walk(const std::string& text, int line, const std::vector<size_t>& unmatched, EscapePiece escapePiece,
          Shown shown)
{
    size_t from = 0;
    for (size_t i = 0; i < unmatched.size();) {
        const size_t start = unmatched[i];
        size_t end = start + 1;
        for (++i; i < unmatched.size() && unmatched[i] == end; ++i)
            ++end;
        std::string tokens;
        if (!ShownTokens(text.substr(start, end - start), line, tokens))
            return false;
        escapePiece(text.substr(from, start - from));
        shown(tokens);
        from = end;
    }
    escapePiece(text.substr(from));
    return true;
}

}  // namespace

bool CatalogTextToBytes(const std::string& text, int line, std::string& bytes)
{
    std::vector<size_t> unmatched;
    bytes = TokenTextToBytes(text, line, false, &unmatched);
    if (unmatched.empty())
        return true;
    std::string out;
    bool read = Walk(
        text, line, unmatched, [&](const std::string& piece) { out += TokenTextToBytes(piece, line, false); },
        [&](const std::string& tokens) { out += tokens; });
    bytes = read ? out : std::string();
    return read;
}

bool AppendCatalogTextToBytes(const std::string& text, int line, std::string& bytes)
{
    const size_t held = bytes.size();
    std::vector<size_t> unmatched;
    AppendTokenTextToBytes(text, line, false, bytes, &unmatched);
    if (unmatched.empty())
        return true;
    // Characters that start no name (rare): read as the whole text is.
    bytes.resize(held);
    std::string converted;
    if (!CatalogTextToBytes(text, line, converted))
        return false;
    bytes += converted;
    return true;
}

bool CatalogEscapeText(const std::string& text, int line, std::string& escape)
{
    std::vector<size_t> unmatched;
    (void)TokenTextToBytes(text, line, false, &unmatched);
    if (unmatched.empty()) {
        escape = text;
        return true;
    }
    std::string out;
    bool read = Walk(
        text, line, unmatched, [&](const std::string& piece) { out += piece; },
        [&](const std::string& tokens) { out += TokenBytesToText(tokens, line, false); });
    escape = read ? out : std::string();
    return read;
}
