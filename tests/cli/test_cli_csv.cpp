// CSV import and export as processes.

#include "CliTestSupport.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace {

TEST(CliCsvImport, MakesAMatrixAListOrAListFile)
{
    struct Case {
        std::string csv;
        std::vector<std::string> target;
        std::string list;  // expected 'list' output of the result
        std::string show;  // expected 'show' output
    };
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

TEST(CliCsvImport, BadInputExitsWithTheReasonAndWritesNothing)
{
    CTempDir dir;
    WriteFileBytes(dir.File("bad.csv"), "1,2\r\nx,3\r\n");
    WriteFileBytes(dir.File("empty.csv"), "");
    WriteFileBytes(dir.File("hole.csv"), "1,2\r\n3\r\n4,5\r\n");
    WriteFileBytes(dir.File("huge.csv"), "1E100\r\n");
    const std::string out = dir.File("out.cat");
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string err;  // "" any one line
    };
    const Case cases[] = {
        {{"csv-import", dir.File("bad.csv"), "--list-file", "1", out}, 1, "vx380cli: Chyba CSV: řádek 2,sloupec 1\n"},
        {{"csv-import", dir.File("empty.csv"), "--list", "1", out}, 1, "vx380cli: Chyba CSV: řádek 1\n"},
        {{"csv-import", dir.File("hole.csv"), "--matrix", "A", out}, 1, "vx380cli: Chyba CSV: řádek 2,sloupec 2\n"},
        {{"csv-import", dir.File("huge.csv"), "--list", "1", out}, 1, "vx380cli: Chyba CSV: řádek 1,sloupec 1\n"},
        {{"csv-import", dir.File("missing.csv"), "--list", "1", out}, 1, "vx380cli: Nejde otevřít± " + dir.File("missing.csv") + "\n"},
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
    EXPECT_FALSE(Exists(out));
    EXPECT_FALSE(Exists(dir.File("out.csv")));
}

} // namespace
