// The file commands as processes: help and version, list, show, convert,
// and the ways they fail.

#include "CliTestSupport.h"
#include "sim/PtyPair.h"
#include "support/TempDir.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The help test looks for each of these names in the overview and asks for its help page. A
// command that is not listed here goes unchecked there.
const char* const kCommands[] = {"list", "show", "convert", "receive", "send",
                                 "capture", "csv-export", "csv-import", "simulate"};

TEST(CliHelp, EveryCommandHasHelpAndTheProgramItsVersion)
{
    CliResult overview = RunCli({"--help"});
    EXPECT_EQ(overview.status, 0);
    for (const char* command : kCommands) {
        // The spaces on both sides make the match a whole name in the command table, not a part of
        // some other word.
        EXPECT_NE(overview.out.find(std::string("  ") + command + " "), std::string::npos) << command;
        CliResult help = RunCli({command, "--help"});
        EXPECT_EQ(help.status, 0) << command;
        EXPECT_EQ(help.out.rfind(std::string("Použití: vx380cli ") + command, 0), 0u) << command << help.out;
        // "help NAME" and "NAME --help" must print the same text, and the line after the loop
        // holds "help --help" to the overview in the same way.
        EXPECT_EQ(RunCli({"help", command}).out, help.out);
    }
    EXPECT_EQ(RunCli({"help", "--help"}).out, overview.out);
    // An unknown command name is wrong usage, so the status is 2 and not 1.
    CliResult unknown = RunCli({"help", "nope"});
    EXPECT_EQ(unknown.status, 2);
    EXPECT_EQ(unknown.err, "vx380cli help: příkaz nope neexistuje (zkuste 'vx380cli --help')\n");
    CliResult version = RunCli({"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, "vx380cli (TELVA VX-380) VX-380 Ver.1.00\n");
}

// Status 2 is kept apart from status 1, which the failure tests below expect for files and ports
// that cannot be used. The input file used here exists, so these runs stop because of their
// arguments.
TEST(CliHelp, WrongUsageExitsTwoWithOneLine)
{
    CTempDir dir;
    const std::string cat = DataFile("familyb/values-sample.cat");
    // The cases cover no command, an unknown one, missing and surplus file names, an unknown
    // option, an option at the end without its value, and values outside those accepted, including
    // an empty one for --overwrite.
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"frobnicate"},
        {"list"},
        {"list", cat, cat},
        {"list", "--bogus", cat},
        {"show"},
        {"convert", cat},
        {"convert", cat, dir.File("a.cat"), "--model", "casio"},
        {"convert", cat, dir.File("a.cat"), "--model"},
        {"convert", cat, dir.File("a.cat"), "--overwrite", "maybe"},
        {"receive", "--overwrite", "always", dir.File("a.cat")},
        {"capture", "--overwrite", "", dir.File("a.png")},
        {"csv-import", cat, "--list", "1", "--overwrite", "y", dir.File("a.cat")},
        {"receive", "--parity", "mark", dir.File("a.cat")},
        {"receive", "--port", "ttyUSB0", dir.File("a.cat")},
        {"receive", "--baud", "fast", dir.File("a.cat")},
        {"send", "--overwrite", "maybe", cat},
        {"capture"},
        {"simulate", "--send", cat},
        {"simulate", "--pty"},
        {"simulate", "--pty", "--send", cat, "--screen"},
    };
    for (const auto& args : cases) {
        CliResult r = RunCli(args);
        // The arguments are joined only to name the failing case in the messages.
        std::string shown;
        for (const std::string& a : args)
            shown += a + " ";
        EXPECT_EQ(r.status, 2) << shown << r.err;
        // The run without arguments is held to its status only; its standard error may be
        // something other than a single line.
        if (!args.empty()) {
            EXPECT_TRUE(IsOneLineReason(r.err)) << shown << r.err;
        }
        // Every case that names an a.cat must be refused before that file is created.
        EXPECT_FALSE(Exists(dir.File("a.cat"))) << shown;
    }
}

