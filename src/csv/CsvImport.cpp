// CSV import: check the rows, fill the grid, build the blocks, read them
// back as family C items.

#include "csv/CsvImport.h"

#include "csv/CCsvReader.h"
#include "csv/CsvMessages.h"
#include "csv/CsvNumber.h"
#include "items/familyc/CCaptureChannel.h"
#include "items/familyc/CTelvaObject5Link.h"
#include "items/familyc/FamilyCTypes.h"
#include "platform/ByteOrder.h"
#include "platform/FileErrors.h"
#include "platform/Messages.h"
#include "platform/MessageIds.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <vector>

namespace {

constexpr int kElement = kCsvElementSize;
constexpr size_t kMatrixColumns = 255;
constexpr size_t kListFileColumns = 20;

using Element = std::array<uint8_t, kElement>;

// One matrix or list ready for replay. The size field in the header must match data.size(), so
// NewBlock sets both from one number.
struct Block {
    std::array<uint8_t, 38> header;
    std::vector<uint8_t> data;
};

// Used for cells left empty and for padding alike, so the builders can't tell the two apart. It
// differs from the number 0, whose element is nine zero bytes.
Element EmptyMarker()
{
    Element e;
    MakeCsvEmptyMarker(e.data());
    return e;
}

bool IsEmpty(const Element& e)
{
    return IsCsvEmptyMarker(e.data());
}

// The checked cells, row by row, padded to the widest row.
struct Grid {
    std::string source; // the file's name for messages ("" for bytes in memory)
    int rows = 0;
    int columns = 0;
    std::vector<Element> cells; // rows x columns, row-major
    // Indexes are 0-based and unchecked, while the error messages count rows and columns from 1.
    const Element& At(int r, int c) const { return cells[static_cast<size_t>(r) * columns + c]; }
};

// `strict`: a value beyond the column limit is an error (a matrix would
// lose it) rather than a column not asked for.
bool ReadGrid(CCsvReader& reader, size_t limit, bool strict, const std::string& source, Grid& grid)
{
    grid.source = source;
    std::vector<std::vector<Element>> rows;
    std::vector<std::string> cells;
    int row = 0;
    size_t columns = 0;
    for (;;) {
        CCsvReader::Result result = reader.ReadRow(cells, limit);
        if (result == CCsvReader::endOfFile)
            break;
        if (result == CCsvReader::readError) {
            ShowFileError(kMsgCannotLoad, source, reader.ReadError());
            return false;
        }
        ++row;
        if (row > kCsvMaxRows) {
            // Values past the last row a list or matrix holds would be lost.
            if (reader.RowHadValues()) {
                ShowCsvError(row, 0, source);
                return false;
            }
            // Surplus rows without values are skipped, so blank lines at the end of a file do no
            // harm. An overlong cell past the limit isn't looked at here either.
            continue;
        }
        if (result == CCsvReader::cellTooLong) {
            ShowCsvError(row, reader.ErrorColumn(), source);
            return false;
        }
        std::vector<Element> elements;
        elements.reserve(cells.size());
        for (size_t j = 0; j < cells.size(); ++j) {
            // An empty cell keeps the marker, since CsvElementFromCell refuses empty text.
            Element e = EmptyMarker();
            if (!cells[j].empty() && !CsvElementFromCell(cells[j], e.data())) {
                ShowCsvError(row, static_cast<int>(j + 1), source);
                return false;
            }
            elements.push_back(e);
        }
        // Checked after the cells of the row, so a bad number inside the limit is the error that
        // gets reported.
        if (strict && reader.ColumnBeyondLimit() > 0) {
            ShowCsvError(row, reader.ColumnBeyondLimit(), source);
            return false;
        }
        // Rows may differ in length; the widest one sets the width of the grid.
        columns = std::max(columns, elements.size());
        rows.push_back(std::move(elements));
    }
    if (rows.empty() || columns == 0) {
        ShowCsvError(1, 0, source);
        return false;
    }
    // The count includes padding and comes before the builders trim empty edges. With 255 rows, 28
    // columns (7140 cells) pass and 29 (7395) are refused.
    if (rows.size() * columns >= static_cast<size_t>(kCsvMaxCells)) {
        ShowError(kMsgCsvMemory);
        return false;
    }
    grid.rows = static_cast<int>(rows.size());
    grid.columns = static_cast<int>(columns);
    // Filling with the marker first is what pads the short rows; the copy below covers just the
    // cells that were read.
    grid.cells.assign(rows.size() * columns, EmptyMarker());
    for (size_t r = 0; r < rows.size(); ++r)
        std::copy(rows[r].begin(), rows[r].end(), grid.cells.begin() + static_cast<long>(r * columns));
    return true;
}

// Header bytes not set here or by the builders stay 0xFF. The size goes in at bytes 5 to 8, high
// byte first: a 2 x 2 matrix has 4 * 9 + 16 = 52 data bytes, written 00 00 00 34.
Block NewBlock(int type, size_t dataSize)
{
    Block b;
    b.header.fill(0xFF);
    std::memcpy(b.header.data(), "MCS1", 4);
    b.header[4] = 0;
    PutBig(static_cast<uint32_t>(dataSize), b.header.data() + 5, 4);
    b.header[9] = static_cast<uint8_t>(type);
    b.data.assign(dataSize, 0);
    return b;
}

// false: an error was shown.
bool BuildMatrix(const Grid& grid, int number, std::vector<Block>& blocks)
{
    // Local copies shrink while trimming; the lambdas capture them by reference and so see the
    // reduced size. The grid keeps its own width, which At needs for indexing.
    int rows = grid.rows, columns = grid.columns;
    auto rowEmpty = [&](int r) {
        for (int c = 0; c < columns; ++c)
            if (!IsEmpty(grid.At(r, c)))
                return false;
        return true;
    };
    auto columnEmpty = [&](int c) {
        for (int r = 0; r < rows; ++r)
            if (!IsEmpty(grid.At(r, c)))
                return false;
        return true;
    };
    // Empty rows at the bottom and empty columns at the right are dropped: a 3 x 3 grid with
    // values only in its upper left 2 x 2 corner becomes a 2 x 2 matrix. Empty rows at the top or
    // columns at the left stay and count as gaps.
    while (rows > 0 && rowEmpty(rows - 1))
        --rows;
    while (columns > 0 && columnEmpty(columns - 1))
        --columns;
    // Without a value no block is added, and this still counts as success; Import then returns
    // null without a message.
    if (rows == 0 || columns == 0)
        return true;
    Block b = NewBlock(6, static_cast<size_t>(rows) * columns * kElement + 16);
    std::memcpy(b.header.data() + 10, "MAT_", 4);
    // 1 gives 'A' and 26 gives 'Z'; Import has checked the range.
    b.header[14] = static_cast<uint8_t>('A' + number - 1);
    // The dimensions are little-endian, unlike the size in the header.
    PutLE16(b.data.data() + 8, static_cast<uint32_t>(rows));
    PutLE16(b.data.data() + 10, static_cast<uint32_t>(columns));
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            const Element& e = grid.At(r, c);
            // After trimming, a marker left inside the rectangle is a gap, which a matrix can't
            // hold.
            if (IsEmpty(e)) {
                ShowCsvError(r + 1, c + 1, grid.source);
                return false;
            }
            // Steps by the trimmed width. In a 2 x 3 matrix the element at r = 1, c = 0 starts at
            // 16 + 9 * 3 = 43.
            std::memcpy(b.data.data() + 16 + kElement * (static_cast<size_t>(r) * columns + c), e.data(), kElement);
        }
    }
    blocks.push_back(std::move(b));
    return true;
}

