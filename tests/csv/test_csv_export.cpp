// CSV export: file contents, list files, names, existing files, and never
// a byte outside the chosen directory.

#include "csv/CsvExport.h"
#include "csv/CsvImport.h"
#include "items/CTelvaObject4Link.h"
#include "items/familyc/CCaptureChannel.h"
#include "items/familyc/CTelvaObject5Link.h"
#include "support/ListOwner.h"
#include "support/MessageRecorder.h"
#include "support/ReceivedLists.h"
#include "support/TempDir.h"
#include "support/TestBytes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <dirent.h>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Checks ExportCsv by the exact names and bytes it leaves in temporary directories and by the
// message numbers it raises. Item lists come either from CSV text through Import or from
// hand-built packets, which also allow names and sizes that CSV text does not give.
// CMessageRecorder collects the messages, so it is set up before the export it watches. This host
// stands in for the user: it answers questions about existing files from a prepared queue and
// notes the names it was offered.
class CScriptedHost : public ICsvExportHost {
public:
    struct Reply {
        Answer answer;
        std::string name; // empty: keep the offered name
    };
    // Taken from the front, one for each question. What is left over stays for the next export
    // with the same host.
    std::deque<Reply> replies;
    std::vector<std::string> offered;
    int beeps = 0;

    // The name goes both ways: the offered one is noted before a reply may change it for the
    // caller. With no reply left the answer is to skip, so an unexpected question leaves the old
    // file alone and still shows in offered.
    Answer AskExistingFile(std::string& name) override
    {
        offered.push_back(name);
        if (replies.empty())
            return answerSkip;
        Reply r = replies.front();
        replies.pop_front();
        if (!r.name.empty())
            name = r.name;
        return r.answer;
    }
    void Beep() override { ++beeps; }
};

// A directory that cannot be opened gives an empty set, the same as an empty one. The set makes
// comparisons independent of the order in which readdir returns entries.
std::set<std::string> Files(const std::string& dir)
{
    std::set<std::string> out;
    if (DIR* d = opendir(dir.c_str())) {
        while (dirent* e = readdir(d))
            if (std::strcmp(e->d_name, ".") && std::strcmp(e->d_name, ".."))
                out.insert(e->d_name);
        closedir(d);
    }
    return out;
}

// One number fills the matrix, list and list file fields. The exception is a single list, which
// goes into list file 1: number 4 means list 4 of File1. The caller owns the result and has to
// expect null.
CItemList* Import(const std::string& text, CsvImportTarget::Kind kind, int number = 1)
{
    CsvImportTarget t;
    t.kind = kind;
    t.matrixNumber = number;
    t.listNumber = number;
    t.listFileNumber = kind == CsvImportTarget::list ? 1 : number;
    return ImportCsvBytes(text, t);
}

// The capacity is the size in bytes of the data packet that follows, for example 25 for a 1 x 1
// matrix.
Bytes MatrixHeader(const std::string& name, uint32_t capacity)
{
    return McsHeader(6, name, "", capacity);
}

// Builds a 16-byte head with rows at byte 8 and columns at byte 10, then 9 bytes for each cell: 1
// x 1 takes 16 + 9 = 25 bytes. Both counts are cut to one byte here, so 256 columns need patching
// by the caller.
Bytes MatrixData(int rows, int columns, uint8_t first)
{
    Bytes d(16 + 9 * rows * columns, 0);
    d[8] = static_cast<uint8_t>(rows);
    d[10] = static_cast<uint8_t>(columns);
    for (int i = 0; i < rows * columns; ++i) {
        // The same first byte goes into each cell and decides whether the matrix can be exported:
        // 0x10 with digit 1 comes out as "1".
        d[16 + 9 * i] = first;
        d[16 + 9 * i + 1] = static_cast<uint8_t>(1 + i % 9); // digit 1..9, exponent 0
    }
    return d;
}

// Appends the elements of from to into and deletes the emptied-out container from, which must not
// be used afterwards. On null, ASSERT_TRUE returns from Join only, and the calling test goes on.
void Join(CItemList* into, CItemList* from)
{
    ASSERT_TRUE(from);
    into->insert(into->end(), from->begin(), from->end());
    delete from;
}