// The numbers at the start of a line are the position in the tree, such as 1.1.2 for the second
// list of the first file. They matter beyond the display, since show and csv-export accept them to
// choose an entry.
TEST(CliList, ShowsTheTreeOfTheCatalogView)
{
    CliResult r = RunCli({"list", DataFile("familyb/values-sample.cat")});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out,
              "rk-3100/5600\n"
              "1      - List File\n"
              "1.1      - FILE1\n"
              "1.1.1        List 1\n"
              "1.1.2        List 2\n"
              "2      - Matrix\n"
              "2.1        Mat A\n"
              "3        Var mem\n"
              "4      - Y=Data\n"
              "4.1        V-Window\n");
    EXPECT_TRUE(r.err.empty()) << r.err;

    // The SYMBOLA RK line; items that are never unfolded stay single lines.
    CliResult c = RunCli({"list", DataFile("familyc/items.tlv")});
    ASSERT_EQ(c.status, 0) << c.err;
    std::vector<std::string> lines = SplitLines(c.out);
    // Stops the test here if nothing was printed, because the next line reads the first element.
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0], "SYMBOLA RK");
    EXPECT_NE(c.out.find("1.1        PROG1\n"), std::string::npos) << c.out;
    EXPECT_NE(c.out.find("2.1.1        List 1\n"), std::string::npos) << c.out;
    // Algebra has a number without a dot and no lines below it, which marks it as an item that
    // stays folded.
    EXPECT_NE(c.out.find("\n8        Algebra\n"), std::string::npos) << c.out;
    // The raw and the catalog form of a document list the same.
    EXPECT_EQ(RunCli({"list", DataFile("familyc/items.cat")}).out, c.out);

    // Names show the calculator's glyphs as the catalog window does, and
    // name an entry for the other commands the same way.
    CTempDir dir;
    // The fixture is changed in memory and saved under a new name. 15 is the length of "File
    // Name:MAT_A", so the whole name is replaced. If that text were no longer in the fixture,
    // replace would throw and the test would fail instead of passing on unchanged data.
    std::string text = ReadFileBytes(DataFile("familyc/items.cat"));
    text.replace(text.find("File Name:MAT_A"), 15, "File Name:M\\->\\theta");
    ASSERT_TRUE(WriteFileBytes(dir.File("glyphs.cat"), text));
    CliResult g = RunCli({"list", dir.File("glyphs.cat")});
    // The escapes \-> and \theta in the file come out as single characters in the list, and the
    // show run below finds the entry by that printed name.
    EXPECT_NE(g.out.find("4.1        M→θ\n"), std::string::npos) << g.out;
    CliResult shown = RunCli({"show", dir.File("glyphs.cat"), "M→θ"});
    EXPECT_EQ(shown.status, 0) << shown.err;
}

