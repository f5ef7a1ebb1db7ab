#include "calctext/TokenConvert.h"

#include "calctext/ModelLine.h"
#include "calctext/TokenIndex.h"
#include "calctext/TokenTables.h"

#include <cstring>

namespace {

// Output is gathered in 4 KB steps rather than grown byte by byte.
class Gather {
public:
    explicit Gather(std::string& result) : m_result(result) { m_work.reserve(4096); }
    ~Gather() { Flush(); }
    void Append(const char* data, size_t length)
    {
        m_work.append(data, length);
        if (m_work.size() > 4088)
            Flush();
    }
    void Append(const char* text) { Append(text, std::strlen(text)); }
    void Flush()
    {
        m_result += m_work;
        m_work.clear();
    }

private:
    std::string& m_result;
    std::string m_work;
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
    const int explicitLine = ExplicitLineOf(line);
    if (explicitLine == 0 || !BuildTokenIndexes())
        return result;
    const int length = static_cast<int>(text.size());
    Gather out(result);
    int p = 0;
    while (p < length) {
        int page = 0, code = 0;
        const int k = MatchLongestTokenName(explicitLine, display, text.data() + p, length - p, page, code);
        if (k == 0) {
            ++p;  // starts no name: dropped
            continue;
        }
        char pair[2] = {static_cast<char>(TokenPagePrefix(page)), static_cast<char>(code)};
        if (page == 0)
            out.Append(pair + 1, 1);
        else
            out.Append(pair, 2);
        p += k;
    }
    out.Flush();
    return result;
}
