// Item files of any size or kind: catalog lines are bounded by the longest
// record the format can need, and FIFOs (inputs of unknown size, read
// once, as they come) read like the files they carry, under the same
// limits.

#include "items/CTextFile.h"
#include "catalog/ItemFiles.h"
#include "support/FifoFeeder.h"
#include "support/ListOwner.h"
#include "support/MessageRecorder.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string Fixture(const std::string& name)
{
    return ReadFileBytes(std::string(VX380_TEST_DATA) + "/" + name);
}

CItemList* ReadItems(const std::string& path)
{
    return path.size() > 4 && path.compare(path.size() - 4, 4, ".tlv") == 0 ? ReadRawItemFile(path)
                                                                            : ReadCatalogFile(path);
}

// What a list holds, as the bytes of its raw item file.
std::string RawBytes(CItemList* list, const CTempDir& dir)
{
    const std::string path = dir.File("compare.tlv");
    if (!list || !WriteRawItemFile(path, list))
        return "<none>";
    return ReadFileBytes(path);
}

// A regular file of `length` zero bytes (a hole, no disk space) after
// `before` and ending in CR LF.
void MakeLongLineFile(const std::string& path, const std::string& before, uint64_t length)
{
    ASSERT_TRUE(WriteFileBytes(path, before));
    ASSERT_EQ(::truncate(path.c_str(), static_cast<off_t>(before.size() + length)), 0);
    int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::write(fd, "\r\nend\r\n", 7), 7);
    ::close(fd);
}

const char kProgramHeader[] = "%Header Record\r\nFormat:TXT\r\nCommunication SW:0\r\nData Type:PG\r\n";

std::string Program(const std::string& capacity)
{
    return std::string(kProgramHeader) + "Capacity:" + capacity +
           "\r\nFile Name:A\r\nGroup Name:\r\nPassword:\r\nOption1:\r\nOption2:\r\nOption3:\r\nOption4:\r\n"
           "%Data Record\r\n\"AB\"\r\n%End\r\n";
}

} // namespace

TEST(BoundedInput, ALineLongerThanAnyRecordIsRefusedAtItsNumberBeforeItIsKept)
{
    CTempDir dir;
    const std::string path = dir.File("long.cat");
    const uint64_t longest = CTextFile::kMaxLineBytes;
    // The longest line a record can need reads whole (a data block of the
    // largest size, 16 characters of escape text a byte).
    MakeLongLineFile(path, "first\r\n", longest - 2);
    {
        CMessageRecorder rec;
        CTextFile file;
        ASSERT_TRUE(file.Open(path, CTextFile::modeRead));
        std::string line;
        ASSERT_TRUE(file.ReadLine(line));
        ASSERT_TRUE(file.ReadLine(line));
        EXPECT_EQ(line.size(), longest);
        ASSERT_TRUE(file.ReadLine(line));
        EXPECT_EQ(line, "end\r\n");
        EXPECT_TRUE(rec.Records().empty());
    }
    // One byte more is refused at that line, naming the file and why; the
    // file reads no further.
    MakeLongLineFile(path, "first\r\n", longest - 1);
    CMessageRecorder rec;
    CTextFile file;
    ASSERT_TRUE(file.Open(path, CTextFile::modeRead));
    std::string line;
    ASSERT_TRUE(file.ReadLine(line));
    EXPECT_FALSE(file.ReadLine(line));
    EXPECT_TRUE(line.empty());
    EXPECT_FALSE(file.ReadLine(line));
    ASSERT_EQ(rec.Ids(), std::vector<long>{6006});
    EXPECT_EQ(rec.Records()[0].text,
              "Oprav chybu v řádku 2\nSoubor: " + path + "\nDůvod: řádek je delší, než formát dovoluje");
}

TEST(BoundedInput, AFifoReadsLikeTheFileItCarries)
{
    for (const char* name : {"familyb/whole-document.cat", "familyc/items.cat", "familyb/whole-document.tlv",
                             "familyc/items.tlv", "familyc/backup.cat", "familyb/texts-memories.cat",
                             "familyb/texts-memories.tlv"}) {
        SCOPED_TRACE(name);
        CTempDir dir;
        const std::string bytes = Fixture(name);
        ASSERT_FALSE(bytes.empty());
        const std::string extension = std::string(name).substr(std::string(name).rfind('.'));
        const std::string fifo = dir.File("fifo" + extension);
        CFifoFeeder feeder(fifo, bytes);
        ASSERT_TRUE(feeder.Made());
        CMessageRecorder rec;
        ListOwner fromFifo(ReadItems(fifo));
        ASSERT_NE(fromFifo.list, nullptr);
        EXPECT_TRUE(rec.Records().empty()) << rec.Records()[0].text;
        ListOwner fromFile(ReadItems(std::string(VX380_TEST_DATA) + "/" + name));
        EXPECT_EQ(RawBytes(fromFifo.list, dir), RawBytes(fromFile.list, dir));
    }
}

TEST(BoundedInput, ACutFifoFailsAsTheCutFileDoes)
{
    // Sizes read from a FIFO are checked against the bytes it really
    // gives before anything is allocated for them, as against a file's size.
    for (const char* name : {"familyb/whole-document.tlv", "familyc/items.tlv", "familyb/images-picture.tlv",
                             "familyb/texts-memories.cat", "familyb/whole-document.cat", "familyc/items.cat"}) {
        const std::string whole = Fixture(name);
        const std::string extension = std::string(name).substr(std::string(name).rfind('.'));
        for (size_t cut : {whole.size() / 3, whole.size() / 2, whole.size() - 1}) {
            SCOPED_TRACE(std::string(name) + " cut at " + std::to_string(cut));
            CTempDir dir;
            const std::string part = whole.substr(0, cut);
            ASSERT_TRUE(WriteFileBytes(dir.File("file" + extension), part));
            CFifoFeeder feeder(dir.File("fifo" + extension), part);
            std::vector<long> ids[2];
            bool read[2] = {};
            for (int i = 0; i < 2; ++i) {
                CMessageRecorder rec;
                ListOwner list(ReadItems(dir.File((i ? "fifo" : "file") + extension)));
                read[i] = list.list != nullptr;
                ids[i] = rec.Ids();
            }
            EXPECT_EQ(read[1], read[0]);
            EXPECT_EQ(ids[1], ids[0]);
        }
    }
}

TEST(BoundedInput, AFifoIsChargedForTheBytesItGaveAsAFileForItsSize)
{
    // A block claimed far beyond what the input can stand for is refused
    // whether the size is known or not.
    struct Case {
        const char* what;
        std::string text;
        bool read;
    } cases[] = {
        {"a program as large as it says", Program("12"), true},
        {"a program far larger than its file", Program("16000000"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CTempDir dir;
        ASSERT_TRUE(WriteFileBytes(dir.File("file.cat"), c.text));
        CFifoFeeder feeder(dir.File("fifo.cat"), c.text);
        for (const char* name : {"file.cat", "fifo.cat"}) {
            SCOPED_TRACE(name);
            CMessageRecorder rec;
            ListOwner list(ReadCatalogFile(dir.File(name)));
            EXPECT_EQ(list.list != nullptr, c.read);
            EXPECT_EQ(rec.Ids(), c.read ? std::vector<long>{} : std::vector<long>{6006});
        }
    }
}
