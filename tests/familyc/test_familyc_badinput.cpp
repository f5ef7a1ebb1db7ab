// Damaged and hostile SYMBOLA RK files: the reader's message, no list, no
// crash, no huge allocation, nothing written past a block.

#include "FamilyCTestSupport.h"

#include "catalog/ItemFiles.h"
#include "items/familyc/CTelvaObject5.h"
#include "support/MessageRecorder.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>

namespace {

// Returns the contents of a fixture, not its path, so that the tests can cut and edit the text in
// memory.
std::string Fixture(const std::string& name)
{
    return ReadFileBytes(std::string(VX380_TEST_DATA) + "/familyc/" + name);
}

// Each piece keeps its \r\n, so joining the pieces gives the text back: "A\r\nBC\r\n" becomes
// "A\r\n" and "BC\r\n". The last line has to end in \r\n as well.
std::vector<std::string> SplitLines(const std::string& text)
{
    std::vector<std::string> lines;
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find("\r\n", at);
        lines.push_back(text.substr(at, end - at + 2));
        at = end + 2;
    }
    return lines;
}

// Replaces the first occurrence of `from` in `text`.
std::string Replace(std::string text, const std::string& from, const std::string& to)
{
    size_t at = text.find(from);
    // Fails the test when the fixture lacks the search text, since the case would then run on
    // undamaged text.
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos)
        text.replace(at, from.size(), to);
    return text;
}

// A catalog of one list: name, count line and value lines.
std::string ListCatalog(uint32_t capacity, const std::string& lines)
{
    return "%Header Record\r\nFormat:MCS1\r\nType Number:5\r\nFile Name:1LIST1\r\nOption Name:\r\n"
           "Communication SW:0\r\nCapacity:" +
           std::to_string(capacity) + "\r\nData Type:LT\r\n%Data Record\r\n" + lines + "%End\r\n";
}

// The fixture with one more hex line in the picture's record.
std::string PictureWithExtraLine(std::string text)
{
    size_t record = text.find("Data Type:PC");
    size_t end = text.find("\r\n%End", record);
    if (record == std::string::npos || end == std::string::npos)
        return std::string();
    // Inserted in front of the line break that precedes %End, so the new line takes over that
    // break: "\r\n%End" becomes "\r\n00\r\n%End".
    return text.insert(end, "\r\n00");
}

// What is left of a read once its list is freed: whether there was a list, the ids of all messages
// in order, and the text of the first one, empty when there was none.
struct Outcome {
    bool read;
    std::vector<long> ids;
    std::string text;
};

Outcome ReadText(const std::string& text)
{
    // Set up before the read, so that it is in place when the reader reports something.
    CMessageRecorder messages;
    ListPtr list(ReadCatalogText(text));
    Outcome outcome{list != nullptr, messages.Ids(), ""};
    if (!messages.Records().empty())
        outcome.text = messages.Records().front().text;
    return outcome;
}

} // namespace

TEST(FamilyCBadCatalog, EveryTruncationFailsWithItsLineOrEndsAtARecord)
{
    std::vector<std::string> lines = SplitLines(Fixture("items.cat"));
    std::string text;
    // A full hex line has 34 characters, 32 digits for 16 bytes and the \r\n, and 128 such lines
    // make the 2048 bytes of a picture. Of these only the lines at an index divisible by 16 are
    // cut, 8 out of 128 in a row.
    for (size_t n = 0; n < lines.size(); ++n) {
        // The picture's 128 full hex lines are alike: a few of them do.
        if (lines[n].size() == 34 && n % 16 != 0) {
            // A skipped line still joins the text, so that the later cuts stay true beginnings of
            // the fixture.
            text += lines[n];
            continue;
        }
        // Cut after n lines, and once more inside line n.
        for (const std::string& cut : {text, text + lines[n].substr(0, lines[n].size() / 2)}) {
            Outcome outcome = ReadText(cut);
            // After a complete record, a partial line is a foreign line
            // that the reader passes over.
            bool atRecordEnd = n > 0 && lines[n - 1] == "%End\r\n";
            // Both cuts share one answer. After %End the second cut can leave "%Header ", the
            // first 8 of the 16 characters of "%Header Record\r\n", which does not yet open a
            // record. With n = 0 there is no finished record before the cut, so even the empty
            // text has to be refused.
            if (atRecordEnd) {
                EXPECT_TRUE(outcome.read) << n;
                EXPECT_TRUE(outcome.ids.empty()) << n;
            } else {
                EXPECT_FALSE(outcome.read) << n;
                // Comparing the whole vector also proves that the error is reported once and not
                // again by a caller further up.
                EXPECT_EQ(outcome.ids, std::vector<long>{6006}) << n;
            }
        }
        text += lines[n];
    }
}

