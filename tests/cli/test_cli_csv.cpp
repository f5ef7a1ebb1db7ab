// CSV import and export as processes.

#include "CliTestSupport.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Each case is written in both file forms, and each result is read back through separate list and
// show runs, so the expected text depends on what reached the file and not on what the import kept
// in memory.
TEST(CliCsvImport, MakesAMatrixAListOrAListFile)
{
    struct Case {
        std::string csv;
        std::vector<std::string> target;
        std::string list;  // expected 'list' output of the result
        std::string show;  // expected 'show' output
    };
    // In the first case a space separates values as a comma does, so "1 2,3" fills three columns,
    // and a lower-case matrix letter is accepted. In the second, =6/4 becomes the mixed fraction 1
    // 1/2 and 0.000123 becomes 1.23 with exponent -4. In the third, each column becomes a list of
    // its own; the second column ends after one value, which a list file allows. An empty show
    // text skips that check.
    const Case cases[] = {
        {"1 2,3\r\n4,5,6\r\n", {"--matrix", "b"}, "SYMBOLA RK\n1    - Matrix\n1.1      MAT_B\n",
         "MAT_B : 2 rows, 3 columns\n[1,1] = 1\n[1,2] = 2\n[1,3] = 3\n[2,1] = 4\n[2,2] = 5\n[2,3] = 6\n"},
        {"1\r\n=6/4\r\n0.000123\r\n", {"--list", "3", "--file", "2"},
         "SYMBOLA RK\n1      - List File\n1.1      - File 2\n1.1.1        List 3\n",
         "List 3 : 3 data\n[1] = 1\n[2] = 1\u231F1\u231F2\n[3] = 1.23\u1D31-4\n"},
        {"1,4\r\n2\r\n", {"--list-file", "5"},
         "SYMBOLA RK\n1      - List File\n1.1      - File 5\n1.1.1        List 1\n1.1.2        List 2\n", ""},
    };
    for (const Case& c : cases) {
        for (const char* out : {"out.cat", "out.tlv"}) {
            CTempDir dir;
            ASSERT_TRUE(WriteFileBytes(dir.File("in.csv"), c.csv));
            // The nested Args puts the target options between the CSV file and the output path.
            CliResult r = RunCli(Args({"csv-import", dir.File("in.csv")}, Args(c.target, {dir.File(out)})));
            ASSERT_EQ(r.status, 0) << c.target[0] << ": " << r.err;
            EXPECT_TRUE(r.err.empty()) << r.err;
            EXPECT_EQ(RunCli({"list", dir.File(out)}).out, c.list) << c.target[0];
            if (!c.show.empty()) {
                EXPECT_EQ(RunCli({"show", dir.File(out)}).out, c.show) << c.target[0];
            }
        }
    }
}

