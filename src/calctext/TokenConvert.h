#pragma once
// Token bytes <-> text for one explicit model line (4 = rk-3100/RKC-5600,
// 5 = SYMBOLA RK; 2 and 3 are accepted as the same lines). These free
// functions are what CTokenDisplayText and CTokenEscapeText do; callers
// that just need a string may call them directly.

#include <cstddef>
#include <string>
#include <vector>

// Token bytes to text (display names when `display`, else escape names).
// Stops at the first one-byte 0xFF. A prefix byte at the end is taken with
// code 0x00. On the rk-3100/RKC-5600 line a pair 0xF9 xx is written as the
// name of 0xF9 followed by the name of xx. Display text gets CR LF after
// the codes 0x0C and 0x0D. With a line that has no table only those line
// breaks are written.
std::string TokenBytesToText(const std::string& bytes, int line, bool display);

// Text to token bytes by greedy longest match from the left. Characters
// that start no name (tabs, the display line breaks, ...) are dropped
// silently. Never produces the one-byte end code 0xFF, nor on the
// rk-3100/RKC-5600 line a lone prefix byte 0x7F/0xF7. Empty when the line
// has no table. `unmatched`, when given, receives the positions of the
// dropped characters in order.
std::string TokenTextToBytes(const std::string& text, int line, bool display,
                             std::vector<size_t>* unmatched = nullptr);
// The same appended to `bytes` (readers that gather a text line by line
// need no string of their own per line).
void AppendTokenTextToBytes(const std::string& text, int line, bool display, std::string& bytes,
                            std::vector<size_t>* unmatched = nullptr);