TEST(FamilyCBadCatalog, ValuesThatDoNotFitAreRefusedAtTheirLine)
{
    struct Case {
        const char* what;
        std::string text;
        int line;
    } cases[] = {
        {"index beyond n", ListCatalog(32, "File Name:L\r\nElements:2\r\nValue : 0 1\r\nValue : 2 1\r\n"), 13},
        {"count beyond the block", ListCatalog(32, "File Name:L\r\nElements:3\r\nValue : 2 1\r\n"), 12},
        {"imaginary part beyond the block", ListCatalog(32, "File Name:L\r\nElements:2\r\nValue : 0 1+2\\{i}\r\n"),
         12},
        {"count above 16 bits", ListCatalog(32, "File Name:L\r\nElements:70000\r\n"), 11},
        {"index that is no number", ListCatalog(32, "File Name:L\r\nElements:2\r\nValue : x 1\r\n"), 12},
        {"list block too short for its count", ListCatalog(9, "File Name:L\r\nElements:0\r\n"), 11},
        {"capacity above any calculator", ListCatalog(4294967295u, "File Name:L\r\nElements:0\r\n"), 9},
        {"capacity far beyond the file", ListCatalog(16000000, "File Name:L\r\nElements:0\r\n"), 12},
        {"capacity above 32 bits", Replace(ListCatalog(0, ""), "Capacity:0", "Capacity:4294967296"), 7},
        {"data in a record of no data", ListCatalog(0, "File Name:L\r\n"), 10},
    };
    for (const Case& c : cases) {
        Outcome outcome = ReadText(c.text);
        EXPECT_FALSE(outcome.read) << c.what;
        EXPECT_EQ(outcome.ids, std::vector<long>{6006}) << c.what;
        EXPECT_EQ(outcome.text.substr(0, outcome.text.find('\n')), "Oprav chybu v řádku " + std::to_string(c.line))
            << c.what;
        // The second line names the file by an absolute path; only its leading slash is compared.
        EXPECT_NE(outcome.text.find("\nSoubor: /"), std::string::npos) << outcome.text;
    }
}

TEST(FamilyCBadCatalog, FixedBlocksTakeNoMoreThanTheyHold)
{
    std::string items = Fixture("items.cat");
    // Each case damages one place of a good catalog, so nothing else can cause the refusal:
    // "1011121a" has the same four bytes' length as "10111213" and differs only in letter case.
    // Numbers must be checked before they are narrowed: 300 would become 44 in a byte, and 65536
    // would become 0 in 16 bits, both of which might look acceptable.
    struct Case {
        const char* what;
        std::string text;
    } cases[] = {
        {"twelfth view window value", Replace(items, "XdotDual 0\r\n", "XdotDual 0\r\nMore 1\r\n")},
        {"matrix row beyond rows", Replace(items, "Value : 1 1 4", "Value : 2 1 4")},
        {"matrix column beyond columns", Replace(items, "Value : 1 1 4", "Value : 1 2 4")},
        {"hex beyond the memory", Replace(items, "10111213\r\n", "1011121314\r\n")},
        {"picture line beyond 2048 bytes", PictureWithExtraLine(items)},
        {"lower-case hex", Replace(items, "10111213\r\n", "1011121a\r\n")},
        {"odd hex digits", Replace(items, "10111213\r\n", "1011121\r\n")},
        {"type outside the table", Replace(items, "Type Number:7", "Type Number:3")},
        {"type above a byte", Replace(items, "Type Number:7", "Type Number:300")},
        {"no format", Replace(items, "Format:MCS1\r\nType Number:1", "Format:\r\nType Number:1")},
        {"unknown tag", Replace(items, "Format:MCS1\r\nType Number:1", "Format:MXS1\r\nType Number:1")},
        {"graph type not hex", Replace(items, "GraphType:108", "GraphType:zz")},
        {"base-n beyond 16 bits", Replace(items, "BaseN:0", "BaseN:65536")},
        {"empty file name", Replace(items, "File Name:PROG1", "File Name:")},
        {"no capacity value", Replace(items, "Capacity:22", "Capacity:")},
        {"class set in a catalog", Replace(items, "Format:SET1", "Format:BKU2")},
    };
    for (const Case& c : cases) {
        Outcome outcome = ReadText(c.text);
        EXPECT_FALSE(outcome.read) << c.what;
        EXPECT_EQ(outcome.ids, std::vector<long>{6006}) << c.what;
    }
}

