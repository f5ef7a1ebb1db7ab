#pragma once
// Line and field helpers of the SYMBOLA RK catalog records.
//
// Reading: ReadLine gives each line with its line end; an empty result is
// the end of the file. A line holding only CR LF is a blank line, which is
// data in token texts (a program with two newlines in a row) and is skipped
// where a record holds numbers or hex digits.

#include "calctext/CNumberText5.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class CTextFile;

namespace FamilyCRecords {

// The keywords of the record frame.
extern const char* const kHeaderRecord; // "%Header Record"
extern const char* const kDataRecord;   // "%Data Record"
extern const char* const kEnd;          // "%End"

// --- Lines -----------------------------------------------------------------

// The next line; false at the end of the file or on a read error.
bool NextLine(CTextFile* reader, std::string& line);
// The line without its trailing CR and LF characters.
std::string WithoutLineEnd(const std::string& line);
// True for a line that holds nothing but its line end (or spaces and tabs).
bool IsBlank(const std::string& line);
// True when the line's first word begins with "%End" (any case).
bool IsEndLine(const std::string& line);
// True when the part of the line before its first ':' begins with the
// keyword (A-Z in any case); `valueStart` receives the position after the
// colon (or the line end when there is none).
bool MatchesKeyword(const std::string& line, const char* keyword, int* valueStart = nullptr);
// Reads lines until one matches the keyword; false at the end of the file.
// `line` receives the matching line, `valueStart` the position of its value
// (as MatchesKeyword).
bool SkipToKeyword(CTextFile* reader, const char* keyword, std::string& line, int* valueStart = nullptr);
// As SkipToKeyword inside a data record: a "%End" line before the keyword
// fails too.
bool FindInRecord(CTextFile* reader, const char* keyword, std::string& line, int* valueStart = nullptr);
// The start of a header record that its kind reads itself: the
// "%Header Record" line, then the "Format" line, whose first word (as
// written, at most 4 bytes) goes to the first bytes of `header`. False when
// either line is missing or the format is empty.
bool ReadRecordFormat(CTextFile* reader, uint8_t* header);
// The next line of the keyword and its decimal value (at most `max`);
// false when the line is missing or the value is not such a number.
bool ReadDecimalField(CTextFile* reader, const char* keyword, uint32_t max, uint32_t& value);
// The next line of the keyword, a name in escape text: the field is filled
// with 0xFF and takes the name; an empty value leaves the field as it is.
// False when the line is missing.
bool ReadNameField(CTextFile* reader, const char* keyword, uint8_t* field, int width);
// Reads up to and including the "%End" line, ignoring blank lines; any
// other line fails (data where the header says there is none).
bool ExpectEnd(CTextFile* reader);

// --- Values ----------------------------------------------------------------

// The value after the colon up to the first space (leading blanks skipped).
std::string WordValue(const std::string& line, int valueStart);
// The value after the colon up to the line end, exactly as written: names
// and raw fields may hold spaces.
std::string WholeValue(const std::string& line, int valueStart);
// Decimal digits after optional blanks, up to the first non-digit; false
// when there is no digit or the number exceeds `max`.
bool ParseDecimal(const std::string& text, uint32_t max, uint32_t& value);
// Hexadecimal digits (either case) in the same way.
bool ParseHex(const std::string& text, uint32_t max, uint32_t& value);

// --- Names and token text (line C tables) ------------------------------------

// The escape text of a name field (up to its first 0xFF).
std::string NameText(const uint8_t* field, int width);
// The display text of a name field (up to its first 0xFF).
std::string NameDisplay(const uint8_t* field, int width);
// The bytes of a name field up to its first 0xFF, unconverted.
std::string NameBytes(const uint8_t* field, int width);
// Converts escape text to calculator codes and copies at most `width` bytes
// into the field (the rest of the field is left as it is). False, with the
// field unchanged, when the text cannot be read (EscapeToTokens).
bool StoreName(uint8_t* field, int width, const std::string& text);
// Token bytes to escape text / display text (stops at the first 0xFF).
std::string EscapeText(const uint8_t* bytes, size_t length);
std::string DisplayText(const uint8_t* bytes, size_t length);
// Escape text read from a catalog to token bytes; false when a character
// can be read neither as escape text nor as the calculator character it
// shows (CatalogTextToBytes).
bool EscapeToTokens(const std::string& text, std::string& tokens);
// Display text to token bytes.
std::string DisplayToTokens(const std::string& text);
// The length of a 0-terminated token string at `bytes` (at most `length`):
// the position of the first one-byte 0x00, two-byte codes (0x7F, 0xF7,
// 0xF9 and their second byte) read as one.
size_t TokenStringLength(const uint8_t* bytes, size_t length);

// Reads the lines up to "%End" as one escape text (lines joined with their
// line ends, LF alone read as CR LF; the line end that the writer put after
// the text is dropped) and converts it to token bytes. False at the end of
// the file and at a line that cannot be read (EscapeToTokens).
bool ReadTokenText(CTextFile* reader, std::string& tokens);

// --- Numbers -----------------------------------------------------------------

// The texts of the `count` values at `elements` (of which `available`
// bytes exist; a complex array holds 2 * count elements), built once per
// record. The file form keeps a complex value complex even when its
// imaginary part is zero.
class CElementTexts {
public:
    CElementTexts(const uint8_t* elements, int count, size_t available);
    std::string FileText(int index);
    std::string DisplayText(int index);

private:
    CNumberText5 m_number;
    const uint8_t* m_elements;
    int m_count;
    size_t m_available;
};
// True when the element's mantissa digits are all zero: a zero, whatever
// its sign, exponent or flags say.
bool IsZeroElement(const uint8_t* element);
// Writes every zero among `count` elements in one spelling (keeping the
// complex flag); the other elements stay as they are.
void NormaliseZeroElements(uint8_t* elements, size_t count);
// The number of elements an array of `count` values holds: 2 * count when
// one of them has the complex flag, else count; never more than fit into
// `available` bytes.
size_t ElementSlots(const uint8_t* elements, size_t count, size_t available);
// A value text as read from a catalog line, for ParseElement: characters
// that start no escape name read as the calculator characters they show
// (CatalogEscapeText); false when one cannot be read.
bool ValueEscapeText(const std::string& text, std::string& escape);
// Parses a value text into real[9] and imag[9]; true when the text is
// complex (imag set), false for a real value (imag zeroed).
bool ParseElement(const std::string& text, uint8_t real[9], uint8_t imag[9]);
// Stores a parsed value as element `index` of the array at `first` in
// `block`: `count` real parts, then (for a complex array) `count`
// imaginary parts. False when the real part has no room in the block, or
// the imaginary part has none and is not zero: a zero imaginary part needs
// no room, so a value flagged complex without one reads back as written.
bool StoreArrayElement(std::vector<uint8_t>& block, size_t first, size_t count, size_t index,
                       const uint8_t* real, const uint8_t* imag, bool complex);
// The start of a list or matrix record read back into `block`: its bytes
// up to the elements at `elements` and the first element byte set to
// 0xFF, then the "File Name" line into the name at the start of the block
// (at most `nameWidth` bytes).
bool ReadArrayRecordName(CTextFile* reader, std::vector<uint8_t>& block, size_t elements, int nameWidth);
// Reads value lines ("Value : <i> [<j>] <value>") up to "%End": after the
// colon `indexCount` decimal indices, then the value text (leading blanks
// skipped, read by ValueEscapeText). Blank lines are skipped. `place`
// stores one value and returns false when it does not fit; a line without
// its indices or with a value that cannot be read fails as well.
using PlaceValue = std::function<bool(const uint32_t* index, const uint8_t* real, const uint8_t* imag, bool complex)>;
bool ReadIndexedValues(CTextFile* reader, int indexCount, const PlaceValue& place);
// The value text of a labelled line: the text after the first word and
// its separator, leading blanks skipped, without the line end.
std::string LabelledValue(const std::string& line);

// --- Hex ---------------------------------------------------------------------

// Writes the bytes as upper-case hex, 16 bytes (32 digits) per line, the
// last line shorter; nothing for no bytes.
bool WriteHexLines(CTextFile* writer, const uint8_t* bytes, size_t length);
// The bytes of one hex line: characters in pairs, high digit first; digits
// count '0'-'?' as 0-15 and every other character as its code minus 0x37,
// so only 'A'-'F' are valid letters. False for a digit outside 0-15 or an
// odd number of digits. Line end, trailing spaces and tabs are ignored.
bool HexLineBytes(const std::string& line, std::string& bytes);
// Reads hex lines up to "%End" into `block` from `*filled` on; blank lines
// are skipped. False at the end of the file, for a bad line, or for bytes
// that would run past the block.
bool ReadHexLines(CTextFile* reader, std::vector<uint8_t>& block, size_t* filled = nullptr);

// --- Writing -------------------------------------------------------------------

bool WriteLine(CTextFile* writer, const std::string& text);
// printf-style formatted line.
bool WriteFormatted(CTextFile* writer, const char* format, ...) __attribute__((format(printf, 2, 3)));
std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));

} // namespace FamilyCRecords
