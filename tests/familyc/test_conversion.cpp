// Whole-list model conversion: the cases both lines must agree on, the
// round trip of every convertible kind, and the source left untouched.

#include "test_conversion_support.h"

#include "items/familyc/ModelConversion.h"
#include "support/MessageRecorder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

namespace {

// Reads a fixed-width name field and cuts it at the first 0xFF, the padding byte. A name that
// fills the field has no padding and is returned whole. The header must reach at least offset +
// width bytes.
std::string Name(const Bytes& header, int offset, int width)
{
    std::string s(header.begin() + offset, header.begin() + offset + width);
    size_t end = s.find('\xFF');
    return end == std::string::npos ? s : s.substr(0, end);
}

// Compares bytes 10-17 alone, not the kind of item, and returns the first match. The pointer leads
// into the caller's vector, so that vector must outlive it unchanged.
const Packet* FindC(const std::vector<Packet>& all, const std::string& fileName)
{
    for (const Packet& p : all)
        if (Name(p.first, 10, 8) == fileName)
            return &p;
    return nullptr;
}

// By Format and type (bytes 0-5) and name (bytes 10-17).
const Packet* FindB(const std::vector<Packet>& all, const Bytes& like)
{
    // Byte 3 is not compared. Nothing past byte 17 matters either, so a header made just for the
    // search can have any length field.
    for (const Packet& p : all)
        if (std::equal(p.first.begin(), p.first.begin() + 3, like.begin()) &&
            std::equal(p.first.begin() + 4, p.first.begin() + 6, like.begin() + 4) &&
            Name(p.first, 10, 8) == Name(like, 10, 8))
            return &p;
    return nullptr;
}

// Takes int so that characters and hex codes can be mixed in one list; each code is narrowed to a
// byte.
Bytes Tokens(std::initializer_list<int> codes)
{
    Bytes b;
    for (int c : codes)
        b.push_back(static_cast<uint8_t>(c));
    return b;
}

// Makes a family B value packet whose header and records are built from the same list of values.
Packet ValueB(const char* type, const std::string& name, const std::vector<std::string>& values,
              const std::string& group = "", int columns = 1, char variableType = 'R', int numberType = 2)
{
    std::vector<Bytes> numbers;
    for (const std::string& v : values)
        numbers.push_back(NumberB(v, numberType));
    // The number of values must be a multiple of the columns, as the division drops a remainder.
    // Six values in 3 columns give 2 rows.
    int rows = static_cast<int>(values.size()) / columns;
    // Number types 1 and 3 take 8 bytes a number, the others used here 10.
    int length = numberType == 1 || numberType == 3 ? 8 : 10;
    return {ValueHeaderB(type, rows, columns, name, group, variableType, length), RecordsB(numbers, columns)};
}

// The length in the header is taken from the tokens, terminator included, so the two agree.
Packet TextB(const char* format, const char* type, const std::string& name, const Bytes& tokens)
{
    return {TextHeaderB(format, type, name, static_cast<uint32_t>(tokens.size())), tokens};
}

// File number and list number move into one name: "List 4" of "File 2" becomes "2LIST4" in the
// group "FILE02".
TEST(ModelConversion, ListOfListFileTwoBecomesFileTwoListFour)
{
    CMessageRecorder messages;
    ListOwner source(ReceiveB({ValueB("LT", "List 4", {"1", "2.5", "-3"}, "File 2")}));
    ASSERT_TRUE(source.list);
    ListOwner result(ConvertItemList(source.list));
    ASSERT_TRUE(result.list);
    std::vector<Packet> all = Flatten(result.list);
    ASSERT_EQ(all.size(), 1u);
    const Bytes& h = all[0].first;
    EXPECT_EQ(Name(h, 10, 8), "2LIST4");
    EXPECT_EQ(Name(h, 18, 8), "FILE02");
    EXPECT_EQ(h[9], 5);
    // The data length stands in bytes 5-8, high byte first: 14 bytes before the elements and three
    // elements of 9 bytes make 14 + 27 = 41.
    EXPECT_EQ((h[5] << 24) | (h[6] << 16) | (h[7] << 8) | h[8], 41);
    ASSERT_EQ(all[0].second.size(), 41u);
    EXPECT_EQ(all[0].second[8], 0x03);
    EXPECT_EQ(all[0].second[9], 0x00);
    // Element i starts at 14 + 9 * i, so the second value is at 23 and the third at 32.
    EXPECT_EQ(TextOfElementC(all[0].second.data() + 14 + 9), "2.5");
    EXPECT_EQ(TextOfElementC(all[0].second.data() + 14 + 18), "-3");
    EXPECT_TRUE(messages.Records().empty());
}

// A complex list among the real lists of its list file drops only itself.
TEST(ModelConversion, ComplexListsAndMatricesStayBehindComplexVariablesGo)
{
    CMessageRecorder messages;
    // Real and complex values are mixed on purpose: complex ones carry variable type 'C' and
    // number type 4. List 2 sits between two real lists of the same file, which must both come
    // through.
    ListOwner source(ReceiveB({
        ValueB("LT", "List 1", {"1", "2"}, "File 1"),
        ValueB("LT", "List 2", {"1+2\\{i}", "3"}, "File 1", 1, 'C', 4),
        ValueB("LT", "List 3", {"7"}, "File 1"),
        ValueB("MT", "Mat A", {"1\\{i}", "2"}, "", 2, 'C', 4),
        ValueB("MT", "Mat B", {"1", "2", "3", "4"}, "", 2),
        ValueB("VM", "Z", {"3-4\\{i}"}, "", 1, 'C', 4),
    }));
    ASSERT_TRUE(source.list);
    ListOwner result(ConvertItemList(source.list));
    ASSERT_TRUE(result.list);
    std::vector<Packet> all = Flatten(result.list);
    EXPECT_TRUE(FindC(all, "1LIST1"));
    EXPECT_FALSE(FindC(all, "1LIST2"));
    EXPECT_TRUE(FindC(all, "1LIST3"));
    EXPECT_FALSE(FindC(all, "MAT_A"));
    ASSERT_TRUE(FindC(all, "MAT_B"));
    const Packet* z = FindC(all, "Z");
    ASSERT_TRUE(z);
    // The complex variable survives as two elements of 9 bytes, the real part and then the
    // imaginary part. Bit 0x80 in the first byte marks it as complex, and -4 is read from offset
    // 9.
    ASSERT_EQ(z->second.size(), 18u);
    EXPECT_TRUE(z->second[0] & 0x80);
    EXPECT_EQ(TextOfElementC(z->second.data() + 9), "-4");
    EXPECT_TRUE(messages.Records().empty());
}

// List 12 has no counterpart and is dropped, while 1 and 6, the two ends of the allowed range,
// come through. Each data block is 14 + 9 = 23 bytes.
TEST(ModelConversion, OnlyListsOneToSixReachTheOtherLine)
{
    ListOwner source(ReceiveC({
        {McsHeader(5, "1LIST12", "", 23), ListDataC({ElementC("5")})},
        {McsHeader(5, "1LIST6", "", 23), ListDataC({ElementC("6")})},
        {McsHeader(5, "1LIST1", "", 23), ListDataC({ElementC("1")})},
    }));
    ASSERT_TRUE(source.list);
    ListOwner result(ConvertItemList(source.list));
    ASSERT_TRUE(result.list);
    std::vector<Packet> all = Flatten(result.list);
    std::vector<std::string> names;
    for (const Packet& p : all)
        names.push_back(Name(p.first, 10, 8));
    // The order of the converted lists is not part of this test, so the names are sorted before
    // the comparison.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"List 1", "List 6"}));
}

// Start, end and pitch are separate items in family B but one "RANGE" item of three elements in
// family C. An end that was not sent is filled with 0 and does not stop the other two.
TEST(ModelConversion, TableRangeGathersItsThreeValues)
{
    struct Case {
        bool withEnd;
        const char* end;
    } cases[] = {{true, "5"}, {false, "0"}};
    for (const Case& c : cases) {
        std::vector<Packet> packets = {ValueB("TR", "F Start", {"-1.5"}, "Y=Data"),
                                       ValueB("TR", "F pitch", {"0.25"}, "Y=Data")};
        // Inserting at position 1 puts the end between start and pitch, which is also the order of
        // the elements in the result.
        if (c.withEnd)
            packets.insert(packets.begin() + 1, ValueB("TR", "F End", {"5"}, "Y=Data"));
        ListOwner source(ReceiveB(packets));
        ASSERT_TRUE(source.list);
        ListOwner result(ConvertItemList(source.list));
        ASSERT_TRUE(result.list);
        std::vector<Packet> all = Flatten(result.list);
        ASSERT_EQ(all.size(), 1u);
        EXPECT_EQ(Name(all[0].first, 10, 8), "RANGE");
        EXPECT_EQ(Name(all[0].first, 18, 8), "Y=Data");
        EXPECT_EQ(all[0].first[9], 0xFE);
        // Three elements of 9 bytes with nothing before them, so they start at 0, 9 and 18.
        ASSERT_EQ(all[0].second.size(), 27u);
        EXPECT_EQ(TextOfElementC(all[0].second.data()), "-1.5");
        EXPECT_EQ(TextOfElementC(all[0].second.data() + 9), c.end);
        EXPECT_EQ(TextOfElementC(all[0].second.data() + 18), "0.25");
    }
}

// Neither kind has a counterpart, and leaving them out is no error: the result is an empty list,
// not null, and no message is given. Callers must tell this from the null returned for an empty
// source.
TEST(ModelConversion, PictureAndViewWindowGiveAnEmptyList)
{
    CMessageRecorder messages;
    ListOwner source(ReceiveC({
        {McsHeader(7, "PICT1", "", 16), Bytes(16, 0x55)},
        {McsHeader(5, "VWIN", "Y=Data", 99), Bytes(99, 0)},
    }));
    ASSERT_TRUE(source.list);
    // An empty source would give null, so this makes sure that both the list and its later
    // emptiness come from the conversion.
    ASSERT_FALSE(source.list->empty());
    ListOwner result(ConvertItemList(source.list));
    ASSERT_TRUE(result.list);
    EXPECT_TRUE(result.list->empty());
    EXPECT_TRUE(messages.Records().empty());
}

// The recursion type is not stored with a family C function but in the "SET10" special. The
// function alone therefore converts to nothing.
TEST(ModelConversion, RecursionFunctionNeedsTheSpecial)
{
    // The first four bytes stand before the tokens and the 0x00 ends them. The result holds
    // neither: the tokens 'A', 0x89, '1' are followed by 0xFF.
    Bytes data = Tokens({0x04, 0x09, 0x00, 0x02, 'A', 0x89, '1', 0x00});
    Packet function{McsHeader(2, "AN", "Y=Data", static_cast<uint32_t>(data.size())), data};
    Bytes special(38, 0xFF);
    Put(special, 0, "SET10");
    // The type is the binary number 3, not the character '3'.
    special[5] = 3;
    Put(special, 6, "Y=Data");

    ListOwner alone(ReceiveC({function}));
    ASSERT_TRUE(alone.list);
    ListOwner none(ConvertItemList(alone.list));
    ASSERT_TRUE(none.list);
    EXPECT_TRUE(none.list->empty());

    // The special comes after its function here, so the conversion must not depend on having met
    // it first.
    ListOwner withSpecial(ReceiveC({function, {special, Bytes()}}));
    ASSERT_TRUE(withSpecial.list);
    ListOwner result(ConvertItemList(withSpecial.list));
    ASSERT_TRUE(result.list);
    std::vector<Packet> all = Flatten(result.list);
    ASSERT_EQ(all.size(), 1u);
    const Bytes& h = all[0].first;
    // The length is given because the zero byte after "FNC" would otherwise end the text.
    EXPECT_EQ(std::string(h.begin(), h.begin() + 6), std::string("FNC\0RF", 6));
    EXPECT_EQ(h[10], 'a');
    EXPECT_EQ(h[11], 'n');
    EXPECT_EQ(h[12], 0x89);
    EXPECT_EQ(h[13], '2'); // type 3: a(n+2), starting at a0
    EXPECT_EQ(h[33], '0');
    EXPECT_EQ(all[0].second, Tokens({'A', 0x89, '1', 0xFF}));
}

// Token codes differ between the lines, and so can their lengths: the single byte 0x16 becomes F9
// 1B 33. The length has to be counted anew after the conversion; here 9 token bytes become 13.
TEST(ModelConversion, ProgramTokensTravelBothWays)
{
    Bytes program = Tokens({0x7F, 0xA5, 0x16, '+', 0xF7, 0xB3, 0x7F, 0x6C, 0xFF});
    ListOwner source(ReceiveB({TextB("TXT", "PG", "PROG", program)}));
    ASSERT_TRUE(source.list);
    ListOwner c(ConvertItemList(source.list));
    ASSERT_TRUE(c.list);
    std::vector<Packet> all = Flatten(c.list);
    ASSERT_EQ(all.size(), 1u);
    // Family C program data has ten bytes before the tokens, all zero here.
    Bytes expected(10, 0);
    // 7F A5 turns into 7F A6, and the closing 0xFF into 0x00.
    Bytes tokens = Tokens({0x7F, 0xA6, 0xF9, 0x1B, 0x33, '+', 0xF9, 0x1D, '2', 0x7F, 0x51, '3', 0x00});
    expected.insert(expected.end(), tokens.begin(), tokens.end());
    EXPECT_EQ(all[0].second, expected);

    ListOwner back(ConvertItemList(c.list));
    ASSERT_TRUE(back.list);
    std::vector<Packet> again = Flatten(back.list);
    ASSERT_EQ(again.size(), 1u);
    // The way back restores the very same bytes, terminator included, and drops the ten leading
    // bytes.
    EXPECT_EQ(again[0].second, program);

    // A program written on the SYMBOLA RK line swaps the same pair.
    Bytes cdata(10, 0);
    // F9 05 leaves nothing behind in the result, while the tokens around it are kept.
    Bytes ctokens = Tokens({0x7F, 0xA5, '2', 0xF9, 0x05, 0x00});
    cdata.insert(cdata.end(), ctokens.begin(), ctokens.end());
    ListOwner cprogram(ReceiveC({{McsHeader(1, "P", "", static_cast<uint32_t>(cdata.size())), cdata}}));
    ASSERT_TRUE(cprogram.list);
    ListOwner b(ConvertItemList(cprogram.list));
    ASSERT_TRUE(b.list);
    std::vector<Packet> bp = Flatten(b.list);
    ASSERT_EQ(bp.size(), 1u);
    EXPECT_EQ(bp[0].second, Tokens({0x7F, 0xA6, '2', 0xFF}));
}

// The list holds items that are converted, one that is dropped and a lone table range value.
// Moving or removing source items instead of copying their content would show in the comparison.
TEST(ModelConversion, SourceListIsLeftAsItWas)
{
    ListOwner source(ReceiveB({
        ValueB("LT", "List 1", {"1", "2"}, "File 1"),
        ValueB("LT", "List 2", {"1+2\\{i}"}, "File 1", 1, 'C', 4),
        TextB("TXT", "PG", "P", Tokens({0x14, 0xFF})),
        ValueB("TR", "F Start", {"1"}),
    }));
    ASSERT_TRUE(source.list);
    // Flatten's packets hold their own bytes, so this picture of the source stays valid whatever
    // the conversion does.
    std::vector<Packet> before = Flatten(source.list);
    size_t count = source.list->size();
    ListOwner result(ConvertItemList(source.list));
    ASSERT_TRUE(result.list);
    // The count covers the top level, and the comparison after it covers the headers and data of
    // the flattened items.
    EXPECT_EQ(source.list->size(), count);
    EXPECT_EQ(Flatten(source.list), before);
    for (CTelvaObject* item : *result.list)
        EXPECT_EQ(item->GetFamily(), 5);
}

// With nothing to convert the result is null, not an empty list.
TEST(ModelConversion, NoConversionForEmptyOrOtherLists)
{
    CItemList empty;
    EXPECT_EQ(ConvertItemList(&empty), nullptr);
    EXPECT_EQ(ConvertItemList(nullptr), nullptr);
}

// Every kind both lines share, there and back: the same names, the same
// values, the same token bytes.
TEST(ModelConversion, RoundTripOfEveryConvertibleKindKeepsTheValues)
{
    CMessageRecorder messages;
    Bytes program = TextHeaderB("TXT", "PG", "PROG1", 7);
    Put(program, 26, "AB");
    Put(program, 34, "BN");
    Bytes fmem = TextHeaderB("TXT", "FM", "f3", 4);
    static const uint8_t kFMem[] = {'F', 0x99, 'M', 'e', 'm'};
    std::memcpy(fmem.data() + 18, kFMem, 5);
    Bytes graph = TextHeaderB("FNC", "GF", "Y1", 5);
    graph[17] = '<';
    Put(graph, 18, "Y=Data");
    Bytes graphF = TextHeaderB("FNC", "GF", "f2", 3);
    // The relation has to be '=' here, since an f graph comes back with '=' even when it was sent
    // with another one, and byte 17 is compared below.
    graphF[17] = '=';
    Put(graphF, 18, "Y=Data");
    Bytes recA = TextHeaderB("FNC", "RF", "an", 4);
    recA[12] = 0x89;
    recA[13] = '1';
    recA[17] = '=';
    Put(recA, 18, "Y=Data");
    // The text fills bytes 26-33, so 'a' lands in byte 32 and '1' in byte 33. Together with '1' in
    // byte 13 this is recursion type 2.
    Put(recA, 26, "RTBLNSa1");
    // The copy takes over the length field too, so the tokens of both functions must be four bytes
    // long.
    Bytes recB = recA;
    recB[10] = 'b';

    std::vector<Packet> packets = {
        {program, Tokens({0x14, 0xF7, 0xB8, 0x7F, 0xA6, 0x0D, 0xFF})},
        {fmem, Tokens({'X', 0x7F, 0xA5, 0xFF})},
        {graph, Tokens({'X', 0xA8, '2', 0x89, 0xFF})},
        {graphF, Tokens({'X', 'X', 0xFF})},
        {recA, Tokens({0x7F, 0xA5, 0x89, 0xFF})},
        {recB, Tokens({'2', 'b', 'X', 0xFF})},
        ValueB("MT", "Mat C", {"1.5", "-2.5\\EE-3", "1.2\\EE12", "3\\ab/c4", "-1\\ab/c2\\ab/c3", "0"}, "", 3),
        ValueB("MT", "Mat D", {"9.5", "-1\\EE-7"}, "", 2, 'R', 1),
        ValueB("LT", "List 5", {"123456789012345", "-0.000123", "7\\ab/c10"}, "File 3"),
        ValueB("LT", "List 2", {"42"}),
        ValueB("VM", "A", {"-8.25"}, "Variable"),
        ValueB("VM", "B", {"2-3.5\\{i}"}, "Variable", 1, 'C', 4),
        ValueB("TR", "F Start", {"-2"}, "Y=Data"),
        ValueB("TR", "F End", {"8"}, "Y=Data"),
        ValueB("TR", "F pitch", {"0.5"}, "Y=Data"),
    };
    const char* recursion[] = {"R Start", "R End", "a0", "a1", "a2", "b0", "b1", "b2", "anStart", "bnStart"};
    // The values run from 0.15 to 0.95 and end with 0.105. They all differ, so a value that came
    // back under the wrong name would be noticed.
    for (int i = 0; i < 10; ++i)
        packets.push_back(ValueB("RR", recursion[i], {"0." + std::to_string(i + 1) + "5"}, "Y=Data"));

    ListOwner source(ReceiveB(packets));
    ASSERT_TRUE(source.list);
    // Checked before converting, so that a message found later cannot stem from receiving the
    // packets.
    ASSERT_TRUE(messages.Records().empty());
    ListOwner c(ConvertItemList(source.list));
    ASSERT_TRUE(c.list);
    ListOwner back(ConvertItemList(c.list));
    ASSERT_TRUE(back.list);
    EXPECT_TRUE(messages.Records().empty());

    std::vector<Packet> original = Flatten(source.list);
    std::vector<Packet> result = Flatten(back.list);
    // The equal count rules out extra items, and the loop finds each original by kind and name.
    // The order of the items is not compared.
    EXPECT_EQ(result.size(), original.size());
    for (const Packet& p : original) {
        SCOPED_TRACE(Name(p.first, 10, 8));
        const Packet* q = FindB(result, p.first);
        ASSERT_TRUE(q);
        if (p.first[0] == 'V') {
            // Values are compared as ValuesB reads them, not as raw data bytes; the header fields
            // that must stay equal follow one by one.
            EXPECT_EQ(ValuesB(q->first, q->second), ValuesB(p.first, p.second));
            EXPECT_EQ(std::vector<uint8_t>(q->first.begin() + 6, q->first.begin() + 10),
                      std::vector<uint8_t>(p.first.begin() + 6, p.first.begin() + 10));
            // Byte 26 holds the variable type, 'R' or 'C'.
            EXPECT_EQ(q->first[26], p.first[26]);
            EXPECT_EQ(Name(q->first, 18, 8), Name(p.first, 18, 8));
        } else {
            EXPECT_EQ(q->second, p.second);
            EXPECT_EQ(q->first[17], p.first[17]);
            if (p.first[0] == 'T') {
                EXPECT_EQ(Name(q->first, 18, 8), Name(p.first, 18, 8));
            }
        }
    }
    const Packet* prog = FindB(result, program);
    ASSERT_TRUE(prog);
    EXPECT_EQ(Name(prog->first, 26, 8), "AB");
    EXPECT_EQ(prog->first[34], 'B');
    EXPECT_EQ(prog->first[35], 'N');
    const Packet* rec = FindB(result, recA);
    ASSERT_TRUE(rec);
    EXPECT_EQ(std::vector<uint8_t>(rec->first.begin() + 10, rec->first.begin() + 14),
              std::vector<uint8_t>(recA.begin() + 10, recA.begin() + 14));
    EXPECT_EQ(rec->first[33], '1');
}

} // namespace