// An entry can be chosen by name, by its full number or by the number of its item. The test also
// covers what show does with entries that have no text form.
TEST(CliShow, PrintsEntriesWithCalculatorCharactersAsUnicode)
{
    const std::string cat = DataFile("familyb/whole-document.cat");
    CliResult program = RunCli({"show", cat, "HELLO"});
    ASSERT_EQ(program.status, 0) << program.err;
    EXPECT_TRUE(IsUtf8(program.out));
    // The assignment arrow and the newline mark are calculator characters.
    EXPECT_NE(program.out.find("?\u2192A"), std::string::npos) << program.out;
    // The newline mark is followed by a real line break, and the next check makes sure that no
    // "\r" from the file is printed along with it.
    EXPECT_NE(program.out.find("\u21B5\n"), std::string::npos) << program.out;
    EXPECT_EQ(program.out.find('\r'), std::string::npos);
    EXPECT_EQ(RunCli({"show", cat, "1.1"}).out, program.out);
    // Item 1 holds a single entry, so its number gives the same text as 1.1, without a heading.
    EXPECT_EQ(RunCli({"show", cat, "1"}).out, program.out);

    // Without an entry everything with a text form, each under its heading.
    CliResult all = RunCli({"show", cat});
    ASSERT_EQ(all.status, 0) << all.err;
    EXPECT_TRUE(IsUtf8(all.out));
    // The first heading must open the output, hence the prefix test; the later one is searched for
    // with a line break before it.
    EXPECT_EQ(all.out.rfind("== 1.1 HELLO ==\n", 0), 0u) << all.out;
    EXPECT_NE(all.out.find("\n== 3.1 Mat A ==\nMat A : 2 rows, 2 columns\n"), std::string::npos) << all.out;
    // When everything is shown, a picture is passed over and the run still succeeds. Asked for by
    // name, further below, the same picture gives status 1 and a message.
    EXPECT_EQ(all.out.find("Pict1"), std::string::npos) << "a picture has no text form";

    // One entry of an item that shows all its entries at once: only its own
    // text. The graph function's letter comes from its graph type, its
    // number from its name.
    CliResult function = RunCli({"show", DataFile("familyc/items.cat"), "5.2.1"});
    EXPECT_EQ(function.status, 0) << function.err;
    EXPECT_EQ(function.out, "Graph Function:\nY1=X+1\n");
    CTempDir dir;
    // The conversion supplies a file of the other line with two alpha memories and a second graph
    // type. Only the status is checked, because a conversion between the lines also reports the
    // entries it left out on standard error.
    ASSERT_EQ(RunCli({"convert", cat, dir.File("c.tlv"), "--model", "symbola"}).status, 0);
    CliResult letter = RunCli({"show", dir.File("c.tlv"), "B"});
    EXPECT_EQ(letter.status, 0) << letter.err;
    EXPECT_EQ(letter.out, "Alpha Memory:\nB=3+4\u2148\n");
    CliResult both = RunCli({"show", dir.File("c.tlv"), "Alpha-Mem"});
    // Item 4 has two entries, so each gets a heading, while B alone above had none. The value of
    // A, 1.25 with exponent 1, is 12.5.
    EXPECT_EQ(both.out, "== 4.1 A ==\nAlpha Memory:\nA=1.25\u1D311\n\n== 4.2 B ==\nAlpha Memory:\nB=3+4\u2148\n");
    CliResult graphs = RunCli({"show", dir.File("c.tlv"), "5.1.2"});
    // The letter is r here and Y in the function shown above, although both come from a graph
    // function entry; the 2 is taken from the entry's name.
    EXPECT_EQ(graphs.out, "Graph Function:\nr2=3\n");

    CliResult picture = RunCli({"show", cat, "Pict1"});
    EXPECT_EQ(picture.status, 1);
    EXPECT_EQ(picture.err, "vx380cli: Pict1 has no text format\n");
    CliResult missing = RunCli({"show", cat, "9.9"});
    EXPECT_EQ(missing.status, 1);
    EXPECT_TRUE(IsOneLineReason(missing.err)) << missing.err;
}

// Each file, through both forms and back: the same items, and the raw form
// byte for byte.
TEST(CliConvert, RoundTripsKeepTheItems)
{
    // The fixtures come from both model lines and start in either file form; one of them is a
    // backup.
    const char* const fixtures[] = {"familyb/whole-document.cat", "familyb/texts-memories.tlv",
                                    "familyc/items.tlv", "familyc/backup.cat"};
    for (const char* name : fixtures) {
        CTempDir dir;
        const std::string source = DataFile(name);
        // The mixed case of the extensions is part of the test: .CAT and .TLV must select the same
        // forms as .cat and .tlv.
        const std::string a = dir.File("a.tlv"), b = dir.File("b.CAT"), c = dir.File("c.TLV");
        // Each step reads what the step before wrote, so the order matters: source to raw, raw to
        // catalog, catalog to raw again.
        for (auto step : {std::pair {source, a}, std::pair {a, b}, std::pair {b, c}}) {
            CliResult r = RunCli({"convert", step.first, step.second});
            ASSERT_EQ(r.status, 0) << name << ": " << step.first << " -> " << step.second << ": " << r.err;
            EXPECT_TRUE(r.err.empty()) << r.err;
        }
        // The two raw files are compared with each other and not with the source, which may be in
        // catalog form. Equal bytes show that the catalog form in between lost nothing the raw
        // form holds.
        EXPECT_EQ(ReadFileBytes(a), ReadFileBytes(c)) << name;
        // a needs no run of its own, since its bytes were just found equal to those of c.
        for (const char* command : {"list", "show"}) {
            CliResult original = RunCli({command, source});
            EXPECT_EQ(RunCli({command, b}).out, original.out) << name << " " << command;
            EXPECT_EQ(RunCli({command, c}).out, original.out) << name << " " << command;
        }
        // Converting a file onto itself replaces it whole; nothing is left
        // beside it.
        ASSERT_EQ(RunCli({"convert", b, b, "--overwrite", "yes"}).status, 0);
        // Reading and writing the same path works only if the input is complete before the output
        // replaces it; otherwise the list would differ from the source.
        EXPECT_EQ(RunCli({"list", b}).out, RunCli({"list", source}).out);
        // The three files are a.tlv, b.CAT and c.TLV. A fourth would be a temporary file left
        // behind.
        EXPECT_EQ(DirectoryEntries(dir.Path()).size(), 3u) << name;
    }
}

