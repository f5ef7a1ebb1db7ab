// CSV import: shapes, targets, line ends, limits and broken files.

#include "csv/CsvImport.h"
#include "csv/CsvMessages.h"
#include "csv/CsvNumber.h"
#include "items/familyc/CTlv5List.h"
#include "items/familyc/CTlv5Matrix.h"
#include "support/ListOwner.h"
#include "support/MessageRecorder.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

// Runs CSV text and files through the importer and compares the items it builds, or the message it
// reports, with what is expected. Matrix, List and ListFile describe where the cells should go;
// each result sits in a ListOwner. Leaves walks the returned list down to the items themselves,
// and MatrixCells and ListCells turn their element bytes back into cell text, so the expectations
// can be written as plain strings. A message recorder has to exist before the import it watches,
// and its record count covers every import since it was created.
CsvImportTarget Matrix(int number = 1)
{
    CsvImportTarget t;
    t.kind = CsvImportTarget::matrix;
    t.matrixNumber = number;
    return t;
}

// The list number and the file number end up in different parts of the names: List(3, 2) gives the
// list name "2LIST3" and the file name "FILE02".
CsvImportTarget List(int number = 1, int file = 1)
{
    CsvImportTarget t;
    t.kind = CsvImportTarget::list;
    t.listNumber = number;
    t.listFileNumber = file;
    return t;
}

// No list number is set here, because each column supplies its own: with file 4, the second column
// becomes "4LIST2".
CsvImportTarget ListFile(int file)
{
    CsvImportTarget t;
    t.kind = CsvImportTarget::listFile;
    t.listFileNumber = file;
    return t;
}

// The leaves of the list (collections walked).
std::vector<CTelvaObject*> Leaves(CItemList* list)
{
    std::vector<CTelvaObject*> out;
    for (CTelvaObject* item : *list) {
        // An item without children counts as a leaf, so an empty collection is returned itself
        // instead of vanishing.
        if (item->GetChildCount() > 0) {
            std::vector<CTelvaObject*> inner = Leaves(item->GetChildren());
            out.insert(out.end(), inner.begin(), inner.end());
        } else {
            out.push_back(item);
        }
    }
    return out;
}

std::string Name(CTelvaObject* item, int header, int offset)
{
    uint16_t size = 0;
    const uint8_t* h = item->GetHeader(header, &size);
    std::string s(reinterpret_cast<const char*>(h) + offset, 8);
    // Names are padded with 0xFF. A name that fills its eight bytes has no padding, so find
    // returns npos and substr keeps the whole of it.
    return s.substr(0, s.find('\xFF'));
}

// Cells of a matrix, row by row.
std::vector<std::string> MatrixCells(CItemList* list, int* rows, int* columns)
{
    std::vector<std::string> cells;
    std::vector<CTelvaObject*> leaves = Leaves(list);
    // Anything but a single matrix gives an empty vector and leaves rows and columns untouched,
    // which is why the callers set them to 0 first.
    auto* m = leaves.size() == 1 ? dynamic_cast<CTlv5Matrix*>(leaves[0]) : nullptr;
    if (!m)
        return cells;
    const uint8_t* data = m->GetElementData(0, rows, columns);
    // Elements are 9 bytes each and start 16 bytes into the data. In a matrix of two columns the
    // first cell of the second row is i = 2, at 16 + 18 = 34.
    for (int i = 0; i < *rows * *columns; ++i)
        cells.push_back(CsvCellFromElement(data + 16 + 9 * i));
    return cells;
}

std::vector<std::string> ListCells(CTlv5List* list, int header)
{
    int n = 0;
    const uint8_t* data = list->GetElementData(header, &n);
    std::vector<std::string> cells;
    // A list has its first element at byte 14, not 16 as in a matrix, so the third value starts at
    // 14 + 18 = 32.
    for (int i = 0; i < n; ++i)
        cells.push_back(CsvCellFromElement(data + 14 + 9 * i));
    return cells;
}

std::string CsvError(int row, int column = 0)
{
    std::string text = "Chyba CSV: řádek " + std::to_string(row);
    // Column 0 stands for an error that concerns a row as a whole; the text then ends after the
    // row number.
    if (column)
        text += ",sloupec " + std::to_string(column);
    return text;
}

