// The command line on inputs without end and outputs it may not or cannot
// write: every command ends with the program's message (file and reason),
// within a memory limit, and leaves the old files as they were.

#include "CliTestSupport.h"
#include "support/FifoFeeder.h"
#include "support/OrdinaryUser.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Runs the command line program on input that never ends, on a settings path that is a FIFO and on
// output it cannot write, then compares exit status, stderr and the files left behind. Each test
// sets its scene in a CTempDir, passes RunCli the arguments and, where needed, a CliOptions with
// memory limit, environment or user, and reads the CliResult. Two tests skip themselves where the
// machine cannot switch user or mount a filesystem. WithinMemory caps the first test at 1536 MiB
// (1536 * 2^20 = 1,610,612,736 bytes), except under AddressSanitizer.
CliOptions WithinMemory()
{
    CliOptions options;
#if !defined(__SANITIZE_ADDRESS__)
    // Sanitizers reserve vast address space of their own.
    options.memoryLimit = 1536ull << 20;
#endif
    return options;
}

} // namespace

TEST(CliBoundedInput, DevicesAndFifosWithoutEndEndWithTheirMessageWithinMemory)
{
    CTempDir dir;
    ASSERT_EQ(::symlink("/dev/zero", dir.File("zero.cat").c_str()), 0);
    ASSERT_EQ(::symlink("/dev/zero", dir.File("zero.tlv").c_str()), 0);
    // The first lines pass for a catalog; then lines go on for ever.
    CFifoFeeder fifo(dir.File("endless.cat"), "%Header Record\r\nFormat:TXT\r\n",
                      std::string(1022, 'x') + "\r\n");
    // The feeder's lines are 1022 + 2 = 1024 bytes long and do end, so the line length check
    // passes and only the limit on the whole size can stop the read.
    ASSERT_TRUE(fifo.Made());
    const std::string out = dir.File("out.cat");
    const std::string tooLong = "; Důvod: řádek je delší, než formát dovoluje\n";
    struct Case {
        std::vector<std::string> args;
        std::string err;
    } cases[] = {
        {{"list", dir.File("zero.cat")}, "vx380cli: Oprav chybu v řádku 1: Soubor: " + dir.File("zero.cat") + tooLong},
        {{"convert", dir.File("zero.cat"), out},
         "vx380cli: Oprav chybu v řádku 1: Soubor: " + dir.File("zero.cat") + tooLong},
        {{"list", dir.File("zero.tlv")}, "vx380cli: " + dir.File("zero.tlv") + " má chybný formát\n"},
        {{"list", dir.File("endless.cat")},
         "vx380cli: Nejde zavést ± " + dir.File("endless.cat") + ": Důvod: soubor je příliš velký\n"},
        {{"convert", dir.File("endless.cat"), out},
         "vx380cli: Nejde zavést ± " + dir.File("endless.cat") + ": Důvod: soubor je příliš velký\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args[0] + " " + c.args[1]);
        CliResult r = RunCli(c.args, WithinMemory());
        EXPECT_EQ(r.status, 1) << r.err;
        EXPECT_EQ(r.err, c.err);
        // The cases share one output path, so a file left by a failed convert would also fail the
        // cases after it.
        EXPECT_FALSE(Exists(out));
    }
}

TEST(CliBoundedInput, ASettingsFileThatIsAFifoGivesTheDefaultsWithoutWaiting)
{
    CTempDir dir;
    // Nobody writes this FIFO: opening it to read as usual would wait for ever.
    ASSERT_EQ(::mkfifo(dir.File("VX380.INI").c_str(), 0600), 0);
    CliOptions options;
    // The program finds its settings through this variable, which points it at the FIFO instead of
    // a regular file.
    options.env = {"VX380_INI=" + dir.File("VX380.INI")};
    CliResult r = RunCli({"list", DataFile("familyc/items.cat")}, options);
    // Checked apart from the status, so that a hang on opening the FIFO shows up as such and not
    // just as a wrong exit code.
    EXPECT_FALSE(r.timedOut);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(SplitLines(r.out).at(0), "SYMBOLA RK");
}

TEST(CliOutputs, AFileTheUserMayNotWriteIsRefusedWithTheReasonAndKept)
{
    CTempDir dir;
    // The program may run as another user than the one who made the directory. With the directory
    // open to everybody, a refusal can only come from the mode of the file itself, even though a
    // new file could be created beside it.
    ASSERT_EQ(::chmod(dir.Path().c_str(), 0777), 0);
    const std::string old = "old\r";
    const std::string denied = ": Důvod: přístup odepřen\n";
    struct Case {
        std::vector<std::string> args;
        std::string file; // read-only before and after
        std::string err;
    } cases[] = {
        {{"convert", "--overwrite", "yes", DataFile("familyc/items.cat"), dir.File("out.cat")}, dir.File("out.cat"),
         "vx380cli: Nejde uložit ± " + dir.File("out.cat") + denied},
        {{"convert", "--overwrite", "yes", DataFile("familyc/items.cat"), dir.File("out.tlv")}, dir.File("out.tlv"),
         "vx380cli: Nejde uložit ± " + dir.File("out.tlv") + denied},
        {{"csv-import", "--overwrite", "yes", DataFile("csv/spreadsheet-lists.csv"), "--list-file", "1",
          dir.File("in.cat")},
         dir.File("in.cat"), "vx380cli: Nejde uložit ± " + dir.File("in.cat") + denied},
        // Not replaced, so not reported as replaced either.
        {{"csv-export", "--overwrite", "yes", DataFile("familyc/items.cat"), dir.Path(), "MAT_A"},
         dir.File("MAT_A.CSV"), "vx380cli: Selhalo uložení: Soubor: " + dir.File("MAT_A.CSV") + "; Důvod: přístup odepřen\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args[0] + " " + c.file);
        // The file is written first and made read-only after, since an ordinary user could not
        // fill it the other way round.
        ASSERT_TRUE(WriteFileBytes(c.file, old));
        ASSERT_EQ(::chmod(c.file.c_str(), 0444), 0);
        CliOptions options;
        // Root may write a 0444 file regardless of its mode, so the program has to run as an
        // ordinary user for the refusal to happen.
        if (::geteuid() == 0)
            options.uid = options.gid = kOrdinaryUser;
        CliResult r = RunCli(c.args, options);
        // Status 126 is taken as a failed switch of user. The skip leaves the whole test, not just
        // this case.
        if (r.status == 126)
            GTEST_SKIP() << "cannot switch to an ordinary user here";
        EXPECT_EQ(r.status, 1);
        // rfind with position 0 matches only at the start, so stderr must begin with the message
        // but may go on after it.
        EXPECT_EQ(r.err.rfind(c.err, 0), 0u) << r.err;
        EXPECT_EQ(r.err.find("(nahrazen)"), std::string::npos) << r.err;
        EXPECT_EQ(ReadFileBytes(c.file), old);
        // Removing the file depends on the directory's mode, not on the file's 0444. It has to go
        // before the next check, which then finds a temporary file left beside it, and the next
        // case starts from an empty directory.
        ASSERT_EQ(::unlink(c.file.c_str()), 0);
        EXPECT_TRUE(DirectoryEntries(dir.Path()).empty());
    }
}

TEST(CliOutputs, CsvExportOnAFullDiskReplacesNothingAndSaysSo)
{
    CTempDir dir;
    // Declared after dir and so destroyed before it, while the directory that holds the mount
    // point still exists.
    CSmallFilesystem disk(dir.File("disk"), "4k");
    if (!disk.Mounted())
        GTEST_SKIP() << "cannot mount a small filesystem here";
    // The old file takes the one page there is.
    const std::string old(4000, 'o');
    // 4000 bytes fit in the 4096 of the disk but leave no second page, so a new copy beside the
    // old file has no room.
    ASSERT_TRUE(WriteFileBytes(dir.File("disk/MAT_A.CSV"), old));
    CliResult r = RunCli({"csv-export", "--overwrite", "yes", DataFile("familyc/items.cat"), dir.File("disk"), "MAT_A"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err.find("(nahrazen)"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("Selhalo uložení: Soubor: " + dir.File("disk/MAT_A.CSV") + "; Důvod: disk je plný"),
              std::string::npos)
        << r.err;
    EXPECT_EQ(ReadFileBytes(dir.File("disk/MAT_A.CSV")), old);
    // The old file must be the only entry: a partly written temporary file may not stay on the
    // full disk.
    EXPECT_EQ(DirectoryEntries(dir.File("disk")), std::vector<std::string>{"MAT_A.CSV"});

    // Where it can replace the file, it says so.
    CTempDir roomy;
    // The same old content on an ordinary disk is the counterpart: it shows that the note checked
    // as absent above does appear after a real replacement.
    ASSERT_TRUE(WriteFileBytes(roomy.File("MAT_A.CSV"), old));
    CliResult replaced = RunCli({"csv-export", "--overwrite", "yes", DataFile("familyc/items.cat"), roomy.Path(), "MAT_A"});
    EXPECT_EQ(replaced.status, 0) << replaced.err;
    EXPECT_NE(replaced.err.find("MAT_A.CSV (nahrazen)"), std::string::npos) << replaced.err;
}
