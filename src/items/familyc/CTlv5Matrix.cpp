/*
 * Shows, writes and reads a grid of elements stored row by row. Dimensions supplies the row and
 * column counts to the accessors, the normal form and the record writer, and a flat index is split
 * into row and column by division and remainder. The view and the writer limit themselves to the
 * elements the block holds. Reading needs both counts before the first value, because they bound
 * the indexes and give the row stride.
 */
#include "items/familyc/CTlv5Matrix.h"

#include "items/CTextFile.h"
#include "items/familyc/FamilyCRecords.h"

#include <cstring>
#include <new>

using namespace FamilyCRecords;

namespace {

constexpr int kElement = 9;

// The number of elements to show or write: rows x columns, but never more
// than the block holds (a damaged header must not make a huge array).
int UsableCount(int rows, int columns, size_t available)
{
    // Both factors are widened first, as 65535 x 65535 = 4294836225 would overflow int. For 3 x 3
    // with 50 bytes available, total is 9 and fits is 5, so 5 is returned.
    size_t total = static_cast<size_t>(rows) * static_cast<size_t>(columns);
    size_t fits = available / kElement;
    return static_cast<int>(total <= fits ? total : fits);
}

} // namespace

CTelvaObject* CTlv5Matrix::NewInstance() const
{
    return new (std::nothrow) CTlv5Matrix;
}

void CTlv5Matrix::Dimensions(const uint8_t* data, uint32_t size, int& rows, int& columns)
{
    rows = columns = 0;
    // Null or fewer than 12 bytes leaves both counts 0, so callers can pass on what they have
    // without testing it first.
    if (!data || size < kColumns + 2)
        return;
    rows = GetLE16(data + kRows);
    columns = GetLE16(data + kColumns);
}

uint8_t* CTlv5Matrix::GetElementData(int header, int* rows, int* columns, uint32_t* size)
{
    uint32_t bytes = 0;
    uint8_t* data = GetHeaderData(header, &bytes);
    int r = 0, c = 0;
    Dimensions(data, bytes, r, c);
    if (rows)
        *rows = r;
    if (columns)
        *columns = c;
    if (size)
        *size = bytes;
    return data;
}

int CTlv5Matrix::GetElementCount(int header, int* rows, int* columns)
{
    int r = 0, c = 0;
    GetElementData(header, &r, &c);
    if (rows)
        *rows = r;
    if (columns)
        *columns = c;
    // The count is what the block claims, not what it holds, and it is clamped to the largest int;
    // loops over elements use UsableCount instead.
    long long n = static_cast<long long>(r) * c;
    return n > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<int>(n);
}

void CTlv5Matrix::ShowInEditor(IEditBuffer* edit, int header)
{
    int rows = 0, columns = 0;
    uint32_t size = 0;
    const uint8_t* data = GetElementData(header, &rows, &columns, &size);
    if (!edit || !data || size < kElements)
        return;
    Show(edit, Format("%s : %d rows, %d columns\r\n", GetEntryName(header).c_str(), rows, columns));
    size_t available = size - kElements;
    int n = UsableCount(rows, columns, available);
    CElementTexts texts(data + kElements, n, available);
    // With zero columns n is 0, so the divisions are never reached. With 3 columns, i = 4 shows as
    // [2,2]: 4 / 3 + 1 and 4 % 3 + 1.
    for (int i = 0; i < n; ++i)
        Show(edit, Format("[%d,%d] = ", i / columns + 1, i % columns + 1) + texts.DisplayText(i) + "\r\n");
}

void CTlv5Matrix::CatalogNormalForm(int header, std::vector<uint8_t>& headerBytes, std::vector<uint8_t>& block)
{
    CTlv5Mcs::CatalogNormalForm(header, headerBytes, block);
    EndName(block, kName, kNameWidth);
    FillFrom(block, kColumns + 2, kElements, 0xFF);
    int rows = 0, columns = 0;
    Dimensions(block.data(), static_cast<uint32_t>(block.size()), rows, columns);
    // This keeps the unsigned subtraction below from wrapping for a block shorter than its 16-byte
    // head.
    if (block.size() <= kElements)
        return;
    size_t n = static_cast<size_t>(rows) * static_cast<size_t>(columns);
    size_t available = block.size() - kElements;
    NormaliseZeroElements(block.data() + kElements, ElementSlots(block.data() + kElements, n, available));
}

bool CTlv5Matrix::WriteRecordLines(CTextFile* writer, int, const uint8_t* data, uint32_t size)
{
    int rows = 0, columns = 0;
    Dimensions(data, size, rows, columns);
    if (!WriteLine(writer, "File Name:" + NameText(data, size < kNameWidth ? size : kNameWidth)) ||
        !WriteFormatted(writer, "Rows:%d", rows) || !WriteFormatted(writer, "Columns:%d", columns))
        return false;
    if (size < kElements)
        return true;
    size_t available = size - kElements;
    int n = UsableCount(rows, columns, available);
    CElementTexts texts(data + kElements, n, available);
    for (int i = 0; i < n; ++i) {
        // Row and column start at 0 here, unlike in the editor: with 3 columns, i = 4 is written
        // as "1 1".
        if (!WriteLine(writer, Format("Value : %d %d ", i / columns, i % columns) + texts.FileText(i)))
            return false;
    }
    return true;
}

bool CTlv5Matrix::ReadRecordLines(CTextFile* reader, int, std::vector<uint8_t>& block)
{
    static_assert(kName == 0, "the name starts the record");
    if (!ReadArrayRecordName(reader, block, kElements, kNameWidth))
        return false;

    std::string line;
    int at = 0;
    uint32_t rows = 0, columns = 0;
    if (!FindInRecord(reader, "Rows", line, &at) ||
        !ParseDecimal(WordValue(line, at), 0xFFFF, rows))
        return false;
    if (!FindInRecord(reader, "Columns", line, &at) ||
        !ParseDecimal(WordValue(line, at), 0xFFFF, columns) || block.size() < kColumns + 2)
        return false;
    // Both counts are parsed and the block length is checked before either is stored, so a failure
    // up to here leaves these bytes as they were.
    PutLE16(block.data() + kRows, static_cast<uint32_t>(rows));
    PutLE16(block.data() + kColumns, static_cast<uint32_t>(columns));

    const size_t n = static_cast<size_t>(rows) * columns;
    return ReadIndexedValues(reader, 2, [&](const uint32_t* index, const uint8_t* real, const uint8_t* imag,
                                            bool complex) {
        // Row and column are checked separately because the flat index could hide a bad column: in
        // a 2 x 3 matrix, row 0 column 4 gives index 4, which is really row 1 column 1.
        if (index[0] >= rows || index[1] >= columns)
            return false;
        size_t i = static_cast<size_t>(index[0]) * columns + index[1];
        return StoreArrayElement(block, kElements, n, i, real, imag, complex);
    });
}