TEST(CsvImport, SpacesAndCommasSeparateCells)
{
    CMessageRecorder messages;
    struct Case {
        const char* text;
        std::vector<std::string> cells;
    } cases[] = {
        {"1 2,3", {"1", "2", "3"}},
        {"1, 2 ,3  4", {"1", "2", "3", "4"}},
        {" 1,2 \r", {"1", "2"}},
        {"=6/4,0.000123", {"=1+1/2", "1.23E-04"}},
    };
    for (const Case& c : cases) {
        ListOwner m(ImportCsvBytes(c.text, Matrix()));
        ASSERT_TRUE(m.list) << c.text;
        int rows = 0, columns = 0;
        EXPECT_EQ(MatrixCells(m.list, &rows, &columns), c.cells) << c.text;
        EXPECT_EQ(rows, 1);
    }
    // Two commas in a row make an empty cell, which a matrix may not hold.
    ListOwner bad(ImportCsvBytes("1,,3", Matrix()));
    EXPECT_FALSE(bad.list);
    // The recorder was created before the loop, so a single record also shows that the four good
    // texts were imported silently.
    ASSERT_EQ(messages.Records().size(), 1u);
    EXPECT_EQ(messages.Records()[0].id, kMsgCsvError);
    EXPECT_EQ(messages.Records()[0].text, CsvError(1, 2));
}

TEST(CsvImport, RowsEndAtCrCrLfOrLf)
{
    // The last two texts mix line ends and have no end after the last row. Were CR LF taken as two
    // ends, "1\r\n2" would gain a blank row and fail as a hole.
    for (const char* text : {"1\r2\r3\r", "1\r\n2\r\n3\r\n", "1\n2\n3\n", "1\r2\n3", "1\r\n2\r3"}) {
        ListOwner l(ImportCsvBytes(text, List(3, 2)));
        ASSERT_TRUE(l.list) << text;
        std::vector<CTelvaObject*> leaves = Leaves(l.list);
        ASSERT_EQ(leaves.size(), 1u);
        auto* list = dynamic_cast<CTlv5List*>(leaves[0]);
        ASSERT_TRUE(list);
        EXPECT_EQ(ListCells(list, 0), (std::vector<std::string>{"1", "2", "3"}));
        EXPECT_EQ(Name(list, 0, 10), "2LIST3");
        EXPECT_EQ(Name(list, 0, 18), "FILE02");
    }
}

TEST(CsvImport, MatrixTrimsEmptyEdgesButNotHoles)
{
    CMessageRecorder messages;
    // The trailing commas, the row with a lone comma and the blank rows all fall away, leaving 2 x
    // 2. Number 26 gives the last letter, Z.
    ListOwner m(ImportCsvBytes("1,2,,\r3,4\r,\r\r", Matrix(26)));
    ASSERT_TRUE(m.list);
    int rows = 0, columns = 0;
    EXPECT_EQ(MatrixCells(m.list, &rows, &columns), (std::vector<std::string>{"1", "2", "3", "4"}));
    EXPECT_EQ(rows, 2);
    EXPECT_EQ(columns, 2);
    EXPECT_EQ(Name(Leaves(m.list)[0], 0, 10), "MAT_Z");

    ListOwner hole(ImportCsvBytes("1,2,3\r4,,6\r", Matrix()));
    EXPECT_FALSE(hole.list);
    // A short row counts as having a hole: the first row sets three columns, so the missing cell
    // is reported at row 2, column 3.
    ListOwner ragged(ImportCsvBytes("1,2,3\r4,5\r", Matrix()));
    EXPECT_FALSE(ragged.list);
    ASSERT_EQ(messages.Records().size(), 2u);
    EXPECT_EQ(messages.Records()[0].text, CsvError(2, 2));
    EXPECT_EQ(messages.Records()[1].text, CsvError(2, 3));

    // Only separators: nothing to make and nothing to say.
    ListOwner none(ImportCsvBytes(",,\r,\r", Matrix()));
    EXPECT_FALSE(none.list);
    EXPECT_EQ(messages.Records().size(), 2u);
}