namespace {

// Byte 10 (letter) and 17 (relation) of a family B graph function against
// the graph type of family C (data bytes 0 and 1), row by row, and back.
TEST(ModelConversion, GraphTypesOfEveryRowGoBothWays)
{
    // The Y rows keep their relation, as each has its own c0 with c1 = 1. The f, r and X rows lose
    // it: f6 is sent with '<' and X8 with '>', and both return with '='. These two share c0 = 0x09
    // and differ in c1 alone, 4 against 2, so both bytes are needed to get the letter back.
    struct Row {
        const char* name; // B bytes 10-11: letter and number
        uint8_t relation;
        uint8_t c0, c1;
        uint8_t backRelation;
    } rows[] = {
        {"Y1", 0x10, 0xA8, 1, 0x10}, {"Y2", '<', 0x88, 1, '<'}, {"Y3", '=', 0x08, 1, '='},
        {"Y4", '>', 0x98, 1, '>'},   {"Y5", 0x12, 0xB8, 1, 0x12}, {"f6", '<', 0x09, 4, '='},
        {"r7", '=', 0x0A, 4, '='},   {"X8", '>', 0x09, 2, '='},
    };
    std::vector<Packet> packets;
    for (const Row& r : rows) {
        Bytes h = TextHeaderB("FNC", "GF", r.name, 4);
        h[17] = r.relation;
        Put(h, 18, "Y=Data");
        packets.push_back({h, Tokens({'X', 0x7F, 0xA5, 0xFF})});
    }
    ListOwner source(ReceiveB(packets));
    ASSERT_TRUE(source.list);
    ListOwner c(ConvertItemList(source.list));
    ASSERT_TRUE(c.list);
    std::vector<Packet> all = Flatten(c.list);
    ListOwner back(ConvertItemList(c.list));
    ASSERT_TRUE(back.list);
    std::vector<Packet> again = Flatten(back.list);
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // The family C name is just the number, "1" for "Y1". The numbers must therefore differ
        // between rows, or the search would find the wrong graph.
        const Packet* p = FindC(all, std::string(1, r.name[1]));
        ASSERT_TRUE(p);
        EXPECT_EQ(Name(p->first, 18, 8), "Y=Data");
        // Four bytes stand before the tokens: the two type bytes, then 0 and 2.
        EXPECT_EQ(p->second, Tokens({r.c0, r.c1, 0, 2, 'X', 0x7F, 0xA6, 0x00}));
        // The length 0 does no harm, since FindB does not look at it.
        Bytes like = TextHeaderB("FNC", "GF", r.name, 0);
        const Packet* q = FindB(again, like);
        ASSERT_TRUE(q);
        EXPECT_EQ(q->first[17], r.backRelation);
        // These 18 bytes are the same for every row, whatever its letter or relation.
        EXPECT_EQ(std::string(q->first.begin() + 26, q->first.begin() + 44), "GRBLNSDYBLNSGTBLNS");
        EXPECT_EQ(q->second, Tokens({'X', 0x7F, 0xA5, 0xFF}));
    }
}

