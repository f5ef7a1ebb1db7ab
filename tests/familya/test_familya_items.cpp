// Family A wire items read from raw item files: the factory, what each
// header makes the item expect, the conversions into family B items with
// their grouping, and headers that announce the impossible.

#include "test_familya_support.h"

#include "items/CTlv4Value.h"
#include "catalog/ItemFiles.h"
#include "link/CLinkChannel.h"
#include "familya/CTlv3Program.h"
#include "platform/Progress.h"
#include "support/MessageRecorder.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>

using namespace fa;

namespace {

// Builds family A packet streams byte by byte, reads them and checks the family B items that come
// out, down to single header fields and data blocks. ReadStream goes the whole way to converted
// items, while ReadWireItem stops at the family A item, for tests that look at its packets or
// convert it themselves. Numbers are made from seeds, so a value in a result can be traced to the
// packet that brought it. A null list means that the input was refused and a message recorded; an
// empty list means success with nothing to keep.
const std::string kProg = std::string("PROG") + '\x99';

// Destroys the list when the test leaves its scope, which also covers the early return of a failed
// ASSERT.
struct ListHolder {
    CItemList* list = nullptr;
    ~ListHolder()
    {
        if (list)
            DestroyList(list);
    }
    // Gives null for a null list, an empty one and one of several items, so a test that asserts
    // Only() has checked the item count as well.
    CTelvaObject* Only() const { return list && list->size() == 1 ? list->front() : nullptr; }
};

// A packet of n numbers of the header's form, after the 2 leading bytes.
std::string NumbersPacket(int n, bool r8, uint8_t seed)
{
    std::string p = "\0\0";
    // The literal above yields an empty string, because its first character is already the
    // terminator. The resize is what adds the two zero bytes.
    p.resize(2);
    // Number i carries seed + i, so with seed 40 the third number is the one made from 42.
    for (int i = 0; i < n; ++i)
        p += r8 ? ShortNumber(static_cast<uint8_t>(seed + i)) : LongNumber(static_cast<uint8_t>(seed + i));
    return p;
}

std::string Number(bool r8, uint8_t seed)
{
    // The expected form after conversion: a short number is changed into the family B form, a long
    // one is taken over byte for byte.
    return r8 ? Converted(ShortNumber(seed)) : LongNumber(seed);
}

// Element block: row, column, number.
std::string ElementOf(int row, int column, const std::string& number)
{
    // The block puts the row before the column, the reverse of the matrix packets, which carry the
    // column first.
    return Big(static_cast<uint32_t>(row), 2) + Big(static_cast<uint32_t>(column), 2) + number;
}

class CRangeProgress : public CNullProgress {
public:
    void SetRange(uint32_t l, uint32_t h) override
    {
        low = l;
        high = h;
    }
    void SetCountForm(ProgressCount f) override { form = f; }
    // Both limits start at 1, so a low of 0 shows that SetRange was really called, even where the
    // expected high is 0 too.
    uint32_t low = 1, high = 1;
    ProgressCount form = ProgressCount::Bytes;
};

} // namespace

TEST(FamilyAFactory, EveryCodeHasItsClassAndBackupNeverOpensATransfer)
{
    const std::map<std::string, std::string> classes = {
        {"P1", "CTlv3ProgramOne"},          {"PZ", "CTlv3ProgramAll"},
        {"EN", "CTlv3EditorOne"},           {"EP", "CTlv3EditorPasswordOne"},
        {"FN", "CTlv3EditorAll"},           {"FP", "CTlv3EditorPasswordAll"},
        {"F1", "CTlv3FunctionMemoryOne"},   {"F6", "CTlv3FunctionMemoryAll"},
        {"G1", "CTlv3GraphFunctionOne"},    {"GA", "CTlv3GraphFunctionAll"},
        {"A1", "CTlv3DynamicGraphOne"},     {"AA", "CTlv3DynamicGraphAll"},
        {"AM", "CTlv3VariableMemory"},      {"DM", "CTlv3VariableMemory"},
        {"AD", "CTlv3VariableMemory"},      {"M1", "CTlv3MatrixOne"},
        {"MA", "CTlv3MatrixAll"},           {"SS", "CTlv3StatisticsSdData"},
        {"SR", "CTlv3StatisticsRegData"},   {"GR", "CTlv3Range"},
        {"GF", "CTlv3Factor"},              {"GT", "CTlv3TableFunctionOne"},
        {"GP", "CTlv3TableFunctionAll"},    {"RT", "CTlv3TableRecursion"},
        {"SD", "CTlv3EquationSimultaneous"}, {"PD", "CTlv3EquationPolynomial"},
        {"AL", "CTlv3All"},                 {"BU", "CTlv3BackUp"},
        {"DD", "CTlv3DisplayData"},         {"DC", "CTlv3DisplayColor"},
    };
    // A map silently drops a second entry with the same key, so the size check catches a code that
    // was typed twice.
    ASSERT_EQ(classes.size(), 30u);
    const std::string more = "AAFNFPGAMAGPAL";
    for (const auto& [code, name] : classes) {
        std::string h = Header(code);
        const auto* bytes = reinterpret_cast<const uint8_t*>(h.data());
        std::unique_ptr<CTelvaObject3> item(CreateFamilyAItem(bytes, 38));
        ASSERT_TRUE(item) << code;
        EXPECT_EQ(item->GetClassName(), name);
        EXPECT_EQ(item->GetFamily(), 3);
        EXPECT_EQ(item->HeaderSize(), 38);
        EXPECT_EQ(IsFamilyACode(bytes), code != "BU") << code;
        EXPECT_EQ(IsScreenImageCode(bytes), code == "DD" || code == "DC") << code;
        bool needsMore = code == "A1";
        // The codes are read in steps of two. A step of one would also find "AM" at position 7,
        // across "GA" and "MA", and expect an end packet from the variables.
        for (size_t i = 0; i < more.size(); i += 2)
            needsMore |= more.compare(i, 2, code) == 0;
        EXPECT_EQ(item->NeedsEndPacket(), needsMore) << code;
    }
    const uint8_t unknown[] = {'Z', 'Z'};
    // An unknown code gives a null item, not some general class, so callers can tell it from a
    // known one.
    EXPECT_EQ(CreateFamilyAItem(unknown, 38), nullptr);
    EXPECT_FALSE(IsFamilyACode(unknown));

    // A raw item file cannot begin with a backup.
    CMessageRecorder messages;
    ListHolder read;
    // The factory does build a backup item, but a stream that starts with one is refused with
    // 6024. Inside an "AL" transfer the same item is accepted as a member.
    read.list = ReadStream(Frame(Header("BU", {{2, "TYPEA01"}})) + Frame(std::string(8128, '\0')));
    EXPECT_EQ(read.list, nullptr);
    EXPECT_EQ(messages.Ids(), std::vector<long>{6024});
}