TEST(FamilyCBadCatalog, ShortBlocksAreFilledOnlyAsFarAsTheyReach)
{
    // The list reader fills bytes 0-14 and the matrix reader bytes 0-16
    // with 0xFF first; a smaller Capacity takes only its own bytes.
    std::string list = ListCatalog(12, "File Name:ABCDEFGHIJ\r\nElements:0\r\n");
    // The matrix catalog is made from the list's by exchanging type, name and count line. Its Data
    // Type line stays LT, and the read is expected to succeed all the same.
    std::string matrix = Replace(Replace(Replace(list, "Type Number:5", "Type Number:6"), "1LIST1", "MAT_A"),
                                 "Elements:0", "Rows:0\r\nColumns:0");
    // Two bytes more than the list, because a matrix stores two counts: 8 name bytes, 2 for the
    // rows, 2 for the columns and 2 of fill make 14.
    matrix = Replace(matrix, "Capacity:12", "Capacity:14");
    CMessageRecorder messages;
    ListPtr lists(ReadCatalogText(list));
    ListPtr matrices(ReadCatalogText(matrix));
    ASSERT_TRUE(lists);
    ASSERT_TRUE(matrices);
    // Of the ten letters given only eight are stored. The two count bytes follow, and the 0xFF
    // fill stops at byte 11, the last of the 12.
    EXPECT_EQ(BlockOf(FirstLeaf(lists.get())), Concat({"ABCDEFGH"_b, {0, 0, 0xFF, 0xFF}}));
    EXPECT_EQ(BlockOf(FirstLeaf(matrices.get())), Concat({"ABCDEFGH"_b, {0, 0, 0, 0, 0xFF, 0xFF}}));
    EXPECT_TRUE(messages.Records().empty());
}

TEST(FamilyCBadCatalog, ReplayStringsBeyondTheBuffer)
{
    // The two strings use up the 6 bytes, so a string takes more than its characters: counted by
    // characters alone they would need 4, and the "E" added below would still fit.
    std::string text = "%Header Record\r\nFormat:MCS1\r\nType Number:254\r\nFile Name:REPLAYI\r\nOption Name:\r\n"
                       "Communication SW:0\r\nCapacity:6\r\nData Type:AIR\r\n%Data Record\r\nAB\r\nCD\r\n";
    Outcome fits = ReadText(text + "%End\r\n");
    EXPECT_TRUE(fits.read);
    Outcome beyond = ReadText(text + "E\r\n%End\r\n");
    EXPECT_FALSE(beyond.read);
    EXPECT_EQ(beyond.ids, std::vector<long>{6006});
}

TEST(FamilyCBadRaw, EveryTruncationFails)
{
    CTempDir dir;
    std::string raw = Fixture("items.tlv");
    // The first 200 lengths are tried one by one, to cut inside the first packets at each byte;
    // after that steps of 37 keep the number of files small. The full length is never reached, and
    // the empty file is left out.
    for (size_t n = 1; n < raw.size(); n += (n < 200 ? 1 : 37)) {
        WriteFileBytes(dir.File("t.tlv"), raw.substr(0, n));
        CMessageRecorder messages;
        ListPtr list(ReadRawItemFile(dir.File("t.tlv")));
        EXPECT_FALSE(list) << n;
        // The id may differ with the place of the cut, so only the number of messages is checked.
        EXPECT_EQ(messages.Records().size(), 1u) << n;
    }
}

TEST(FamilyCBadRaw, HugeCapacityIsRefusedBeforeAllocating)
{
    CTempDir dir;
    Bytes header = McsHeader(7, "PICT1", "", 0xFFFFFFF0u);
    std::string raw = ":" + std::string(header.begin(), header.end());
    // The check byte is the negated sum of the header bytes, so that both add up to 0 modulo 256.
    // It has to be right here, or the header could be refused before its capacity is looked at.
    uint8_t sum = 0;
    for (uint8_t b : header)
        sum = static_cast<uint8_t>(sum + b);
    raw += static_cast<char>(-sum);
    // Opens a data packet without contents, so the file promises almost 4 GB and holds none of it.
    raw += ":";
    WriteFileBytes(dir.File("h.tlv"), raw);
    CMessageRecorder messages;
    ListPtr list(ReadRawItemFile(dir.File("h.tlv")));
    EXPECT_FALSE(list);
    EXPECT_EQ(messages.Ids(), std::vector<long>{6003});
}

TEST(FamilyCBadRaw, UnknownFirstHeaderIsNoEmptyDocument)
{
    CTempDir dir;
    // Both headers carry a correct check byte; what is wrong is the type number in one and the tag
    // in the other. The reader must return no list at all, since an empty one would look like a
    // file that was read.
    for (Bytes header : {McsHeader(3, "X", "", 0), TagHeader("MDL1")}) {
        std::string raw = ":" + std::string(header.begin(), header.end());
        uint8_t sum = 0;
        for (uint8_t b : header)
            sum = static_cast<uint8_t>(sum + b);
        raw += static_cast<char>(-sum);
        WriteFileBytes(dir.File("u.tlv"), raw);
        CMessageRecorder messages;
        ListPtr list(ReadRawItemFile(dir.File("u.tlv")));
        EXPECT_FALSE(list);
        EXPECT_EQ(messages.Ids(), std::vector<long>{6024});
    }
}