TEST(CsvExport, MatrixAndListFilesAsTheyAreWritten)
{
    CMessageRecorder messages;
    CTempDir dir;
    ListOwner items(new CItemList);
    Join(items.list, Import("1.5,-2.5E-3\r1.2E12,=6/4\r", CsvImportTarget::matrix, 1));
    // Lists 1 and 3 of list file 2 (3 and 5 values).
    Join(items.list, Import("1,,1\r2,,2\r3,,3\r,,4\r,,5\r", CsvImportTarget::listFile, 2));
    // List 4 alone in its file: the export keeps its column, so three empty columns stand before
    // the values 7 and 8.
    Join(items.list, Import("7\r8\r", CsvImportTarget::list, 4));
    CScriptedHost host;
    ASSERT_TRUE(ExportCsv(items.list, dir.Path(), host));
    EXPECT_EQ(Files(dir.Path()), (std::set<std::string>{"MAT_A.CSV", "File2.CSV", "File1.CSV"}));
    // Values are written in the exporter's own form: the exponent gets two digits (E-3 becomes
    // E-03) and the fraction 6/4 is reduced to 1+1/2.
    EXPECT_EQ(ReadFileBytes(dir.File("MAT_A.CSV")), "1.5,-2.5E-03\r1.2E12,=1+1/2\r");
    EXPECT_EQ(ReadFileBytes(dir.File("File2.CSV")), "1,,1\r2,,2\r3,,3\r,,4\r,,5\r");
    EXPECT_EQ(ReadFileBytes(dir.File("File1.CSV")), ",,,7\r,,,8\r");
    // None of the three files existed before, so the host must not have been asked.
    EXPECT_TRUE(host.offered.empty());
    EXPECT_TRUE(messages.Records().empty());

    // What was written reads back as the same values.
    std::string back = ReadFileBytes(dir.File("MAT_A.CSV"));
    ListOwner again(Import(back, CsvImportTarget::matrix, 1));
    CTempDir second;
    ASSERT_TRUE(ExportCsv(again.list, second.Path(), host));
    // The text is compared in its normalized form, which a second export has to reproduce
    // unchanged.
    EXPECT_EQ(ReadFileBytes(second.File("MAT_A.CSV")), back);
}

TEST(CsvExport, ListsOfTheOtherLineAreConvertedFirst)
{
    CMessageRecorder messages;
    // A family B real list of 2 values: header and records.
    Bytes h(48, 0xFF);
    std::memcpy(h.data(), "VAL", 3);
    // Clears bytes 3 to 9 out of the 0xFF filling first; the type and the numbers are then set
    // within that range.
    std::memset(h.data() + 3, 0, 7);
    std::memcpy(h.data() + 4, "LT", 2);
    h[7] = 2;
    h[9] = 1;
    std::memcpy(h.data() + 10, "List 3", 6);
    h[26] = 'R';
    h[27] = 10;
    h[28] = h[29] = 0;
    // Two records of 14 bytes. Apart from the record number and the leading digit they differ only
    // in the last two bytes, which make the second value negative with exponent -1: 1.5 and
    // -2.5E-01 below.
    Bytes data = {0, 1, 0, 1, 1, 0x50, 0, 0, 0, 0, 0, 0, 0x01, 0x00,
                  0, 2, 0, 1, 2, 0x50, 0, 0, 0, 0, 0, 0, 0x50, 0x99};
    CCaptureChannelB channel(false);
    // The header has to be queued before the data, because packets are read back in this order.
    channel.AppendEntry(h.data(), 48);
    channel.AppendEntry(data.data(), static_cast<uint32_t>(data.size()));
    uint8_t first[48];
    // The header is taken off the channel here and handed to ReceiveFamilyB, which gets the
    // records from the channel itself.
    ASSERT_TRUE(channel.ReceivePacket(first, 48, 0));
    ListOwner items(ReceiveFamilyB(&channel, first, 48));
    ASSERT_TRUE(items.list);
    CTempDir dir;
    CScriptedHost host;
    ASSERT_TRUE(ExportCsv(items.list, dir.Path(), host));
    EXPECT_EQ(Files(dir.Path()), (std::set<std::string>{"List3.CSV"}));
    // The file name loses the space of "List 3".
    EXPECT_EQ(ReadFileBytes(dir.File("List3.CSV")), "1.5\r-2.5E-01\r");
    EXPECT_TRUE(messages.Records().empty());

    // A conversion that runs out of memory says so once and writes nothing.
    CTempDir none;
    CCaptureChannel::SetMemoryLimitForTesting(256 * 8 + 48);
    // The result is only stored here, so that the static limit is lifted before a check can fail
    // and does not carry over into other tests.
    bool exported = ExportCsv(items.list, none.Path(), host);
    CCaptureChannel::SetMemoryLimitForTesting(SIZE_MAX);
    EXPECT_FALSE(exported);
    EXPECT_EQ(messages.Ids(), (std::vector<long>{6036}));
    EXPECT_TRUE(Files(none.Path()).empty());
}

