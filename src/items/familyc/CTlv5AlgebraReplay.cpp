/*
 * Turns the block of a replay memory into a list of strings for the editor view and the catalog
 * record, and packs record lines back into a block. Viewing and writing share one splitter, so
 * both stop at the first empty string. The output replay differs in its view, where the last two
 * characters of a string are taken as a number.
 */
#include "items/familyc/CTlv5AlgebraReplay.h"

#include "items/CTextFile.h"
#include "items/familyc/CTlv5Collection.h"
#include "items/familyc/FamilyCRecords.h"

#include <cstring>
#include <new>

using namespace FamilyCRecords;

namespace {

// The 0-terminated strings of a block, up to the first empty one.
std::vector<std::string> SplitStrings(const uint8_t* data, uint32_t size)
{
    std::vector<std::string> strings;
    size_t at = 0;
    while (data && at < size) {
        // The length is bounded by the bytes left, so a last string without a terminator ends with
        // the block.
        size_t length = TokenStringLength(data + at, size - at);
        if (length == 0)
            break;
        strings.emplace_back(reinterpret_cast<const char*>(data + at), length);
        // Steps over the string and its terminator. For 41 42 00 43 44 00 00 the offsets are 0, 3
        // and 6, and the empty string at 6 ends the loop.
        at += length + 1;
    }
    return strings;
}

} // namespace

CTelvaObject* CTlv5AlgebraInputReplay::NewInstance() const
{
    return new (std::nothrow) CTlv5AlgebraInputReplay;
}

CTelvaObject* CTlv5AlgebraOutputReplay::NewInstance() const
{
    return new (std::nothrow) CTlv5AlgebraOutputReplay;
}

CTelvaObject* CTlv5AlgebraReplay::WrapForCatalog()
{
    return WrapInto(new (std::nothrow) CTlv5AlgebraCollection);
}

std::vector<std::string> CTlv5AlgebraReplay::GetStrings(int header)
{
    uint32_t size = 0;
    const uint8_t* data = GetHeaderData(header, &size);
    return SplitStrings(data, size);
}

std::string CTlv5AlgebraReplay::ViewString(const std::string& tokens)
{
    return DisplayText(reinterpret_cast<const uint8_t*>(tokens.data()), tokens.size());
}

std::string CTlv5AlgebraOutputReplay::ViewString(const std::string& tokens)
{
    if (tokens.size() < 2)
        return CTlv5AlgebraReplay::ViewString(tokens);
    std::string shown = CTlv5AlgebraReplay::ViewString(tokens.substr(0, tokens.size() - 2));
    uint32_t number = 0;
    // "12+307" is shown as "12+3 [7]". If the last two characters are "00" or no number, they are
    // still cut off but no bracket follows.
    if (ParseDecimal(tokens.substr(tokens.size() - 2), 99, number) && number != 0)
        shown += Format(" [%u]", static_cast<unsigned>(number));
    return shown;
}

void CTlv5AlgebraReplay::ShowInEditor(IEditBuffer* edit, int)
{
    if (!edit)
        return;
    Show(edit, ViewTitle() + "\r\n");
    for (int h = 0; h < GetHeaderCount(); ++h) {
        std::vector<std::string> strings = GetStrings(h);
        int count = static_cast<int>(strings.size());
        // With three strings the first stored one is shown as 3/3 and the last as 1/3. The count
        // starts afresh for each header.
        for (int i = 0; i < count; ++i)
            Show(edit, Format("%d/%d:", count - i, count) + ViewString(strings[i]) + "\r\n");
    }
    if (ViewEndsWithEmptyLine())
        Show(edit, "\r\n");
}

bool CTlv5AlgebraReplay::WriteRecordLines(CTextFile* writer, int, const uint8_t* data, uint32_t size)
{
    for (const std::string& s : SplitStrings(data, size)) {
        if (!WriteLine(writer, EscapeText(reinterpret_cast<const uint8_t*>(s.data()), s.size())))
            return false;
    }
    return true;
}

bool CTlv5AlgebraReplay::ReadRecordLines(CTextFile* reader, int, std::vector<uint8_t>& block)
{
    std::string line;
    size_t at = 0;
    for (;;) {
        if (!NextLine(reader, line))
            return false;
        if (IsEndLine(line))
            return true;
        // The line end is the writer's, not part of the string.
        std::string tokens;
        if (!EscapeToTokens(WithoutLineEnd(line), tokens))
            return false;
        // Storing an empty string would end the sequence for SplitStrings and hide every string
        // after it.
        if (tokens.empty())
            continue;
        // A replay memory is a buffer of fixed size: a string that does not
        // fit is refused. The last string may end at the end of the block.
        if (at > block.size() || tokens.size() > block.size() - at)
            return false;
        // Only the string's own bytes are copied. The terminator is the byte left untouched behind
        // it, so the block must come in filled with zeros.
        std::memcpy(block.data() + at, tokens.data(), tokens.size());
        // After a string that ends exactly with the block this is one past its size, which the
        // first half of the check above catches before the subtraction could wrap.
        at += tokens.size() + 1;
    }
}
