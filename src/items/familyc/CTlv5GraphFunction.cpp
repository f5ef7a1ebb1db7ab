/*
 * Views graph and recursion functions and converts their data blocks to and from catalog record
 * lines. A block begins with a 16-bit type and the select and color bytes, followed by the
 * expression and one final byte that is neither shown nor written. The graph view looks up letter
 * and relation sign by type, while the recursion view prints the name and a plain "=". Reader and
 * writer use the same order: three hex fields, then the expression text.
 */
#include "items/familyc/CTlv5GraphFunction.h"

#include "items/CTextFile.h"
#include "items/familyc/CTlv5Collection.h"
#include "items/familyc/FamilyCRecords.h"

#include <new>

using namespace FamilyCRecords;

namespace {

// A graph type with the letter shown before the function's name and the sign shown after it.
struct GraphTypeEntry {
    int type;
    const char* letter;
    const char* relation;
};

// Relations beyond "=", "<", ">" are the calculator font's signs for "less
// or equal" (0xC9) and "greater or equal" (0xCA).
const GraphTypeEntry kGraphTypes[] = {
    {0x0108, "Y", "="},    {0x0188, "Y", "<"}, {0x0198, "Y", ">"}, {0x01A8, "Y", "\xC9"},
    {0x01B8, "Y", "\xCA"}, {0x0209, "X", "="}, {0x0409, "f", "="}, {0x040A, "r", "="},
};

// Matches the whole type value. Null for an unknown type, which the callers turn into empty text,
// so such a function still shows its name and expression.
const GraphTypeEntry* FindGraphType(int type)
{
    for (const auto& entry : kGraphTypes)
        if (entry.type == type)
            return &entry;
    return nullptr;
}

} // namespace

CTelvaObject* CTlv5GraphFunction::NewInstance() const
{
    return new (std::nothrow) CTlv5GraphFunction;
}

CTelvaObject* CTlv5RecursionFunction::NewInstance() const
{
    return new (std::nothrow) CTlv5RecursionFunction;
}

CTelvaObject* CTlv5GraphFunction::WrapForCatalog()
{
    // The first header decides for the whole item, so all its headers end up in the same
    // collection.
    if (OptionNameBeginsWith(0, "Y=Data"))
        return WrapInto(new (std::nothrow) CTlv5DrawData);
    return WrapInto(new (std::nothrow) CTlv5Function);
}

int CTlv5GraphFunction::GetGraphType(int header)
{
    uint32_t size = 0;
    const uint8_t* data = GetHeaderData(header, &size);
    // Data too short for a type gives 0, which is not in the table and so yields no letter and no
    // sign.
    return data && size >= 2 ? GetLE16(data) : 0;
}

std::string CTlv5GraphFunction::GraphLetter(int graphType)
{
    const GraphTypeEntry* entry = FindGraphType(graphType);
    return entry ? entry->letter : "";
}

std::string CTlv5GraphFunction::GraphRelation(int graphType)
{
    const GraphTypeEntry* entry = FindGraphType(graphType);
    return entry ? entry->relation : "";
}

std::string CTlv5GraphFunction::ExpressionDisplay(const uint8_t* data, uint32_t size)
{
    // The size is tested before subtracting because it is unsigned. With the expression at offset
    // 4, a block of 10 bytes shows 5 of them, and one of 5 bytes or fewer shows none.
    return size > kExpression + 1 ? DisplayText(data + kExpression, size - kExpression - 1) : std::string();
}

void CTlv5GraphFunction::ShowInEditor(IEditBuffer* edit, int)
{
    if (!edit)
        return;
    Show(edit, "Graph Function:\r\n");
    for (int h = 0; h < GetHeaderCount(); ++h) {
        uint32_t size = 0;
        const uint8_t* data = GetHeaderData(h, &size);
        // A header without data gets no line, and the others are still listed.
        if (!data)
            continue;
        int type = GetGraphType(h);
        // Type 0x0188 with a name shown as "1" gives "Y1<" followed by the expression.
        Show(edit, GraphLetter(type) + NameDisplay(HeaderField(h, kFileName, kNameWidth), kNameWidth) +
                       GraphRelation(type) + ExpressionDisplay(data, size) + "\r\n");
    }
}

void CTlv5RecursionFunction::ShowInEditor(IEditBuffer* edit, int)
{
    if (!edit)
        return;
    Show(edit, "Recursion Function:\r\n");
    for (int h = 0; h < GetHeaderCount(); ++h) {
        uint32_t size = 0;
        const uint8_t* data = GetHeaderData(h, &size);
        if (!data)
            continue;
        Show(edit, NameDisplay(HeaderField(h, kFileName, kNameWidth), kNameWidth) + "=" +
                       ExpressionDisplay(data, size) + "\r\n");
    }
}

bool CTlv5GraphFunction::WriteRecordLines(CTextFile* writer, int, const uint8_t* data, uint32_t size)
{
    // Fields that a short block does not reach are written as 0, so the record still has all its
    // lines.
    unsigned type = size >= 2 ? GetLE16(data) : 0;
    unsigned select = size > kSelectInfo ? data[kSelectInfo] : 0;
    unsigned color = size > kColorInfo ? data[kColorInfo] : 0;
    // The expression is Capacity - 5 bytes from offset 4; the final byte
    // is not written.
    std::string expression =
        size > kExpression + 1 ? EscapeText(data + kExpression, size - kExpression - 1) : std::string();
    // Hex without prefix or leading zeros: type 0x0108 is written as "GraphType:108".
    return WriteFormatted(writer, "GraphType:%x", type) && WriteFormatted(writer, "SelectInfo:%x", select) &&
           WriteFormatted(writer, "ColorInfo:%x", color) && WriteLine(writer, expression);
}

bool CTlv5GraphFunction::ReadRecordLines(CTextFile* reader, int, std::vector<uint8_t>& block)
{
    std::string line, tokens;
    int at = 0;
    uint32_t type = 0, select = 0, color = 0;
    // The limits match the field widths, two bytes here and one byte for each of the next two, so
    // the casts at the end lose nothing.
    if (!FindInRecord(reader, "GraphType", line, &at) ||
        !ParseHex(WordValue(line, at), 0xFFFF, type))
        return false;
    if (!FindInRecord(reader, "SelectInfo", line, &at) ||
        !ParseHex(WordValue(line, at), 0xFF, select))
        return false;
    if (!FindInRecord(reader, "ColorInfo", line, &at) ||
        !ParseHex(WordValue(line, at), 0xFF, color))
        return false;
    if (!ReadTokenText(reader, tokens))
        return false;
    // The block is first changed here, after every line has been parsed, so a malformed field
    // leaves it as it was.
    if (!PutTokens(block, kExpression, tokens, 1))
        return false;
    // Little-endian, as GetGraphType reads it: 0x0108 is stored as 08 01. The block has to reach
    // at least to the start of the expression for these three fields.
    PutLE16(block.data() + kGraphType, static_cast<uint32_t>(type));
    block[kSelectInfo] = static_cast<uint8_t>(select);
    block[kColorInfo] = static_cast<uint8_t>(color);
    return true;
}