TEST(FamilyAPackets, CountsLengthsAndProgressRanges)
{
    // Sizes follow from a few rules. A length field counts two bytes more than its packet, so "P1"
    // with 12 sends 10. Short numbers take 8 bytes and long ones 10, after two leading bytes: nine
    // of them make 74 or 92 bytes in "GR". Matrix packets have four leading bytes, hence 12 or 14.
    const std::string r8 = "R8";
    struct Case {
        std::string header;
        int packets;                 // after header 0
        std::vector<uint32_t> sizes; // packets 0, 1, 2 ...
        uint32_t expected;           // progress range; 0 counts packets
    } cases[] = {
        {Header("P1", {{2, Big(12, 3)}}), 1, {10}, 10},
        {Header("P1", {{2, Big(2, 3)}}), 1, {0}, 0},
        {Header("PZ", {{2, Big(102, 3)}}), 1, {100}, 100},
        {Header("FN", {{2, Big(7, 3)}}), 1, {5}, 0},
        {Header("AM", {{2, r8}, {4, Big(29, 2)}}), 29, {10}, 10 * 30},
        {Header("AD", {{4, Big(29, 2)}}), 29, {22}, 22 * 30},
        {Header("BU", {{2, "TYPEA02"}}), 1, {32768}, 32768},
        {Header("BU", {{2, "TYPEA01"}}), 1, {8128}, 8128},
        {Header("BU", {{2, "TYPEB07"}}), 1, {0}, 0},
        {Header("DD", {{2, Byte(64)}, {3, Byte(128)}}), 1, {1024}, 1024},
        {Header("DC", {{2, Byte(64)}, {3, Byte(128)}, {8, Byte(3)}}), 3, {1025}, 3 * 1025},
        {Header("M1", {{2, r8}, {4, Byte(3)}, {5, Byte(2)}}), 7, {12}, 12 * 7},
        {Header("SD", {{4, Byte(3)}, {5, Byte(2)}}), 7, {14}, 14 * 7},
        {Header("MA", {{4, Byte(3)}, {5, Byte(2)}}), 6, {14}, 0},
        {Header("SS", {{2, r8}, {4, Big(5, 2)}}), 5, {18}, 18 * 6},
        {Header("SR", {{4, Big(5, 2)}}), 5, {32}, 32 * 6},
        {Header("GR", {{2, r8}}), 1, {74}, 74},
        {Header("GR"), 1, {92}, 92},
        {Header("GF", {{2, r8}}), 1, {18}, 18},
        {Header("PD", {{4, Big(2, 2)}}), 1, {32}, 32},
        {Header("PD", {{2, r8}, {4, Big(0, 2)}}), 0, {10}, 10},
        {Header("GT", {{4, Big(9, 2)}, {6, Big(4, 2)}}), 6, {7, 32, 22, 22}, 7 + 32 + 5 * 22},
        {Header("RT", {{2, r8}, {4, Big(9, 2)}, {6, Big(4, 2)}, {8, Byte(0)}}), 6, {7, 18, 26}, 7 + 18 + 5 * 26},
        {Header("RT", {{4, Big(9, 2)}, {6, Big(4, 2)}, {8, Byte(1)}}), 6, {7, 32, 32}, 7 + 32 + 5 * 32},
        {Header("RT", {{4, Big(9, 2)}, {6, Big(4, 2)}, {8, Byte(5)}}), 6, {7, 42, 32}, 7 + 42 + 5 * 32},
        // 32 + 3 x 2 + 40 - 2 + (3 + 2) x 12.
        {Header("GP", {{6, Big(2, 2)}, {10, Big(40, 4)}, {14, Big(3, 4)}}), 1, {32}, 32 + 6 + 38 + 60},
        {Header("AL"), 0, {0}, 0},
    };
    for (const Case& c : cases) {
        const auto* bytes = reinterpret_cast<const uint8_t*>(c.header.data());
        std::unique_ptr<CTelvaObject3> item(CreateFamilyAItem(bytes, 38));
        ASSERT_TRUE(item);
        // The header has to be appended before anything is asked, because the packet counts and
        // sizes are worked out from its fields.
        ASSERT_EQ(item->AppendHeader(bytes, 38, false), 0);
        const std::string code = c.header.substr(0, 2);
        // "M1" with 3 columns and 2 rows expects 7 packets, six elements and the end packet, but
        // "MA" of the same shape expects 6, as its matrices follow each other without one.
        EXPECT_EQ(item->ExpectedPackets(0), c.packets) << code;
        for (size_t k = 0; k < c.sizes.size(); ++k)
            EXPECT_EQ(item->PacketSize(0, static_cast<int>(k)), c.sizes[k]) << code << " packet " << k;
        CRangeProgress progress;
        CLinkChannel link(CLinkSetup{}, &progress);
        link.StartItemCount(7);
        item->PrepareTransfer(&link);
        EXPECT_EQ(progress.low, 0u) << code;
        // The range may cover more than the announced packets: "AM" expects 29 packets of 10 bytes
        // but sets 10 x 30 = 300.
        EXPECT_EQ(progress.high, c.expected) << code;
        EXPECT_EQ(link.ExpectedSize(), c.expected) << code;
        // The classes without a size of their own count packets.
        bool counting = code == "A1" || code == "AA" || code == "AL" || code == "FN" || code == "FP" ||
                        code == "GA" || code == "MA";
        // An expected size of 0 alone does not make an item count packets: "P1" with length 2 also
        // expects 0 and still reports bytes. The class decides, not the range.
        EXPECT_EQ(link.GroupSize(), counting ? 16000 : 0) << code;
        EXPECT_EQ(progress.form, counting ? ProgressCount::Units : ProgressCount::Bytes) << code;
    }
    std::unique_ptr<CTelvaObject3> pz(CreateFamilyAItem(reinterpret_cast<const uint8_t*>("PZ"), 38));
    // The size table of "PZ" has 5 bytes for each of 38 programs, 190 in all.
    EXPECT_EQ(pz->FirstBlockSize(), 190);
}

TEST(FamilyAPrograms, OneProgramAndItsEmptyForms)
{
    // The explicit length makes the four bytes visible; the header then announces 4 + 2 = 6.
    std::string data = std::string("\x41\x89\x42\xFF", 4);
    ListHolder p1;
    p1.list = ReadStream(Frame(Header("P1", {{2, Big(6, 3)}})) + Frame(data));
    CTelvaObject* program = p1.Only();
    ASSERT_TRUE(program);
    EXPECT_STREQ(program->GetClassName(), "CTlv4ProgramFile");
    EXPECT_EQ(Field(program, 0, 0, 6), std::string("TXT\0PG", 6));
    // The length field of the family B header is again the block size plus two: 6 for these four
    // bytes, and 3 for an empty program whose block is the single byte 0xFF.
    EXPECT_EQ(Field(program, 0, 6, 4), Big(6, 4));
    EXPECT_EQ(Field(program, 0, 10, 8), Name(kProg + "0", 8));
    EXPECT_EQ(BlockBytes(program, 0), data);

    // A length field of 0 or 2 announces no data packet: the file ends
    // after the header, and the program is an empty one.
    for (uint32_t length : {0u, 2u}) {
        ListHolder empty;
        // A length of 0 must mean "no packet" just as 2 does; taking two off it would otherwise
        // announce a huge one.
        empty.list = ReadStream(Frame(Header("P1", {{2, Big(length, 3)}})));
        ASSERT_TRUE(empty.Only()) << length;
        EXPECT_EQ(BlockBytes(empty.Only(), 0), "\xFF");
        EXPECT_EQ(Field(empty.Only(), 0, 6, 4), Big(3, 4));
    }
}

TEST(FamilyAPrograms, AllThirtyEightProgramsWithTheirSuffixes)
{
    // Program i has i % 3 bytes (an empty one becomes 0xFF).
    std::string sizes, data;
    for (int i = 0; i < 38; ++i) {
        int n = i % 3;
        // Each entry is a 3-byte size and two filler bytes.
        sizes += Big(static_cast<uint32_t>(n), 3) + "\xFF\xFF";
        data += std::string(static_cast<size_t>(n), static_cast<char>('a' + i % 26));
    }
    // The sizes run 0, 1, 2 over and over: twelve full rounds give 36 bytes and program 37 adds
    // one more, so 37 bytes are sent and the length field is 39.
    std::string header = Header("PZ", {{2, Big(static_cast<uint32_t>(data.size() + 2), 3)}});
    ListHolder all;
    all.list = ReadStream(Frame(header) + Frame(sizes) + Frame(data));
    CTelvaObject* programs = all.Only();
    ASSERT_TRUE(programs);
    ASSERT_EQ(programs->GetHeaderCount(), 38);
    ASSERT_EQ(programs->GetDataBlockCount(), 38);
    const char* suffixes[] = {"0", "9", "A", "Z", "RR", "TH"};
    const int indices[] = {0, 9, 10, 35, 36, 37};
    // The indices sit on the borders of the naming: digits for 0 to 9, letters for 10 to 35, then
    // the two special names.
    for (int k = 0; k < 6; ++k)
        EXPECT_EQ(Field(programs, indices[k], 10, 8), Name(kProg + suffixes[k], 8)) << indices[k];
    EXPECT_EQ(BlockBytes(programs, 0), "\xFF");
    EXPECT_EQ(BlockBytes(programs, 1), "b\xFF");
    // Program 37 has 37 % 3 = 1 byte, the letter 'a' + 37 % 26 = 'l', and the conversion adds the
    // end byte.
    EXPECT_EQ(BlockBytes(programs, 37), "l\xFF");

    auto wire = ReadWireItem(Frame(header) + Frame(sizes) + Frame(data));
    auto* pz = dynamic_cast<CTlv3ProgramAll*>(wire.get());
    ASSERT_TRUE(pz);
    EXPECT_EQ(pz->GetPieceCount(), 38);
    uint32_t size = 0;
    // A piece is the program as it was sent, "cc", still without the 0xFF that the conversion puts
    // after it.
    const uint8_t* piece = pz->GetPiece(2, &size);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(piece), size), "cc");

    // Sizes that do not fill the packet are refused, not cut.
    CMessageRecorder messages;
    // Header and packet agree on 36 bytes, so the reading itself finds nothing wrong. The size
    // table still adds up to 37, and that mismatch is what gets the stream refused.
    std::string shortHeader = Header("PZ", {{2, Big(static_cast<uint32_t>(data.size() + 1), 3)}});
    ListHolder bad;
    bad.list = ReadStream(Frame(shortHeader) + Frame(sizes) + Frame(data.substr(1)));
    EXPECT_EQ(bad.list, nullptr);
    EXPECT_EQ(messages.Ids(), std::vector<long>{6003});
}

