#include "calctext/TokenConvert.h"

#include "calctext/ModelLine.h"
#include "calctext/TokenIndex.h"
#include "calctext/TokenTables.h"

#include <cstring>

namespace {

// Output is gathered in 4 KB steps rather than grown byte by byte.
class Gather {
public:
    explicit Gather(std::string& result) : m_result(result) {}
    ~Gather() { Flush(); }
    void Append(const char* data, size_t length)
    {
        if (m_fill + length > sizeof m_work) {
            Flush();
            if (length > sizeof m_work) {
                m_result.append(data, length);
                return;
            }
        }
        std::memcpy(m_work + m_fill, data, length);
        m_fill += length;
        if (m_fill > 4088)
            Flush();
    }
    void Append(const char* text) { Append(text, std::strlen(text)); }
    void Flush()
    {
        m_result.append(m_work, m_fill);
        m_fill = 0;
    }

private:
    std::string& m_result;
    char m_work[4096];
    size_t m_fill = 0;
};

}  // namespace

std::string TokenBytesToText(const std::string& bytes, int line, bool display)
{
    const int explicitLine = ExplicitLineOf(line);
    const char* const* table = GetTokenTable(explicitLine, display);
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

std::string TokenTextToBytes(const std::string& text, int line, bool display)
{
    std::string result;
    const CTokenTrie* trie = GetTokenTrie(line, display);
    if (!trie)
        return result;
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
    return result;
}
