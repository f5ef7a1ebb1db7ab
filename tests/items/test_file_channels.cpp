// The catalog text channel and the raw item file channel on real files.
#include "items/CRawItemFile.h"
#include "items/CTextFile.h"
#include "support/MessageRecorder.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <numeric>
#include <vector>

namespace {

// Puts the catalog text channel, CTextFile, and the packet channel, CRawItemFile, through real
// files in temporary directories, together with the two parsers that take a catalog line apart.
// Text comes in line by line with its line end attached, so an empty string means the end of the
// file and not a blank line. Packets are a colon, the data and a checksum, written whole or in
// parts and read back in the same parts. Writers are closed by their scope before a test looks at
// the file, and failures are told apart by the message numbers in CMessageRecorder.
std::vector<std::string> ReadAllLines(const std::string& path, CTextFile& f)
{
    std::vector<std::string> lines;
    EXPECT_TRUE(f.Open(path, CTextFile::modeRead));
    std::string line;
    while (f.ReadLine(line) && !line.empty())
        lines.push_back(line);
    return lines;
}

} // namespace

TEST(TextFile, ReadsLinesOfAnyLengthAcrossBufferBoundaries)
{
    CTempDir dir;
    // Line lengths around the 4096-byte buffer and far beyond it.
    std::vector<size_t> lengths = {0, 1, 4093, 4094, 4095, 4096, 4097, 9000, 20000, 3};
    std::string content;
    std::vector<std::string> expected;
    for (size_t i = 0; i < lengths.size(); ++i) {
        // Each line gets its own letter, so lines that are swapped, merged or cut at a buffer edge
        // show up. The lengths leave out the line end: 4094 comes to 4096 bytes with CR LF.
        std::string line(lengths[i], static_cast<char>('a' + i));
        line += "\r\n";
        expected.push_back(line);
        content += line;
    }
    content += "tail without end";
    expected.push_back("tail without end");
    ASSERT_TRUE(WriteFileBytes(dir.File("a.cat"), content));

    CMessageRecorder rec;
    CTextFile f;
    // Ten lines, the unfinished tail and the empty read that ends the loop make 12 counted reads.
    auto lines = ReadAllLines(dir.File("a.cat"), f);
    EXPECT_EQ(lines, expected);
    // The end of the file reads as an empty line, and is counted.
    EXPECT_EQ(f.GetLineNumber(), static_cast<int>(expected.size()) + 1);
    EXPECT_TRUE(rec.Records().empty());
}

TEST(TextFile, ReadPositionRestoresLineAndCounter)
{
    CTempDir dir;
    std::string content;
    for (int i = 0; i < 2000; ++i)
        content += "line " + std::to_string(i) + "\r\n";
    ASSERT_TRUE(WriteFileBytes(dir.File("p.cat"), content));
    CTextFile f;
    ASSERT_TRUE(f.Open(dir.File("p.cat"), CTextFile::modeRead));
    std::string line;
    for (int i = 0; i < 700; ++i)
        ASSERT_TRUE(f.ReadLine(line));
    uint32_t pos = 0;
    int number = 0;
    // The position is that of the next unread line, not of the file pointer, which may be ahead
    // because of buffering. Here it is 10 * 8 + 90 * 9 + 600 * 10 = 6890, as the lines grow with
    // their numbers.
    ASSERT_TRUE(f.GetReadPosition(&pos, &number));
    EXPECT_EQ(number, 700);
    EXPECT_EQ(pos, content.find("line 700\r\n"));
    ASSERT_TRUE(f.ReadLine(line));
    ASSERT_TRUE(f.ReadLine(line));
    ASSERT_TRUE(f.SetReadPosition(pos, number));
    ASSERT_TRUE(f.ReadLine(line));
    EXPECT_EQ(line, "line 700\r\n");
    EXPECT_EQ(f.GetLineNumber(), 701);
    ASSERT_TRUE(f.Rewind());
    EXPECT_EQ(f.GetLineNumber(), 0);
    ASSERT_TRUE(f.ReadLine(line));
    EXPECT_EQ(line, "line 0\r\n");
}

TEST(TextFile, WritesCrLfAndReportsOpenFailure)
{
    CTempDir dir;
    CMessageRecorder rec;
    {
        CTextFile f;
        ASSERT_TRUE(f.Open(dir.File("w.cat"), CTextFile::modeWrite));
        ASSERT_TRUE(f.WriteLine("%Header Record"));
        ASSERT_TRUE(f.WriteLine(""));
    }
    EXPECT_EQ(ReadFileBytes(dir.File("w.cat")), "%Header Record\r\n\r\n");

    CTextFile g;
    std::string missing = dir.File("missing/none.cat");
    EXPECT_FALSE(g.Open(missing, CTextFile::modeRead));
    ASSERT_EQ(rec.Ids(), std::vector<long>{6000});
    EXPECT_NE(rec.Records()[0].text.find(missing), std::string::npos);
}