TEST(FamilyAPrograms, EditorProgramsTakeNamesAndPasswordsFromTheirHeaders)
{
    // The name goes to byte 7 and the password to byte 19, eight bytes each, and the length is
    // passed without the extra two.
    auto editor = [](const char* code, const std::string& name, const std::string& password, uint32_t length) {
        return Header(code, {{2, Big(length + 2, 3)}, {7, Name(name, 8)}, {19, Name(password, 8)}});
    };
    ListHolder one;
    one.list = ReadStream(Frame(editor("EN", "ALPHA", "SECRET", 2)) + Frame("\x41\xFF"));
    ASSERT_TRUE(one.Only());
    EXPECT_EQ(Field(one.Only(), 0, 10, 8), Name("ALPHA", 8));
    // "EN" is the form without a password: the header does carry "SECRET", but the converted
    // program must not take it over.
    EXPECT_EQ(Field(one.Only(), 0, 26, 8), std::string(8, '\xFF'));

    ListHolder protectedOne;
    protectedOne.list = ReadStream(Frame(editor("EP", "BETA", "PW", 1)) + Frame("\xFF"));
    ASSERT_TRUE(protectedOne.Only());
    // The same header field is honoured for "EP", so the code decides whether a password counts.
    EXPECT_EQ(Field(protectedOne.Only(), 0, 26, 8), Name("PW", 8));

    // All programs: one family B header per wire header but the end header.
    std::string stream = Frame(editor("FP", "ONE", "P1", 2)) + Frame("\x31\xFF") +
                         Frame(editor("FP", "TWO", "P2", 3)) + Frame("\x32\x32\xFF") + Frame(End(38));
    ListHolder all;
    all.list = ReadStream(stream);
    CTelvaObject* programs = all.Only();
    ASSERT_TRUE(programs);
    // Three headers were sent, but the closing one has no program behind it and must not become a
    // third entry.
    ASSERT_EQ(programs->GetHeaderCount(), 2);
    EXPECT_EQ(Field(programs, 1, 10, 8), Name("TWO", 8));
    EXPECT_EQ(Field(programs, 1, 26, 8), Name("P2", 8));
    EXPECT_EQ(BlockBytes(programs, 1), "\x32\x32\xFF");
}

TEST(FamilyAFunctions, FunctionMemoriesAreSplitByTheHeaderSizes)
{
    std::string sizes;
    // The zeros in second and fifth place check that an empty memory uses up no bytes and does not
    // shift the ones behind it.
    const int n[] = {2, 0, 3, 1, 0, 2};
    std::string data;
    for (int i = 0; i < 6; ++i) {
        // Six sizes of two bytes each go into the header from byte 7, unlike "PZ", which sends its
        // sizes in a packet of their own.
        sizes += Big(static_cast<uint32_t>(n[i]), 2);
        data += std::string(static_cast<size_t>(n[i]), static_cast<char>('1' + i));
    }
    ListHolder six;
    six.list =
        ReadStream(Frame(Header("F6", {{2, Big(static_cast<uint32_t>(data.size() + 2), 3)}, {7, sizes}})) +
                   Frame(data));
    CTelvaObject* memories = six.Only();
    ASSERT_TRUE(memories);
    EXPECT_STREQ(memories->GetClassName(), "CTlv4FunctionMemory");
    ASSERT_EQ(memories->GetHeaderCount(), 6);
    EXPECT_EQ(Field(memories, 5, 10, 8), Name("f6", 8));
    EXPECT_EQ(BlockBytes(memories, 0), "11\xFF");
    EXPECT_EQ(BlockBytes(memories, 1), "\xFF");
    // Memory 3 starts after 2 + 0 bytes and takes three, "333", before its end byte.
    EXPECT_EQ(BlockBytes(memories, 2), "333\xFF");

    ListHolder one;
    one.list = ReadStream(Frame(Header("F1", {{2, Big(4, 3)}})) + Frame("X\xFF"));
    ASSERT_TRUE(one.Only());
    EXPECT_EQ(Field(one.Only(), 0, 0, 6), std::string("TXT\0FM", 6));
    EXPECT_EQ(Field(one.Only(), 0, 10, 8), Name("f1", 8));

    CMessageRecorder messages;
    ListHolder bad;
    // The announced length and the packet both grow by one byte, so they agree with each other,
    // but the six sizes still add up to 8 and one byte would be left over.
    bad.list = ReadStream(Frame(Header("F6", {{2, Big(static_cast<uint32_t>(data.size() + 3), 3)}, {7, sizes}})) +
                          Frame(data + "!"));
    EXPECT_EQ(bad.list, nullptr);
    EXPECT_EQ(messages.Ids(), std::vector<long>{6003});
}