TEST(CsvExport, NothingExportableOrTooLong)
{
    CTempDir dir;
    CScriptedHost host;
    struct Case {
        std::vector<std::pair<Bytes, Bytes>> packets;
    };
    // In size an ordinary 1 x 2 matrix; the first byte 0x90 in its cells, where the exportable
    // ones have 0x10, is what gets it refused.
    Bytes complexData = MatrixData(1, 2, 0x90);
    Bytes big = MatrixData(1, 1, 0x10);
    // The count is stored low byte first: 0 + 1 * 256.
    big[10] = 0; // 256 columns in bytes 10-11
    big[11] = 1;
    // Grows the data to the 16 + 9 * 256 = 2320 bytes that 256 columns take, so that the matrix is
    // refused for its width and not for missing data.
    big.resize(16 + 9 * 256, 0);
    std::vector<std::vector<std::pair<Bytes, Bytes>>> cases = {
        {{MatrixHeader("MAT_A", static_cast<uint32_t>(complexData.size())), complexData}},
        {{MatrixHeader("MAT_B", static_cast<uint32_t>(big.size())), big}},
        {{MatrixHeader("MAT_C", 16), MatrixData(0, 0, 0x10)}},
    };
    for (const auto& packets : cases) {
        // A new recorder for each case, so the one message expected below belongs to this case
        // alone.
        CMessageRecorder messages;
        ListOwner items(ReceiveC(packets));
        ASSERT_TRUE(items.list);
        EXPECT_FALSE(ExportCsv(items.list, dir.Path(), host));
        EXPECT_EQ(messages.Ids(), (std::vector<long>{6310}));
    }
    EXPECT_TRUE(Files(dir.Path()).empty());

    // More than 180 records.
    CMessageRecorder messages;
    std::vector<std::pair<Bytes, Bytes>> many;
    // 181 is the smallest count over the limit. Each matrix is exportable by itself, so only their
    // number can cause the refusal.
    for (int i = 0; i < 181; ++i)
        many.push_back({MatrixHeader("M" + std::to_string(i), 25), MatrixData(1, 1, 0x10)});
    ListOwner items(ReceiveC(many));
    ASSERT_TRUE(items.list);
    EXPECT_FALSE(ExportCsv(items.list, dir.Path(), host));
    EXPECT_EQ(messages.Ids(), (std::vector<long>{6310}));
    EXPECT_TRUE(Files(dir.Path()).empty());
}

TEST(CsvExport, NamesNeverLeaveTheDirectory)
{
    CMessageRecorder messages;
    CTempDir parent;
    // The target lies one level below parent, so a file that climbs out by one step would show in
    // the listing of parent.
    std::string dir = parent.File("out");
    ASSERT_EQ(mkdir(dir.c_str(), 0755), 0);
    Bytes data = MatrixData(1, 1, 0x10);
    auto size = static_cast<uint32_t>(data.size());
    ListOwner items(ReceiveC({
        {MatrixHeader("../../x", size), data},
        {MatrixHeader("/etc/pw", size), data},
        {MatrixHeader(std::string("a\x01 b:*?|", 8), size), data},
        {MatrixHeader("..", size), data},
    }));
    ASSERT_TRUE(items.list);
    CScriptedHost host;
    ASSERT_TRUE(ExportCsv(items.list, dir, host));
    EXPECT_EQ(Files(parent.Path()), (std::set<std::string>{"out"}));
    // Slashes, the control character, the space and :*?| are dropped while dots stay: "../../x"
    // becomes "....x", and ".." with .CSV added becomes "...CSV", an ordinary file name.
    EXPECT_EQ(Files(dir), (std::set<std::string>{"....x.CSV", "etcpw.CSV", "ab.CSV", "...CSV"}));
    EXPECT_TRUE(messages.Records().empty());
}

