#pragma once
// Search structures of the token name tables for text-to-bytes conversion
// (greedy longest match): one trie per table, built once. The application
// builds them at start-up and frees them at exit; a conversion that finds
// them absent builds them first, so tests and the command-line tool need
// no set-up.

#include <array>
#include <cstdint>
#include <vector>

// The names of one table as a trie whose chains of single children are
// folded into the edge that leads to them (a radix tree). A text byte costs
// at most one step, a step without a branch costs a byte compare, so the
// longest name at a position is found in one walk of at most the longest
// name. Names that text never gives (see FindTokenName) end no node.
class CTokenTrie {
public:
    static constexpr uint16_t kNoToken = 0xFFFF;

    // The longest name at the start of `text` (`available` bytes): its
    // length, with its page * 256 + code in `token`; 0 when none begins
    // there.
    int Match(const unsigned char* text, int available, uint16_t& token) const
    {
        // Local copies: the caller's output writes may alias anything.
        const Node* nodes = m_nodes.data();
        const std::array<uint16_t, 256>* dense = m_dense.data();
        const unsigned char* labels = m_labels.data();
        int matched = 0;
        const Node* from = nodes;
        int at = 0;
        while (at < available) {
            const unsigned char byte = text[at];
            uint32_t child;
            if (from->dense != kNoDense)
                child = dense[from->dense][byte];
            else
                child = from->onlyByte == byte ? from->onlyChild : 0;
            if (child == 0)
                break;
            const Node* next = nodes + child;
            // The rest of the edge: bytes no name branches off from.
            const int end = at + 1 + next->labelLength;
            if (end > available)
                break;
            const unsigned char* label = labels + next->labelOffset;
            for (int i = at + 1; i < end; ++i)
                if (text[i] != *label++)
                    return matched;
            at = end;
            from = next;
            if (next->token != kNoToken) {
                token = next->token;
                matched = at;
            }
        }
        return matched;
    }

    // The token of a byte that is a whole name and begins no longer one,
    // kNoToken for any other byte: most characters of a text are such names,
    // and they need no walk.
    uint16_t LoneByteToken(unsigned char byte) const { return m_loneByte[byte]; }

    int Longest() const { return m_longest; }
    // Builds the trie of `count` names; `refused(i)` keeps name i from
    // matching. Throws std::bad_alloc when memory runs out.
    void Build(const char* const* names, int count, bool (*refused)(int line, int token), int line);
    // The token whose name is exactly these bytes, kNoToken when none is.
    uint16_t Exact(const unsigned char* text, int length) const
    {
        uint16_t token = kNoToken;
        return Match(text, length, token) == length ? token : kNoToken;
    }

private:
    static constexpr uint16_t kNoDense = 0xFFFF;
    struct Node {
        uint16_t token = kNoToken;  // the name that ends here
        uint16_t dense = kNoDense;  // children table of a node that branches
        uint16_t onlyChild = 0;     // else its one child (0: none)
        uint8_t onlyByte = 0;
        uint8_t labelLength = 0;    // edge bytes after the first
        uint32_t labelOffset = 0;
    };
    std::vector<Node> m_nodes;  // node 0 is the root, nobody's child
    std::vector<std::array<uint16_t, 256>> m_dense;
    std::vector<unsigned char> m_labels;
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
