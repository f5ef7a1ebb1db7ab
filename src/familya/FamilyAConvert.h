#pragma once
// Building the family B items that family A wire items turn into: 48-byte
// headers, value elements, numbers of the older 8-byte "R8" form, and the
// graph-type tables of the function conversions.

#include "items/CTelvaObject.h"

#include <cstdint>
#include <string>
#include <vector>

class CTelvaObject3;

namespace familya {

// The 8-byte number of the "R8" form as the 10-byte long real of the
// rk-3100/RKC-5600 line: the sign and exponent flags of byte 0's low
// nibble become byte 8, a fraction (byte 7 high nibble 0xA) keeps its
// nibbles and gets the fraction mark.
void ConvertNumber(const uint8_t* source, uint8_t* destination);

// A 48-byte family B header: all 0xFF, then the Format code, the
// communication switch 0 and the data type.
std::vector<uint8_t> NewHeader(const char* format, const char* dataType);
// Copies at most `width` bytes of text into the field; the rest of the
// field keeps its 0xFF fill.
void PutField(std::vector<uint8_t>& header, int offset, int width, const std::string& text);
// PutBig into the field when it lies inside the header.
void PutBig(std::vector<uint8_t>& header, int offset, int width, uint32_t value);

// A value header ("VAL"): rows, columns, name, group name, variable type
// 'R' (or 'C' for complex) and variable length 10.
std::vector<uint8_t> ValueHeader(const char* dataType, uint32_t rows, uint32_t columns,
                                 const std::string& name, const std::string& group, bool complex);
// A text header ("TXT") with the capacity for `dataSize` bytes.
std::vector<uint8_t> TextHeader(const char* dataType, uint32_t dataSize, const std::string& name);
// A function header ("FNC"): capacity, name, mark (empty: none), group
// name "Y=Data" and up to two 6-byte option fields (kind, colour,
// selection); the third stays 0xFF.
std::vector<uint8_t> FunctionHeader(const char* dataType, uint32_t dataSize, const std::string& name,
                                    const std::string& mark, const std::vector<std::string>& options);

// A value element: 16-bit row and column, then the 10-byte number (and the
// 10-byte imaginary part for a complex value).
std::vector<uint8_t> Element(uint32_t row, uint32_t column, const uint8_t* number,
                             const uint8_t* imaginary = nullptr);

// Number `index` of a packet whose numbers start at offset 2: 8 bytes each
// with "R8" (converted), 10 bytes each otherwise (copied). False when the
// packet is too short to hold it.
bool PacketNumber(const uint8_t* packet, uint32_t size, uint32_t index, bool r8, uint8_t* out);
// A 10-byte number at `offset` of the packet, of the form above.
bool NumberAt(const uint8_t* packet, uint32_t size, uint32_t offset, bool r8, uint8_t* out);

// Token data of a text or function: the packet as it came, ended by 0xFF
// (added when missing), or the single end byte 0xFF for an empty one (a
// family B text always has its block).
std::vector<uint8_t> TokenData(const uint8_t* data, uint32_t size);

// Graph types (family A header byte 8): the function name prefix and the
// mark. Types above 7 are taken as type 0 ("Y", "=").
std::string GraphPrefix(int type);
std::string GraphMark(int type);
// Colour by byte 9: 0 "OR", 1 "GN", any other "BL".
std::string GraphColour(int code);
// "NS" for 0, "SL" for anything else.
std::string Selection(int value);
// A 6-byte option field.
std::string Option(const std::string& kind, const std::string& colour, const std::string& selection);

// Memory ran out during a conversion (6036 has been shown). Conversions
// give null both for "nothing" and for this; the flag tells them apart.
void ResetConversionFailure();
bool ConversionFailed();
void NoteConversionFailure();

// Accumulates the headers and blocks of one family B item. The first
// failure (memory) is kept; Take() then gives null.
class CItemBuilder {
public:
    explicit CItemBuilder(CTelvaObject* item) : m_item(item) {}
    ~CItemBuilder();
    CItemBuilder(const CItemBuilder&) = delete;
    CItemBuilder& operator=(const CItemBuilder&) = delete;

    void Header(const std::vector<uint8_t>& header);
    void Block(const std::vector<uint8_t>& block);
    void Block(const uint8_t* bytes, uint32_t size);
    bool Ok() const { return m_ok; }
    int HeaderCount() const { return m_item ? m_item->GetHeaderCount() : 0; }
    // The item (owned by the caller from now on), null after a failure or
    // when it holds no header.
    CTelvaObject* Take();

private:
    CTelvaObject* m_item;
    bool m_ok = true;
};

// Puts the items into a new group of the given kind (taken over with
// TakeContents). The items are consumed whatever the outcome; null when
// memory ran out or there was nothing to put in.
CTelvaObject* Group(CTelvaObject* group, const std::vector<CTelvaObject*>& items);

// A new list holding the item (null item: null list).
CItemList* ListOf(CTelvaObject* item);

// The calculator characters r and theta of the rk-3100/RKC-5600 line.
constexpr uint8_t kCharR = 0xCD;
constexpr uint8_t kCharTheta = 0xCE;
// The minus sign token, and the plus token.
constexpr uint8_t kCharMinus = 0x99;
constexpr uint8_t kCharPlus = 0x89;

} // namespace familya