// Builds a list from one grid column, trimmed at its own end, so the lists of one file may differ
// in length. A column without values adds no block and is no error.
bool BuildList(const Grid& grid, int column, int fileNumber, int listNumber, std::vector<Block>& blocks)
{
    int n = grid.rows;
    while (n > 0 && IsEmpty(grid.At(n - 1, column)))
        --n;
    if (n == 0)
        return true;
    Block b = NewBlock(5, static_cast<size_t>(n) * kElement + 14);
    // File 6 and list 20 give "6LIST20". These seven characters are the longest case and stay
    // clear of the option text at byte 18.
    std::string name = std::to_string(fileNumber) + "LIST" + std::to_string(listNumber);
    std::memcpy(b.header.data() + 10, name.data(), name.size());
    std::string option = "FILE0" + std::to_string(fileNumber);
    std::memcpy(b.header.data() + 18, option.data(), option.size());
    PutLE16(b.data.data() + 8, static_cast<uint32_t>(n));
    for (int r = 0; r < n; ++r) {
        const Element& e = grid.At(r, column);
        if (IsEmpty(e)) {
            // Column 0 leaves the column out of the message; the row alone is named.
            ShowCsvError(r + 1, 0, grid.source);
            return false;
        }
        std::memcpy(b.data.data() + 14 + kElement * static_cast<size_t>(r), e.data(), kElement);
    }
    blocks.push_back(std::move(b));
    return true;
}