TEST(FamilyCBadRaw, RandomBytesAfterAValidStart)
{
    CTempDir dir;
    // The fixed seed gives the same bytes in every run, so the round printed by a failure can be
    // repeated.
    std::mt19937 random(380);
    std::string raw = Fixture("items.tlv");
    const char* tags[] = {"MCS1", "BKU1", "ADD1", "BKU2", "SET1"};
    for (int round = 0; round < 300; ++round) {
        std::string bytes;
        // Every third round, 100 of the 300, changes 1 to 5 bytes of the fixture. This gets past
        // the first header far more often than pure noise does.
        if (round % 3 == 0) {
            // A real file with a few bytes changed.
            bytes = raw;
            for (int k = 0; k < 1 + round % 5; ++k)
                bytes[random() % bytes.size()] = static_cast<char>(random());
        } else {
            // A known tag behind the colon, then 0 to 2999 random bytes, so that the reader starts
            // on a header it recognizes.
            bytes = std::string(":") + tags[round % 5];
            size_t n = random() % 3000;
            for (size_t i = 0; i < n; ++i)
                bytes += static_cast<char>(random());
        }
        WriteFileBytes(dir.File("r.tlv"), bytes);
        CMessageRecorder messages;
        ListPtr list(ReadRawItemFile(dir.File("r.tlv")));
        // A list is accepted as well, because a changed byte can happen to keep its old value.
        // Without a list there must be one message, neither silence nor a series.
        if (!list) {
            EXPECT_EQ(messages.Records().size(), 1u) << round;
        }
    }
}

TEST(FamilyCBadCatalog, RandomLinesNeverCrash)
{
    std::mt19937 random(5);
    std::vector<std::string> lines = SplitLines(Fixture("items.cat"));
    for (int round = 0; round < 200; ++round) {
        std::vector<std::string> copy = lines;
        for (int k = 0; k < 3; ++k) {
            // The index starts at 1, so the first line stays as it is. The same line may be hit
            // more than once in a round.
            std::string& line = copy[1 + random() % (copy.size() - 1)];
            switch (random() % 4) {
            case 0:
                line = "\r\n";
                break;
            case 1:
                line = std::to_string(static_cast<int>(random())) + "\r\n";
                break;
            case 2:
                // Keeps the closing \r\n out of reach. The size check also keeps the modulus above
                // zero: a line emptied by case 0 has size 2, and size - 2 would be 0.
                if (line.size() > 3)
                    line[random() % (line.size() - 2)] = static_cast<char>(random());
                break;
            default:
                // May pick the line itself, the first line or one already damaged; it doubles
                // records' lines or puts them out of order.
                line = copy[random() % copy.size()];
            }
        }
        std::string text;
        for (const std::string& line : copy)
            text += line;
        Outcome outcome = ReadText(text);
        if (!outcome.read) {
            EXPECT_EQ(outcome.ids.size(), 1u) << round;
        }
    }
}

TEST(FamilyCBadSave, ClassSetsAreNotDroppedFromACatalog)
{
    CMessageRecorder messages;
    CTempDir dir;
    std::string path = dir.File("keep.cat");
    // Known contents, to show below that the refused save leaves an existing file alone.
    WriteFileBytes(path, "old");
    ListPtr list(new CItemList);
    list->push_back(MakeItem(McsHeader(0, "A", "", 9), Element({0x10, 0x01})));
    list->push_back(MakeItem(TagHeader("BKU2")));
    // The save is refused outright with 6960; there is no question that could be answered with
    // yes, unlike the losses reported with 6951.
    EXPECT_FALSE(WriteCatalogFile(path, list.get()));
    EXPECT_EQ(messages.Ids(), std::vector<long>{6960});
    EXPECT_EQ(ReadFileBytes(path), "old");
    // The raw item file holds them.
    messages.Clear();
    ASSERT_TRUE(WriteRawItemFile(dir.File("keep.tlv"), list.get()));
    ListPtr back(ReadRawItemFile(dir.File("keep.tlv")));
    ASSERT_TRUE(back);
    ASSERT_EQ(back->size(), 2u);
    EXPECT_STREQ((*back)[1]->GetClassName(), "CTlv5ClassSet");
    EXPECT_TRUE(messages.Records().empty());
}
