// The command line speaks the language the locale, VX380_LANG or the
// settings file choose: the core's messages come from that table.

#include "CliTestSupport.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>

namespace {

// Runs `list` on a file that does not exist, once per environment, and compares the whole of
// standard error. The missing file is a cheap way to a core message that has a text in both
// languages.
TEST(CliLanguage, CoreMessagesComeInTheChosenLanguage)
{
    CTempDir dir;
    const std::string missing = dir.File("missing.cat");
    const std::string english = "vx380cli: Cannot open " + missing + ": Reason: no such file or folder\n";
    const std::string czech = "vx380cli: Nejde otevřít± " + missing + ": Důvod: soubor nebo složka neexistuje\n";
    const std::string iniEn = dir.File("en.ini"), iniAuto = dir.File("auto.ini");
    // The temporary stream is destroyed at the end of the statement, which flushes and closes the
    // file before a child process reads it.
    std::ofstream(iniEn) << "[Option]\nLanguage=en\n";
    std::ofstream(iniAuto) << "[Option]\nLanguage=auto\n";
    // Names a file this test does not create, so rows without their own VX380_INI run with no
    // settings file.
    const std::string noIni = "VX380_INI=" + dir.File("none.ini");

    struct Case {
        std::vector<std::string> env;
        // Refers to one of the two strings above instead of copying it, so those must outlive the
        // table.
        const std::string& err;
    };
    // Read together, the rows give the order of precedence: VX380_LANG beats the settings file,
    // which beats the locale; within the locale, LC_ALL and LC_MESSAGES beat LANG. Language=auto
    // hands the choice on to the locale, and a German or empty locale ends in English.
    const Case cases[] = {
        {{"LANG=en_US.UTF-8"}, english},
        {{"LANG=cs_CZ.UTF-8"}, czech},
        {{"LANG=de_DE.UTF-8"}, english},
        {{"LANG="}, english},
        {{"LC_ALL=cs_CZ.UTF-8", "LANG=en_US.UTF-8"}, czech},
        {{"LC_MESSAGES=en_US.UTF-8", "LANG=cs_CZ.UTF-8"}, english},
        {{"VX380_LANG=en", "LANG=cs_CZ.UTF-8"}, english},
        {{"VX380_LANG=cs", "LANG=en_US.UTF-8"}, czech},
        {{"VX380_INI=" + iniEn, "LANG=cs_CZ.UTF-8"}, english},
        {{"VX380_INI=" + iniAuto, "LANG=cs_CZ.UTF-8"}, czech},
        {{"VX380_INI=" + iniEn, "VX380_LANG=cs"}, czech},
    };
    for (const Case& c : cases) {
        CliOptions options;
        // Nothing of the test's own environment decides.
        options.env = {noIni, "VX380_LANG=", "LC_ALL=", "LC_MESSAGES="};
        // The row's entries come after the neutral ones, so VX380_LANG or VX380_INI can stand
        // twice in the list; the expected results need the later one to count. Putting them first
        // would blank the very values under test.
        options.env.insert(options.env.end(), c.env.begin(), c.env.end());
        CliResult result = RunCli({"list", missing}, options);
        std::string joined;
        for (const std::string& e : c.env)
            joined += e + " ";
        EXPECT_EQ(result.status, 1) << joined;
        EXPECT_EQ(result.err, c.err) << joined;
    }
}

// The command line's own texts follow the language too: usage, help,
// questions, reasons and summaries, with nothing of the other language in
// the line.
TEST(CliLanguage, TheCommandLinesOwnTextsComeInTheChosenLanguage)
{
    CTempDir dir;
    const std::string out = dir.File("out.cat");
    // Both output names are taken beforehand, so convert and csv-export below run into an existing
    // file and have to say so.
    ASSERT_TRUE(WriteFileBytes(out, "old"));
    ASSERT_TRUE(WriteFileBytes(dir.File("List1.CSV"), "1\r\n"));
    const std::string whole = DataFile("familyb/whole-document.cat");
    struct Case {
        std::vector<std::string> args;
        std::string input;
        bool stdoutShown;  // compare standard output (its first line), else standard error
        std::map<std::string, std::string> expected;  // by VX380_LANG
    };
    // The files are set up once but a row runs once per language, so the rows must leave them as
    // they are: the answer n, the missing answer and the skipped List1.CSV do that. One n serves
    // both languages, as [y/n] and [a/n] share that letter.
    const Case cases[] = {
        {{"list"}, "", false,
         {{"en", "vx380cli list: missing FILE (try 'vx380cli list --help')\n"},
          {"cs", "vx380cli list: chybí SOUBOR (zkuste 'vx380cli list --help')\n"}}},
        {{"convert", "--overwrite", "maybe", "a.cat", "b.cat"}, "", false,
         {{"en", "vx380cli convert: --overwrite takes ask, yes or no (try 'vx380cli convert --help')\n"},
          {"cs", "vx380cli convert: --overwrite přijímá ask, yes nebo no (zkuste 'vx380cli convert --help')\n"}}},
        {{"frobnicate"}, "", false,
         {{"en", "vx380cli: unknown command 'frobnicate' (try 'vx380cli --help')\n"},
          {"cs", "vx380cli: neznámý příkaz 'frobnicate' (zkuste 'vx380cli --help')\n"}}},
        {{"help", "csv-import"}, "", true,
         {{"en", "Usage: vx380cli csv-import [--overwrite ask|yes|no] CSV"},
          {"cs", "Použití: vx380cli csv-import [--overwrite ask|yes|no] CSV"}}},
        {{"convert", whole, out, "--overwrite", "ask"}, "n\n", false,
         {{"en", "vx380cli: Overwrite " + out + "? [y/n] n\nvx380cli: This file already exists: " + out + " (kept)\n"},
          {"cs", "vx380cli: Přepsat " + out + " ? [a/n] n\nvx380cli: Tento soubor už existuje: " + out +
                     " (ponechán)\n"}}},
        {{"convert", whole, out}, "", false,
         {{"en", "vx380cli: This file already exists: " + out + " (kept; --overwrite yes replaces it)\n"},
          {"cs", "vx380cli: Tento soubor už existuje: " + out + " (ponechán; --overwrite yes jej nahradí)\n"}}},
        {{"csv-export", whole, dir.Path(), "2"}, "", false,
         {{"en", "vx380cli: left out: List 2\nvx380cli: This file already exists: List1.CSV (skipped)\n"},
          {"cs", "vx380cli: vynecháno: List 2\nvx380cli: Tento soubor už existuje: List1.CSV (přeskočen)\n"}}},
        {{"show", whole, "Nothing"}, "", false,
         {{"en", "vx380cli: no entry Nothing in " + whole + "\n"},
          {"cs", "vx380cli: záznam Nothing v souboru " + whole + " není\n"}}},
    };
    for (const Case& c : cases)
        for (const auto& [language, expected] : c.expected) {
            CliOptions options;
            options.env = {"VX380_LANG=" + language};
            options.input = c.input;
            CliResult r = RunCli(c.args, options);
            // Of the help text the first line is enough; without a newline find gives npos and
            // substr takes everything. Standard error is compared whole, so an extra line there
            // fails the row.
            const std::string shown = c.stdoutShown ? r.out.substr(0, r.out.find('\n')) : r.err;
            EXPECT_EQ(shown, expected) << language << " " << c.args[0];
        }
}

// Both languages' help says the same: every option of a command's help,
// and every command of the overview, is in the other language's too.
TEST(CliLanguage, HelpNamesTheSameOptionsInBothLanguages)
{
    // Collects the option names as a set, so their order and how often the text repeats them do
    // not count.
    auto options = [](const std::string& text) {
        std::set<std::string> found;
        for (size_t at = text.find("--"); at != std::string::npos; at = text.find("--", at + 2)) {
            // A name runs to the first character that is neither a lower-case letter nor a dash:
            // "[--overwrite ask|yes|no]" gives "--overwrite". If the text ends with the name, end
            // is npos and substr takes what is left.
            size_t end = text.find_first_not_of("abcdefghijklmnopqrstuvwxyz-", at + 2);
            found.insert(text.substr(at, end - at));
        }
        return found;
    };
    auto help = [](const std::vector<std::string>& args, const char* language) {
        CliOptions options;
        options.env = {std::string("VX380_LANG=") + language};
        return RunCli(args, options).out;
    };
    std::set<std::string> all = options(help({"--help"}, "cs"));
    EXPECT_EQ(all, options(help({"--help"}, "en")));
    for (const char* command : {"list", "show", "convert", "receive", "send", "capture", "csv-export", "csv-import",
                                "simulate"}) {
        std::set<std::string> czech = options(help({"help", command}, "cs"));
        EXPECT_EQ(czech, options(help({"help", command}, "en"))) << command;
        all.insert(czech.begin(), czech.end());
    }
    // Two empty sets are equal too, so help that printed nothing would pass the comparisons above;
    // the lower bound makes sure there was something to compare.
    EXPECT_GE(all.size(), 25u);
}

// The simulated calculator's reason for failing is in the language of the
// line around it: here its program never opens the port.
TEST(CliLanguage, SimulatorFailuresComeInTheChosenLanguage)
{
    const std::map<std::string, std::string> expected = {
        {"en", "vx380cli: the calculator's part failed: step 1 (request): the program did not open the port\n"},
        {"cs", "vx380cli: kalkulačka svou část nedokončila: krok 1 (žádost o přenos): program port neotevřel\n"},
    };
    for (const auto& [language, err] : expected) {
        CliOptions options;
        options.env = {"VX380_LANG=" + language};
        // Nothing opens the pseudo-terminal, so step 1 runs into its short timeout, which is the
        // failure wanted. The device path still comes out first, on standard output.
        CliResult r = RunCli({"simulate", "--pty", "--once", "--step-timeout", "1", "--send",
                              DataFile("familyc/backup.tlv")},
                             options);
        EXPECT_EQ(r.status, 1) << language;
        EXPECT_EQ(r.out.rfind("/dev/", 0), 0u) << r.out;
        EXPECT_EQ(r.err, err);
    }
}

// A summary counts in the language's own forms.
TEST(CliLanguage, SummariesCountInTheLanguagesForms)
{
    struct Case {
        const char* fixture;
        const char* language;
        const char* summary;
    };
    // Czech has three forms, reached here with 1, 4 and 8, and the participle changes with the
    // noun: přijata 1 položka, přijaty 4 položky, přijato 8 položek. English needs just singular
    // and plural.
    const Case cases[] = {
        {"familyc/backup.tlv", "en", "received 1 item into "},
        {"familyb/values-sample.tlv", "en", "received 4 items into "},
        {"familyc/backup.tlv", "cs", "přijata 1 položka do "},
        {"familyb/values-sample.tlv", "cs", "přijaty 4 položky do "},
        {"familyb/whole-document.cat", "cs", "přijato 8 položek do "},
    };
    for (const Case& c : cases) {
        // A new folder per row: got.cat does not exist yet, so no overwrite question gets into
        // standard error.
        CTempDir dir;
        CCliProcess sim;
        ASSERT_TRUE(sim.Start({"simulate", "--pty", "--once", "--step-timeout", "30", "--send", DataFile(c.fixture)}));
        const std::string device = sim.ReadLine();
        ASSERT_EQ(device.rfind("/dev/", 0), 0u) << device;
        CliOptions options;
        options.env = {std::string("VX380_LANG=") + c.language};
        const std::string out = dir.File("got.cat");
        CliResult r = RunCli(Args({"receive"}, Args(FastLink(device), {out})), options);
        EXPECT_EQ(sim.Wait().status, 0) << c.fixture;
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.err, std::string("vx380cli: ") + c.summary + out + "\n");
    }
}

} // namespace