TEST(CsvImport, ListFileTakesOneListPerColumn)
{
    CMessageRecorder messages;
    ListOwner f(ImportCsvBytes("1,2,,4\r3\r5,,,\r", ListFile(4)));
    ASSERT_TRUE(f.list);
    std::vector<CTelvaObject*> leaves = Leaves(f.list);
    ASSERT_EQ(leaves.size(), 1u);
    auto* lists = dynamic_cast<CTlv5List*>(leaves[0]);
    ASSERT_TRUE(lists);
    // Column 3 has no values and makes no list, but the columns after it keep their numbers.
    // Header 2 is therefore column 4, named "4LIST4".
    ASSERT_EQ(lists->GetHeaderCount(), 3);
    EXPECT_EQ(lists->GetDisplayName(), "File 4");
    EXPECT_EQ(Name(lists, 0, 10), "4LIST1");
    EXPECT_EQ(Name(lists, 1, 10), "4LIST2");
    EXPECT_EQ(Name(lists, 2, 10), "4LIST4");
    EXPECT_EQ(ListCells(lists, 0), (std::vector<std::string>{"1", "3", "5"}));
    EXPECT_EQ(ListCells(lists, 1), (std::vector<std::string>{"2"}));
    EXPECT_EQ(ListCells(lists, 2), (std::vector<std::string>{"4"}));
    EXPECT_TRUE(messages.Records().empty());

    // A list may not have a hole above its last value.
    ListOwner hole(ImportCsvBytes("1\r\r3\r", List()));
    EXPECT_FALSE(hole.list);
    ASSERT_EQ(messages.Records().size(), 1u);
    EXPECT_EQ(messages.Records()[0].text, CsvError(2));
}

TEST(CsvImport, LimitsOfRowsColumnsAndCells)
{
    CMessageRecorder messages;
    std::string rows255, rows256;
    for (int i = 0; i < 255; ++i)
        rows255 += "1\r";
    // The value 2 stands in row 255 + 3 = 258, after two blank rows. The error names that row, not
    // row 256, where the limit was passed without a value.
    rows256 = rows255 + "\r\r2\r";
    // Blank rows at the end do not count towards the limit, so 255 values followed by three blank
    // rows still fit.
    ListOwner ok(ImportCsvBytes(rows255 + "\r\r\r", List()));
    ASSERT_TRUE(ok.list);
    ListOwner tooMany(ImportCsvBytes(rows256, List()));
    EXPECT_FALSE(tooMany.list);

    // 107 x 68 = 7276 cells fit, 7277 do not.
    auto grid = [](int rows, int columns) {
        std::string row;
        for (int c = 0; c < columns; ++c)
            row += c ? ",1" : "1";
        std::string text;
        for (int r = 0; r < rows; ++r)
            text += row + "\n";
        return text;
    };
    ListOwner fits(ImportCsvBytes(grid(107, 68), Matrix()));
    EXPECT_TRUE(fits.list);
    // 41 x 178 = 7298 is over the cell limit although neither the rows nor the columns reach 255,
    // so the refusal comes from the product.
    ListOwner large(ImportCsvBytes(grid(41, 178), Matrix())); // 7298
    EXPECT_FALSE(large.list);
    std::vector<long> ids = messages.Ids();
    ASSERT_EQ(ids.size(), 2u);
    EXPECT_EQ(messages.Records()[0].text, CsvError(258));
    EXPECT_EQ(ids[1], 6311);
}

