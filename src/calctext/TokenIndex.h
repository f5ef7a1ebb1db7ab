#pragma once
// Search structures of the token name tables for text-to-bytes conversion
// (greedy longest match): one trie per table, built once. The application
// builds them at start-up and frees them at exit; a conversion that finds
// them absent builds them first, so tests and the command-line tool need
// no set-up.

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

// The names of one table as a trie whose chains of single children are
// folded into the edge that leads to them (a radix tree). A text byte costs
// at most one step, and a step one look-up in the table of the node's
// children (indexed by the byte's class: the bytes that occur in names),
// so the longest name at a position is found in one walk of at most the
// longest name. Names that text never gives (see FindTokenName) end no
// node.
class CTokenTrie {
public:
    static constexpr uint16_t kNoToken = 0xFFFF;

    // The longest name at the start of `text` (`available` bytes): its
    // length, with its page * 256 + code in `token`; 0 when none begins
    // there.
    int Match(const unsigned char* text, int available, uint16_t& token) const
    {
        // Local copies: the caller's output writes may alias anything. A
        // step waits for the one before it (the next byte's place depends
        // on the edge just taken), so a step is one load of the children's
        // row and one of the child, and nothing more needs a register.
        const uint16_t* next = m_next.data();
        const uint8_t* classOf = m_classOf.data();
        const Node* nodes = m_nodes.data();
        const unsigned char* labels = m_labels.data();
        int matched = 0;
        uint16_t found = token;
        int at = 0;
        uint32_t child;
        // Most names begin with a byte that begins many (the escape
        // character): its node is passed over in the first step.
        if (available >= 2 && (child = m_pairs[classOf[text[0]] * m_classes + classOf[text[1]]]) != kWalk) {
            if (child == 0)
                return 0;
            at = 1;
        } else if (available <= 0 || (child = next[classOf[text[0]]]) == 0) {
            return 0;
        }
        for (;;) {
            // The rest of the edge: bytes no name branches off from.
            const Node node = nodes[child];
            const int end = at + 1 + node.labelLength;
            if (end > available || !SameBytes(text + at + 1, available - at - 1, labels + node.labelOffset,
                                              node.labelLength))
                break;
            at = end;
            if (node.token != kNoToken) {
                found = node.token;
                matched = at;
            }
            if (node.leaf || at >= available)
                break;  // no longer name, or no more text
            child = next[node.row + classOf[text[at]]];
            if (child == 0)
                break;
        }
        token = found;
        return matched;
    }

    // The token of a byte that is a whole name and begins no longer one,
    // kNoToken for any other byte: most characters of a text are such names,
    // and they need no walk.
    uint16_t LoneByteToken(unsigned char byte) const { return m_loneByte[byte]; }