// Status 1 stands for input or files that cannot be used, status 2 for arguments refused as wrong
// usage. The cases with status 2 name an existing CSV file, so a missing input cannot be what
// stops them.
TEST(CliCsvImport, BadInputExitsWithTheReasonAndWritesNothing)
{
    CTempDir dir;
    WriteFileBytes(dir.File("bad.csv"), "1,2\r\nx,3\r\n");
    WriteFileBytes(dir.File("empty.csv"), "");
    // Row 2 has one value where row 1 has two. As a matrix this is refused at row 2, column 2, the
    // place of the missing value.
    WriteFileBytes(dir.File("hole.csv"), "1,2\r\n3\r\n4,5\r\n");
    WriteFileBytes(dir.File("huge.csv"), "1E100\r\n");
    const std::string out = dir.File("out.cat");
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string err;  // "" any one line
    };
    // The message counts rows and columns from 1: "x" in bad.csv is row 2, column 1. The empty
    // file has a row but no column to name. Where the expected text is empty, only the status and
    // the one-line form are checked.
    const Case cases[] = {
        {{"csv-import", dir.File("bad.csv"), "--list-file", "1", out}, 1, "vx380cli: Chyba CSV: řádek 2,sloupec 1: Soubor: " + dir.File("bad.csv") + "\n"},
        {{"csv-import", dir.File("empty.csv"), "--list", "1", out}, 1, "vx380cli: Chyba CSV: řádek 1: Soubor: " + dir.File("empty.csv") + "\n"},
        {{"csv-import", dir.File("hole.csv"), "--matrix", "A", out}, 1, "vx380cli: Chyba CSV: řádek 2,sloupec 2: Soubor: " + dir.File("hole.csv") + "\n"},
        {{"csv-import", dir.File("huge.csv"), "--list", "1", out}, 1, "vx380cli: Chyba CSV: řádek 1,sloupec 1: Soubor: " + dir.File("huge.csv") + "\n"},
        {{"csv-import", dir.File("missing.csv"), "--list", "1", out}, 1, "vx380cli: Nejde otevřít± " + dir.File("missing.csv") + ": Důvod: soubor nebo složka neexistuje\n"},
        {{"csv-import", dir.File("bad.csv"), "--list", "1", dir.File("out.csv")}, 1, ""},
        {{"csv-import", dir.File("bad.csv"), out}, 2, ""},
        {{"csv-import", dir.File("bad.csv"), "--matrix", "27", out}, 2, ""},
        {{"csv-import", dir.File("bad.csv"), "--list", "21", out}, 2, ""},
        {{"csv-import", dir.File("bad.csv"), "--list", "1", "--matrix", "A", out}, 2, ""},
        {{"csv-import", dir.File("bad.csv"), "--list-file", "7", out}, 2, ""},
    };
    for (const Case& c : cases) {
        CliResult r = RunCli(c.args);
        EXPECT_EQ(r.status, c.status) << c.args[1] << ": " << r.err;
        EXPECT_TRUE(IsOneLineReason(r.err)) << r.err;
        if (!c.err.empty()) {
            EXPECT_EQ(r.err, c.err);
        }
    }
    // All cases but one share this output path, so a single check after the loop covers them: a
    // file written by any of them would still be there.
    EXPECT_FALSE(Exists(out));
    EXPECT_FALSE(Exists(dir.File("out.csv")));
}

// The export is compared byte for byte, then one matrix is imported again and shown next to its
// source.
TEST(CliCsvExport, WritesListsAndMatricesThatImportBack)
{
    CTempDir dir;
    const std::string source = DataFile("familyc/items.cat");
    CliResult r = RunCli({"csv-export", source, dir.Path()});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(r.err.empty()) << r.err;
    // The complex list 2 has no CSV form; the list of the list file and the
    // matrix have.
    std::vector<std::string> files = DirectoryEntries(dir.Path());
    // Directory order is not fixed, so the names are sorted before they are compared.
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, (std::vector<std::string> {"File2.CSV", "MAT_A.CSV"}));
    // Exported rows end in "\r" alone, while the import tests above feed "\r\n"; the import below
    // shows that the bare "\r" is read as a row end too.
    EXPECT_EQ(ReadFileBytes(dir.File("MAT_A.CSV")), "1,2\r3,4\r");
    // Values may come out in exponent form: -1E01 is -10.
    EXPECT_EQ(ReadFileBytes(dir.File("File2.CSV")), "1.5\r-1E01\r0\r");

    ASSERT_EQ(RunCli({"csv-import", dir.File("MAT_A.CSV"), "--matrix", "A", dir.File("back.cat")}).status, 0);
    EXPECT_EQ(RunCli({"show", dir.File("back.cat"), "MAT_A"}).out, RunCli({"show", source, "MAT_A"}).out);

    // Chosen entries only; items of the rk-3100/RKC-5600 line are converted.
    CTempDir chosen;
    // The entry is chosen by its name in the source file, "Mat A", but the CSV file is named after
    // the converted entry, MAT_A. A second directory is used because the first already holds a
    // MAT_A.CSV.
    CliResult b = RunCli({"csv-export", DataFile("familyb/whole-document.cat"), chosen.Path(), "Mat A"});
    ASSERT_EQ(b.status, 0) << b.err;
    EXPECT_EQ(DirectoryEntries(chosen.Path()), (std::vector<std::string> {"MAT_A.CSV"}));
    EXPECT_EQ(ReadFileBytes(chosen.File("MAT_A.CSV")), "1,2.5\r-3,1E-02\r");
}

