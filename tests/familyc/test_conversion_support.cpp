/*
 * Builds test packets and items for both lines and turns results back into text that tests can
 * compare. The B helpers make 48-byte headers and indexed records, the C helpers 9-byte elements
 * behind a short data head. Numbers go through the text classes in both directions, so expected
 * values can be written as plain text. Flatten reduces an item tree to header and data pairs.
 */
#include "test_conversion_support.h"

#include "calctext/CNumberText4.h"
#include "calctext/CNumberText5.h"

#include <gtest/gtest.h>

#include <cstring>

// Copies without the closing zero and without a bounds check, so the buffer must already reach
// past the text.
void Put(Bytes& b, int offset, const std::string& text)
{
    std::memcpy(b.data() + offset, text.data(), text.size());
}

// Bytes not set later stay 0xFF. The type is written after bytes 3 to 9 are cleared, or it would
// be wiped out.
Bytes HeaderB(const char* format, const char* type)
{
    Bytes h(48, 0xFF);
    Put(h, 0, format);
    std::memset(h.data() + 3, 0, 7);
    Put(h, 4, type);
    return h;
}

Bytes ValueHeaderB(const char* type, int rows, int columns, const std::string& name, const std::string& group,
                   char variableType, int length)
{
    Bytes h = HeaderB("VAL", type);
    PutBig(h, 6, 2, rows);
    PutBig(h, 8, 2, columns);
    Put(h, 10, name);
    // Written after the name, so a name of more than 8 characters loses its tail to the group.
    Put(h, 18, group);
    h[26] = static_cast<uint8_t>(variableType);
    h[27] = static_cast<uint8_t>(length);
    h[28] = h[29] = 0;
    return h;
}

Bytes TextHeaderB(const char* format, const char* type, const std::string& name, uint32_t dataSize)
{
    Bytes h = HeaderB(format, type);
    // The size takes the four bytes that hold rows and columns in a value header; 10 bytes of data
    // are entered as 12.
    PutBig(h, 6, 4, dataSize + 2);
    Put(h, 10, name);
    return h;
}

Bytes NumberB(const std::string& text, int type)
{
    uint8_t out[32] = {};
    int n = CNumberText4::ParseValueText(text, type, CNumberText4::kindValue, out, sizeof out);
    EXPECT_GT(n, 0) << text;
    return Bytes(out, out + n);
}

Bytes RecordsB(const std::vector<Bytes>& values, int columns)
{
    Bytes out;
    for (size_t i = 0; i < values.size(); ++i) {
        Bytes r(4, 0);
        // Positions count from 1, row by row: with 3 columns, index 4 gives row 2, column 2.
        PutBig(r, 0, 2, static_cast<uint32_t>(i / columns + 1));
        PutBig(r, 2, 2, static_cast<uint32_t>(i % columns + 1));
        r.insert(r.end(), values[i].begin(), values[i].end());
        out.insert(out.end(), r.begin(), r.end());
    }
    return out;
}

Bytes ElementC(const std::string& text)
{
    CNumberText5 number(text);
    // Parsing comes before GetBytes, which also sets the count. The bytes are copied while the
    // number still exists.
    number.ParseText();
    int count = 0;
    const uint8_t* e = number.GetBytes(count);
    return Bytes(e, e + 9 * count);
}

Bytes ListDataC(const std::vector<Bytes>& elements)
{
    Bytes d(14, 0);
    // Low byte first: 300 elements give 0x2C, 0x01.
    d[8] = static_cast<uint8_t>(elements.size());
    d[9] = static_cast<uint8_t>(elements.size() >> 8);
    for (const Bytes& e : elements)
        d.insert(d.end(), e.begin(), e.end());
    return d;
}

Bytes MatrixDataC(int rows, int columns, const std::vector<Bytes>& elements)
{
    Bytes d(16, 0);
    d[8] = static_cast<uint8_t>(rows);
    d[10] = static_cast<uint8_t>(columns);
    for (const Bytes& e : elements)
        d.insert(d.end(), e.begin(), e.end());
    return d;
}

namespace {

void FlattenInto(CItemList* list, std::vector<Packet>& out)
{
    for (CTelvaObject* item : *list) {
        // An item with children adds only their packets; its own headers are skipped.
        if (item->GetChildCount() > 0) {
            FlattenInto(item->GetChildren(), out);
            continue;
        }
        for (int h = 0; h < item->GetHeaderCount(); ++h) {
            uint16_t hs = 0;
            const uint8_t* header = item->GetHeader(h, &hs);
            Packet p{Bytes(header, header + hs), Bytes()};
            int first = item->GetFirstBlock(h, 0);
            int blocks = item->GetHeaderBlockCount(h);
            for (int b = 0; b < blocks; ++b) {
                uint32_t size = 0;
                const uint8_t* block = item->GetDataBlock(first + b, &size);
                if (block)
                    p.second.insert(p.second.end(), block, block + size);
            }
            // A header without blocks still gives a packet, with empty data.
            out.push_back(std::move(p));
        }
    }
}

} // namespace

std::vector<Packet> Flatten(CItemList* list)
{
    std::vector<Packet> out;
    // A null list gives an empty result.
    if (list)
        FlattenInto(list, out);
    return out;
}

std::vector<std::string> ValuesB(const Bytes& header, const Bytes& data)
{
    std::vector<std::string> out;
    size_t part = header[27];
    bool complex = header[26] == 'C';
    size_t element = 4 + (complex ? 2 * part : part);
    // A complex value with parts of 10 bytes gives type 4 and records of 4 + 20 bytes.
    int type = (part == 8 ? 1 : 2) + (complex ? 2 : 0);
    // An incomplete record at the end is ignored.
    for (size_t at = 0; at + element <= data.size(); at += element)
        out.push_back(CNumberText4::FormatValueText(data.data() + at + 4, element - 4, type, false));
    return out;
}

std::string TextOfElementC(const uint8_t* element)
{
    CNumberText5 number(element, 1, 9);
    number.FormatFileText(0);
    return number.GetText();
}

std::string TextOfValueB(const uint8_t* value)
{
    // Fits 10-byte long reals, not short ones.
    return CNumberText4::FormatValueText(value, 10, CNumberText4::typeLongReal, false);
}