    int Longest() const { return m_longest; }
    // Builds the trie of `count` names; `refused(line, i)` keeps name i from
    // matching. Throws std::bad_alloc when memory runs out.
    void Build(const char* const* names, int count, bool (*refused)(int line, int token), int line);
    // The token whose name is exactly these bytes, kNoToken when none is.
    uint16_t Exact(const unsigned char* text, int length) const
    {
        uint16_t token = kNoToken;
        return Match(text, length, token) == length ? token : kNoToken;
    }

private:
    // The first n bytes of `text` (which has `available`) are `label`'s
    // (which is followed by 16 bytes of padding). Edges are short: a word
    // or two are compared at once where the text is long enough.
    static bool SameBytes(const unsigned char* text, int available, const unsigned char* label, int n)
    {
        if (available >= 16) {
            uint64_t t0, t1, l0, l1;
            std::memcpy(&t0, text, 8);
            std::memcpy(&t1, text + 8, 8);
            std::memcpy(&l0, label, 8);
            std::memcpy(&l1, label + 8, 8);
            const uint64_t* mask = kMasks[n];
            return (((t0 ^ l0) & mask[0]) | ((t1 ^ l1) & mask[1])) == 0;
        }
        for (int i = 0; i < n; ++i)
            if (text[i] != label[i])
                return false;
        return true;
    }
    // The two words that keep the first n bytes (little-endian loads).
    static constexpr uint64_t kMasks[17][2] = {
        {0x0000000000000000ull, 0x0000000000000000ull},  // 0
        {0x00000000000000FFull, 0x0000000000000000ull},  // 1
        {0x000000000000FFFFull, 0x0000000000000000ull},  // 2
        {0x0000000000FFFFFFull, 0x0000000000000000ull},  // 3
        {0x00000000FFFFFFFFull, 0x0000000000000000ull},  // 4
        {0x000000FFFFFFFFFFull, 0x0000000000000000ull},  // 5
        {0x0000FFFFFFFFFFFFull, 0x0000000000000000ull},  // 6
        {0x00FFFFFFFFFFFFFFull, 0x0000000000000000ull},  // 7
        {0xFFFFFFFFFFFFFFFFull, 0x0000000000000000ull},  // 8
        {0xFFFFFFFFFFFFFFFFull, 0x00000000000000FFull},  // 9
        {0xFFFFFFFFFFFFFFFFull, 0x000000000000FFFFull},  // 10
        {0xFFFFFFFFFFFFFFFFull, 0x0000000000FFFFFFull},  // 11
        {0xFFFFFFFFFFFFFFFFull, 0x00000000FFFFFFFFull},  // 12
        {0xFFFFFFFFFFFFFFFFull, 0x000000FFFFFFFFFFull},  // 13
        {0xFFFFFFFFFFFFFFFFull, 0x0000FFFFFFFFFFFFull},  // 14
        {0xFFFFFFFFFFFFFFFFull, 0x00FFFFFFFFFFFFFFull},  // 15
        {0xFFFFFFFFFFFFFFFFull, 0xFFFFFFFFFFFFFFFFull},  // 16
    };

    // The nodes with children come first (node 0 is the root), then the
    // leaves. Per node: the token of the name that ends there, the edge
    // bytes after the first that lead to it, and the row of its children.
    struct Node {
        uint32_t labelOffset;  // in m_labels
        uint32_t row;          // of its children in m_next (node * m_classes)
        uint16_t token;        // kNoToken when no name ends here
        uint8_t labelLength;
        uint8_t leaf;
    };
    // A pair of first bytes whose first leads to a node that neither ends
    // a name nor has edge bytes: the child the second leads to (0: none).
    static constexpr uint16_t kWalk = 0xFFFF;  // any other pair: walk from the root

    std::vector<uint16_t> m_next;  // a row of m_classes per node with children: child or 0
    std::vector<Node> m_nodes;
    std::vector<unsigned char> m_labels;
    std::vector<uint16_t> m_pairs;  // m_classes x m_classes
    std::array<uint8_t, 256> m_classOf {};  // class 0: in no name
    size_t m_classes = 1;
    std::array<uint16_t, 256> m_loneByte {};
    int m_longest = 0;
};

// Builds the four indexes (display and escape for both lines). Returns
// true when they exist afterwards. Calling it again is harmless.
bool BuildTokenIndexes();
// Frees the indexes; the next text-to-bytes conversion builds them again.
void FreeTokenIndexes();
// True while the indexes are built.
bool TokenIndexesBuilt();
// The trie of a table (line 4/5 or 2/3), built when absent; null when the
// line has no table or memory ran out.
const CTokenTrie* GetTokenTrie(int line, bool display);

// Looks up the first `length` bytes of `text` as an exact name of the
// table (line 4/5 or 2/3, display or escape kind). On a match stores the
// page and code and returns true. The name "EOF" of 0xFF is never matched:
// the end of the data is where the data ends. Nor are the one-byte names of
// the prefix bytes 0x7F and 0xF7 on the rk-3100/RKC-5600 line, whose plain
// characters spell them ("@7F" in a string would swallow the next code).
bool FindTokenName(int line, bool display, const char* text, int length, int& page, int& code);
// Length of the longest name of a table (0 when the line has no table).
int LongestTokenName(int line, bool display);