// To the other line and back: what both lines share comes back as it was.
TEST(CliConvert, ModelLineConversionKeepsWhatBothLinesShare)
{
    // The test goes from the rk line to the symbola line and back, then tries the two extremes: a
    // conversion with nothing to change and one that keeps nothing.
    CTempDir dir;
    const std::string source = DataFile("familyb/whole-document.cat");
    CliResult there = RunCli({"convert", source, dir.File("c.tlv"), "--model", "symbola"});
    ASSERT_EQ(there.status, 0) << there.err;
    CliResult listed = RunCli({"list", dir.File("c.tlv")});
    // at(0) throws on empty output, so the test fails cleanly there instead of reading past the
    // end.
    EXPECT_EQ(SplitLines(listed.out).at(0), "SYMBOLA RK");
    EXPECT_NE(listed.out.find("MAT_A"), std::string::npos) << listed.out;
    EXPECT_EQ(listed.out.find("BACKUP"), std::string::npos) << "a backup has no counterpart";

    CliResult back = RunCli({"convert", dir.File("c.tlv"), dir.File("b.cat"), "--model", "rk"});
    ASSERT_EQ(back.status, 0) << back.err;
    EXPECT_EQ(SplitLines(RunCli({"list", dir.File("b.cat")}).out).at(0), "rk-3100/5600");
    for (const char* entry : {"HELLO", "Mat A", "List 1"})
        EXPECT_EQ(RunCli({"show", dir.File("b.cat"), entry}).out, RunCli({"show", source, entry}).out) << entry;
    // Asking for the file's own line changes nothing.
    ASSERT_EQ(RunCli({"convert", source, dir.File("same.tlv"), "--model", "rk"}).status, 0);
    // The source is already of the rk line, so the full text of all its entries must be equal, not
    // just that of chosen ones.
    EXPECT_EQ(RunCli({"show", dir.File("same.tlv")}).out, RunCli({"show", source}).out);

    // Nothing of a backup survives: the program's message, no file.
    CliResult lost = RunCli({"convert", DataFile("familyc/backup.cat"), dir.File("lost.cat"), "--model", "rk"});
    // Losing every entry is a failure with status 1, whereas losing some of them is reported and
    // still succeeds.
    EXPECT_EQ(lost.status, 1);
    EXPECT_EQ(lost.err, "vx380cli: Data generovaná konverzí jsou ztracená\n");
    EXPECT_FALSE(Exists(dir.File("lost.cat")));
}