// Each case starts from a directory holding only an old MAT_A.CSV and exports that one matrix, so
// the number of files afterwards tells whether a second one was written.
TEST(CliCsvExport, ExistingFilesAreKeptReplacedOrRenamedAsAnswered)
{
    const std::string source = DataFile("familyc/items.cat");
    struct Case {
        std::vector<std::string> options;
        std::string input;
        int status;
        std::string matrixFile;  // MAT_A.CSV afterwards
        const char* renamed;     // the file written instead, or null
    };
    const std::string old = "old\r";
    // With "ask", an empty line accepts the replacement, "-" skips the file, and other text is
    // taken as a new name that gets ".CSV" added. Input that ends without a line is no answer: the
    // run fails with status 1 and the old file stays. Skipping a file still counts as success.
    const Case cases[] = {
        {{}, "", 0, old, nullptr},  // no terminal: skipped
        {{"--overwrite", "no"}, "", 0, old, nullptr},
        {{"--overwrite", "yes"}, "", 0, "1,2\r3,4\r", nullptr},
        {{"--overwrite", "ask"}, "\n", 0, "1,2\r3,4\r", nullptr},
        {{"--overwrite", "ask"}, "-\n", 0, old, nullptr},
        {{"--overwrite", "ask"}, "matrix\n", 0, old, "matrix.CSV"},
        {{"--overwrite", "ask"}, "", 1, old, nullptr},
    };
    for (const Case& c : cases) {
        CTempDir dir;
        ASSERT_TRUE(WriteFileBytes(dir.File("MAT_A.CSV"), old));
        CliOptions options;
        options.input = c.input;
        CliResult r = RunCli(Args({"csv-export"}, Args(c.options, {source, dir.Path(), "MAT_A"})), options);
        EXPECT_EQ(r.status, c.status) << c.input << ": " << r.err;
        // The notice about the existing file is expected in every case, even when --overwrite has
        // already settled the answer.
        EXPECT_NE(r.err.find("Tento soubor už existuje: MAT_A.CSV"), std::string::npos) << r.err;
        EXPECT_EQ(ReadFileBytes(dir.File("MAT_A.CSV")), c.matrixFile) << c.input;
        EXPECT_EQ(DirectoryEntries(dir.Path()).size(), c.renamed ? 2u : 1u) << c.input;
        if (c.renamed) {
            EXPECT_EQ(ReadFileBytes(dir.File(c.renamed)), "1,2\r3,4\r");
        }
    }
}

// Two failures with status 1: data with no CSV form at all, and a target directory that does not
// exist.
TEST(CliCsvExport, NothingExportableOrNowhereToWrite)
{
    CTempDir dir;
    CliResult nothing = RunCli({"csv-export", DataFile("familyc/backup.cat"), dir.Path()});
    EXPECT_EQ(nothing.status, 1);
    // rfind with position 0 tests for a prefix, so text may follow the message; the next check
    // limits it to one line.
    EXPECT_EQ(nothing.err.rfind("vx380cli: Chyba CSV: Vybral jsi nekompatibilní data", 0), 0u) << nothing.err;
    EXPECT_TRUE(IsOneLineReason(nothing.err)) << nothing.err;
    CliResult nowhere = RunCli({"csv-export", DataFile("familyc/items.cat"), dir.File("missing")});
    EXPECT_EQ(nowhere.status, 1);
    EXPECT_EQ(nowhere.err, "vx380cli: Selhalo uložení: Soubor: " + dir.File("missing") +
                               "; Důvod: soubor nebo složka neexistuje\n");
    // Both runs are covered here: the first wrote no CSV file, and the second did not create the
    // missing directory.
    EXPECT_TRUE(DirectoryEntries(dir.Path()).empty());
}

} // namespace