// The recursion type: from B bytes 13, 27 and 33 into the "SET10" special,
// and from there into the bytes of the recursion function made back.
TEST(ModelConversion, RecursionTypeOfEveryCase)
{
    // Byte 13 picks the pair of types and byte 33 the one within it: '2' and '1' give 2 * 1 + 1 +
    // 1 = 4. Byte 33 counts only when byte 27 is 'T', so the second case is type 1 and returns
    // with '0' in byte 33. A '3' in byte 13 gives type 0, which comes back as 0xFF in all four
    // bytes.
    struct Case {
        uint8_t b13, b27, b33;
        int type;
        uint8_t back12, back13, back32, back33;
    } cases[] = {
        {'1', 'T', '0', 1, 0x89, '1', 'a', '0'}, {'1', '0', '1', 1, 0x89, '1', 'a', '0'},
        {'1', 'T', '1', 2, 0x89, '1', 'a', '1'}, {'2', 'T', '0', 3, 0x89, '2', 'a', '0'},
        {'2', 'T', '1', 4, 0x89, '2', 'a', '1'}, {'3', 'T', '0', 0, 0xFF, 0xFF, 0xFF, 0xFF},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.type);
        Bytes h = TextHeaderB("FNC", "RF", "bn", 2);
        h[12] = 0x89;
        h[13] = t.b13;
        h[17] = '=';
        Put(h, 18, "Y=Data");
        Put(h, 26, "RTBLNS");
        // This must follow the text above, which writes its own 'T' into byte 27.
        h[27] = t.b27;
        h[32] = 'a';
        h[33] = t.b33;
        ListOwner source(ReceiveB({{h, Tokens({'2', 0xFF})}}));
        ASSERT_TRUE(source.list);
        ListOwner c(ConvertItemList(source.list));
        ASSERT_TRUE(c.list);
        std::vector<Packet> all = Flatten(c.list);
        const Packet* special = nullptr;
        // The type in byte 5 varies from case to case, so the special is recognised by its first
        // five bytes.
        for (const Packet& p : all)
            if (std::string(p.first.begin(), p.first.begin() + 5) == "SET10")
                special = &p;
        ASSERT_TRUE(special);
        EXPECT_EQ(special->first[5], t.type);
        EXPECT_EQ(Name(special->first, 6, 6), "Y=Data");
        // The name is upper case in family C and lower case again after the way back.
        const Packet* function = FindC(all, "BN");
        ASSERT_TRUE(function);
        EXPECT_EQ(function->second, Tokens({0x04, 0x09, 0, 2, '2', 0x00}));

        ListOwner back(ConvertItemList(c.list));
        ASSERT_TRUE(back.list);
        std::vector<Packet> again = Flatten(back.list);
        // The special is folded into the function again and leaves no item of its own.
        ASSERT_EQ(again.size(), 1u);
        const Bytes& b = again[0].first;
        EXPECT_EQ(b[10], 'b');
        EXPECT_EQ(b[11], 'n');
        EXPECT_EQ(b[12], t.back12);
        EXPECT_EQ(b[13], t.back13);
        EXPECT_EQ(b[17], '=');
        EXPECT_EQ(std::string(b.begin() + 26, b.begin() + 32), "RTBLNS");
        EXPECT_EQ(b[32], t.back32);
        EXPECT_EQ(b[33], t.back33);
        EXPECT_EQ(again[0].second, Tokens({'2', 0xFF}));
    }
}

