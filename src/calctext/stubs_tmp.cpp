// Temporary bodies so callers can link while the real code is written.
#include "calctext/CNumberText4.h"
#include "calctext/CNumberText5.h"
#include "calctext/CTokenDisplayText.h"
#include "calctext/CTokenEscapeText.h"
#include "calctext/CalcCharset.h"
#include "calctext/TokenConvert.h"
#include "calctext/TokenIndex.h"
#include "calctext/TokenTables.h"

// These four link from other files only because TokenTables.h declares them extern first; a const
// at namespace scope is otherwise local to its file. The empty braces make every entry a null
// pointer, so no entry may be read as a name.
const char* const g_displayNames4[kTokenCount4] = {};
const char* const g_escapeNames4[kTokenCount4] = {};
const char* const g_displayNames5[kTokenCount5] = {};
const char* const g_escapeNames5[kTokenCount5] = {};
// Zero pages goes with the null table below: a loop over pages * 256 entries runs no round.
int GetTokenPageCount(int) { return 0; }
const char* const* GetTokenTable(int, bool) { return nullptr; }
const char* GetTokenName(int, bool, int, int) { return nullptr; }
uint8_t TokenPagePrefix(int) { return 0; }
int TokenPageOfPrefix(uint8_t) { return 0; }
// The same answer as TokenIndex.cpp gives when memory runs out.
bool BuildTokenIndexes() { return false; }
void FreeTokenIndexes() {}
bool TokenIndexesBuilt() { return false; }
// page and code stay as the caller set them, so they may be used only after true.
bool FindTokenName(int, bool, const char*, int, int&, int&) { return false; }
int LongestTokenName(int, bool) { return 0; }
std::string TokenBytesToText(const std::string&, int, bool) { return {}; }
std::string TokenTextToBytes(const std::string&, int, bool) { return {}; }
void CTokenDisplayText::BytesToText(int) {}
void CTokenDisplayText::BytesToText() {}
void CTokenDisplayText::TextToBytes(int) {}
void CTokenDisplayText::TextToBytes() {}
void CTokenEscapeText::BytesToText(int) {}
void CTokenEscapeText::BytesToText() {}
void CTokenEscapeText::TextToBytes(int) {}
void CTokenEscapeText::TextToBytes() {}
char32_t CalcCharToUnicode(uint8_t, int) { return 0; }
// -1 lies outside 0 to 255, so it can't be mistaken for a byte value.
int UnicodeToCalcChar(char32_t, int) { return -1; }
std::string CalcToUnicode(const std::string&, int) { return {}; }
// The output is emptied before failure is reported, so no earlier content passes for a result.
bool UnicodeToCalc(const std::string&, int, std::string& b) { b.clear(); return false; }
CNumberText4::CNumberText4() {}
CNumberText4::CNumberText4(const std::string& t) : CCalcText(t) {}
// A std::string must not be made from a null pointer, so null becomes an empty text.
CNumberText4::CNumberText4(const char* t) : CCalcText(t ? std::string(t) : std::string()) {}
CNumberText4::CNumberText4(const uint8_t*, int) {}
void CNumberText4::FormatPart(int) {}
void CNumberText4::ParseValue(int, int) {}
std::string CNumberText4::GetText() const { return m_held; }
// The length comes from m_used, and the bytes are not copied for the caller.
const uint8_t* CNumberText4::GetBytes(int& l) const { l = m_used; return m_bytes; }
std::string CNumberText4::FormatValueTokens(const uint8_t*, size_t, int) { return {}; }
std::string CNumberText4::FormatValueText(const uint8_t*, size_t, int, bool) { return {}; }
int CNumberText4::ParseValueText(const std::string&, int, int, uint8_t*, size_t) { return 0; }
CNumberText5::CNumberText5() {}
CNumberText5::CNumberText5(const std::string& t) : CCalcText(t) {}
CNumberText5::CNumberText5(const char* t) : CCalcText(t ? std::string(t) : std::string()) {}
CNumberText5::CNumberText5(const uint8_t*, int, size_t) {}
void CNumberText5::FormatFileText(int) {}
void CNumberText5::FormatDisplayText(int) {}
void CNumberText5::ParseText() {}
std::string CNumberText5::GetText() const { return m_held; }
// The count is set to 0 along with the null pointer, so a loop over it reads nothing.
const uint8_t* CNumberText5::GetBytes(int& c) const { c = 0; return nullptr; }
std::string CNumberText5::FileTextOf(const uint8_t*, const uint8_t*) { return {}; }
std::string CNumberText5::DisplayTextOf(const uint8_t*, const uint8_t*) { return {}; }