TEST(TextFile, SaveReplacesOldFileOnlyWhenCommitted)
{
    CTempDir dir;
    std::string path = dir.File("doc.cat");
    ASSERT_TRUE(WriteFileBytes(path, "old"));
    {
        CTextFile f;
        ASSERT_TRUE(f.CreateForSave(path));
        ASSERT_TRUE(f.WriteLine("new"));
        // After this the destructor must find nothing left to commit, and the old file stays in
        // place.
        f.AbandonSave();
    }
    EXPECT_EQ(ReadFileBytes(path), "old");
    {
        CTextFile f;
        ASSERT_TRUE(f.CreateForSave(path));
        ASSERT_TRUE(f.WriteLine("new"));
        // Not committed: the destructor throws the new content away.
    }
    EXPECT_EQ(ReadFileBytes(path), "old");
    {
        CTextFile f;
        ASSERT_TRUE(f.CreateForSave(path));
        ASSERT_TRUE(f.WriteLine("new"));
        // Only this call puts the new content at the path. The scope ends before the file is read,
        // so the check sees what remains after the destructor.
        ASSERT_TRUE(f.CommitSave());
    }
    EXPECT_EQ(ReadFileBytes(path), "new\r\n");
    // No temporary file is left behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1);
}

TEST(FieldParsing, GetToken)
{
    // The result is the index after the delimiter, or that of the line end when no delimiter comes
    // first: Format: gives 7, TXT before CR gives 10. Leading blanks are skipped. Blanks alone
    // give an empty token and the line end's index, while -1 means that nothing was left to read;
    // a start of -1 gives -1 again, so calls can be chained.
    struct Case {
        std::string line;
        int start;
        const char* delim;
        int next;
        std::string token;
    } cases[] = {
        {"Format:TXT\r\n", 0, ":", 7, "Format"},
        {"Format:TXT\r\n", 7, " ", 10, "TXT"},
        {"Format:TXT more\r\n", 7, " ", 11, "TXT"},
        {"File Name:  MY PROG\tx\r\n", 10, "\t", 20, "MY PROG"},
        {"Group Name:\r\n", 11, "\t", -1, ""},
        {"Group Name:   \r\n", 11, "\t", 14, ""},
        {"abc", 0, ":", 3, "abc"},
        {"abc", 3, ":", -1, ""},
        {"abc", -1, ":", -1, ""},
        {"\r\n", 0, ":", -1, ""},
        {"a::b", 0, "::", 2, "a"},  // only the first character delimits
        {"unix\n", 0, ":", 4, "unix"},
    };
    for (const auto& c : cases) {
        // Filled beforehand to prove that the token is cleared even when the result is -1.
        std::string token = "junk";
        EXPECT_EQ(GetToken(c.line, c.start, c.delim, token), c.next) << c.line;
        EXPECT_EQ(token, c.token) << c.line;
    }
}

TEST(FieldParsing, MatchKeyword)
{
    // The position moves past the word whether it matches or not, so a caller trying several
    // keywords must start again from the old position. Case is ignored and the line's word may be
    // longer than the keyword, but not shorter. An empty line leaves the position at 0.
    struct Case {
        std::string line;
        const char* keyword;
        bool match;
        int next;
    } cases[] = {
        {"Format:TXT\r\n", "Format", true, 7},
        {"format:TXT\r\n", "Format", true, 7},
        {"FORMATTING:TXT\r\n", "Format", true, 11},  // a longer word matches
        {"Form:TXT\r\n", "Format", false, 5},
        {"  %Header Record\r\n", "%Header Record", true, 16},
        {"\r\n", "Format", false, 0},
        {"Option1:\r\n", "Option1", true, 8},
        {"Option1:\r\n", "Option2", false, 8},
    };
    for (const auto& c : cases) {
        int pos = 0;
        EXPECT_EQ(MatchKeyword(c.line, pos, ":", c.keyword), c.match) << c.line;
        EXPECT_EQ(pos, c.next) << c.line;
    }
}

