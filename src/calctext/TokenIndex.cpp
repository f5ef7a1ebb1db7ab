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
    // First a plain trie with ordered children; then its nodes that end a
    // name or branch, each with the chain of bytes that leads to it.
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
            if (m_classOf[name[k]] == 0)
                m_classOf[name[k]] = static_cast<uint8_t>(m_classes++);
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
    struct Folded {
        size_t draft;
        std::vector<unsigned char> label;
        std::vector<std::pair<unsigned char, size_t>> children;  // byte, folded node
    };
    std::vector<Folded> folded {{0, {}, {}}};
    for (size_t at = 0; at < folded.size(); ++at) {
        for (const auto& [byte, first] : draft[folded[at].draft].children) {
            // Down the chain of nodes that neither end a name nor branch.
            std::vector<unsigned char> label;
            size_t end = first;
            while (draft[end].token == kNoToken && draft[end].children.size() == 1) {
                label.push_back(draft[end].children.begin()->first);
                end = draft[end].children.begin()->second;
            }
            folded[at].children.emplace_back(byte, folded.size());
            folded.push_back({end, std::move(label), {}});
        }
    }
    // Numbered so that the nodes with children come first (they have rows
    // in m_next), the root as node 0.
    std::vector<uint32_t> number(folded.size());
    uint32_t next = 0;
    for (size_t i = 0; i < folded.size(); ++i)
        if (!folded[i].children.empty() || i == 0)
            number[i] = next++;
    const uint32_t branching = next;
    for (size_t i = 0; i < folded.size(); ++i)
        if (folded[i].children.empty() && i != 0)
            number[i] = next++;
    m_next.assign(branching * m_classes, 0);
    m_nodes.assign(folded.size(), Node {0, 0, kNoToken, 0, 0});
    for (size_t i = 0; i < folded.size(); ++i) {
        const uint32_t n = number[i];
        Node& node = m_nodes[n];
        node.token = draft[folded[i].draft].token;
        node.labelLength = static_cast<uint8_t>(folded[i].label.size());
        node.labelOffset = static_cast<uint32_t>(m_labels.size());
        node.leaf = n >= branching;
        node.row = node.leaf ? 0 : static_cast<uint32_t>(n * m_classes);
        m_labels.insert(m_labels.end(), folded[i].label.begin(), folded[i].label.end());
        for (const auto& [byte, child] : folded[i].children)
            m_next[n * m_classes + m_classOf[byte]] = static_cast<uint16_t>(number[child]);
    }
    m_labels.resize(m_labels.size() + 16, 0);  // SameBytes reads words
    m_pairs.assign(m_classes * m_classes, kWalk);
    for (size_t first = 0; first < m_classes; ++first) {
        const uint16_t child = m_next[first];
        for (size_t second = 0; second < m_classes; ++second) {
            uint16_t& pair = m_pairs[first * m_classes + second];
            if (child == 0)
                pair = 0;  // no name begins with the first byte
            else if (!m_nodes[child].leaf && m_nodes[child].labelLength == 0 && m_nodes[child].token == kNoToken)
                pair = m_next[m_nodes[child].row + second];
        }
    }
    m_loneByte.fill(kNoToken);
    for (int byte = 0; byte < 256; ++byte) {
        const uint16_t child = m_next[m_classOf[byte]];
        if (m_classOf[byte] != 0 && child != 0 && m_nodes[child].leaf && m_nodes[child].labelLength == 0)
            m_loneByte[byte] = m_nodes[child].token;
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
