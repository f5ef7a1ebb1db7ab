#include "calctext/TokenIndex.h"

#include "calctext/ModelLine.h"
#include "calctext/TokenTables.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <map>
#include <new>
#include <vector>

namespace {

constexpr uint16_t kNoToken = 0xFFFF;

// A trie of one table's names. A text byte costs one step, so the longest
// name at a position is found in at most (longest name) steps instead of a
// binary search per candidate length. Nodes with many children (the root,
// the backslash of the escape names) look their children up in a table of
// 256, the others search their few edges in a row.
struct TokenTrie {
    struct Node {
        uint16_t token = kNoToken;  // page * 256 + code of the name ending here
        uint32_t firstEdge = 0;
        uint16_t edgeCount = 0;
        int32_t dense = -1;         // index into denseChildren, or -1
    };
    std::vector<Node> nodes;            // node 0 is the root
    std::vector<uint8_t> edgeBytes;     // sorted per node
    std::vector<uint32_t> edgeTargets;
    std::vector<std::array<uint32_t, 256>> denseChildren;  // 0 = no child
    int longest = 0;

    // The child of `node` by `byte`, 0 when there is none (the root is
    // nobody's child).
    uint32_t Child(uint32_t node, uint8_t byte) const
    {
        const Node& n = nodes[node];
        if (n.dense >= 0)
            return denseChildren[static_cast<size_t>(n.dense)][byte];
        const uint8_t* bytes = edgeBytes.data() + n.firstEdge;
        for (uint16_t i = 0; i < n.edgeCount; ++i)
            if (bytes[i] == byte)
                return edgeTargets[n.firstEdge + i];
        return 0;
    }
};

struct IndexSet {
    bool built = false;
    TokenTrie index[2][2];  // [line 4/5][escape/display]
};

IndexSet g_indexes;

constexpr uint16_t kDenseFrom = 8;

// Names that text never gives: "EOF" is only the end byte, and on the
// rk-3100/RKC-5600 line the plain characters @ 7 F (or @ F 7) of a string
// show as the name of a lone prefix byte; read back as that byte they would
// join the next code into another token. Text never gives a lone prefix
// there (0xF9 is no prefix on that line).
bool NeverMatched(int explicitLine, int token)
{
    return token == 0xFF || (explicitLine == kLineFamilyB && (token == 0x7F || token == 0xF7));
}

void BuildOne(TokenTrie& trie, const char* const* table, int count, int explicitLine)
{
    // Built first with ordered maps of children, then laid out flat in
    // breadth-first order.
    struct Draft {
        uint16_t token = kNoToken;
        std::map<uint8_t, size_t> children;
    };
    std::vector<Draft> draft(1);
    trie = TokenTrie();
    for (int i = 0; i < count; ++i) {
        const auto* name = reinterpret_cast<const unsigned char*>(table[i]);
        const size_t length = std::strlen(table[i]);
        trie.longest = std::max(trie.longest, static_cast<int>(length));
        size_t node = 0;
        for (size_t k = 0; k < length; ++k) {
            auto found = draft[node].children.find(name[k]);
            if (found == draft[node].children.end()) {
                draft.emplace_back();
                found = draft[node].children.emplace(name[k], draft.size() - 1).first;
            }
            node = found->second;
        }
        if (!NeverMatched(explicitLine, i))
            draft[node].token = static_cast<uint16_t>(i);
    }
    std::vector<uint32_t> placed(draft.size(), 0);
    std::vector<size_t> order {0};
    trie.nodes.resize(draft.size());
    for (size_t at = 0; at < order.size(); ++at) {
        const Draft& d = draft[order[at]];
        TokenTrie::Node& node = trie.nodes[at];
        node.token = d.token;
        node.firstEdge = static_cast<uint32_t>(trie.edgeBytes.size());
        node.edgeCount = static_cast<uint16_t>(d.children.size());
        for (const auto& [byte, child] : d.children) {
            placed[child] = static_cast<uint32_t>(order.size());
            order.push_back(child);
            trie.edgeBytes.push_back(byte);
            trie.edgeTargets.push_back(placed[child]);
        }
        if (node.edgeCount >= kDenseFrom) {
            node.dense = static_cast<int32_t>(trie.denseChildren.size());
            trie.denseChildren.emplace_back();
            trie.denseChildren.back().fill(0);
            for (uint16_t e = 0; e < node.edgeCount; ++e)
                trie.denseChildren.back()[trie.edgeBytes[node.firstEdge + e]] = trie.edgeTargets[node.firstEdge + e];
        }
    }
}

const TokenTrie* IndexFor(int line, bool display)
{
    int explicitLine = ExplicitLineOf(line);
    if (explicitLine == 0)
        return nullptr;
    if (!g_indexes.built && !BuildTokenIndexes())
        return nullptr;
    return &g_indexes.index[explicitLine == kLineFamilyB ? 0 : 1][display ? 1 : 0];
}

} // namespace

bool BuildTokenIndexes()
{
    if (g_indexes.built)
        return true;
    // Without memory the indexes stay absent: text-to-bytes then gives
    // empty output, bytes-to-text does not need them.
    try {
        BuildOne(g_indexes.index[0][0], g_escapeNames4, kTokenCount4, kLineFamilyB);
        BuildOne(g_indexes.index[0][1], g_displayNames4, kTokenCount4, kLineFamilyB);
        BuildOne(g_indexes.index[1][0], g_escapeNames5, kTokenCount5, kLineFamilyC);
        BuildOne(g_indexes.index[1][1], g_displayNames5, kTokenCount5, kLineFamilyC);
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

int LongestTokenName(int line, bool display)
{
    const TokenTrie* trie = IndexFor(line, display);
    return trie ? trie->longest : 0;
}

int MatchLongestTokenName(int line, bool display, const char* text, int available, int& page, int& code)
{
    const TokenTrie* trie = IndexFor(line, display);
    if (!trie || !text || available <= 0)
        return 0;
    const auto* t = reinterpret_cast<const unsigned char*>(text);
    const int limit = std::min(available, trie->longest);
    uint32_t node = 0;
    int matched = 0;
    uint16_t token = kNoToken;
    for (int k = 0; k < limit; ++k) {
        node = trie->Child(node, t[k]);
        if (node == 0)
            break;
        if (trie->nodes[node].token != kNoToken) {
            token = trie->nodes[node].token;
            matched = k + 1;
        }
    }
    if (matched == 0)
        return 0;
    page = token >> 8;
    code = token & 0xFF;
    return matched;
}

bool FindTokenName(int line, bool display, const char* text, int length, int& page, int& code)
{
    const TokenTrie* trie = IndexFor(line, display);
    if (!trie || !text || length <= 0 || length > trie->longest)
        return false;
    const auto* t = reinterpret_cast<const unsigned char*>(text);
    uint32_t node = 0;
    for (int k = 0; k < length; ++k) {
        node = trie->Child(node, t[k]);
        if (node == 0)
            return false;
    }
    const uint16_t token = trie->nodes[node].token;
    if (token == kNoToken)
        return false;
    page = token >> 8;
    code = token & 0xFF;
    return true;
}
