// Family B value items: lists, matrices, variables, view windows, factors,
// ranges and equations, through catalog and raw item files.

#include "FamilyBTestItems.h"

#include "calctext/CNumberText4.h"
#include "calctext/TokenConvert.h"
#include "items/CTlv4Collection.h"
#include "items/CTlv4List.h"
#include "items/CTlv4Matrix.h"
#include "items/CTlv4SimultaneousEquation.h"
#include "items/CTlv4Value.h"
#include "items/ItemCompare.h"
#include "catalog/ItemFiles.h"
#include "platform/EditBuffer.h"
#include "support/MessageRecorder.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace {

// Bytes of one value of a header's number type, made by the parser so
// that they are what a catalog file reads back.
Bytes ValueBytes(const std::string& text, int type, int kind)
{
    // Number types 1 to 4 take 8, 10, 16 and 20 bytes, so the buffer has room for each of them.
    // The parser returns the length it wrote, and zero or less counts as a failed parse, reported
    // with the offending text.
    uint8_t out[32];
    int n = CNumberText4::ParseValueText(text, type, kind, out, sizeof out);
    EXPECT_GT(n, 0) << text;
    return Bytes(out, out + n);
}

// One element as parser input. Leaving out the kind gives a plain number, so {"1.5"} is enough,
// while error codes and strings must name their kind.
struct Element {
    const char* text;
    int kind = CNumberText4::kindValue;
};

// A VAL header of data type `type` with its elements in row order.
CTelvaObject4* MakeValues(const char* type, const std::string& name, const std::string& group, int rows, int columns,
                          char variableType, int length, const std::vector<Element>& elements)
{
    // The header fields set here are rows at byte 6, columns at 8, the name at 10 to 17, the group
    // at 18 to 25, then the variable type letter and its length. Tests that build headers by hand
    // use the same offsets.
    Bytes h = FamilyBHeader("VAL", type);
    PutBig(h, 6, 2, static_cast<uint32_t>(rows));
    PutBig(h, 8, 2, static_cast<uint32_t>(columns));
    PutField(h, 10, 8, name);
    PutField(h, 18, 8, group);
    h[26] = static_cast<uint8_t>(variableType);
    h[27] = static_cast<uint8_t>(length);
    // The type letter and length together choose the number format: 'R' with 10 gives type 2, 'C'
    // with 8 gives type 3. It must be worked out after bytes 26 and 27 are set.
    int numberType = CTlv4Value::NumberTypeOf(h[26], h[27]);
    uint32_t size = CTlv4Value::ElementSize(h.data(), 48);
    std::vector<Bytes> blocks;
    // The loop runs over the elements given, not over rows times columns. A 0 x 0 header with no
    // elements therefore never reaches the division by columns.
    for (size_t i = 0; i < elements.size(); ++i) {
        Bytes b(size, 0);
        // Rows and columns count from 1 and the index runs along the rows: with 3 columns, index 4
        // gives row 4 / 3 + 1 = 2 and column 4 % 3 + 1 = 2.
        PutBig(b, 0, 2, static_cast<uint32_t>(i / static_cast<size_t>(columns) + 1));
        PutBig(b, 2, 2, static_cast<uint32_t>(i % static_cast<size_t>(columns) + 1));
        Bytes v = ValueBytes(elements[i].text, numberType, elements[i].kind);
        // The first four bytes of a block hold row and column, so the value must fit in the rest.
        // A short real of 8 bytes fills its 12-byte block exactly.
        EXPECT_LE(v.size() + 4, b.size());
        std::copy(v.begin(), v.end(), b.begin() + 4);
        blocks.push_back(b);
    }
    // The caller owns the returned item. The tests keep it in a unique_ptr or pass it on to
    // AddToList or TakeContents.
    return MakeItem(h, blocks);
}

// A one-element setting (view window, factor, range, variable).
CTelvaObject4* MakeSetting(const char* type, const std::string& name, const std::string& group, const char* value,
                           char variableType = 'R', int length = 10)
{
    // The inner braces make one Element of kind value. With the defaults 'R' and 10 the setting is
    // a long real, number type 2, in a 14-byte block.
    return MakeValues(type, name, group, 1, 1, variableType, length, {{value}});
}

std::string Describe(CTelvaObject* item, int header)
{
    // Gives the editor text for one header index. An index past the last header gives an empty
    // text, and the setting and equation classes describe all their headers in the call for header
    // 0.
    CStringEditBuffer edit;
    item->ShowInEditor(&edit, header);
    return edit.Text();
}

std::string Display(const std::string& tokens)
{
    // Expected descriptions go through the token converter too, so the tests fix which tokens are
    // shown and not how each one is spelled.
    return TokenBytesToText(tokens, 4, true);
}

