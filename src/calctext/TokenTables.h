#pragma once
// The four token name tables: for each model line a display table (names
// in the calculator font's character codes) and an escape table (the
// names stored in catalog files). Each maps page * 256 + code to one
// non-empty, zero-terminated name; page 0 = one-byte codes, pages 1/2/3 =
// the codes after the prefix bytes 0x7F / 0xF7 / 0xF9. The rk-3100/RKC-5600
// line has pages 0-2 (768 names), the SYMBOLA RK line pages 0-3 (1024).
// Names never contain a zero byte; within one table all names differ.

#include <cstdint>

constexpr int kTokenCount4 = 768;
constexpr int kTokenCount5 = 1024;

extern const char* const g_displayNames4[kTokenCount4];
extern const char* const g_escapeNames4[kTokenCount4];
extern const char* const g_displayNames5[kTokenCount5];
extern const char* const g_escapeNames5[kTokenCount5];

// Number of pages of an explicit line (4 -> 3, 5 -> 4), 0 for any other value.
int GetTokenPageCount(int line);

// The table of an explicit line (4 or 5; 2 and 3 are accepted as the
// current-line codes) and kind, or nullptr. Its size is
// GetTokenPageCount(line) * 256.
const char* const* GetTokenTable(int line, bool display);

// The name of (page, code) on `line` (2-5), or nullptr when the line has
// no table or no such page. Prefix byte of a page: 0x7F, 0xF7, 0xF9.
const char* GetTokenName(int line, bool display, int page, int code);

// Prefix byte of a page 1-3 (0x7F, 0xF7, 0xF9), 0 for page 0 (and any
// other value). Inline: text-to-bytes asks it for every two-byte token.
inline uint8_t TokenPagePrefix(int page)
{
    constexpr uint8_t kPrefixes[4] = {0x00, 0x7F, 0xF7, 0xF9};
    return (page >= 0 && page < 4) ? kPrefixes[page] : 0;
}
// Page of a prefix byte (1-3), 0 for any other byte. Inline: bytes-to-text
// asks it for every byte.
inline int TokenPageOfPrefix(uint8_t byte)
{
    return byte == 0x7F ? 1 : byte == 0xF7 ? 2 : byte == 0xF9 ? 3 : 0;
}

// True when some display name of `line` (4/5, or 2/3) holds `byte`. Text
// made only of such bytes can be stored: a character no display name holds
// would be dropped by text-to-bytes wherever it stands.
bool IsInDisplayName(uint8_t byte, int line);