TEST(FamilyAFunctions, GraphFunctionsAreNamedByTypeAndStopAtTwenty)
{
    // "GA": graph type 2 ("r", "="), colour 1 ("GN"), selected, also in the
    // table (byte 10 = 0) unselected there; type 6 (0x12 mark); type 1 (no
    // prefix, no mark); type 9 (taken as type 0).
    auto graph = [](int type, int colour, int selected, int table, int tableSelected) {
        // Each packet holds one text byte and 0xFF, so the length field is 2 + 2 = 4 for every
        // function made here.
        return Header("GA", {{2, Big(4, 3)},
                             {7, Byte(selected)},
                             {8, Byte(type)},
                             {9, Byte(colour)},
                             {10, Byte(table)},
                             {11, Byte(tableSelected)}});
    };
    std::string stream = Frame(graph(2, 1, 1, 0, 2)) + Frame("A\xFF") + Frame(graph(6, 0, 0, 1, 0)) + Frame("B\xFF") +
                         Frame(graph(1, 5, 0, 1, 0)) + Frame("C\xFF") + Frame(graph(9, 0, 0, 1, 0)) +
                         Frame("D\xFF") + Frame(End(38));
    ListHolder ga;
    ga.list = ReadStream(stream);
    ASSERT_TRUE(ga.Only());
    EXPECT_STREQ(ga.Only()->GetClassName(), "CTlv4DrawData");
    CTelvaObject* functions = OnlyChild(ga.Only());
    ASSERT_TRUE(functions);
    EXPECT_STREQ(functions->GetClassName(), "CTlv4GraphFunction");
    ASSERT_EQ(functions->GetHeaderCount(), 4);
    EXPECT_EQ(Field(functions, 0, 0, 6), std::string("FNC\0GF", 6));
    // The number in the name is the place in the item, not part of the stream. The name is padded
    // to seven bytes so that the mark lands in the eighth.
    EXPECT_EQ(Field(functions, 0, 10, 8), Name("r1", 7) + "=");
    EXPECT_EQ(Field(functions, 0, 18, 8), "Y=Data\xFF\xFF");
    // Each entry is six letters: GR for the graph or GT for the table, the colour, then SL or NS.
    // Byte 11 is 2, whose bit 0 is clear, so the table entry ends in NS although the graph entry
    // ends in SL.
    EXPECT_EQ(Field(functions, 0, 26, 18), "GRGNSLGTGNNS" + std::string(6, '\xFF'));
    EXPECT_EQ(Field(functions, 1, 10, 8), Name("Y2", 7) + "\x12");
    // Byte 10 is 1 here, so there is no table entry and its six bytes stay 0xFF.
    EXPECT_EQ(Field(functions, 1, 26, 12), "GRORNS" + std::string(6, '\xFF'));
    EXPECT_EQ(Field(functions, 2, 10, 8), Name("3", 7) + "\xFF");
    EXPECT_EQ(Field(functions, 2, 26, 6), "GRBLNS");
    // A type outside the known range still gives a usable name, with the prefix and mark of type
    // 0.
    EXPECT_EQ(Field(functions, 3, 10, 8), Name("Y4", 7) + "=");
    EXPECT_EQ(Field(functions, 0, 6, 4), Big(4, 4));
    EXPECT_EQ(BlockBytes(functions, 1), "B\xFF");

    // "AA" with 25 functions: 20, "Y1" ... "Y20".
    std::string aa;
    for (int i = 0; i < 25; ++i)
        aa += Frame(Header("AA", {{2, Big(4, 3)}})) + Frame(std::string(1, static_cast<char>('a' + i)) + "\xFF");
    aa += Frame(End(38));
    ListHolder dynamic;
    dynamic.list = ReadStream(aa);
    ASSERT_TRUE(dynamic.Only());
    CTelvaObject* dyn = OnlyChild(dynamic.Only());
    ASSERT_TRUE(dyn);
    // Functions above the twentieth are dropped and the rest kept, whereas too many matrices or
    // variables make the whole item fail.
    ASSERT_EQ(dyn->GetHeaderCount(), 20);
    EXPECT_EQ(Field(dyn, 0, 10, 8), Name("Y1", 7) + "=");
    EXPECT_EQ(Field(dyn, 19, 10, 8), Name("Y20", 7) + "=");
    EXPECT_EQ(Field(dyn, 19, 26, 6), "GYBLNS");
    // The twentieth text is 'a' + 19 = 't', so it is the first twenty that stay, in the order they
    // were sent.
    EXPECT_EQ(BlockBytes(dyn, 19), "t\xFF");

    // "A1" stands for nothing: an empty catalog, no message.
    CMessageRecorder messages;
    ListHolder a1;
    a1.list = ReadStream(Frame(Header("A1", {{2, Big(3, 3)}})) + Frame("\xFF") + Frame(End(38)));
    // The list must exist and be empty; a null list would mean that the reading had failed.
    ASSERT_NE(a1.list, nullptr);
    EXPECT_TRUE(a1.list->empty());
    EXPECT_TRUE(messages.Records().empty());

    // "G1": one function, its table option from byte 11 bit 0.
    ListHolder g1;
    // The code stands at the very start of the header, so replacing two characters turns the "GA"
    // header into a "G1" one with the same fields.
    g1.list = ReadStream(Frame(graph(0, 0, 0, 0, 3).replace(0, 2, "G1")) + Frame("Z\xFF"));
    ASSERT_TRUE(g1.Only());
    CTelvaObject* f = OnlyChild(g1.Only());
    ASSERT_TRUE(f);
    EXPECT_EQ(Field(f, 0, 10, 8), Name("Y1", 7) + "=");
    // Byte 7 is 0, so the graph is not selected, but byte 11 is 3, whose bit 0 is set, so the
    // table is.
    EXPECT_EQ(Field(f, 0, 26, 12), "GRORNSGTORSL");
}

TEST(FamilyAValues, VariablesAreThePacketsThatAreNoEndPackets)
{
    // 28 real variables and the end packet.
    std::string stream = Frame(Header("AM", {{2, "R8"}, {4, Big(29, 2)}}));
    // The announced 29 include the end packet, which leaves room for the 28 variables.
    for (int i = 0; i < 28; ++i)
        stream += Frame(std::string(2, '\0') + ShortNumber(static_cast<uint8_t>(i)));
    // The end packet is padded to the size of the packets it closes: 2 + 8 = 10 bytes here, and 2
    // + 20 = 22 for the complex variables below.
    stream += Frame(End(10));
    ListHolder am;
    am.list = ReadStream(stream);
    CTelvaObject* vars = am.Only();
    ASSERT_TRUE(vars);
    EXPECT_STREQ(vars->GetClassName(), "CTlv4VariableMemory");
    ASSERT_EQ(vars->GetHeaderCount(), 28);
    EXPECT_EQ(Field(vars, 0, 0, 28), std::string("VAL\0VM", 6) + Big(1, 2) + Big(1, 2) + Name("\xCD", 8) +
                                         Name("Variable", 8) + "R\x0A");
    EXPECT_EQ(Field(vars, 1, 10, 8), Name("\xCE", 8));
    // Two variables with special one-byte names come first, so the letters start at index 2 and Z
    // is index 27.
    EXPECT_EQ(Field(vars, 2, 10, 8), Name("A", 8));
    EXPECT_EQ(Field(vars, 27, 10, 8), Name("Z", 8));
    EXPECT_EQ(BlockBytes(vars, 5), ElementOf(1, 1, Converted(ShortNumber(5))));

    // Complex variables of 10-byte numbers; the count says 5 but only
    // three packets come before the end packet: three variables.
    std::string ad = Frame(Header("AD", {{4, Big(5, 2)}}));
    for (int i = 0; i < 3; ++i)
        ad += Frame(std::string(2, '\0') + LongNumber(static_cast<uint8_t>(i)) + LongNumber(static_cast<uint8_t>(50 + i)));
    ad += Frame(End(22));
    ListHolder complex;
    complex.list = ReadStream(ad);
    ASSERT_TRUE(complex.Only());
    // The number of variables comes from the packets that arrived before the end packet, not from
    // the announced 5.
    ASSERT_EQ(complex.Only()->GetHeaderCount(), 3);
    EXPECT_EQ(Field(complex.Only(), 2, 26, 2), "C\x0A");
    // Both parts share one block, the real number first and the imaginary one directly behind it,
    // after a single position.
    EXPECT_EQ(BlockBytes(complex.Only(), 2), ElementOf(1, 1, LongNumber(2) + LongNumber(52)));

    // More than 28 are refused; "DM" receives its packets and stands for
    // nothing.
    CMessageRecorder messages;
    std::string many = Frame(Header("AM", {{2, "R8"}, {4, Big(29, 2)}}));
    // This time 29 packets with values arrive and no end packet, one more than there are names
    // for.
    for (int i = 0; i < 29; ++i)
        many += Frame(std::string(2, '\0') + ShortNumber(static_cast<uint8_t>(i)));
    ListHolder tooMany;
    tooMany.list = ReadStream(many);
    EXPECT_EQ(tooMany.list, nullptr);
    EXPECT_EQ(messages.Ids(), std::vector<long>{6003});
    // Clearing the recorder removes the 6003 from above, so that the silence of "DM" can be
    // checked by itself.
    messages.Clear();
    std::string display = Frame(Header("DM", {{2, "R8"}, {4, Big(30, 2)}}));
    for (int i = 0; i < 30; ++i)
        display += Frame(std::string(2, '\0') + ShortNumber(static_cast<uint8_t>(i)));
    ListHolder dm;
    dm.list = ReadStream(display);
    // The packets of "DM" are read to the end and then dropped, which is a success: an empty list
    // and no message.
    ASSERT_NE(dm.list, nullptr);
    EXPECT_TRUE(dm.list->empty());
    EXPECT_TRUE(messages.Records().empty());
}

TEST(FamilyAValues, MatricesTakeRowsFromByteFiveAndPositionsFromTheirPackets)
{
    // "M1" 2 x 3: byte 4 = 3 columns, byte 5 = 2 rows; 7 packets, the last
    // the end packet. Elements sent column by column.
    std::string stream = Frame(Header("M1", {{2, "R8"}, {4, Byte(3)}, {5, Byte(2)}}));
    // The seed k follows the sending order: 0 is row 1, column 1; 1 is row 2, column 1; 2 is row
    // 1, column 2.
    int k = 0;
    for (int c = 1; c <= 3; ++c)
        for (int r = 1; r <= 2; ++r)
            stream += Frame(Byte(0) + Byte(0) + Byte(c) + Byte(r) + ShortNumber(static_cast<uint8_t>(k++)));
    stream += Frame(End(12));
    auto wire = ReadWireItem(stream);
    ASSERT_TRUE(wire);
    // The wire item keeps the end packet as a record, 6 + 1 = 7; the converted matrix below has
    // six blocks because the conversion leaves it out.
    EXPECT_EQ(wire->GetRecordCount(0), 7);
    ListHolder m1;
    m1.list = ReadStream(stream);
    CTelvaObject* matrix = m1.Only();
    ASSERT_TRUE(matrix);
    EXPECT_STREQ(matrix->GetClassName(), "CTlv4Matrix");
    // The family B header names the rows first, then the columns, although header byte 4 holds the
    // columns and byte 5 the rows.
    EXPECT_EQ(Field(matrix, 0, 6, 20), Big(2, 2) + Big(3, 2) + Name("Mat A", 8) + std::string(8, '\xFF'));
    ASSERT_EQ(matrix->GetDataBlockCount(), 6);
    EXPECT_EQ(BlockBytes(matrix, 1), ElementOf(2, 1, Converted(ShortNumber(1))));
    EXPECT_EQ(BlockBytes(matrix, 2), ElementOf(1, 2, Converted(ShortNumber(2))));

    // An end packet before all elements came is refused.
    CMessageRecorder messages;
    // One element of six has come when the end packet arrives. A matrix, unlike the variables, may
    // not stay shorter than its header says.
    std::string cut = Frame(Header("M1", {{4, Byte(3)}, {5, Byte(2)}})) +
                      Frame(Byte(0) + Byte(0) + Byte(1) + Byte(1) + LongNumber(1)) + Frame(End(14));
    ListHolder shortMatrix;
    shortMatrix.list = ReadStream(cut);
    EXPECT_EQ(shortMatrix.list, nullptr);
    EXPECT_EQ(messages.Ids(), std::vector<long>{6003});
}

