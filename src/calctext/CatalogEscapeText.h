#pragma once
// Escape text as catalog files hold it, read back. A file edited by hand
// may hold characters that start no escape name: UTF-8 typed for a
// calculator character ("→" where "\->" belongs), or a "$" on the
// rk-3100/RKC-5600 line, whose escape name for it is "\@24". Each run of
// such characters is read as the display text it shows through the line's
// one-to-one Unicode map, so "→" is the token that "\->" names. A run that
// does not read whole that way (a character without a calculator code,
// malformed UTF-8, a glyph that is only part of a display name, a tab)
// makes the text unreadable: the reader refuses the file rather than
// lose the characters. `line` is 4 or 5 (2 and 3 accepted).

#include <string>

// Escape text -> token bytes. False when a character cannot be read.
bool CatalogTextToBytes(const std::string& text, int line, std::string& bytes);
// The same appended to `bytes` (which keeps what it held on failure).
bool AppendCatalogTextToBytes(const std::string& text, int line, std::string& bytes);

// The text with each such run replaced by the escape names of what it
// shows, for parsers that read escape text themselves (number texts); the
// text unchanged when every character starts a name. False as above.
bool CatalogEscapeText(const std::string& text, int line, std::string& escape);
