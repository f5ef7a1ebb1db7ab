/*
 * Shows a list as editor text, writes and reads it as a record of indexed values, and takes its
 * display names from the digits in the header names. The element count in the block steers the
 * loops, but they also stop where the bytes end. Reading has to take the name, then the count,
 * then the values, because the count decides which indexes are accepted.
 */
#include "items/familyc/CTlv5List.h"

#include "items/CTextFile.h"
#include "items/familyc/CTlv5Collection.h"
#include "items/familyc/FamilyCRecords.h"

#include <cstring>
#include <new>

using namespace FamilyCRecords;

namespace {

constexpr int kElement = 9;

// The decimal value of the digits at the start of `text` (0 without any).
int LeadingNumber(const std::string& text)
{
    // The limit keeps the value inside the range of int, so the cast cannot overflow.
    uint32_t value = 0;
    return ParseDecimal(text, 0x7FFFFFFF, value) ? static_cast<int>(value) : 0;
}

} // namespace

CTelvaObject* CTlv5List::NewInstance() const
{
    return new (std::nothrow) CTlv5List;
}

std::string CTlv5List::GetDisplayName()
{
    // "FILE02": the list-file number is in bytes 4-7 of the option name.
    std::string option = OptionNameBytes(0);
    // For "FILE02" the text from byte 4 is "02", which gives "File 2". An option name of four
    // bytes or fewer has no number and falls through to "List".
    if (option.size() > 4)
        return Format("File %d", LeadingNumber(option.substr(4)));
    return "List";
}

std::string CTlv5List::GetEntryName(int entry)
{
    // "1LIST3": the list number follows "<n>LIST".
    std::string name = FileNameBytes(entry);
    // At least six bytes are needed for a number to follow the prefix: "1LIST12" leaves "12" and
    // gives "List 12".
    if (name.size() <= 5)
        return std::string();
    return Format("List %d", LeadingNumber(name.substr(5)));
}

CTelvaObject* CTlv5List::WrapForCatalog()
{
    if (!OptionNameBytes(0).empty())
        return WrapInto(new (std::nothrow) CTlv5ListFile);
    for (int h = 0; h < GetHeaderCount(); ++h) {
        uint8_t* first = HeaderField(h, kFileName, 1);
        // "3LIST4" becomes "1LIST4" directly in the header bytes, which is why HeadersChanged has
        // to follow. A name that already starts with 1 is left alone and causes no notice.
        if (first && *first >= '1' && *first <= '6' && *first != '1') {
            *first = '1';
            HeadersChanged(h);
        }
    }
    return this;
}

int CTlv5List::GetElementCount(int header)
{
    int count = 0;
    GetElementData(header, &count);
    return count;
}

uint8_t* CTlv5List::GetElementData(int header, int* count, uint32_t* size)
{
    uint32_t bytes = 0;
    uint8_t* data = GetHeaderData(header, &bytes);
    // A block under 10 bytes reports count 0 although its pointer is still returned, so callers
    // have to check the size before they touch elements.
    if (count)
        *count = data && bytes >= kCount + 2 ? GetLE16(data + kCount) : 0;
    if (size)
        *size = bytes;
    return data;
}

void CTlv5List::ShowInEditor(IEditBuffer* edit, int header)
{
    int n = 0;
    uint32_t size = 0;
    const uint8_t* data = GetElementData(header, &n, &size);
    // A list with no elements shows nothing at all, not even its title line.
    if (!edit || !data || n == 0 || size < kElements)
        return;
    Show(edit, Format("%s : %d data\r\n", GetEntryName(header).c_str(), n));
    size_t available = size - kElements;
    CElementTexts texts(data + kElements, n, available);
    for (int i = 0; i < n && static_cast<size_t>(i + 1) * kElement <= available; ++i)
        Show(edit, Format("[%d] = ", i + 1) + texts.DisplayText(i) + "\r\n");
}

void CTlv5List::CatalogNormalForm(int header, std::vector<uint8_t>& headerBytes, std::vector<uint8_t>& block)
{
    CTlv5Mcs::CatalogNormalForm(header, headerBytes, block);
    EndName(block, kListName, kNameWidth);
    FillFrom(block, kCount + 2, kElements, 0xFF);
    // Without this return the unsigned subtraction below would wrap to a huge size for a block
    // shorter than 14 bytes.
    if (block.size() <= kElements)
        return;
    size_t n = GetLE16(block.data() + kCount);
    size_t available = block.size() - kElements;
    NormaliseZeroElements(block.data() + kElements, ElementSlots(block.data() + kElements, n, available));
}

bool CTlv5List::WriteRecordLines(CTextFile* writer, int, const uint8_t* data, uint32_t size)
{
    int n = size >= kCount + 2 ? GetLE16(data + kCount) : 0;
    if (!WriteLine(writer, "File Name:" + NameText(data, size < kNameWidth ? size : kNameWidth)) ||
        !WriteFormatted(writer, "Elements:%d", n))
        return false;
    // A block that ends before the elements still gets its name and count lines.
    if (size < kElements)
        return true;
    size_t available = size - kElements;
    // Only the elements the block holds; the count is written as it stands.
    CElementTexts texts(data + kElements, n, available);
    for (int i = 0; i < n && static_cast<size_t>(i + 1) * kElement <= available; ++i) {
        // Indexes in the record start at 0, while the editor view counts from 1; ReadRecordLines
        // relies on the former.
        if (!WriteLine(writer, Format("Value : %d ", i) + texts.FileText(i)))
            return false;
    }
    return true;
}

bool CTlv5List::ReadRecordLines(CTextFile* reader, int, std::vector<uint8_t>& block)
{
    static_assert(kListName == 0, "the name starts the record");
    if (!ReadArrayRecordName(reader, block, kElements, kNameWidth))
        return false;

    std::string line;
    int at = 0;
    uint32_t n = 0;
    if (!FindInRecord(reader, "Elements", line, &at) ||
        !ParseDecimal(WordValue(line, at), 0xFFFF, n) || block.size() < kCount + 2)
        return false;
    // The count goes into two bytes, hence the 0xFFFF limit above, and the block must reach byte 9
    // before it is written.
    PutLE16(block.data() + kCount, static_cast<uint32_t>(n));

    // n is passed on because the imaginary part of an element lies n elements after its real part.
    // With n = 3, element 1 has its real part at 14 + 9 = 23 and its imaginary part at 14 + (3 +
    // 1) * 9 = 50.
    return ReadIndexedValues(reader, 1, [&](const uint32_t* index, const uint8_t* real, const uint8_t* imag,
                                            bool complex) {
        // An index outside 0 .. n-1, or a value the block has no room for,
        // is refused: nothing is written past the block.
        return index[0] < n && StoreArrayElement(block, kElements, n, index[0], real, imag, complex);
    });
}
