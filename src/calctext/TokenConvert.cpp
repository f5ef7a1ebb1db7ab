#include "calctext/TokenConvert.h"

#include "calctext/ModelLine.h"
#include "calctext/TokenIndex.h"
#include "calctext/TokenTables.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// A name with its length, stored so that it is copied in one move of a
// fixed size (strlen and a call of memcpy per name cost more than the rest
// of the conversion).
struct PaddedName {
    char bytes[16];
    uint8_t length;
};

std::vector<PaddedName> MakePadded(int line, bool display)
{
    const char* const* table = GetTokenTable(line, display);
    std::vector<PaddedName> padded(static_cast<size_t>(GetTokenPageCount(line)) * 256);
    for (size_t i = 0; i < padded.size(); ++i) {
        const size_t length = std::min(std::strlen(table[i]), sizeof padded[i].bytes);
        std::memset(padded[i].bytes, 0, sizeof padded[i].bytes);
        std::memcpy(padded[i].bytes, table[i], length);
        padded[i].length = static_cast<uint8_t>(length);
    }
    return padded;
}

// The four tables in that form, made at the first conversion.
const PaddedName* PaddedTable(int explicitLine, bool display)
{
    static const std::vector<PaddedName> tables[2][2] = {
        {MakePadded(kLineFamilyB, false), MakePadded(kLineFamilyB, true)},
        {MakePadded(kLineFamilyC, false), MakePadded(kLineFamilyC, true)},
    };
    if (explicitLine != kLineFamilyB && explicitLine != kLineFamilyC)
        return nullptr;
    return tables[explicitLine == kLineFamilyB ? 0 : 1][display ? 1 : 0].data();
}

// Output is gathered in 4 KB steps rather than grown byte by byte.
class Gather {
public:
    explicit Gather(std::string& result) : m_result(result) {}
    ~Gather() { Flush(); }
    void Append(const char* data, size_t length)
    {
        if (m_fill + length > kStep) {
            Flush();
            if (length > kStep) {
                m_result.append(data, length);
                return;
            }
        }
        std::memcpy(m_work + m_fill, data, length);
        m_fill += length;
        if (m_fill > kStep - 8)
            Flush();
    }
    void Append(const PaddedName& name)
    {
        std::memcpy(m_work + m_fill, name.bytes, sizeof name.bytes);
        m_fill += name.length;
        if (m_fill > kStep - 8)
            Flush();
    }
    void Flush()
    {
        m_result.append(m_work, m_fill);
        m_fill = 0;
    }

private:
    static constexpr size_t kStep = 4096;
    std::string& m_result;
    char m_work[kStep + sizeof(PaddedName::bytes)];  // a name's whole move fits
    size_t m_fill = 0;
};

}  // namespace

std::string TokenBytesToText(const std::string& bytes, int line, bool display)
{
    const int explicitLine = ExplicitLineOf(line);
    const PaddedName* table = PaddedTable(explicitLine, display);
    const int pages = GetTokenPageCount(explicitLine);
    std::string result;
    {
        Gather out(result);
        const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
        const size_t n = bytes.size();
        for (size_t p = 0; p < n;) {
            const unsigned char b = data[p++];
            int page = TokenPageOfPrefix(b);
            int code = b;
            if (page == 0 && b == 0xFF)
                break;
            if (page != 0) {
                code = p < n ? data[p++] : 0x00;
            }
            if (table) {
                if (page < pages) {
                    out.Append(table[page * 256 + code]);
                } else {
                    // rk-3100/RKC-5600: 0xF9 xx is two one-byte codes, so a
                    // 0xFF after it is the end byte.
                    out.Append(table[0xF9]);
                    if (code == 0xFF)
                        break;
                    out.Append(table[code]);
                }
            }
            if (display && page == 0 && (code == 0x0C || code == 0x0D))
                out.Append("\r\n", 2);
        }
    }
    return result;
}

std::string TokenTextToBytes(const std::string& text, int line, bool display, std::vector<size_t>* unmatched)
{
    std::string result;
    AppendTokenTextToBytes(text, line, display, result, unmatched);
    return result;
}

void AppendTokenTextToBytes(const std::string& text, int line, bool display, std::string& result,
                            std::vector<size_t>* unmatched)
{
    const CTokenTrie* trie = GetTokenTrie(line, display);
    if (!trie)
        return;
    const auto* data = reinterpret_cast<const unsigned char*>(text.data());
    const int length = static_cast<int>(text.size());
    // Gathered in 4 KB steps as above, in a local buffer the compiler can
    // keep its fill of in a register.
    char work[4096];
    size_t fill = 0;
    int p = 0;
    while (p < length) {
        uint16_t token = trie->LoneByteToken(data[p]);
        int k = 1;
        if (token == CTokenTrie::kNoToken)
            k = trie->Match(data + p, length - p, token);
        if (k == 0) {
            if (unmatched)
                unmatched->push_back(static_cast<size_t>(p));
            ++p;  // starts no name: dropped
            continue;
        }
        // The prefix byte is written always and kept only for a two-byte
        // token: one branch less that is hard to guess.
        work[fill] = static_cast<char>(TokenPagePrefix(token >> 8));
        fill += token > 0xFF;
        work[fill++] = static_cast<char>(token & 0xFF);
        if (fill > 4088) {
            result.append(work, fill);
            fill = 0;
        }
        p += k;
    }
    result.append(work, fill);
}