// Every class of the family with values of every number type, as a catalog
// document holds them.
ListPtr EveryValueClass()
{
    // AddToList merges as it goes: the sixteen records added here end up as eight top-level items.
    // The round-trip test relies on that order and grouping, so a record added here can change its
    // expected names.
    ListPtr list(new CItemList);
    AddToList(list.get(), MakeValues("LT", "List 1", "FILE1", 3, 1, 'R', 10, {{"1.5"}, {"-2"}, {"3\\EE+10"}}));
    AddToList(list.get(), MakeValues("LT", "List 2", "FILE1", 2, 1, 'C', 10, {{"3-\\{i}"}, {"-0.5+2\\{i}"}}));
    AddToList(list.get(), MakeValues("LT", "List 3", "", 2, 1, 'R', 8, {{"9.5"}, {"1\\ab/c2\\ab/c3"}}));
    AddToList(list.get(), MakeValues("MT", "Mat A", "", 2, 3, 'R', 8, {{"1"}, {"2"}, {"3"}, {"4"}, {"5"}, {"-6.25"}}));
    // Error and string elements need the 10-byte length; the catalog reader refuses both in 8-byte
    // parts.
    AddToList(list.get(), MakeValues("MT", "Mat B", "", 1, 2, 'R', 10,
                                     {{"07", CNumberText4::kindError}, {"AB-C", CNumberText4::kindString}}));
    AddToList(list.get(), MakeSetting("VM", "A", "", "1.25\\EE+1"));
    // This variable is a short complex while A is a long real, so the headers of one variable item
    // differ in number type and element size.
    AddToList(list.get(), MakeSetting("VM", "Z", "", "3+4\\{i}", 'C', 8));
    AddToList(list.get(), MakeSetting("WD", "Xmin", "Y=Data", "-6.3"));
    AddToList(list.get(), MakeSetting("WD", "Xmax", "Y=Data", "6.3"));
    // Same variable name as the Xmin above but another group, which keeps the two in different
    // windows.
    AddToList(list.get(), MakeSetting("WD", "Xmin", "VWin1", "0"));
    AddToList(list.get(), MakeSetting("FT", "Xfact", "", "2"));
    AddToList(list.get(), MakeSetting("TR", "Start", "", "1"));
    AddToList(list.get(), MakeSetting("RR", "Start", "", "0"));
    AddToList(list.get(), MakeValues("PE", "Poly", "", 1, 3, 'R', 10, {{"1"}, {"-3"}, {"2"}}));
    AddToList(list.get(), MakeValues("SE", "Siml", "", 2, 3, 'R', 10, {{"1"}, {"1"}, {"3"}, {"1"}, {"-1"}, {"1"}}));
    // A data type that no derived class handles ends up as a plain CTlv4Value, which must survive
    // both file kinds as well.
    AddToList(list.get(), MakeValues("XX", "Other", "", 1, 1, 'R', 10, {{"5"}}));
    return list;
}

// The first data line after the header record of `variable`.
std::string DataLinesOf(const std::string& file, const std::string& variable)
{
    // Collects all data lines of the first record with this variable name, up to its "%End", and
    // ends each with a bare "\n". The group name is not looked at, so the name should be unique in
    // the file. An unknown variable gives an empty string.
    std::vector<std::string> lines = Lines(file);
    std::string result;
    bool inRecord = false, inData = false;
    for (const std::string& line : lines) {
        // The two flags enforce the order: a "%Data Record" counts only after the wanted name was
        // seen, so the data of earlier records is skipped.
        if (line == "Variable Name:" + variable)
            inRecord = true;
        else if (inRecord && line == "%Data Record")
            inData = true;
        else if (inData && line == "%End")
            break;
        else if (inData)
            result += line + "\n";
    }
    return result;
}

CItemList* ReadCatalogText(const CTempDir& dir, const std::string& text)
{
    // The file name is fixed, so a second call with the same directory overwrites the first text.
    // The caller owns the returned list, which is null when reading fails.
    std::string path = dir.File("in.cat");
    EXPECT_TRUE(WriteFileBytes(path, text));
    return ReadCatalogFile(path);
}

// A catalog file of one VAL record with the given header values and data
// lines.
std::string OneValueRecord(const std::string& rows, const std::string& columns, const std::string& type,
                           const std::string& length, const std::string& data)
{
    return "%Header Record\r\nFormat:VAL\r\nCommunication SW:0\r\nData Type:MT\r\nRows:" + rows +
           "\r\nColumns:" + columns + "\r\nVariable Name:Mat A\r\nGroup Name:\r\nVariable Type:" + type +
           "\r\nVariable Length:" + length + "\r\nOption1:\r\nOption2:\r\nOption3:\r\nOption4:\r\n%Data Record\r\n" +
           data;
}

} // namespace

TEST(FamilyBValues, NumberTypesAndElementSizes)
{
    struct Case {
        char type;
        int length;
        int numberType;
        uint32_t size;
    };
    const Case cases[] = {
        {'R', 8, 1, 12}, {'R', 10, 2, 14}, {'C', 8, 3, 20}, {'C', 10, 4, 24}, {'X', 10, 0, 14}, {'R', 9, 0, 13},
    };
    for (const Case& c : cases) {
        // Only the header matters here, so the item has no elements. The sizes are 4 bytes of row
        // and column plus the value: 'R' 8 gives 12, and 'C' 10 gives 4 + 2 * 10 = 24. Unknown
        // combinations have number type 0 but still get a size from their length, such as 4 + 9 =
        // 13.
        std::unique_ptr<CTelvaObject4> item(MakeValues("MT", "Mat A", "", 0, 0, c.type, c.length, {}));
        auto* value = static_cast<CTlv4Value*>(item.get());
        EXPECT_EQ(value->GetNumberType(0), c.numberType) << c.type << c.length;
        EXPECT_EQ(value->DataSize(0, 0, 0), c.size) << c.type << c.length;
    }
    // A complex list element of long numbers is 4 + 20 bytes.
    std::unique_ptr<CTelvaObject4> list(MakeValues("LT", "List 1", "", 2, 1, 'C', 10, {{"1+\\{i}"}, {"2"}}));
    // Two rows of one column make two records, whatever the number type; a complex element is one
    // record and not two.
    EXPECT_EQ(list->GetRecordCount(0), 2);
    uint32_t size = 0;
    ASSERT_NE(list->GetDataBlock(1, &size), nullptr);
    EXPECT_EQ(size, 24u);
}