TEST(FamilyAValues, AllMatricesAreMatAToMatZ)
{
    // No end packet closes a single matrix: rows times columns tells where the next header starts,
    // and one end header closes the whole item.
    auto matrix = [](int rows, int columns, uint8_t seed) {
        std::string s = Frame(Header("MA", {{4, Byte(columns)}, {5, Byte(rows)}}));
        for (int c = 1; c <= columns; ++c)
            for (int r = 1; r <= rows; ++r)
                s += Frame(Byte(0) + Byte(0) + Byte(c) + Byte(r) + LongNumber(seed++));
        return s;
    };
    ListHolder two;
    two.list = ReadStream(matrix(1, 2, 10) + matrix(2, 1, 20) + Frame(End(38)));
    CTelvaObject* matrices = two.Only();
    ASSERT_TRUE(matrices);
    ASSERT_EQ(matrices->GetHeaderCount(), 2);
    EXPECT_EQ(Field(matrices, 1, 6, 12), Big(2, 2) + Big(1, 2) + Name("Mat B", 8));
    // The two matrices hold two elements each and put their blocks one after the other. Block 3 is
    // thus the second element of the second matrix, with seed 21.
    EXPECT_EQ(matrices->GetDataBlockCount(), 4);
    EXPECT_EQ(BlockBytes(matrices, 3), ElementOf(2, 1, LongNumber(21)));

    CMessageRecorder messages;
    std::string many;
    // With 27 matrices there is one more than there are letters, and the whole item is refused
    // instead of being cut at Z.
    for (int i = 0; i < 27; ++i)
        many += matrix(1, 1, static_cast<uint8_t>(i));
    ListHolder tooMany;
    tooMany.list = ReadStream(many + Frame(End(38)));
    EXPECT_EQ(tooMany.list, nullptr);
    EXPECT_EQ(messages.Ids(), std::vector<long>{6003});
}

TEST(FamilyAValues, StatisticsListsHoldAtMost255Elements)
{
    std::string stream = Frame(Header("SS", {{2, "R8"}, {4, Big(300, 2)}}));
    // Packet k holds one number for each list, seeds k and k + 1, so both lists are filled side by
    // side.
    for (int k = 0; k < 300; ++k)
        stream += Frame(NumbersPacket(2, true, static_cast<uint8_t>(k)));
    ListHolder ss;
    ss.list = ReadStream(stream);
    CTelvaObject* lists = ss.Only();
    ASSERT_TRUE(lists);
    EXPECT_STREQ(lists->GetClassName(), "CTlv4List");
    ASSERT_EQ(lists->GetHeaderCount(), 2);
    EXPECT_EQ(Field(lists, 0, 6, 28), Big(255, 2) + Big(1, 2) + Name("List 1", 8) + std::string(8, '\xFF') +
                                          "R\x0A" + std::string(6, '\xFF'));
    EXPECT_EQ(Field(lists, 1, 10, 8), Name("List 2", 8));
    // The 45 packets beyond the limit are dropped without refusing the item, which leaves 2 x 255
    // = 510 blocks.
    ASSERT_EQ(lists->GetDataBlockCount(), 510);
    EXPECT_EQ(BlockBytes(lists, 254), ElementOf(255, 1, Converted(ShortNumber(254))));
    // The blocks are regrouped list by list, so the second list begins at block 255. Its fourth
    // element is the second number of packet 3, seed 3 + 1 = 4.
    EXPECT_EQ(BlockBytes(lists, 255 + 3), ElementOf(4, 1, Converted(ShortNumber(4))));

    std::string sr = Frame(Header("SR", {{4, Big(3, 2)}}));
    // The two packets start at seeds 0 and 10 and bring three numbers each, one for each of the
    // lists 3, 4 and 5.
    for (int k = 0; k < 2; ++k)
        sr += Frame(NumbersPacket(3, false, static_cast<uint8_t>(10 * k)));
    sr += Frame(End(32));
    ListHolder reg;
    reg.list = ReadStream(sr);
    ASSERT_TRUE(reg.Only());
    ASSERT_EQ(reg.Only()->GetHeaderCount(), 3);
    EXPECT_EQ(Field(reg.Only(), 0, 6, 12), Big(2, 2) + Big(1, 2) + Name("List 3", 8));
    EXPECT_EQ(Field(reg.Only(), 2, 10, 8), Name("List 5", 8));
    // With two blocks per list, block 5 is the last element of "List 5": the third number of the
    // second packet, seed 10 + 2 = 12.
    EXPECT_EQ(BlockBytes(reg.Only(), 5), ElementOf(2, 1, LongNumber(12)));
}

TEST(FamilyAValues, ViewWindowReadsNineNumbersOfEitherForm)
{
    // The two leading characters in the header decide between numbers of 8 and 10 bytes; both
    // forms must lead to the same window layout.
    for (bool r8 : {true, false}) {
        std::string header = r8 ? Header("GR", {{2, "R8"}}) : Header("GR");
        ListHolder gr;
        gr.list = ReadStream(Frame(header) + Frame(NumbersPacket(9, r8, 30)));
        CTelvaObject* group = gr.Only();
        ASSERT_TRUE(group) << r8;
        EXPECT_STREQ(group->GetClassName(), "CTlv4ViewWindowAll");
        CTelvaObject* window = OnlyChild(group);
        ASSERT_TRUE(window);
        EXPECT_STREQ(window->GetClassName(), "CTlv4ViewWindow");
        ASSERT_EQ(window->GetHeaderCount(), 9);
        EXPECT_EQ(Field(window, 0, 0, 6), std::string("VAL\0WD", 6));
        EXPECT_EQ(Field(window, 0, 10, 16), Name("Xmin", 8) + Name("V\x99Win1", 8));
        EXPECT_EQ(Field(window, 5, 10, 8), Name("Yscl", 8));
        EXPECT_EQ(Field(window, 6, 10, 8), Name("T\xCEmin", 8));
        EXPECT_EQ(Field(window, 8, 10, 8), Name("T\xCEptch", 8));
        // One packet brings nine numbers, and each becomes a block of its own in the same order,
        // seeds 30 to 38.
        for (int i = 0; i < 9; ++i)
            EXPECT_EQ(BlockBytes(window, i), ElementOf(1, 1, Number(r8, static_cast<uint8_t>(30 + i)))) << i;
    }
}

