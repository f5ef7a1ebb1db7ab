#pragma once
// The keyword lines of family B header records in catalog files, as data:
// one table per kind (TXT, FNC, VAL, IMG, MEM, backups), read and written
// by the same two routines, plus the reader of the common start of a
// record and small parsing helpers shared by the data readers.

#include <cstdint>
#include <string>
#include <vector>

class CTextFile;

enum class HeaderFieldKind {
    Number,  // unsigned big-endian in the header, decimal in the file
    Name,    // calculator characters, escape text in the file
    Raw,     // header bytes copied as characters
    Hex,     // two capital hexadecimal digits per byte
};

struct HeaderLine {
    const char* keyword;  // without the colon ("Capacity", "Option1")
    HeaderFieldKind kind;
    uint8_t offset;
    uint8_t width;
    bool mayBeEmpty;      // nothing after the colon leaves the field 0xFF
};

struct HeaderLineTable {
    const HeaderLine* lines;
    int count;
};

extern const HeaderLineTable kTextHeaderLines;      // "TXT"
extern const HeaderLineTable kFunctionHeaderLines;  // "FNC"
extern const HeaderLineTable kValueHeaderLines;     // "VAL"
extern const HeaderLineTable kImageHeaderLines;     // "IMG"
extern const HeaderLineTable kMemoryHeaderLines;    // "MEM" other than backups
extern const HeaderLineTable kBackUpHeaderLines;    // "MEM" / "BU"

// Writes the table's lines for a header of `length` bytes.
bool WriteHeaderLines(CTextFile* writer, const uint8_t* header, uint16_t length, const HeaderLineTable& table);
// Reads the table's lines into the header: each keyword is searched by
// skipping lines that do not match it; the value runs to the first tab or
// the end of the line. False (no message) on the end of the file, a
// missing value that may not be empty, a value that does not fit, or a
// name with characters that cannot be read (CatalogTextToBytes).
bool ReadHeaderLines(CTextFile* reader, uint8_t* header, uint16_t length, const HeaderLineTable& table);

enum class RecordStart { Header, EndOfFile, Failed };
// Reads "%Header Record", "Format", "Communication SW" and "Data Type"
// into bytes 0-5 of a 48-byte header. The end of the file is EndOfFile
// only while looking for "%Header Record" once `started`.
RecordStart ReadHeaderRecordStart(CTextFile* reader, uint8_t* header, bool started);

// Reads lines until one whose first token (up to ':') starts with
// `keyword`; false at the end of the file. `line` gets the matching line,
// `position` the position after its colon.
bool FindKeywordLine(CTextFile* reader, const char* keyword, std::string& line, int& position);

// Decimal number: leading blanks skipped, stops at the first non-digit
// ("12abc" is 12, "" is 0). False when it exceeds `max`.
bool ParseDecimal(const std::string& text, uint32_t max, uint32_t* value);
// Pairs of hexadecimal digits appended to `out`; blanks and the line end
// are ignored. False on an odd count of digits or a non-hex character.
bool ParseHexLine(const std::string& text, std::vector<uint8_t>& out);
// Capital hexadecimal digits of the bytes.
std::string HexText(const uint8_t* bytes, size_t n);
// True when the line starts with `prefix` (exactly).
bool LineStartsWith(const std::string& line, const char* prefix);