TEST(RawItemFile, PacketsRoundTripAndBadFramingIsRefused)
{
    CTempDir dir;
    std::string path = dir.File("a.tlv");
    uint8_t bytes[48];
    for (int i = 0; i < 48; ++i)
        bytes[i] = static_cast<uint8_t>(i * 37);
    {
        CRawItemFile f;
        ASSERT_TRUE(f.Open(path, CRawItemFile::modeWrite));
        ASSERT_TRUE(f.WritePacket(bytes, 48));
    }
    std::string raw = ReadFileBytes(path);
    // One colon, 48 data bytes and one checksum byte. The data adds up to 41736, which is 8 modulo
    // 256, so the checksum is 248 and everything after the colon sums to 0.
    ASSERT_EQ(raw.size(), 50u);
    EXPECT_EQ(raw[0], ':');
    uint8_t sum = 0;
    for (size_t i = 1; i < raw.size(); ++i)
        sum = static_cast<uint8_t>(sum + static_cast<uint8_t>(raw[i]));
    EXPECT_EQ(sum, 0);

    // Read whole, and with the first 4 bytes already read.
    for (uint16_t already : {uint16_t(0), uint16_t(4)}) {
        CRawItemFile f;
        ASSERT_TRUE(f.Open(path, CRawItemFile::modeRead));
        uint8_t back[48] = {};
        // A caller may read the start of a header to see what follows. It then has to take the
        // colon itself and leave the bytes at the front of the buffer, because ReadPacket fills in
        // just the rest but checks the sum over all 48.
        if (already) {
            uint8_t colon;
            ASSERT_TRUE(f.ReadExact(&colon, 1));
            ASSERT_TRUE(f.ReadExact(back, already));
        }
        ASSERT_TRUE(f.ReadPacket(back, 48, already));
        EXPECT_EQ(0, memcmp(back, bytes, 48));
        EXPECT_TRUE(f.AtEnd());
    }

    // Wrong framing and a wrong checksum share message 6003, while a file that ends too early
    // gives 6001. The 30-byte case has its colon but just 29 of the 48 data bytes.
    struct Bad {
        std::string content;
        long id;
    } bad[] = {
        {"#" + raw.substr(1), 6003},                          // no ':'
        {raw.substr(0, 49) + char(raw[49] + 1), 6003},        // wrong checksum
        {raw.substr(0, 30), 6001},                            // truncated
        {"", 6001},
    };
    for (const auto& b : bad) {
        ASSERT_TRUE(WriteFileBytes(path, b.content));
        CMessageRecorder rec;
        CRawItemFile f;
        ASSERT_TRUE(f.Open(path, CRawItemFile::modeRead));
        uint8_t back[48];
        EXPECT_FALSE(f.ReadPacket(back, 48, 0));
        EXPECT_EQ(rec.Ids(), std::vector<long>{b.id});
    }
}