TEST(CsvExport, ExistingFilesAreAskedAbout)
{
    CMessageRecorder messages;
    CTempDir parent;
    std::string dir = parent.File("out");
    ASSERT_EQ(mkdir(dir.c_str(), 0755), 0);
    Bytes data = MatrixData(1, 1, 0x10);
    auto size = static_cast<uint32_t>(data.size());
    ListOwner items(ReceiveC({
        {MatrixHeader("MAT_A", size), data},
        {MatrixHeader("MAT_B", size), data},
        {MatrixHeader("MAT_C", size), data},
        {MatrixHeader("MAT_D", size), data},
        {MatrixHeader("MAT_E", size), data},
    }));
    ASSERT_TRUE(items.list);
    auto file = [&dir](const std::string& name) { return dir + "/" + name; };
    ASSERT_TRUE(WriteFileBytes(file("MAT_A.CSV"), "old A"));
    ASSERT_TRUE(WriteFileBytes(file("MAT_B.CSV"), "old B"));
    // MAT_C.CSV is a link to a file outside the directory.
    ASSERT_TRUE(WriteFileBytes(parent.File("secret"), "keep"));
    // A question about this name concerns the link, but saving writes to the file behind it, as
    // the checks on secret and on the link show.
    ASSERT_EQ(symlink(parent.File("secret").c_str(), file("MAT_C.CSV").c_str()), 0);
    ASSERT_TRUE(WriteFileBytes(file("MAT_D.CSV"), "old D"));
    ASSERT_TRUE(WriteFileBytes(file("MAT_E.CSV"), "old E"));

    CScriptedHost host;
    using A = ICsvExportHost;
    host.replies = {
        {A::answerSkip, ""},                     // MAT_A: skipped
        {A::answerSave, "VERYLONGFILENAME"},     // MAT_B: shortened and offered again
        {A::answerSave, ""},                     //   VERYLONG.CSV taken
        {A::answerSave, ""},                     // MAT_C: the file the link points to is replaced
        {A::answerSave, "../up"},                // MAT_D: cleaned and offered again
        {A::answerSave, ""},                     //   ..up taken
        {A::answerCancel, ""},                   // MAT_E: the export ends
    };
    // Cancelling at MAT_E still counts as success, and the files saved before it stay.
    ASSERT_TRUE(ExportCsv(items.list, dir, host));
    // A name the user changes is cleaned and offered once more, even if no such file exists.
    // VERYLONGFILENAME is cut to 8 characters and gets .CSV; "../up" loses its slash and gets no
    // extension.
    EXPECT_EQ(host.offered, (std::vector<std::string>{"MAT_A.CSV", "MAT_B.CSV", "VERYLONG.CSV", "MAT_C.CSV",
                                                       "MAT_D.CSV", "..up", "MAT_E.CSV"}));
    EXPECT_EQ(ReadFileBytes(file("MAT_A.CSV")), "old A");
    EXPECT_EQ(ReadFileBytes(file("MAT_B.CSV")), "old B");
    EXPECT_EQ(ReadFileBytes(file("VERYLONG.CSV")), "1\r");
    EXPECT_EQ(ReadFileBytes(file("..up")), "1\r");
    EXPECT_EQ(ReadFileBytes(parent.File("secret")), "1\r");
    struct stat link {};
    // lstat looks at the link itself; stat would follow it and report the regular file behind it.
    ASSERT_EQ(lstat(file("MAT_C.CSV").c_str(), &link), 0);
    EXPECT_TRUE(S_ISLNK(link.st_mode));
    EXPECT_EQ(ReadFileBytes(file("MAT_D.CSV")), "old D");
    EXPECT_EQ(ReadFileBytes(file("MAT_E.CSV")), "old E");
    EXPECT_EQ(Files(parent.Path()), (std::set<std::string>{"out", "secret"}));

    // Overwriting an existing writable file under its own name.
    host.replies = {{A::answerSave, ""}};
    // MAT_A.CSV still holds "old A" from the skipped question, so this export asks again and this
    // time replaces it.
    ListOwner one(ReceiveC({{MatrixHeader("MAT_A", size), data}}));
    ASSERT_TRUE(ExportCsv(one.list, dir, host));
    EXPECT_EQ(ReadFileBytes(file("MAT_A.CSV")), "1\r");
    EXPECT_TRUE(messages.Records().empty());
}

TEST(CsvExport, FileThatCannotBeCreatedShows6033)
{
    CMessageRecorder messages;
    CTempDir parent;
    std::string dir = parent.File("ro");
    // Mode 0555 lets an ordinary user list the directory but create nothing in it.
    ASSERT_EQ(mkdir(dir.c_str(), 0555), 0);
    // Root writes into any directory, but into none of /proc.
    if (geteuid() == 0)
        dir = "/proc";
    ListOwner items(Import("1\r", CsvImportTarget::matrix));
    CScriptedHost host;
    EXPECT_FALSE(ExportCsv(items.list, dir, host));
    EXPECT_EQ(messages.Ids(), (std::vector<long>{6033}));
}

TEST(CsvExport, MissingDirectoryShows6033)
{
    CMessageRecorder messages;
    CTempDir parent;
    ListOwner items(Import("1\r", CsvImportTarget::matrix));
    CScriptedHost host;
    // The path is only named, never created: the export must report the missing directory with the
    // same message instead of making it.
    EXPECT_FALSE(ExportCsv(items.list, parent.File("none"), host));
    EXPECT_EQ(messages.Ids(), (std::vector<long>{6033}));
}

} // namespace