// A conversion between the lines names every entry it left out, one line
// each, and succeeds when something was kept.
TEST(CliConvert, EntriesLeftOutAreNamedOneLineEach)
{
    CTempDir dir;
    // This text is used for both the convert and the csv-export run below: the export converts the
    // document first and so must name the same entries in the same order.
    const std::string kRkLeftOut = "vx380cli: vynecháno: List 2\nvx380cli: vynecháno: V-Window\n"
                                   "vx380cli: vynecháno: Pict1\nvx380cli: vynecháno: GMEM1\n"
                                   "vx380cli: vynecháno: BACKUP\n";
    CliResult rk = RunCli({"convert", DataFile("familyb/whole-document.cat"), dir.File("c.cat"), "--model", "symbola"});
    // Messages on standard error do not make the run a failure here; the status stays 0 as long as
    // something was kept.
    EXPECT_EQ(rk.status, 0) << rk.err;
    EXPECT_EQ(rk.err, kRkLeftOut);
    EXPECT_TRUE(Exists(dir.File("c.cat")));

    CliResult symbola = RunCli({"convert", DataFile("familyc/items.tlv"), dir.File("b.tlv"), "--model", "rk"});
    EXPECT_EQ(symbola.status, 0) << symbola.err;
    EXPECT_EQ(symbola.err, "vx380cli: vynecháno: List 2\nvx380cli: vynecháno: VWIN\nvx380cli: vynecháno: PICT1\n"
                           "vx380cli: vynecháno: DynaMem\nvx380cli: vynecháno: Algebra\n");

    // The export to CSV converts items of the rk-3100/RKC-5600 line.
    CliResult csv = RunCli({"csv-export", DataFile("familyb/whole-document.cat"), dir.Path()});
    EXPECT_EQ(csv.status, 0) << csv.err;
    EXPECT_EQ(csv.err, kRkLeftOut);
    EXPECT_TRUE(Exists(dir.File("MAT_A.CSV")));
    // Chosen entries: only what of them was left out.
    CTempDir chosen;
    // 2 and 6 are item numbers. List 2 and Pict1 belong to those items and are named; V-Window,
    // GMEM1 and BACKUP are left out as well in a full export but were not chosen, so they are not
    // mentioned.
    CliResult some = RunCli({"csv-export", DataFile("familyb/whole-document.cat"), chosen.Path(), "2", "6"});
    EXPECT_EQ(some.status, 0) << some.err;
    EXPECT_EQ(some.err, "vx380cli: vynecháno: List 2\nvx380cli: vynecháno: Pict1\n");
}

// convert, csv-import, receive and capture keep an existing OUT unless
// told otherwise, before anything is read or waited for.
TEST(CliOverwrite, AnExistingOutIsKeptUnlessOverwriteYes)
{
    // The receive and capture cases name a port that does not exist. If the port were opened
    // first, its error would appear in place of the message about the existing file, so the
    // message proves the order of the checks.
    CTempDir dir;
    ASSERT_TRUE(WriteFileBytes(dir.File("in.csv"), "1,2\r\n"));
    const std::string kNoSuchPort = "vx380cli: Selhání portu COM: Zařízení /dev/vx380-no-such-port neexistuje.; "
                                    "Zkontroluj zapojení kabelu a vybraný port (Link/Port).\n";
    struct Case {
        std::vector<std::string> args;  // OUT is appended
        const char* out;
        std::string replaced;  // stderr of a run with --overwrite yes
    };
    const Case cases[] = {
        {{"convert", DataFile("familyb/values-sample.cat")}, "out.cat", ""},
        {{"csv-import", dir.File("in.csv"), "--list", "1"}, "out.tlv", ""},
        {{"receive", "--port", "/dev/vx380-no-such-port"}, "out.cat", kNoSuchPort},
        {{"capture", "--port", "/dev/vx380-no-such-port"}, "out.png", kNoSuchPort},
    };
    for (const Case& c : cases) {
        const std::string out = dir.File(c.out);
        const std::string kept = "vx380cli: Tento soubor už existuje: " + out + " (ponechán; --overwrite yes jej nahradí)\n";
        // Leaving --overwrite out must act exactly like "no" for these commands. The first element
        // spells out its type because the element type of the list cannot be deduced from bare
        // braces.
        for (std::vector<std::string> overwrite : {std::vector<std::string> {}, {"--overwrite", "no"}}) {
            // The old content is written again before each run, so a file changed by one run
            // cannot hide a fault in the next.
            ASSERT_TRUE(WriteFileBytes(out, "old"));
            CliResult r = RunCli(Args(Args(c.args, overwrite), {out}));
            EXPECT_EQ(r.status, 1) << c.args[0];
            EXPECT_EQ(r.err, kept) << c.args[0];
            EXPECT_EQ(ReadFileBytes(out), "old") << c.args[0];
        }
        // Answers read from standard input when asked to.
        CliOptions no;
        // The answer comes through a pipe, which shows nothing of it, so the program repeats it
        // after the question: the expected text has "[a/n] n" and a line break.
        no.input = "n\n";
        CliResult declined = RunCli(Args(Args(c.args, {"--overwrite", "ask"}), {out}), no);
        EXPECT_EQ(declined.status, 1) << c.args[0];
        EXPECT_EQ(declined.err, "vx380cli: Přepsat " + out + " ? [a/n] n\nvx380cli: Tento soubor už existuje: " +
                                    out + " (ponechán)\n");
        EXPECT_EQ(ReadFileBytes(out), "old") << c.args[0];

        CliResult yes = RunCli(Args(Args(c.args, {"--overwrite", "yes"}), {out}));
        // With "yes" the existing file no longer stops the command. convert and csv-import then
        // finish without a message, while receive and capture get as far as the missing port and
        // report that.
        EXPECT_EQ(yes.err, c.replaced) << c.args[0];
        EXPECT_EQ(yes.status, c.replaced.empty() ? 0 : 1) << c.args[0];
        // Both sides are compared as truth values: the content must differ from "old" exactly when
        // no error is expected. A failed receive or capture therefore has to leave the old file in
        // place even though replacing it was allowed.
        EXPECT_EQ(ReadFileBytes(out) != "old", c.replaced.empty()) << c.args[0];
        ::unlink(out.c_str());
    }
}