TEST(RawItemFile, ChecksumOfARecordInSeveralBlocks)
{
    // A memory record of a 65000-byte part and a shorter one: the long part
    // adds its plain sum, the short one its two's complement, and the
    // total is not negated because the last part is short.
    std::vector<uint8_t> first(65000), second(1000);
    for (size_t i = 0; i < first.size(); ++i)
        first[i] = static_cast<uint8_t>(i * 7 + 3);
    for (size_t i = 0; i < second.size(); ++i)
        second[i] = static_cast<uint8_t>(i * 13 + 1);
    uint8_t sum1 = static_cast<uint8_t>(std::accumulate(first.begin(), first.end(), 0u));
    uint8_t sum2 = static_cast<uint8_t>(std::accumulate(second.begin(), second.end(), 0u));
    // With these bytes sum1 is 236 and sum2 is 36, so 200 is expected. A zero sum1 would equal its
    // own negation, and the checks could not tell the two rules apart.
    ASSERT_NE(sum1, 0);
    uint8_t expected = static_cast<uint8_t>(sum1 - sum2);

    CTempDir dir;
    std::string path = dir.File("m.tlv");
    {
        CRawItemFile f;
        ASSERT_TRUE(f.Open(path, CRawItemFile::modeWrite));
        ASSERT_TRUE(f.WritePart(first.data(), 65000, CRawItemFile::partFirst));
        ASSERT_TRUE(f.WritePart(second.data(), 1000, CRawItemFile::partLast));
        // One long block alone gets the ordinary checksum.
        ASSERT_TRUE(f.WritePart(first.data(), 65000, CRawItemFile::partWhole));
        // Two long blocks: sum of both, negated at the end.
        ASSERT_TRUE(f.WritePart(first.data(), 65000, CRawItemFile::partFirst));
        ASSERT_TRUE(f.WritePart(first.data(), 65000, CRawItemFile::partLast));
    }
    std::string raw = ReadFileBytes(path);
    // Three records lie one after another, each with a colon and a checksum around its data. The
    // checksums are at 66001, at 66001 + 65002 and at the end, with the values 200, 20 and 40.
    ASSERT_EQ(raw.size(), 1 + 66000 + 1 + 1 + 65000 + 1 + 1 + 130000 + 1u);
    EXPECT_EQ(static_cast<uint8_t>(raw[66001]), expected);
    EXPECT_EQ(static_cast<uint8_t>(raw[66001 + 65002]), static_cast<uint8_t>(-sum1));
    EXPECT_EQ(static_cast<uint8_t>(raw.back()), static_cast<uint8_t>(-(2 * sum1)));

    CMessageRecorder rec;
    CRawItemFile f;
    ASSERT_TRUE(f.Open(path, CRawItemFile::modeRead));
    std::vector<uint8_t> a(65000), b(1000);
    ASSERT_TRUE(f.ReadPart(a.data(), 65000, CRawItemFile::partFirst));
    ASSERT_TRUE(f.ReadPart(b.data(), 1000, CRawItemFile::partLast));
    EXPECT_EQ(a, first);
    EXPECT_EQ(b, second);
    ASSERT_TRUE(f.ReadPart(a.data(), 65000, CRawItemFile::partWhole));
    ASSERT_TRUE(f.ReadPart(a.data(), 65000, CRawItemFile::partFirst));
    ASSERT_TRUE(f.ReadPart(a.data(), 65000, CRawItemFile::partLast));
    EXPECT_TRUE(f.AtEnd());
    EXPECT_TRUE(rec.Records().empty());

    // A record read as one long block does not match the split checksum.
    CRawItemFile g;
    ASSERT_TRUE(g.Open(path, CRawItemFile::modeRead));
    std::vector<uint8_t> whole(66000);
    // Read in one piece, the 66000 bytes would need the checksum 240, not the stored 200. Reader
    // and writer therefore have to split a record at the same places.
    EXPECT_FALSE(g.ReadPart(whole.data(), 66000, CRawItemFile::partWhole));
    EXPECT_EQ(rec.Ids(), std::vector<long>{6003});
}

TEST(RawItemFile, ReadsThroughItsBufferAndCountsWhatIsLeft)
{
    // Reads of every size, across the buffer's edges: the bytes come in
    // order and what is left is the size at opening less what was read.
    CTempDir dir;
    std::string path = dir.File("big.tlv");
    std::string content(300000, '\0');
    // The term i / 251 shifts the pattern, which would otherwise repeat every 256 bytes and hide a
    // read from the wrong offset.
    for (size_t i = 0; i < content.size(); ++i)
        content[i] = static_cast<char>(i * 31 + i / 251);
    ASSERT_TRUE(WriteFileBytes(path, content));
    CRawItemFile f;
    ASSERT_TRUE(f.Open(path, CRawItemFile::modeRead));
    EXPECT_EQ(f.Remaining(), content.size());
    // The file grows after opening; the reader goes by the size it saw.
    {
        FILE* more = std::fopen(path.c_str(), "ab");
        ASSERT_NE(more, nullptr);
        std::fputs("tail", more);
        std::fclose(more);
    }
    size_t at = 0;
    // The first three reads end at 65534, so the 7-byte read straddles offset 65536; 70000 and
    // 65536 then ask for large pieces from uneven positions.
    const uint32_t sizes[] = {1, 3, 65530, 7, 70000, 1, 65536, 2};
    for (uint32_t n : sizes) {
        std::string back(n, '\0');
        ASSERT_TRUE(f.ReadExact(back.data(), n)) << at;
        ASSERT_EQ(back, content.substr(at, n)) << at;
        at += n;
        EXPECT_EQ(f.Remaining(), content.size() - at);
    }
    std::string rest(content.size() - at, '\0');
    uint32_t got = 0;
    ASSERT_TRUE(f.Read(rest.data(), static_cast<uint32_t>(rest.size()), &got));
    EXPECT_EQ(got, rest.size());
    EXPECT_EQ(rest, content.substr(at));
    // AtEnd goes by the size at opening too, so it is true although four appended bytes are still
    // in the file.
    EXPECT_TRUE(f.AtEnd());
    // Bytes beyond the size at opening still read, and nothing is left.
    char tail[8] = {};
    // Asks for 8 bytes and gets 4: Read reports a short read through the count and still succeeds.
    // What is left stays at 0 instead of running below it.
    ASSERT_TRUE(f.Read(tail, sizeof tail, &got));
    EXPECT_EQ(std::string(tail, got), "tail");
    EXPECT_EQ(f.Remaining(), 0u);
}
