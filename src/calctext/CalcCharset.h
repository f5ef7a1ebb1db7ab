#pragma once
// Calculator character codes on screen: for each model line a one-to-one
// map of the bytes 0x00-0xFF to Unicode characters. ASCII 0x20-0x7E, tab,
// line feed and carriage return map to themselves; the other codes map to
// look-alike glyphs of the calculator fonts (arrows, relation signs, the
// display triangle, the newline arrow, superscripts, SI prefixes ...), and
// codes without a glyph of their own to distinct visible stand-ins. Every
// display name of a table therefore shows distinctly and converts back.
// `line` is 4/2 (rk-3100/RKC-5600, font "VX380GRF") or 5/3 (SYMBOLA RK,
// font "VX380ALG"); other values give empty text / false.

#include <cstdint>
#include <string>

// Unicode code point of one calculator byte (0 when the line has no map).
char32_t CalcCharToUnicode(uint8_t byte, int line);
// Calculator byte of a code point, or -1 when none maps to it.
int UnicodeToCalcChar(char32_t codePoint, int line);

// Calculator bytes (display text) -> UTF-8.
std::string CalcToUnicode(const std::string& bytes, int line);
// UTF-8 -> calculator bytes. Characters without a calculator code and
// malformed UTF-8 are left out; returns false when anything was left out
// (or the line has no map), true otherwise.
bool UnicodeToCalc(const std::string& utf8, int line, std::string& bytes);