// No --overwrite option is given here. In the test above that meant the file was kept without a
// question; with a terminal as standard input it means the user is asked.
TEST(CliOverwrite, OnATerminalTheUserIsAsked)
{
    CTempDir dir;
    const std::string out = dir.File("out.cat");
    for (const char* answer : {"what\ny\n", "n\n"}) {
        ASSERT_TRUE(WriteFileBytes(out, "old"));
        CPtyPair terminal;
        ASSERT_TRUE(terminal.Ok());
        // The answers are written before the process starts and wait in the terminal until it
        // reads them.
        ASSERT_TRUE(terminal.Write(answer));
        CliOptions options;
        // O_NOCTTY keeps the terminal from becoming the controlling terminal of the test program.
        // The descriptor stays owned by the test, which closes it after the run.
        options.stdinFd = ::open(terminal.SlavePath().c_str(), O_RDWR | O_NOCTTY);
        ASSERT_GE(options.stdinFd, 0);
        CliResult r = RunCli({"convert", DataFile("familyb/values-sample.cat"), out}, options);
        ::close(options.stdinFd);
        const std::string question = "vx380cli: Přepsat " + out + " ? [a/n] ";
        // The two answers are told apart by their first letter; "what" is the one that is asked
        // again and then accepted with "y", though the prompt offers "a".
        if (answer[0] == 'n') {
            EXPECT_EQ(r.status, 1);
            // Unlike the piped answer above, the typed one is not repeated on standard error, so
            // the message follows the question directly.
            EXPECT_EQ(r.err, question + "vx380cli: Tento soubor už existuje: " + out + " (ponechán)\n");
            EXPECT_EQ(ReadFileBytes(out), "old");
        } else {
            EXPECT_EQ(r.status, 0) << r.err;
            EXPECT_EQ(r.err, question + question) << "asked again after an answer that is neither";
            // The replaced file is compared through its list and not by its bytes.
            EXPECT_EQ(RunCli({"list", out}).out, RunCli({"list", DataFile("familyb/values-sample.cat")}).out);
        }
    }
}