TEST(FamilyAValues, GraphFactorAndEquations)
{
    ListHolder gf;
    gf.list = ReadStream(Frame(Header("GF")) + Frame(NumbersPacket(2, false, 7)));
    ASSERT_TRUE(gf.Only());
    EXPECT_STREQ(gf.Only()->GetClassName(), "CTlv4DrawData");
    CTelvaObject* factor = OnlyChild(gf.Only());
    ASSERT_TRUE(factor);
    EXPECT_STREQ(factor->GetClassName(), "CTlv4GraphFactor");
    EXPECT_EQ(Field(factor, 1, 10, 16), Name("Yfct", 8) + Name("Y=Data", 8));
    // The second number of the packet, seed 7 + 1 = 8, belongs to the second header, "Yfct".
    EXPECT_EQ(BlockBytes(factor, 1), ElementOf(1, 1, LongNumber(8)));

    // Polynomial of degree 2: three coefficients; of count 0: none.
    ListHolder pd;
    pd.list = ReadStream(Frame(Header("PD", {{2, "R8"}, {4, Big(2, 2)}})) + Frame(NumbersPacket(3, true, 1)));
    ASSERT_TRUE(pd.Only());
    EXPECT_STREQ(pd.Only()->GetClassName(), "CTlv4Equation");
    CTelvaObject* poly = OnlyChild(pd.Only());
    ASSERT_TRUE(poly);
    EXPECT_STREQ(poly->GetClassName(), "CTlv4PolynomialEquation");
    // The coefficients form a single row, so a polynomial of degree 2 is a matrix of 1 x 3.
    EXPECT_EQ(Field(poly, 0, 6, 20), Big(1, 2) + Big(3, 2) + Name("Mat Poly", 8) + Name("Equation", 8));
    EXPECT_EQ(BlockBytes(poly, 2), ElementOf(1, 3, Converted(ShortNumber(3))));

    ListHolder none;
    // A count of 0 sends no packet at all, not a packet for one coefficient. The equation still
    // exists, as a matrix of 1 x 0 without blocks.
    none.list = ReadStream(Frame(Header("PD", {{4, Big(0, 2)}})));
    CTelvaObject* empty = OnlyChild(none.Only());
    ASSERT_TRUE(empty);
    EXPECT_EQ(Field(empty, 0, 6, 4), Big(1, 2) + Big(0, 2));
    EXPECT_EQ(empty->GetDataBlockCount(), 0);

    // Simultaneous: 2 equations of 3 columns, rows from byte 5.
    std::string sd = Frame(Header("SD", {{4, Byte(3)}, {5, Byte(2)}}));
    // These elements are sent row by row, while the "M1" test sends them column by column. Either
    // way the position in each packet tells where the number belongs.
    for (int r = 1; r <= 2; ++r)
        for (int c = 1; c <= 3; ++c)
            sd += Frame(Byte(0) + Byte(0) + Byte(c) + Byte(r) + LongNumber(static_cast<uint8_t>(10 * r + c)));
    sd += Frame(End(14));
    ListHolder simul;
    simul.list = ReadStream(sd);
    CTelvaObject* equation = OnlyChild(simul.Only());
    ASSERT_TRUE(equation);
    EXPECT_STREQ(equation->GetClassName(), "CTlv4SimultaneousEquation");
    EXPECT_EQ(Field(equation, 0, 6, 20), Big(2, 2) + Big(3, 2) + Name("Mat Siml", 8) + Name("Equation", 8));
    // Seed 10 x 2 + 3 = 23 spells out its own position, row 2 and column 3.
    EXPECT_EQ(BlockBytes(equation, 5), ElementOf(2, 3, LongNumber(23)));
}

TEST(FamilyATables, TableFunctionAndRecursionTable)
{
    // "GT": function, range, then 2 table rows and the end packet.
    std::string gt = Frame(Header("GT", {{4, Big(5, 2)}, {6, Big(3, 2)}})) + Frame("X^2") +
                     Frame(NumbersPacket(3, false, 40));
    // The announced 3 rows count the end packet, so two real rows follow.
    for (int i = 0; i < 2; ++i)
        gt += Frame(NumbersPacket(2, false, static_cast<uint8_t>(i)));
    gt += Frame(End(22));
    ListHolder table;
    table.list = ReadStream(gt);
    ASSERT_TRUE(table.Only());
    CTelvaObject* function = ChildOfClass(table.Only(), "CTlv4GraphFunction");
    CTelvaObject* range = ChildOfClass(table.Only(), "CTlv4TableRange");
    ASSERT_TRUE(function);
    ASSERT_TRUE(range);
    EXPECT_EQ(Field(function, 0, 10, 22), Name("Y1", 7) + "=" + Name("Y=Data", 8) + "GTBLNS");
    // The formula came without its end byte; the family B form has one.
    EXPECT_EQ(BlockBytes(function, 0), "X^2\xFF");
    // The length must include the end byte that was added: four bytes of text plus two.
    EXPECT_EQ(Field(function, 0, 6, 4), Big(6, 4));
    ASSERT_EQ(range->GetHeaderCount(), 3);
    EXPECT_EQ(Field(range, 2, 10, 16), Name("F pitch", 8) + Name("Y=Data", 8));
    // The range packet starts at seed 40 and its third number is the pitch, 42.
    EXPECT_EQ(BlockBytes(range, 2), ElementOf(1, 1, LongNumber(42)));

    // "RT" of every kind: the function name and the range headers.
    struct Case {
        // The kind goes to header byte 8 and the start to byte 9. In the last case both are above
        // the known values, and they are treated like kind 2 and start 1. The names are written as
        // two literals because a hex escape would otherwise take the digit after it as well.
        int kind, start;
        std::string name;
        std::vector<std::string> ranges;
    } cases[] = {
        {0, 1, "an", {"R Start", "R End"}},
        {1, 0, "an\x89" "1", {"R Start", "R End", "a0"}},
        {1, 1, "an\x89" "1", {"R Start", "R End", "a1"}},
        {2, 0, "an\x89" "2", {"R Start", "R End", "a0", "a1"}},
        {2, 1, "an\x89" "2", {"R Start", "R End", "a1", "a2"}},
        {7, 3, "an\x89" "2", {"R Start", "R End", "a1", "a2"}},
    };
    for (const Case& c : cases) {
        // Two numbers for the start and end of the range, and one first term more for each step of
        // the kind, up to two.
        const int numbers = c.kind == 0 ? 2 : c.kind == 1 ? 3 : 4;
        std::string rt = Frame(Header("RT", {{2, "R8"}, {4, Big(4, 2)}, {6, Big(2, 2)}, {8, Byte(c.kind)},
                                             {9, Byte(c.start)}})) +
                         Frame("an") + Frame(NumbersPacket(numbers, true, 60)) +
                         Frame(NumbersPacket(3, true, 0)) + Frame(End(26));
        ListHolder rec;
        rec.list = ReadStream(rt);
        ASSERT_TRUE(rec.Only()) << c.kind;
        CTelvaObject* f = ChildOfClass(rec.Only(), "CTlv4RecursionFunction");
        CTelvaObject* r = ChildOfClass(rec.Only(), "CTlv4RecursionRange");
        ASSERT_TRUE(f && r) << c.kind;
        EXPECT_EQ(Field(f, 0, 0, 6), std::string("FNC\0RF", 6));
        EXPECT_EQ(Field(f, 0, 10, 8), Name(c.name, 7) + "=") << c.kind;
        EXPECT_EQ(Field(f, 0, 26, 6), "RTBLNS");
        // There must be one header for each number sent, so kind 0 ends after "R End".
        ASSERT_EQ(r->GetHeaderCount(), static_cast<int>(c.ranges.size())) << c.kind;
        for (size_t i = 0; i < c.ranges.size(); ++i) {
            EXPECT_EQ(Field(r, static_cast<int>(i), 10, 8), Name(c.ranges[i], 8)) << c.kind;
            // Number i of the range packet belongs to header i, so a1 in the second place of the
            // first terms has seed 63 when the start is 0.
            EXPECT_EQ(BlockBytes(r, static_cast<int>(i)),
                      ElementOf(1, 1, Converted(ShortNumber(static_cast<uint8_t>(60 + i)))));
        }
    }
}