// Queues header and data of each block in build order, then the end block, and lets the family's
// receive routine parse the queue as if it came over a link.
CItemList* ReadBack(const std::vector<Block>& blocks)
{
    CCaptureChannelC channel(false);
    for (const Block& b : blocks) {
        if (!channel.AppendEntry(b.header.data(), 38) ||
            !channel.AppendEntry(b.data.data(), static_cast<uint32_t>(b.data.size())))
            return nullptr;
    }
    uint8_t end[38];
    MakeFamilyCEndBlock(end);
    if (!channel.AppendEntry(end, sizeof end))
        return nullptr;
    uint8_t first[38];
    // The first header is taken off the channel here, because ReceiveFamilyC gets it as an
    // argument and reads on from the data behind it.
    if (!channel.ReceivePacket(first, sizeof first, 0) || FindFamilyCTag(first) == kTagNone)
        return nullptr;
    return ReceiveFamilyC(&channel, first, sizeof first);
}

CItemList* Import(CCsvReader& reader, const CsvImportTarget& target, const std::string& source)
{
    // Stays false for a kind outside the three cases. A number out of range returns null without a
    // message, before anything is read.
    bool valid = false;
    switch (target.kind) {
    case CsvImportTarget::list:
        valid = target.listNumber >= 1 && target.listNumber <= 20 && target.listFileNumber >= 1 &&
                target.listFileNumber <= 6;
        break;
    case CsvImportTarget::listFile:
        valid = target.listFileNumber >= 1 && target.listFileNumber <= 6;
        break;
    case CsvImportTarget::matrix:
        valid = target.matrixNumber >= 1 && target.matrixNumber <= 26;
        break;
    }
    if (!valid)
        return nullptr;
    size_t limit = target.kind == CsvImportTarget::matrix     ? kMatrixColumns
                   : target.kind == CsvImportTarget::listFile ? kListFileColumns
                                                              : 1;
    Grid grid;
    // Only a matrix is strict; for lists, columns beyond the limit are ignored.
    if (!ReadGrid(reader, limit, target.kind == CsvImportTarget::matrix, source, grid))
        return nullptr;

    std::vector<Block> blocks;
    bool ok = true;
    switch (target.kind) {
    case CsvImportTarget::matrix:
        ok = BuildMatrix(grid, target.matrixNumber, blocks);
        break;
    case CsvImportTarget::list:
        ok = BuildList(grid, 0, target.listFileNumber, target.listNumber, blocks);
        break;
    case CsvImportTarget::listFile:
        // Column k becomes list k + 1 even when columns before it are empty: values in columns 1
        // and 3 give lists 1 and 3. The first failing column stops the loop.
        for (int k = 0; ok && k < std::min(grid.columns, static_cast<int>(kListFileColumns)); ++k)
            ok = BuildList(grid, k, target.listFileNumber, k + 1, blocks);
        break;
    }
    // The added 1 is the end block that ReadBack appends: 20 lists and the end block make exactly
    // 21.
    if (!ok || blocks.empty() || blocks.size() + 1 > static_cast<size_t>(kCsvMaxBlocks))
        return nullptr;
    return ReadBack(blocks);
}

} // namespace

CItemList* ImportCsvFile(const std::string& path, const CsvImportTarget& target)
{
    // Declared before the reader, so the file is closed after the reader is gone.
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
    if (!file) {
        ShowFileError(kMsgCannotOpen, path, errno);
        return nullptr;
    }
    CCsvReader reader(file.get());
    return Import(reader, target, path);
}

CItemList* ImportCsvBytes(const std::string& bytes, const CsvImportTarget& target)
{
    CCsvReader reader(bytes.data(), bytes.size());
    // The empty source keeps the file line out of the CSV error message.
    return Import(reader, target, std::string());
}