// A variable of 9 bytes is real; of 18 bytes it is complex only when its
// first element says so.
TEST(ModelConversion, VariablesOfNineAndEighteenBytes)
{
    Bytes nine = ElementC("-8.25");
    Bytes realEighteen = ElementC("3");
    // Eighteen bytes, but the first element is not marked complex, so the zeros behind it are
    // ignored and the value is 3.
    realEighteen.resize(18, 0);
    Bytes complexNine = ElementC("1+2\\{i}");
    // Cuts off the imaginary part while the first element still says complex.
    complexNine.resize(9);
    ListOwner source(ReceiveC({
        {McsHeader(0, "A", "Variable", 9), nine},
        {McsHeader(0, "B", "Variable", 18), realEighteen},
        {McsHeader(0, "C", "Variable", 18), ElementC("1-2\\{i}")},
        {McsHeader(0, "D", "Variable", 9), complexNine},
    }));
    ASSERT_TRUE(source.list);
    ListOwner b(ConvertItemList(source.list));
    ASSERT_TRUE(b.list);
    std::vector<Packet> all = Flatten(b.list);
    struct Expect {
        const char* name;
        char type;
        std::vector<std::string> values;
    } expected[] = {{"A", 'R', {"-8.25"}}, {"B", 'R', {"3"}}, {"C", 'C', {"1-2\\{i}"}}};
    // Four variables are sent and three arrive: D, marked complex but only 9 bytes long, is not
    // converted.
    EXPECT_EQ(all.size(), 3u);
    for (const Expect& e : expected) {
        SCOPED_TRACE(e.name);
        Bytes like = ValueHeaderB("VM", 1, 1, e.name);
        const Packet* p = FindB(all, like);
        ASSERT_TRUE(p);
        EXPECT_EQ(p->first[26], e.type);
        EXPECT_EQ(Name(p->first, 18, 8), "Variable");
        // A complex value holds a second number of 10 bytes, hence 24 against 14.
        EXPECT_EQ(p->second.size(), e.type == 'R' ? 14u : 24u);
        EXPECT_EQ(ValuesB(p->first, p->second), e.values);
    }
}

// A program without any tokens (capacity 2) is a program too.
TEST(ModelConversion, EmptyProgramIsKept)
{
    Bytes h = TextHeaderB("TXT", "PG", "EMPTY", 0);
    Put(h, 34, "NL");
    // The packet has no data at all, not even a terminator.
    ListOwner source(ReceiveB({{h, Bytes()}}));
    ASSERT_TRUE(source.list);
    ASSERT_EQ(source.list->size(), 1u);
    ListOwner c(ConvertItemList(source.list));
    ASSERT_TRUE(c.list);
    std::vector<Packet> all = Flatten(c.list);
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(Name(all[0].first, 10, 8), "EMPTY");
    // Ten leading bytes and the terminator 0x00 make 11 zero bytes.
    EXPECT_EQ(all[0].second, Bytes(11, 0));
    ListOwner back(ConvertItemList(c.list));
    ASSERT_TRUE(back.list);
    std::vector<Packet> again = Flatten(back.list);
    ASSERT_EQ(again.size(), 1u);
    EXPECT_EQ(Name(again[0].first, 10, 8), "EMPTY");
    // The terminator is added on the way back, so the result has one byte where the source had
    // none.
    EXPECT_EQ(again[0].second, Tokens({0xFF}));
}

} // namespace