TEST(FamilyATables, AllTableFunctionsRunThroughThreePhases)
{
    // Header 0: two functions (H16(6)), one header in phase 1 (H16(8)).
    std::string stream = Frame(Header("GP", {{2, "R8"}, {6, Big(2, 2)}, {8, Big(1, 2)}})) +
                         Frame(NumbersPacket(3, true, 70));
    // Phase 0: the functions, graph type 0 colour 1 selections 3, then
    // type 3 colour 0 selection 2.
    stream += Frame(Header("GP", {{2, Big(4, 3)}, {7, Byte(3)}, {8, Byte(0)}, {9, Byte(1)}})) + Frame("A\xFF");
    stream += Frame(Header("GP", {{2, Big(4, 3)}, {7, Byte(2)}, {8, Byte(3)}, {9, Byte(0)}})) + Frame("B\xFF");
    stream += Frame(End(38));
    // Phase 1: one header of 2 numbers, and the end packet (counter 1 =
    // H16(8)).
    stream += Frame(Header("GP", {{2, Big(2, 2)}})) + Frame(NumbersPacket(1, true, 1)) +
              Frame(NumbersPacket(1, true, 2)) + Frame(End(10));
    // Phase 2: two headers of 1 number, the second (counter 2 = H16(6))
    // with the end packet that ends the item.
    stream += Frame(Header("GP", {{2, Big(1, 2)}})) + Frame(NumbersPacket(1, true, 3));
    stream += Frame(Header("GP", {{2, Big(1, 2)}})) + Frame(NumbersPacket(1, true, 4)) + Frame(End(10));

    auto wire = ReadWireItem(stream);
    ASSERT_TRUE(wire);
    // One opening header, two functions, the end header of phase 0, one header in phase 1 and two
    // in phase 2 make 7. That end is sent where a header is due, so it counts as a header and not
    // as a block.
    EXPECT_EQ(wire->GetHeaderCount(), 7);
    // The range packet, two formulas, then two numbers with their end packet, one number, and one
    // number with the last end packet: nine blocks.
    EXPECT_EQ(wire->GetDataBlockCount(), 1 + 2 + 3 + 1 + 2);

    ListHolder gp;
    gp.list = ReadStream(stream);
    ASSERT_TRUE(gp.Only());
    CTelvaObject* functions = ChildOfClass(gp.Only(), "CTlv4GraphFunction");
    CTelvaObject* range = ChildOfClass(gp.Only(), "CTlv4TableRange");
    ASSERT_TRUE(functions && range);
    ASSERT_EQ(functions->GetHeaderCount(), 2);
    EXPECT_EQ(Field(functions, 0, 10, 8), Name("Y1", 7) + "=");
    // Byte 7 is 3, so both bits are set, and both the graph and the table entry end in SL.
    EXPECT_EQ(Field(functions, 0, 26, 12), "GRGNSLGTGNSL");
    EXPECT_EQ(Field(functions, 1, 10, 8), Name("f2", 7) + "=");
    // Byte 7 is 2, which leaves the graph bit clear and sets the table bit: NS for the graph, SL
    // for the table.
    EXPECT_EQ(Field(functions, 1, 26, 12), "GRORNSGTORSL");
    EXPECT_EQ(BlockBytes(functions, 1), "B\xFF");
    ASSERT_EQ(range->GetHeaderCount(), 3);
    // The range comes from the packet behind the opening header, not from the numbers of phases 1
    // and 2, which start at other seeds.
    EXPECT_EQ(BlockBytes(range, 0), ElementOf(1, 1, Converted(ShortNumber(70))));
}

TEST(FamilyATables, AnEmptyFormulaLeavesTheRangeAndRowsInTheirPlaces)
{
    // A formula of length 0 does not travel; the range is still packet 1,
    // not whatever block comes first.
    std::string gt = Frame(Header("GT", {{4, Big(2, 2)}, {6, Big(1, 2)}})) + Frame(NumbersPacket(3, false, 40)) +
                     Frame(NumbersPacket(2, false, 1)) + Frame(End(22));
    ListHolder table;
    table.list = ReadStream(gt);
    ASSERT_TRUE(table.Only());
    CTelvaObject* function = ChildOfClass(table.Only(), "CTlv4GraphFunction");
    CTelvaObject* range = ChildOfClass(table.Only(), "CTlv4TableRange");
    ASSERT_TRUE(function && range);
    // The formula that was not sent still becomes a block, made of the end byte alone.
    EXPECT_EQ(BlockBytes(function, 0), "\xFF");
    ASSERT_EQ(range->GetHeaderCount(), 3);
    // Had the missing packet shifted the others, the first table row would be read as the range
    // and seeds 1 and 2 would show up here.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(BlockBytes(range, i), ElementOf(1, 1, LongNumber(static_cast<uint8_t>(40 + i)))) << i;

    std::string rt = Frame(Header("RT", {{2, "R8"}, {4, Big(0, 2)}, {6, Big(0, 2)}, {8, Byte(1)}, {9, Byte(1)}})) +
                     Frame(NumbersPacket(3, true, 60)) + Frame(End(26));
    ListHolder recursion;
    recursion.list = ReadStream(rt);
    ASSERT_TRUE(recursion.Only());
    CTelvaObject* f = ChildOfClass(recursion.Only(), "CTlv4RecursionFunction");
    CTelvaObject* r = ChildOfClass(recursion.Only(), "CTlv4RecursionRange");
    ASSERT_TRUE(f && r);
    EXPECT_EQ(BlockBytes(f, 0), "\xFF");
    // The recursion table is checked the same way with a length of 0 instead of 2. Kind 1 brings
    // three numbers, and the last, seed 62, is the first term a1.
    ASSERT_EQ(r->GetHeaderCount(), 3);
    EXPECT_EQ(Field(r, 2, 10, 8), Name("a1", 8));
    EXPECT_EQ(BlockBytes(r, 2), ElementOf(1, 1, Converted(ShortNumber(62))));
}

TEST(FamilyAFunctions, AFormulaOfTheSingleTokenF4IsNoEndPacket)
{
    // The token 0x17 ("f4") alone is sent as 0x17, 0xFF, the bytes of an
    // end packet. As token data it must neither end the item nor move
    // "GP" on to its next phase: everything after it would be lost.
    const std::string f4 = "\x17\xFF";
    // The length 4 covers the token and its end byte, so the reader knows that two bytes of text
    // are due.
    auto text = [](const char* code) { return Header(code, {{2, Big(4, 3)}}); };
    struct Case {
        std::string stream;
        const char* className; // of the item holding the texts
        int texts;
    } cases[] = {
        {Frame(text("FN")) + Frame(f4) + Frame(text("FN")) + Frame("A\xFF") + Frame(End(38)), "CTlv4ProgramFile", 2},
        {Frame(text("GA")) + Frame(f4) + Frame(text("GA")) + Frame("A\xFF") + Frame(End(38)), "CTlv4GraphFunction",
         2},
        {Frame(text("AA")) + Frame(f4) + Frame(text("AA")) + Frame("A\xFF") + Frame(End(38)), "CTlv4GraphFunction",
         2},
        {Frame(Header("GT", {{4, Big(4, 2)}, {6, Big(0, 2)}})) + Frame(f4) + Frame(NumbersPacket(3, false, 1)) +
             Frame(End(22)),
         "CTlv4GraphFunction", 1},
        {Frame(Header("GP", {{6, Big(2, 2)}, {8, Big(0, 2)}})) + Frame(NumbersPacket(3, false, 1)) + Frame(text("GP")) +
             Frame(f4) + Frame(text("GP")) + Frame("A\xFF") + Frame(End(38)) + Frame(End(38)) +
             Frame(Header("GP", {{2, Big(0, 2)}})) + Frame(Header("GP", {{2, Big(0, 2)}})) + Frame(End(12)),
         "CTlv4GraphFunction", 2},
    };
    for (const Case& c : cases) {
        // The first byte of a frame comes before the header, so the two code letters are at
        // positions 1 and 2 of the stream.
        const std::string code = c.stream.substr(1, 2);
        CMessageRecorder messages;
        ListHolder read;
        read.list = ReadStream(c.stream);
        ASSERT_TRUE(read.Only()) << code;
        // Programs are the top item themselves, while graph functions sit as a child inside a
        // group, so the texts are looked up on either level.
        CTelvaObject* texts = std::string(read.Only()->GetClassName()) == c.className
                                  ? read.Only()
                                  : ChildOfClass(read.Only(), c.className);
        ASSERT_TRUE(texts) << code;
        ASSERT_EQ(texts->GetHeaderCount(), c.texts) << code;
        EXPECT_EQ(BlockBytes(texts, 0), f4) << code;
        // Only the streams with a second text can show that the reading went on after f4; it has
        // to arrive complete.
        if (c.texts > 1) {
            EXPECT_EQ(BlockBytes(texts, 1), "A\xFF") << code;
        }
        EXPECT_TRUE(messages.Records().empty()) << code;
    }
}

