#pragma once
// Search structures of the token name tables for text-to-bytes conversion
// (greedy longest match): one trie per table, built once. The application
// builds them at start-up and frees them at exit; a conversion that finds
// them absent builds them first, so tests and the command-line tool need
// no set-up.

#include <cstdint>

// Builds the four indexes (display and escape for both lines). Returns
// true when they exist afterwards. Calling it again is harmless.
bool BuildTokenIndexes();
// Frees the indexes; the next text-to-bytes conversion builds them again.
void FreeTokenIndexes();
// True while the indexes are built.
bool TokenIndexesBuilt();

// Looks up the first `length` bytes of `text` as an exact name of the
// table (line 4/5 or 2/3, display or escape kind). On a match stores the
// page and code and returns true. The name "EOF" of 0xFF is never matched:
// the end of the data is where the data ends. Nor are the one-byte names of
// the prefix bytes 0x7F and 0xF7 on the rk-3100/RKC-5600 line, whose plain
// characters spell them ("@7F" in a string would swallow the next code).
bool FindTokenName(int line, bool display, const char* text, int length, int& page, int& code);
// Length of the longest name of a table (0 when the line has no table).
int LongestTokenName(int line, bool display);
// The longest name that FindTokenName would match at the start of `text`
// (`available` bytes there): its length, with page and code stored; 0
// when no name begins there.
int MatchLongestTokenName(int line, bool display, const char* text, int available, int& page, int& code);
