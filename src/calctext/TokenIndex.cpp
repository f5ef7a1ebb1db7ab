#include "calctext/TokenIndex.h"

#include "calctext/ModelLine.h"
#include "calctext/TokenTables.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <new>

namespace {

struct IndexSet {
    bool built = false;
    CTokenTrie index[2][2];  // [line 4/5][escape/display]
};

IndexSet g_indexes;

// Names that text never gives: "EOF" is only the end byte, and on the
// rk-3100/RKC-5600 line the plain characters @ 7 F (or @ F 7) of a string
// show as the name of a lone prefix byte; read back as that byte they would
// join the next code into another token. Text never gives a lone prefix
// there (0xF9 is no prefix on that line).
bool NeverMatched(int line, int token)
{
    return token == 0xFF || (line == kLineFamilyB && (token == 0x7F || token == 0xF7));
}

} // namespace

void CTokenTrie::Build(const char* const* names, int count, bool (*refused)(int, int), int line)
{
    // First a plain trie with ordered children, then laid out flat in
    // breadth-first order with every chain folded into its edge.
    struct Draft {
        uint16_t token = kNoToken;
        std::map<unsigned char, size_t> children;
    };
    std::vector<Draft> draft(1);
    *this = CTokenTrie();
    for (int i = 0; i < count; ++i) {
        const auto* name = reinterpret_cast<const unsigned char*>(names[i]);
        const size_t length = std::strlen(names[i]);
        m_longest = std::max(m_longest, static_cast<int>(length));
        size_t node = 0;
        for (size_t k = 0; k < length; ++k) {
            auto found = draft[node].children.find(name[k]);
            if (found == draft[node].children.end()) {
                draft.emplace_back();
                found = draft[node].children.emplace(name[k], draft.size() - 1).first;
            }
            node = found->second;
        }
        if (!refused(line, i))
            draft[node].token = static_cast<uint16_t>(i);
    }
    std::vector<size_t> order {0};  // draft node of each flat node
    m_nodes.emplace_back();
    for (size_t at = 0; at < order.size(); ++at) {
        const Draft& d = draft[order[at]];
        std::vector<std::pair<unsigned char, uint16_t>> edges;
        for (const auto& [byte, first] : d.children) {
            // Down the chain of nodes that neither end a name nor branch.
            Node child;
            child.labelOffset = static_cast<uint32_t>(m_labels.size());
            size_t end = first;
            while (draft[end].token == kNoToken && draft[end].children.size() == 1) {
                const auto& only = *draft[end].children.begin();
                m_labels.push_back(only.first);
                end = only.second;
            }
            child.labelLength = static_cast<uint8_t>(m_labels.size() - child.labelOffset);
            child.token = draft[end].token;
            edges.emplace_back(byte, static_cast<uint16_t>(m_nodes.size()));
            order.push_back(end);
            m_nodes.push_back(child);
        }
        Node& node = m_nodes[at];
        if (edges.size() == 1) {
            node.onlyByte = edges[0].first;
            node.onlyChild = edges[0].second;
        } else if (edges.size() > 1) {
            node.dense = static_cast<uint16_t>(m_dense.size());
            m_dense.emplace_back();
            m_dense.back().fill(0);
            for (const auto& [byte, child] : edges)
                m_dense.back()[byte] = child;
        }
    }
    m_loneByte.fill(kNoToken);
    for (int byte = 0; byte < 256; ++byte) {
        const uint16_t child = m_dense[0][byte];
        const Node& node = m_nodes[child];
        if (child != 0 && node.labelLength == 0 && node.dense == kNoDense && node.onlyChild == 0)
            m_loneByte[byte] = node.token;
    }
}

bool BuildTokenIndexes()
{
    if (g_indexes.built)
        return true;
    // Without memory the indexes stay absent: text-to-bytes then gives
    // empty output, bytes-to-text does not need them.
    try {
        g_indexes.index[0][0].Build(g_escapeNames4, kTokenCount4, NeverMatched, kLineFamilyB);
        g_indexes.index[0][1].Build(g_displayNames4, kTokenCount4, NeverMatched, kLineFamilyB);
        g_indexes.index[1][0].Build(g_escapeNames5, kTokenCount5, NeverMatched, kLineFamilyC);
        g_indexes.index[1][1].Build(g_displayNames5, kTokenCount5, NeverMatched, kLineFamilyC);
    } catch (const std::bad_alloc&) {
        g_indexes = IndexSet();
        return false;
    }
    g_indexes.built = true;
    return true;
}

void FreeTokenIndexes()
{
    g_indexes = IndexSet();
}

bool TokenIndexesBuilt()
{
    return g_indexes.built;
}

const CTokenTrie* GetTokenTrie(int line, bool display)
{
    int explicitLine = ExplicitLineOf(line);
    if (explicitLine == 0)
        return nullptr;
    if (!g_indexes.built && !BuildTokenIndexes())
        return nullptr;
    return &g_indexes.index[explicitLine == kLineFamilyB ? 0 : 1][display ? 1 : 0];
}

int LongestTokenName(int line, bool display)
{
    const CTokenTrie* trie = GetTokenTrie(line, display);
    return trie ? trie->Longest() : 0;
}

bool FindTokenName(int line, bool display, const char* text, int length, int& page, int& code)
{
    const CTokenTrie* trie = GetTokenTrie(line, display);
    if (!trie || !text || length <= 0 || length > trie->Longest())
        return false;
    const uint16_t token = trie->Exact(reinterpret_cast<const unsigned char*>(text), length);
    if (token == CTokenTrie::kNoToken)
        return false;
    page = token >> 8;
    code = token & 0xFF;
    return true;
}