TEST(FamilyAAll, MembersConvertAndMergeAndOnlyKnownMembersAreTaken)
{
    // The smallest matrix, one element and its end packet; the seed tells two of them apart when
    // they merge.
    auto m1 = [](uint8_t seed) {
        return Frame(Header("M1", {{4, Byte(1)}, {5, Byte(1)}})) +
               Frame(Byte(0) + Byte(0) + Byte(1) + Byte(1) + LongNumber(seed)) + Frame(End(14));
    };
    // The backup in the middle has to be read to its last byte although nothing is made of it. If
    // its 8128 bytes were left in the stream, the next header would be looked for among them.
    std::string stream = Frame(Header("AL")) + Frame(Header("P1", {{2, Big(3, 3)}})) + Frame("\xFF") + m1(1) +
                         Frame(Header("BU", {{2, "TYPEA01"}})) + Frame(std::string(8128, '\x55')) +
                         Frame(Header("GF")) + Frame(NumbersPacket(2, false, 3)) + Frame(Header("GR")) +
                         Frame(NumbersPacket(9, false, 4)) + std::string(Frame("\x17\x17" + std::string(36, '\xFF')));
    ListHolder all;
    all.list = ReadStream(stream);
    ASSERT_NE(all.list, nullptr);
    std::vector<std::string> classes;
    for (CTelvaObject* item : *all.list)
        classes.push_back(item->GetClassName());
    // The members keep the order in which they were sent, and the backup leaves no gap or empty
    // item behind.
    EXPECT_EQ(classes, (std::vector<std::string>{"CTlv4ProgramFile", "CTlv4Matrix", "CTlv4DrawData",
                                                 "CTlv4ViewWindowAll"}));

    // Two members of the same kind merge: the second "Mat A" replaces the
    // first.
    std::string twice = Frame(Header("AL")) + m1(1) + m1(2) + Frame("\x17\x17" + std::string(36, '\xFF'));
    ListHolder merged;
    merged.list = ReadStream(twice);
    ASSERT_TRUE(merged.Only());
    EXPECT_EQ(merged.Only()->GetHeaderCount(), 1);
    // The remaining element comes from seed 2, so the later member wins.
    EXPECT_EQ(BlockBytes(merged.Only(), 0), ElementOf(1, 1, LongNumber(2)));

    // One member has an unknown code, the other is a transfer of all inside another. Both are
    // refused with the same message as a stream that starts with a backup.
    for (const std::string& member : {Header("ZZ"), Header("AL")}) {
        CMessageRecorder messages;
        ListHolder bad;
        bad.list = ReadStream(Frame(Header("AL")) + Frame(member) + Frame("\x17\x17" + std::string(36, '\xFF')));
        EXPECT_EQ(bad.list, nullptr) << member.substr(0, 2);
        EXPECT_EQ(messages.Ids(), std::vector<long>{6024}) << member.substr(0, 2);
    }
}

TEST(FamilyABounds, AnnouncedCountsAboveTheEntryLimitAreRefusedBeforeReading)
{
    // Two different checks are met here: a count that is too high gives 6023, and a text length
    // that the stream cannot fill gives 6003. The 255 x 255 matrix passes in each byte alone, but
    // its product, 65025, is too large.
    struct Case {
        std::string header;
        long message;
        const char* why;
    } cases[] = {
        {Header("AM", {{4, Big(16001, 2)}}), 6023, "16001 variables"},
        {Header("SS", {{4, Big(65535, 2)}}), 6023, "65535 statistics packets"},
        {Header("MA", {{4, Byte(255)}, {5, Byte(255)}}), 6023, "a 255 x 255 matrix"},
        {Header("PD", {{4, Big(20000, 2)}}), 6023, "20000 coefficients"},
        {Header("GT", {{4, Big(5, 2)}, {6, Big(30000, 2)}}), 6023, "30000 table rows"},
        {Header("P1", {{2, Big(0xFFFFFF, 3)}}), 6003, "a program of 16 MB"},
        {Header("P1", {{2, Big(1000, 3)}}), 6003, "a program longer than the file"},
    };
    for (const Case& c : cases) {
        CMessageRecorder messages;
        ListHolder read;
        // Just 30 bytes follow each header, so a reader that trusted the announced count would run
        // out of data and report 6003 where 6023 is expected.
        read.list = ReadStream(Frame(c.header) + Frame(std::string(30, '\0')));
        EXPECT_EQ(read.list, nullptr) << c.why;
        EXPECT_EQ(messages.Ids(), std::vector<long>{c.message}) << c.why;
    }
}

TEST(FamilyAFiles, ConvertedItemsSurviveACatalogFileAndBack)
{
    // Everything one transfer of all can bring, written as a catalog and
    // read again: the family B items are whole (sizes, counts, groups).
    std::string stream = Frame(Header("AL"));
    stream += Frame(Header("P1", {{2, Big(5, 3)}})) + Frame("\x41\x42\xFF");
    stream += Frame(Header("AM", {{2, "R8"}, {4, Big(3, 2)}}));
    // Two variables and the end packet make up the announced 3.
    for (int i = 0; i < 2; ++i)
        stream += Frame(std::string(2, '\0') + ShortNumber(static_cast<uint8_t>(i)));
    stream += Frame(End(10));
    stream += Frame(Header("M1", {{4, Byte(2)}, {5, Byte(1)}}));
    for (int c = 1; c <= 2; ++c)
        stream += Frame(Byte(0) + Byte(0) + Byte(c) + Byte(1) + LongNumber(static_cast<uint8_t>(c)));
    stream += Frame(End(14));
    // The announced 2 packets are one pair of numbers and the end packet of 2 + 20 = 22 bytes.
    stream += Frame(Header("SS", {{4, Big(2, 2)}})) + Frame(NumbersPacket(2, false, 1)) + Frame(End(22));
    stream += Frame(Header("GR")) + Frame(NumbersPacket(9, false, 4));
    // With a row count of 0 neither rows nor an end packet follow in this stream; the next member
    // starts right behind the range.
    stream += Frame(Header("GT", {{4, Big(5, 2)}, {6, Big(0, 2)}})) + Frame("X\x89" "1") +
              Frame(NumbersPacket(3, false, 5));
    stream += Frame(Header("PD", {{4, Big(2, 2)}})) + Frame(NumbersPacket(3, false, 6));
    stream += Frame("\x17\x17" + std::string(36, '\xFF'));

    CMessageRecorder messages;
    ListHolder read;
    read.list = ReadStream(stream);
    ASSERT_NE(read.list, nullptr);
    ASSERT_FALSE(read.list->empty());
    CTempDir dir;
    const std::string path = dir.File("converted.cat");
    ASSERT_TRUE(WriteCatalogFile(path, read.list));
    // Any message, from the reading or the writing, becomes a failure that shows its number and
    // text, and the test goes on to compare the files.
    for (const auto& r : messages.Records())
        ADD_FAILURE() << r.id << ": " << r.text;
    ListHolder again;
    again.list = ReadCatalogFile(path);
    ASSERT_NE(again.list, nullptr);
    // The header count goes through the groups as well, so an entry lost inside a group shows even
    // when the number of top items still agrees.
    EXPECT_EQ(CountHeaders(again.list), CountHeaders(read.list));
    EXPECT_EQ(again.list->size(), read.list->size());
}

TEST(FamilyAFiles, MemoryRunningOutDuringTheConversionIsAFailureNotNothing)
{
    std::string stream = Frame(Header("P1", {{2, Big(102, 3)}})) + Frame(std::string(99, 'A') + "\xFF");
    // The wire item is read before the limit is set, so the conversion is the step that runs out
    // of memory and not the reading.
    auto wire = ReadWireItem(stream);
    ASSERT_TRUE(wire);
    CMessageRecorder messages;
    // The program has 100 bytes, twice what the limit of 50 allows.
    CTelvaObject::SetAllocationLimitForTesting(50);
    CItemList* list = nullptr;
    bool ok = ConvertFamilyAItem(wire.get(), &list);
    // The limit is set on the class and outlives this test, so it is lifted before the first
    // check.
    CTelvaObject::SetAllocationLimitForTesting(SIZE_MAX);
    EXPECT_FALSE(ok);
    // The result is false with a null list. An item that converts into nothing, such as "A1",
    // gives an empty list instead.
    EXPECT_EQ(list, nullptr);
    EXPECT_EQ(messages.Ids(), std::vector<long>{6036});

    // Without the limit the same item converts.
    ok = ConvertFamilyAItem(wire.get(), &list);
    EXPECT_TRUE(ok);
    ASSERT_NE(list, nullptr);
    // This list is not in a ListHolder, so the test has to destroy it itself.
    DestroyList(list);
}