TEST(FamilyBValues, RecordArithmeticOverSeveralHeaders)
{
    std::unique_ptr<CTelvaObject4> m(MakeValues("MT", "Mat A", "", 2, 3, 'R', 8, {{"1"}, {"2"}, {"3"}, {"4"}, {"5"}, {"6"}}));
    std::unique_ptr<CTelvaObject4> b(MakeValues("MT", "Mat B", "", 1, 2, 'R', 8, {{"7"}, {"8"}}));
    // release() hands the second matrix over to the first item, which adds its header and its two
    // blocks after its own.
    ASSERT_TRUE(m->TakeContents(b.release(), true));
    ASSERT_EQ(m->GetHeaderCount(), 2);
    // The blocks of all headers form one sequence: the first matrix has blocks 0 to 5, the second
    // 6 and 7. The second argument counts within a header, so (1, 1) is 6 + 1 = 7.
    EXPECT_EQ(m->GetFirstBlock(0, 0), 0);
    EXPECT_EQ(m->GetFirstBlock(1, 0), 6);
    EXPECT_EQ(m->GetFirstBlock(1, 1), 7);
    // Both -1 and the header count mean the end of the data, here 6 + 2 = 8, which is where a new
    // block would go. Indexes further out on either side give -1.
    EXPECT_EQ(m->GetFirstBlock(-1, 0), 8);
    EXPECT_EQ(m->GetFirstBlock(2, 0), 8);
    EXPECT_EQ(m->GetFirstBlock(3, 0), -1);
    EXPECT_EQ(m->GetFirstBlock(-2, 0), -1);
    // Removing the first matrix takes its six elements with it.
    EXPECT_EQ(m->RemoveHeadersWithData(0, 1), 1);
    // Only the two elements of Mat B remain, and its header has moved up to index 0.
    EXPECT_EQ(m->GetDataBlockCount(), 2);
    EXPECT_EQ(m->PromptName(0), "Mat B");
}

TEST(FamilyBValues, EveryClassRoundTripsThroughBothFileKinds)
{
    CMessageRecorder messages;
    CTempDir dir;
    ListPtr list = EveryValueClass();
    std::string cat = dir.File("values.cat"), tlv = dir.File("values.tlv");
    ASSERT_TRUE(WriteCatalogFile(cat, list.get()));
    ASSERT_TRUE(WriteRawItemFile(tlv, list.get()));
    ListPtr fromCat(ReadCatalogFile(cat));
    ListPtr fromTlv(ReadRawItemFile(tlv));
    ASSERT_TRUE(fromCat);
    ASSERT_TRUE(fromTlv);
    // Both comparisons are against the list in memory, so a loss that both file kinds share would
    // still show.
    EXPECT_TRUE(SameItemLists(fromCat.get(), list.get()));
    EXPECT_TRUE(SameItemLists(fromTlv.get(), list.get()));
    // Written again, both files are what they were.
    ASSERT_TRUE(WriteCatalogFile(dir.File("again.cat"), fromCat.get()));
    ASSERT_TRUE(WriteRawItemFile(dir.File("again.tlv"), fromTlv.get()));
    // Comparing bytes also catches differences that an item comparison might pass over, such as
    // the layout of header lines or the order of records.
    EXPECT_EQ(ReadFileBytes(dir.File("again.cat")), ReadFileBytes(cat));
    EXPECT_EQ(ReadFileBytes(dir.File("again.tlv")), ReadFileBytes(tlv));
    // No question about bytes the catalog form cannot hold, no error.
    EXPECT_TRUE(messages.Records().empty());

    // The catalog places every class as a document shows it.
    std::vector<std::string> names;
    // Only top-level items are listed. Children such as single list files, windows and equations
    // appear through their parent.
    for (CTelvaObject* item : *fromCat)
        names.push_back(std::string(item->GetClassName()) + " " + item->GetDisplayName());
    const std::vector<std::string> expected = {
        "CTlv4ListFile List File",   "CTlv4List List",        "CTlv4Matrix Matrix",
        "CTlv4VariableMemory Var mem", "CTlv4DrawData Y=Data", "CTlv4ViewWindowAll V-Window",
        "CTlv4Equation Equation",    "CTlv4Value CTlv4Value",
    };
    EXPECT_EQ(names, expected);
}

TEST(FamilyBValues, DataLinesCarryLabelRowColumnAndValue)
{
    CMessageRecorder messages;
    CTempDir dir;
    ListPtr list(new CItemList);
    // 9.5 as a short real starts with the byte 0x91: still a value.
    AddToList(list.get(), MakeValues("MT", "Mat A", "", 1, 2, 'R', 8, {{"9.5"}, {"-1.5\\EE-3"}}));
    // One list may mix all three kinds, because the kind is stored in each element and not in the
    // header. The label of each data line must follow it.
    AddToList(list.get(), MakeValues("LT", "List 1", "", 3, 1, 'R', 10,
                                     {{"07", CNumberText4::kindError}, {"A-B", CNumberText4::kindString}, {"0"}}));
    ASSERT_TRUE(WriteCatalogFile(dir.File("a.cat"), list.get()));
    std::string file = ReadFileBytes(dir.File("a.cat"));
    // The line holds the label, row, column and value text, with the exponent written as its
    // escape name.
    EXPECT_EQ(DataLinesOf(file, "Mat A"), "Value : 1 1 9.5\n"
                                          "Value : 1 2 -1.5\\EE-3\n");
    // The minus inside a string is a character token and is written in the converter's form,
    // unlike the sign of a number, which is a plain "-" as in -1.5 above.
    std::string minus = TokenBytesToText("-", 4, false);
    EXPECT_EQ(DataLinesOf(file, "List 1"), "Error : 1 1 07\n"
                                           "String: 2 1 A" + minus + "B\n"
                                           "Value : 3 1 0\n");
    // Empty fields such as the group name and the options keep their lines, so the header record
    // has the same lines for each matrix.
    EXPECT_NE(file.find("Rows:1\r\nColumns:2\r\nVariable Name:Mat A\r\nGroup Name:\r\nVariable Type:R\r\n"
                        "Variable Length:8\r\nOption1:\r\n"),
              std::string::npos);
    ListPtr back(ReadCatalogFile(dir.File("a.cat")));
    ASSERT_TRUE(back);
    EXPECT_TRUE(SameItemLists(back.get(), list.get()));
}