// All cases share one directory and are expected to end with status 1, one line on standard error
// and nothing on standard output.
TEST(CliFailures, FilesThatCannotBeUsedExitOneWithTheProgramsMessage)
{
    CTempDir dir;
    const std::string cat = DataFile("familyb/values-sample.cat");
    WriteFileBytes(dir.File("plain.txt"), "hello\r\n");
    WriteFileBytes(dir.File("garbage.cat"), "not a catalog\r\n");
    WriteFileBytes(dir.File("garbage.tlv"), "\x01\x02\x03");
    // Directories with accepted extensions get past the check of the file name, so the cases that
    // use them reach the later check of whether the path can be written.
    ASSERT_EQ(::mkdir(dir.File("taken.cat").c_str(), 0755), 0);
    ASSERT_EQ(::mkdir(dir.File("taken.png").c_str(), 0755), 0);
    struct Case {
        std::vector<std::string> args;
        std::string reason;
    };
    // File messages end with the reason the system gave.
    const std::string kMissing = ": Důvod: soubor nebo složka neexistuje\n";
    const std::string kDirectory = ": Důvod: je to složka\n";
    const std::string kNoSuchPort = "vx380cli: Selhání portu COM: Zařízení /dev/vx380-no-such-port neexistuje.; "
                                    "Zkontroluj zapojení kabelu a vybraný port (Link/Port).\n";
    // Where a case has two things wrong, the expected message shows which is checked first: with
    // the missing port and a bad output path together, the message is about the path. An empty
    // reason means that only the general form of the message is checked.
    const Case cases[] = {
        {{"list", dir.File("missing.cat")}, "vx380cli: Nejde otevřít± " + dir.File("missing.cat") + kMissing},
        {{"show", dir.File("missing.tlv")}, "vx380cli: Nejde otevřít± " + dir.File("missing.tlv") + kMissing},
        {{"list", dir.File("plain.txt")}, "vx380cli: " + dir.File("plain.txt") + " obsahuje chybné rozšíření\n"},
        {{"list", dir.File("garbage.cat")}, ""},
        {{"list", dir.File("garbage.tlv")}, "vx380cli: " + dir.File("garbage.tlv") + " má chybný formát\n"},
        {{"convert", cat, dir.File("out.txt")}, "vx380cli: " + dir.File("out.txt") + " obsahuje chybné rozšíření\n"},
        {{"convert", cat, dir.File("no/such/dir/out.cat")}, "vx380cli: Nejde otevřít± " + dir.File("no/such/dir/out.cat") + kMissing},
        {{"receive", "--port", "/dev/vx380-no-such-port", dir.File("out.cat")}, kNoSuchPort},
        {{"send", "--port", "/dev/vx380-no-such-port", "--model", "rk", cat}, kNoSuchPort},
        {{"capture", "--port", "/dev/vx380-no-such-port", dir.File("shot.png")}, kNoSuchPort},
        // OUT is judged before the calculator is waited for.
        {{"receive", "--port", "/dev/vx380-no-such-port", dir.File("out.txt")}, "vx380cli: " + dir.File("out.txt") + " obsahuje chybné rozšíření\n"},
        {{"capture", "--port", "/dev/vx380-no-such-port", dir.File("shot.jpg")}, "vx380cli: " + dir.File("shot.jpg") + " obsahuje chybné rozšíření\n"},
        {{"receive", "--port", "/dev/vx380-no-such-port", dir.File("no/dir/out.cat")}, "vx380cli: Nejde otevřít± " + dir.File("no/dir/out.cat") + kMissing},
        // A directory in the way would only fail once everything has come.
        {{"receive", "--port", "/dev/vx380-no-such-port", dir.File("taken.cat")}, "vx380cli: Nejde uložit ± " + dir.File("taken.cat") + kDirectory},
        {{"capture", "--port", "/dev/vx380-no-such-port", dir.File("taken.png")}, "vx380cli: Nejde uložit ± " + dir.File("taken.png") + kDirectory},
    };
    for (const Case& c : cases) {
        CliResult r = RunCli(c.args);
        EXPECT_EQ(r.status, 1) << c.args[0] << " " << c.args.back() << ": " << r.err;
        EXPECT_TRUE(IsOneLineReason(r.err)) << r.err;
        if (!c.reason.empty()) {
            EXPECT_EQ(r.err, c.reason);
        }
        // Standard output may be passed on to another program, so a failed run must leave it
        // empty.
        EXPECT_TRUE(r.out.empty()) << r.out;
    }
    // The outputs are checked once after the loop, because a file created by any of the cases
    // would still be there. The two taken names are not listed, since they exist as directories.
    for (const char* name : {"out.txt", "out.cat", "shot.png", "shot.jpg"})
        EXPECT_FALSE(Exists(dir.File(name))) << name;
}

} // namespace