// Broken and hostile files: an error with its row and column, no document.
TEST(CsvImport, BadFilesGiveTheirErrorAndNoDocument)
{
    std::string wide;
    for (int i = 0; i < 10000; ++i)
        wide += "1,";
    std::string longLine(5000, '7');
    std::string longCell(200, '1');
    // A fixed seed gives the same bytes on every run, so a failure can be repeated.
    std::mt19937 random(380);
    std::string junk;
    for (int i = 0; i < 20000; ++i)
        junk.push_back(static_cast<char>(random() & 0xFF));
    // The first cell has to be unreadable from its first byte, which pins the error to row 1,
    // column 1 whatever the random bytes after it are.
    junk[0] = 'x';
    // The text with a zero byte is built with its length, 10; without it the string would end at
    // the zero and the case would test "1,2\r3," instead.
    struct Case {
        std::string text;
        CsvImportTarget target;
        std::string error;
    } cases[] = {
        {wide, Matrix(), CsvError(1, 256)},
        {"1,2\r" + longLine, Matrix(), CsvError(2, 1)},
        {"1\r" + longCell + "\r", List(), CsvError(2, 1)},
        {std::string("1,2\r3,\0,4\r", 10), Matrix(), CsvError(2, 2)},
        {"1\r2\r=1/0", List(), CsvError(3, 1)},
        {"1E100", Matrix(), CsvError(1, 1)},
        {junk, ListFile(1), CsvError(1, 1)},
        {"", Matrix(), CsvError(1)},
        {"\r\n\r\n", List(), CsvError(1)},
    };
    for (const Case& c : cases) {
        // A new recorder for each case makes the count of one apply to that case alone.
        CMessageRecorder messages;
        ListOwner result(ImportCsvBytes(c.text, c.target));
        EXPECT_FALSE(result.list);
        ASSERT_EQ(messages.Records().size(), 1u) << c.error;
        EXPECT_EQ(messages.Records()[0].text, c.error);
    }
    // Wide rows are fine for a list, which takes the first column only.
    CMessageRecorder messages;
    // This is the same row of 10000 cells that a matrix refuses at column 256. Two such rows give
    // a list of two values.
    ListOwner list(ImportCsvBytes(wide + "\r" + wide, List()));
    ASSERT_TRUE(list.list);
    auto* l = dynamic_cast<CTlv5List*>(Leaves(list.list)[0]);
    ASSERT_TRUE(l);
    EXPECT_EQ(ListCells(l, 0).size(), 2u);
}

TEST(CsvImport, FromAFile)
{
    CMessageRecorder messages;
    CTempDir dir;
    ASSERT_TRUE(WriteFileBytes(dir.File("m.csv"), "1.5,2\r\n-3,=1/3\r\n"));
    ListOwner m(ImportCsvFile(dir.File("m.csv"), Matrix(2)));
    ASSERT_TRUE(m.list);
    int rows = 0, columns = 0;
    EXPECT_EQ(MatrixCells(m.list, &rows, &columns), (std::vector<std::string>{"1.5", "2", "-3", "=1/3"}));
    for (CTelvaObject* item : *m.list)
        EXPECT_EQ(item->GetFamily(), 5);

    ListOwner missing(ImportCsvFile(dir.File("none.csv"), Matrix()));
    EXPECT_FALSE(missing.list);
    // The recorder has watched both imports, so this one id belongs to the file that does not
    // exist, and the good file was silent.
    EXPECT_EQ(messages.Ids(), (std::vector<long>{6000}));
}

} // namespace

namespace {

// Files as a spreadsheet and as this program write them.
TEST(CsvImport, FixtureFiles)
{
    CMessageRecorder messages;
    ListOwner lists(ImportCsvFile(std::string(VX380_TEST_DATA) + "/csv/spreadsheet-lists.csv", ListFile(5)));
    ASSERT_TRUE(lists.list);
    auto* l = dynamic_cast<CTlv5List*>(Leaves(lists.list)[0]);
    ASSERT_TRUE(l);
    // The columns differ in length, 3, 2 and 3 values, so each list must end at its own last value
    // and not at the last row of the file.
    ASSERT_EQ(l->GetHeaderCount(), 3);
    EXPECT_EQ(ListCells(l, 0), (std::vector<std::string>{"1.25E01", "-4", "7"}));
    EXPECT_EQ(ListCells(l, 1), (std::vector<std::string>{"3", "=1/4"}));
    EXPECT_EQ(ListCells(l, 2), (std::vector<std::string>{"1E-05", "6", "9"}));
    EXPECT_EQ(Name(l, 2, 10), "5LIST3");

    ListOwner matrix(ImportCsvFile(std::string(VX380_TEST_DATA) + "/csv/exported-matrix.csv", Matrix(3)));
    ASSERT_TRUE(matrix.list);
    int rows = 0, columns = 0;
    EXPECT_EQ(MatrixCells(matrix.list, &rows, &columns), (std::vector<std::string>{"1.5", "2", "3", "=1+1/2"}));
    EXPECT_TRUE(messages.Records().empty());
}

} // namespace