TEST(FamilyBValues, ValueLinesReadAsWrittenByHand)
{
    CMessageRecorder messages;
    CTempDir dir;
    // Lower-case labels, a string with a trailing space and an escape name,
    // and columns given out of order: the block keeps what the line says.
    ListPtr list(ReadCatalogText(dir, OneValueRecord("1", "3", "R", "10",
                                                     "value : 1 3 2.5\r\n"
                                                     "STRING: 1 1 x\\{i} \r\n"
                                                     "Error : 1 2 7\r\n"
                                                     "%End\r\n")));
    ASSERT_TRUE(list) << messages.Ids().size();
    auto* m = static_cast<CTlv4Value*>(list->front());
    ASSERT_EQ(m->GetDataBlockCount(), 3);
    int row = 0, column = 0;
    uint32_t size = 0;
    // Blocks follow the order of the lines and not of the coordinates, so block 0 is the value at
    // column 3.
    const uint8_t* b = m->GetElement(0, &size, &row, &column);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(size, 14u);
    EXPECT_EQ(column, 3);
    EXPECT_EQ(Bytes(b + 4, b + 14), ValueBytes("2.5", 2, 1));
    b = m->GetElement(1, &size, &row, &column);
    // A string starts with 0xF4. The escape name \{i} becomes the two bytes 0x7F 0x50, the
    // trailing space is kept, and 0xFF fills the rest: 1 + 1 + 2 + 1 + 5 = 10 bytes.
    const uint8_t string[] = {0xF4, 'x', 0x7F, 0x50, ' ', 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    EXPECT_EQ(Bytes(b + 4, b + 14), Bytes(string, string + 10));
    b = m->GetElement(2, &size, &row, &column);
    // An error starts with 0xE0 and keeps its code in the last byte, so "7" on the line gives the
    // same block as "07".
    const uint8_t error[] = {0xE0, 0, 0, 0, 0, 0, 0, 0, 0, 0x07};
    EXPECT_EQ(Bytes(b + 4, b + 14), Bytes(error, error + 10));
}

TEST(FamilyBValues, BadValueRecordsFailWithTheLineNumber)
{
    struct Case {
        const char* what;
        std::string file;
    };
    const std::string end = "%End\r\n";
    // The first case multiplies to 4294836225, which is beyond a signed 32-bit integer though
    // still below 2^32. The second, 40000, fits the 16-bit field but exceeds the 32767 records a
    // header may have. The order matters, since the end of the test picks a case by its index.
    const Case cases[] = {
        {"rows x columns overflow", OneValueRecord("65535", "65535", "R", "8", "Value : 1 1 1\r\n" + end)},
        {"beyond 16-bit record counts", OneValueRecord("40000", "1", "R", "8", "Value : 1 1 1\r\n" + end)},
        {"fewer lines than elements", OneValueRecord("1", "2", "R", "8", "Value : 1 1 1\r\n" + end)},
        {"more lines than elements", OneValueRecord("1", "1", "R", "8", "Value : 1 1 1\r\nValue : 1 2 2\r\n" + end)},
        {"error in 8-byte parts", OneValueRecord("1", "1", "R", "8", "Error : 1 1 07\r\n" + end)},
        {"string in 8-byte parts", OneValueRecord("1", "1", "C", "8", "String: 1 1 AB\r\n" + end)},
        {"unknown label", OneValueRecord("1", "1", "R", "10", "szDummyData1 1 5\r\n" + end)},
        {"no number type", OneValueRecord("1", "1", "X", "10", "Value : 1 1 5\r\n" + end)},
        {"unparsable value", OneValueRecord("1", "1", "R", "10", "Value : 1 1 1..2\r\n" + end)},
        {"no value", OneValueRecord("1", "1", "R", "10", "Value : 1 1\r\n" + end)},
        {"row beyond 16 bits", OneValueRecord("1", "1", "R", "10", "Value : 70000 1 5\r\n" + end)},
        {"blank line", OneValueRecord("1", "1", "R", "10", "\r\nValue : 1 1 5\r\n" + end)},
        {"file ends in the data", OneValueRecord("1", "2", "R", "10", "Value : 1 1 5\r\n")},
        {"rows too large for the field", OneValueRecord("65536", "1", "R", "10", "Value : 1 1 5\r\n" + end)},
    };
    // A fresh recorder for each case shows that a bad record gives exactly one message, not one
    // for each line that follows, and no partly filled list.
    for (const Case& c : cases) {
        CMessageRecorder messages;
        CTempDir dir;
        ListPtr list(ReadCatalogText(dir, c.file));
        EXPECT_FALSE(list) << c.what;
        EXPECT_EQ(messages.Ids(), std::vector<long>{6006}) << c.what;
    }
    // The message names the line where reading stopped: the second value
    // line of a 1 x 1 matrix is line 17.
    CMessageRecorder messages;
    CTempDir dir;
    ListPtr list(ReadCatalogText(dir, cases[3].file));
    ASSERT_EQ(messages.Records().size(), 1u);
    EXPECT_NE(messages.Records()[0].text.find("17"), std::string::npos) << messages.Records()[0].text;
}

TEST(FamilyBValues, BadRawHeadersAreRefusedBeforeAllocating)
{
    CTempDir dir;
    // Builds one packet: a colon, the bytes, and a checksum that makes the bytes and the checksum
    // add up to 0 modulo 256. The colon is not summed. A block whose bytes add up to 2 ends with
    // 0xFE.
    auto packet = [](const Bytes& bytes) {
        std::string p(1, ':');
        uint8_t sum = 0;
        for (uint8_t b : bytes) {
            p.push_back(static_cast<char>(b));
            sum = static_cast<uint8_t>(sum + b);
        }
        p.push_back(static_cast<char>(-sum));
        return p;
    };
    Bytes huge = FamilyBHeader("VAL", "MT");
    // With 24 bytes for each long complex element, this header claims about 103 GB of data,
    // although its packet is well formed and passes the checksum. The refusal must come from the
    // counts.
    PutBig(huge, 6, 2, 65535);
    PutBig(huge, 8, 2, 65535);
    PutField(huge, 10, 8, "Mat A");
    huge[26] = 'C';
    huge[27] = 10;
    {
        CMessageRecorder messages;
        ASSERT_TRUE(WriteFileBytes(dir.File("huge.tlv"), packet(huge)));
        ListPtr list(ReadRawItemFile(dir.File("huge.tlv")));
        EXPECT_FALSE(list);
        // Raw item files report a bad header as 6003, while bad catalog records give 6006.
        EXPECT_EQ(messages.Ids(), std::vector<long>{6003});
    }
    {
        // A 2 x 2 matrix whose file ends after the first element.
        Bytes h = FamilyBHeader("VAL", "MT");
        PutBig(h, 6, 2, 2);
        PutBig(h, 8, 2, 2);
        PutField(h, 10, 8, "Mat A");
        h[26] = 'R';
        h[27] = 8;
        Bytes element(12, 0);
        // Row 1 and column 1, with the value left at zero. It is a valid first element, so only
        // the three absent packets make the file fail.
        element[1] = 1;
        element[3] = 1;
        CMessageRecorder messages;
        ASSERT_TRUE(WriteFileBytes(dir.File("short.tlv"), packet(h) + packet(element)));
        ListPtr list(ReadRawItemFile(dir.File("short.tlv")));
        EXPECT_FALSE(list);
        EXPECT_EQ(messages.Ids().size(), 1u);
    }
}

TEST(FamilyBValues, ListBeyondTheLinkBlockLimitReadsBackFromARawFile)
{
    // The link refuses more than GetDataBlockLimit() elements per item, but
    // files hold up to 32767 per header (as catalog files always did): a
    // raw item file saved with them must open again.
    CMessageRecorder messages;
    CTempDir dir;
    // This is the largest count one header may have, so the list sits exactly on the limit for
    // files.
    const int count = CTelvaObject::kMaxEntries;
    Bytes h = FamilyBHeader("VAL", "LT");
    PutBig(h, 6, 2, count);
    PutBig(h, 8, 2, 1);
    PutField(h, 10, 8, "List 1");
    h[26] = 'R';
    h[27] = 8;
    std::vector<Bytes> blocks;
    // The value is parsed once and copied into each block. Only the row number differs, which
    // keeps building 32767 elements cheap.
    Bytes value = ValueBytes("1.5", CNumberText4::typeShortReal, CNumberText4::kindValue);
    for (int i = 0; i < count; ++i) {
        Bytes b(12, 0);
        PutBig(b, 0, 2, static_cast<uint32_t>(i + 1));
        PutBig(b, 2, 2, 1);
        std::copy(value.begin(), value.end(), b.begin() + 4);
        blocks.push_back(b);
    }
    ListPtr list(new CItemList);
    AddToList(list.get(), MakeItem(h, blocks));
    // Guards the premise of the test: if the link limit rose to this count, the read below would
    // no longer show that files may exceed it.
    ASSERT_LT(list->front()->GetDataBlockLimit(), count);

    ASSERT_TRUE(WriteRawItemFile(dir.File("long.tlv"), list.get()));
    ListPtr fromTlv(ReadRawItemFile(dir.File("long.tlv")));
    ASSERT_TRUE(fromTlv);
    EXPECT_TRUE(SameItemLists(fromTlv.get(), list.get()));
    EXPECT_TRUE(messages.Records().empty());
}

TEST(FamilyBValues, MergeRules)
{
    ListPtr list(new CItemList);
    // Two lists of one list file: one list item with two headers in the
    // "List File" group.
    AddToList(list.get(), MakeValues("LT", "List 1", "FILE1", 1, 1, 'R', 10, {{"1"}}));
    AddToList(list.get(), MakeValues("LT", "List 2", "FILE1", 1, 1, 'R', 10, {{"2"}}));
    // The same variable name in another list file: a second list item in
    // the same group.
    AddToList(list.get(), MakeValues("LT", "List 1", "FILE2", 2, 1, 'R', 10, {{"3"}, {"4"}}));
    // The list of the same variable and list file again replaces its
    // elements.
    AddToList(list.get(), MakeValues("LT", "List 1", "FILE1", 2, 1, 'R', 10, {{"5"}, {"6"}}));
    // Lists without a list file stay at the top, as one item.
    AddToList(list.get(), MakeValues("LT", "List 1", "", 1, 1, 'R', 10, {{"7"}}));
    AddToList(list.get(), MakeValues("LT", "List 2", "", 1, 1, 'R', 10, {{"8"}}));
    // Two matrices form one matrix item.
    AddToList(list.get(), MakeValues("MT", "Mat A", "", 1, 1, 'R', 8, {{"1"}}));
    AddToList(list.get(), MakeValues("MT", "Mat B", "", 1, 1, 'R', 8, {{"2"}}));
    // The graph screen's view window goes to "Y=Data", the others to
    // "V-Window", one item per window.
    AddToList(list.get(), MakeSetting("WD", "Xmin", "Y=Data", "-1"));
    AddToList(list.get(), MakeSetting("WD", "Xmax", "Y=Data", "1"));
    AddToList(list.get(), MakeSetting("WD", "Xmin", "VWin1", "-2"));
    AddToList(list.get(), MakeSetting("WD", "Xmin", "VWin2", "-3"));
    AddToList(list.get(), MakeValues("SE", "Siml", "", 2, 3, 'R', 10, {{"1"}, {"1"}, {"3"}, {"1"}, {"-1"}, {"1"}}));
    AddToList(list.get(), MakeValues("PE", "Poly", "", 1, 3, 'R', 10, {{"1"}, {"2"}, {"1"}}));

    // Fourteen records were added; merging leaves six top-level items, checked in order below.
    ASSERT_EQ(list->size(), 6u);
    CTelvaObject* files = (*list)[0];
    EXPECT_STREQ(files->GetClassName(), "CTlv4ListFile");
    ASSERT_EQ(files->GetChildCount(), 2);
    CTelvaObject* file1 = (*files->GetChildren())[0];
    CTelvaObject* file2 = (*files->GetChildren())[1];
    EXPECT_EQ(file1->GetDisplayName(), "FILE1");
    EXPECT_EQ(file2->GetDisplayName(), "FILE2");
    EXPECT_EQ(file1->GetParent(), files);
    // Three records went into FILE1, but the repeated List 1 replaced its elements instead of
    // adding a third header, and it kept its place before List 2.
    ASSERT_EQ(file1->GetHeaderCount(), 2);
    EXPECT_EQ(file1->GetEntryName(0), "List 1");
    EXPECT_EQ(file1->GetEntryName(1), "List 2");
    EXPECT_EQ(file1->GetRecordCount(0), 2);
    // Two new elements of List 1 plus the one of List 2. Had the old element stayed, there would
    // be four.
    EXPECT_EQ(file1->GetDataBlockCount(), 3);
    auto* l1 = static_cast<CTlv4Value*>(file1);
    int row = 0;
    uint32_t size = 0;
    // Block 1 must be the second element of List 1, which shows that the new elements took the
    // place of the old ones in front of List 2 and were not added at the end. The column is not
    // wanted, so null is passed for it.
    const uint8_t* b = l1->GetElement(1, &size, &row, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(row, 2);
    EXPECT_EQ(Bytes(b + 4, b + size), ValueBytes("6", 2, 1));
    EXPECT_EQ(file2->GetHeaderCount(), 1);
    EXPECT_EQ(file1->GetGroupName(0), "FILE1");

    CTelvaObject* plain = (*list)[1];
    EXPECT_STREQ(plain->GetClassName(), "CTlv4List");
    EXPECT_EQ(plain->GetDisplayName(), "List");
    EXPECT_EQ(plain->GetHeaderCount(), 2);

    CTelvaObject* matrix = (*list)[2];
    EXPECT_STREQ(matrix->GetClassName(), "CTlv4Matrix");
    EXPECT_EQ(matrix->GetHeaderCount(), 2);
    EXPECT_EQ(matrix->GetEntryCount(), 2);

    CTelvaObject* draw = (*list)[3];
    EXPECT_STREQ(draw->GetClassName(), "CTlv4DrawData");
    ASSERT_EQ(draw->GetChildCount(), 1);
    CTelvaObject* screen = (*draw->GetChildren())[0];
    EXPECT_EQ(screen->GetDisplayName(), "V-Window");
    EXPECT_EQ(screen->GetHeaderCount(), 2);
    // Both values are headers of this one window, yet it offers no entries of its own, unlike the
    // matrix item, which has one entry for each header.
    EXPECT_EQ(screen->GetEntryCount(), 0);

    CTelvaObject* windows = (*list)[4];
    EXPECT_STREQ(windows->GetClassName(), "CTlv4ViewWindowAll");
    ASSERT_EQ(windows->GetChildCount(), 2);
    EXPECT_EQ((*windows->GetChildren())[0]->GetDisplayName(), "VWin1");
    EXPECT_EQ((*windows->GetChildren())[1]->GetDisplayName(), "VWin2");

    CTelvaObject* equations = (*list)[5];
    EXPECT_STREQ(equations->GetClassName(), "CTlv4Equation");
    ASSERT_EQ(equations->GetChildCount(), 2);
    // Equations stay separate children, in the order they were added, and their display name is
    // "Mat " followed by the variable name.
    EXPECT_EQ((*equations->GetChildren())[0]->GetDisplayName(), "Mat Siml");
    EXPECT_EQ((*equations->GetChildren())[1]->GetDisplayName(), "Mat Poly");
}

TEST(FamilyBValues, MatrixAndListDescriptions)
{
    // A 2 x 3 matrix of short reals: six records of 4 + 8 bytes.
    std::unique_ptr<CTelvaObject4> m(MakeValues("MT", "Mat A", "", 2, 3, 'R', 8, {{"1"}, {"2"}, {"3"}, {"4"}, {"5"}, {"6.5"}}));
    EXPECT_EQ(m->GetRecordCount(0), 6);
    EXPECT_EQ(m->DataSize(0, 5, 0), 12u);
    EXPECT_EQ(Describe(m.get(), 0), "Mat A : 2 rows, 3 columns\r\n"
                                    "[1,1] = 1\r\n[1,2] = 2\r\n[1,3] = 3\r\n"
                                    "[2,1] = 4\r\n[2,2] = 5\r\n[2,3] = 6.5\r\n");
    // A missing element ends the description without a message.
    CMessageRecorder messages;
    // The header still says 2 x 3 after this, so the description keeps its title line and stops at
    // the first element it cannot find.
    m->RemoveDataBlocks(2, 4);
    EXPECT_EQ(Describe(m.get(), 0), "Mat A : 2 rows, 3 columns\r\n[1,1] = 1\r\n[1,2] = 2\r\n");
    EXPECT_EQ(Describe(m.get(), 1), "");
    EXPECT_TRUE(messages.Records().empty());

    std::unique_ptr<CTelvaObject4> list(MakeValues("LT", "List 1", "", 2, 1, 'C', 10, {{"-2"}, {"1+\\{i}"}}));
    // The literals are split because a hex escape takes in all hex digits after it: "\x992" would
    // be read as one escape. A list shows one index for each element, a matrix two.
    EXPECT_EQ(Describe(list.get(), 0), "List 1 : 2 data\r\n[1] = " + Display("\x99" "2") + "\r\n[2] = " +
                                           Display("1\x89\x7F\x50") + "\r\n");
}

TEST(FamilyBValues, SettingsAndEquationDescriptions)
{
    std::unique_ptr<CTelvaObject4> vars(MakeSetting("VM", "A", "", "2.5"));
    // B is a variable without a value: a 0 x 0 header and no block. The description must leave it
    // out and still find the block of C, which is the second block but belongs to the third
    // header.
    vars->TakeContents(MakeValues("VM", "B", "", 0, 0, 'R', 10, {}), true);
    vars->TakeContents(MakeSetting("VM", "C", "", "3"), true);
    EXPECT_EQ(vars->GetEntryCount(), 0);
    EXPECT_EQ(Describe(vars.get(), 0), "Variable:\r\nA=2.5\r\nC=3\r\n");

    std::unique_ptr<CTelvaObject4> window(MakeSetting("WD", "Xmin", "VWin1", "1"));
    window->TakeContents(MakeSetting("WD", "Xmax", "VWin1", "2"), true);
    EXPECT_EQ(Describe(window.get(), 0), "VWin1:\r\nXmin = 1\r\nXmax = 2\r\n");
    std::unique_ptr<CTelvaObject4> screen(MakeSetting("WD", "Xmin", "Y=Data", "1"));
    // The window of the graph screen is titled "V-Window" and not with its group name, unlike
    // VWin1 above.
    EXPECT_EQ(Describe(screen.get(), 0), "V-Window:\r\nXmin = 1\r\n");

    const struct {
        const char* type;
        const char* title;
    } settings[] = {{"FT", "Graph Factor:"}, {"TR", "Table Range:"}, {"RR", "Recursion Range:"}};
    for (const auto& s : settings) {
        std::unique_ptr<CTelvaObject4> item(MakeSetting(s.type, "Start", "", "4"));
        EXPECT_EQ(Describe(item.get(), 0), std::string(s.title) + "\r\nStart=4\r\n") << s.type;
        EXPECT_EQ(item->GetEntryCount(), 0);
    }

    std::unique_ptr<CTelvaObject4> poly(MakeValues("PE", "Poly", "", 1, 3, 'R', 10, {{"1"}, {"2"}, {"3"}}));
    poly->TakeContents(MakeValues("PE", "Poly3", "", 1, 4, 'R', 10, {{"4"}, {"5"}, {"6"}, {"7"}}), true);
    // Three coefficients make a square equation and four a cubic one. The call for header 0 covers
    // both, so the second must take its coefficients from block 3 on. The letters b, c and d are
    // hex digits too, hence the split literals.
    EXPECT_EQ(Describe(poly.get(), 0),
              "Polynomial Equation:Square\r\n" + Display("aX\xA8" "2\x89" "bX\x89" "c=0") +
                  "\r\na=1\r\nb=2\r\nc=3\r\n"
                  "Polynomial Equation:Cubic\r\n" +
                  Display("aX\xA8" "3\x89" "bX\xA8" "2\x89" "cX\x89" "d=0") + "\r\na=4\r\nb=5\r\nc=6\r\nd=7\r\n");

    std::unique_ptr<CTelvaObject4> siml(MakeValues("SE", "Siml", "", 2, 3, 'R', 10, {{"1"}, {"2"}, {"3"}, {"4"}, {"5"}, {"6"}}));
    // Two rows of three columns mean two unknowns, the third column being the right side. The
    // digit in each name is the row, so element 4 of the data is a2.
    EXPECT_EQ(Describe(siml.get(), 0), "Simultaneous Equation:2 unknown\r\n2 rows, 3 Columns\r\n" +
                                           Display("a\x7F\xA3X\x89" "b\x7F\xA3Y=c\x7F\xA3") +
                                           "\r\na1=1\r\nb1=2\r\nc1=3\r\na2=4\r\nb2=5\r\nc2=6\r\n");
    // The six-unknown equation ends with "=g" and the subscript.
    std::string six = CTlv4SimultaneousEquation::EquationTemplate(6);
    // The last four bytes are '=', 'g' and the two-byte subscript token: six unknowns use a to f,
    // which leaves g for the right side.
    EXPECT_EQ(six.substr(six.size() - 4), "=g\x7F\xA3");
    // Six unknowns are the most there is a template for; a larger count gives an empty string.
    EXPECT_EQ(CTlv4SimultaneousEquation::EquationTemplate(7), "");

    std::unique_ptr<CTelvaObject4> other(MakeSetting("XX", "V", "", "1"));
    // The base class shows only its class name and no values, but unlike the settings it does
    // count its header as an entry.
    EXPECT_EQ(Describe(other.get(), 0), "CTlv4Value\r\n");
    EXPECT_EQ(other->GetDisplayName(), "CTlv4Value");
    EXPECT_EQ(other->GetEntryCount(), 1);
}

TEST(FamilyBValues, HandMadeFixturesReadAndWriteBackByteIdentical)
{
    CMessageRecorder messages;
    CTempDir dir;
    const std::string cat = std::string(VX380_TEST_DATA) + "/familyb/values-sample.cat";
    const std::string tlv = std::string(VX380_TEST_DATA) + "/familyb/values-sample.tlv";
    ListPtr fromCat(ReadCatalogFile(cat));
    ListPtr fromTlv(ReadRawItemFile(tlv));
    ASSERT_TRUE(fromCat);
    ASSERT_TRUE(fromTlv);
    // The two fixtures hold the same items in different file forms, so this compares the two
    // readers with each other and not just with their own writers.
    EXPECT_TRUE(SameItemLists(fromCat.get(), fromTlv.get()));

    ASSERT_TRUE(WriteCatalogFile(dir.File("out.cat"), fromCat.get()));
    ASSERT_TRUE(WriteRawItemFile(dir.File("out.tlv"), fromTlv.get()));
    EXPECT_EQ(ReadFileBytes(dir.File("out.cat")), ReadFileBytes(cat));
    EXPECT_EQ(ReadFileBytes(dir.File("out.tlv")), ReadFileBytes(tlv));
    ListPtr again(ReadCatalogFile(dir.File("out.cat")));
    ASSERT_TRUE(again);
    EXPECT_TRUE(SameItemLists(again.get(), fromCat.get()));
    EXPECT_TRUE(messages.Records().empty());

    // A list file with two lists, a matrix, a complex variable, a view
    // window.
    ASSERT_EQ(fromCat->size(), 4u);
    CTelvaObject* files = (*fromCat)[0];
    ASSERT_EQ(files->GetChildCount(), 1);
    EXPECT_EQ((*files->GetChildren())[0]->GetHeaderCount(), 2);
    EXPECT_STREQ((*fromCat)[1]->GetClassName(), "CTlv4Matrix");
    auto* vars = static_cast<CTlv4Value*>((*fromCat)[2]);
    EXPECT_STREQ(vars->GetClassName(), "CTlv4VariableMemory");
    // Header 1, the second variable, is the complex one: type 4 is a long complex.
    EXPECT_EQ(vars->GetNumberType(1), 4);
    EXPECT_STREQ((*fromCat)[3]->GetClassName(), "CTlv4DrawData");
}

TEST(FamilyBValues, ValuesWithoutNumberTypeKeepToRawFiles)
{
    // A header of no known number type writes value lines that cannot be
    // read back: the save asks before it keeps such a catalog file, while
    // the raw item file holds the item exactly.
    CTempDir dir;
    ListPtr list(new CItemList);
    Bytes h = FamilyBHeader("VAL", "MT");
    PutBig(h, 6, 2, 1);
    PutBig(h, 8, 2, 1);
    PutField(h, 10, 8, "Mat A");
    h[26] = 'X';
    h[27] = 10;
    // Row 1, column 1 and ten value bytes, matching the 4 + 10 bytes that a header of type 'X' and
    // length 10 gives. They are written by hand because the parser needs a known number type.
    Bytes element = {0, 1, 0, 1, 5, 0, 0, 0, 0, 0, 0, 0, 1, 0};
    AddToList(list.get(), MakeItem(h, {element}));
    {
        CMessageRecorder messages;
        // The answer has to be set before the save, which asks question 6951. Answering no makes
        // the write return false.
        messages.Answer(IDNO);
        EXPECT_FALSE(WriteCatalogFile(dir.File("x.cat"), list.get()));
        EXPECT_EQ(messages.Ids(), std::vector<long>{6951});
    }
    CMessageRecorder messages;
    ASSERT_TRUE(WriteRawItemFile(dir.File("x.tlv"), list.get()));
    ListPtr back(ReadRawItemFile(dir.File("x.tlv")));
    ASSERT_TRUE(back);
    EXPECT_TRUE(SameItemLists(back.get(), list.get()));
    // The raw file stores the blocks as they are, so neither writing nor reading has anything to
    // ask.
    EXPECT_TRUE(messages.Records().empty());
}

TEST(FamilyBValues, TruncatedFixturesFailCleanly)
{
    CTempDir dir;
    const std::string cat = ReadFileBytes(std::string(VX380_TEST_DATA) + "/familyb/values-sample.cat");
    const std::string tlv = ReadFileBytes(std::string(VX380_TEST_DATA) + "/familyb/values-sample.tlv");
    // With an empty fixture the loop below would not run at all and the test would pass without
    // checking anything.
    ASSERT_FALSE(cat.empty());
    // Cut after every line: a cut right after "%End" is a complete file,
    // any other gives 6006 and no document.
    for (size_t at = cat.find("\r\n"); at != std::string::npos; at = cat.find("\r\n", at + 2)) {
        std::string part = cat.substr(0, at + 2);
        CMessageRecorder messages;
        ASSERT_TRUE(WriteFileBytes(dir.File("cut.cat"), part));
        ListPtr list(ReadCatalogFile(dir.File("cut.cat")));
        // A cut counts as complete when the text ends in "%End\r\n", so each record end inside the
        // fixture also gives a readable, shorter document. The size check comes first because
        // size() - 6 would wrap around on a shorter text.
        bool complete = part.size() >= 7 && part.compare(part.size() - 6, 6, "%End\r\n") == 0;
        EXPECT_EQ(bool(list), complete) << part.size();
        EXPECT_EQ(messages.Ids().size(), complete ? 0u : 1u) << part.size();
    }
    // Cut after every byte of the raw file: only the whole file reads.
    for (size_t n = 6; n < tlv.size(); ++n) {
        CMessageRecorder messages;
        ASSERT_TRUE(WriteFileBytes(dir.File("cut.tlv"), tlv.substr(0, n)));
        ListPtr list(ReadRawItemFile(dir.File("cut.tlv")));
        EXPECT_FALSE(list) << n;
        EXPECT_EQ(messages.Ids().size(), 1u) << n;
    }
}
