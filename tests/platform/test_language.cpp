// The two string tables and the choice between them: both tables hold the
// same keys with the same printf conversions, file keywords stay as they
// are, and the language comes from VX380_LANG, the settings file or the
// locale, in that order.
#include "platform/FormatConversions.h"
#include "platform/Language.h"
#include "platform/StringTable.h"
#include "support/ScopedEnvironment.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace {

// Merges the numbered and the named table of one language into a single map, so tests can compare
// languages key by key. A numbered id becomes its decimal text: 6000 is stored under "6000", which
// is the form the key lists below use. It reads the arrays directly and does not depend on the
// language currently set.
std::map<std::string, std::string> AllTexts(Language language)
{
    const bool czech = language == Language::czech;
    const StringTableEntry* numbered = czech ? g_numberedStrings : g_numberedStringsEnglish;
    const unsigned numberedCount = czech ? g_numberedStringCount : g_numberedStringCountEnglish;
    const NamedStringEntry* named = czech ? g_namedStrings : g_namedStringsEnglish;
    const unsigned namedCount = czech ? g_namedStringCount : g_namedStringCountEnglish;
    std::map<std::string, std::string> texts;
    for (unsigned i = 0; i < numberedCount; ++i)
        texts[std::to_string(numbered[i].id)] = numbered[i].text;
    for (unsigned i = 0; i < namedCount; ++i)
        texts[named[i].key] = named[i].text;
    return texts;
}

// Sets the language back to the reference after a test that changes it.
class CLanguageGuard {
public:
    // Remembers whichever language is current at construction, so a test must declare the guard
    // before its first SetLanguage or SelectLanguage.
    CLanguageGuard() : m_language(CurrentLanguage()) {}
    // Being a destructor, this also runs when a failed ASSERT returns early, so later tests do not
    // inherit the changed language.
    ~CLanguageGuard() { SetLanguage(m_language); }

private:
    Language m_language;
};

} // namespace

TEST(Language, ConversionsOfAText)
{
    // Each text is paired with the conversions expected from it, in order. A % that starts no
    // known conversion still counts, as a bare "%": "%Header Record" gives {"%"}, while "%1?"
    // gives {"%1"}. Flags, width and length stay in the result, so "%04x" and "%x" would count as
    // different.
    const std::pair<const char*, std::vector<std::string>> cases[] = {
        {"Nejde otevřít± %s", {"%s"}},
        {"Oprav chybu v řádku %d", {"%d"}},
        {"%ldMB Free", {"%ld"}},
        {"%-8s|%04x 100%%", {"%-8s", "%04x", "%%"}},
        {"MAT_%c", {"%c"}},
        {"Uložit změny v souboru %1?", {"%1"}},
        {"%Header Record", {"%"}},
        {"&100%", {"%"}},
        {"%", {"%"}},
        {"no conversion", {}},
    };
    for (const auto& [text, conversions] : cases)
        EXPECT_EQ(FormatConversions(text), conversions) << text;
}

TEST(Language, BothTablesHoldEveryKeyWithTheSameConversions)
{
    const auto czech = AllTexts(Language::czech);
    const auto english = AllTexts(Language::english);
    // A floor on the size, because empty or nearly empty tables would let both loops below pass
    // without checking much.
    ASSERT_GT(czech.size(), 200u);
    for (const auto& [key, text] : czech) {
        auto found = english.find(key);
        // This must be an ASSERT: the next check dereferences found, which is not allowed for
        // end().
        ASSERT_NE(found, english.end()) << key;
        // The lists are compared as vectors, so order counts as well as content. printf takes its
        // arguments by position, and a translation that swaps %d and %s would read the wrong ones.
        EXPECT_EQ(FormatConversions(found->second.c_str()), FormatConversions(text.c_str()))
            << key << ": " << text << " / " << found->second;
    }
    // The loop above finds keys the English table lacks; this one finds keys that only the English
    // table has.
    for (const auto& entry : english)
        EXPECT_TRUE(czech.count(entry.first)) << entry.first;
}

TEST(Language, TheEnglishTableIsTranslatedAndKeepsFileKeywords)
{
    const auto czech = AllTexts(Language::czech);
    const auto english = AllTexts(Language::english);
    // A Czech letter in the English table is a text left untranslated.
    const char* const czechLetters[] = {"á", "č", "ď", "é", "ě", "í", "ň", "ó", "ř", "š",
                                        "ť", "ú", "ů", "ý", "ž", "Č", "Ř", "Š", "Ž"};
    // Searching for a letter compares its whole byte sequence, so a multi-byte letter is found
    // wherever it stands in the text.
    for (const auto& [key, text] : english)
        for (const char* letter : czechLetters)
            EXPECT_EQ(text.find(letter), std::string::npos) << key << ": " << text;

    // Names, extensions, file lines, type ids and the document and file
    // dialog strings (their fields are parsed) are the same in both.
    for (const char* key : {"1000", "1002", "1003", "1004", "5000", "5001", "5002", "5010", "5011",
                            "5012", "5013", "5014", "5015", "40430", "40431", "40440", "40441",
                            "40450", "40451", "40452", "59137", "59138", "59139", "59142",
                            "csv.import.filter", "dlg.3000.version"})
        EXPECT_EQ(english.at(key), czech.at(key)) << key;
}

// LoadString and LoadText answer in the current language, while LoadStringIn and LoadTextIn take
// the language as an argument. Each of the latter is called here while the other language is
// current, to show that the setting does not affect them.
TEST(Language, LookupsFollowTheChosenLanguage)
{
    CLanguageGuard guard;
    SetLanguage(Language::english);
    EXPECT_STREQ(LoadString(6000), "Cannot open %s");
    EXPECT_STREQ(LoadText("menu.file"), "&File");
    EXPECT_TRUE(HasString(6000));
    // An unknown id or key gives an empty string and not a null pointer.
    EXPECT_STREQ(LoadString(1), "");
    EXPECT_STREQ(LoadText("no.such.key"), "");
    EXPECT_STREQ(LoadStringIn(Language::czech, 6000), "Nejde otevřít± %s");
    SetLanguage(Language::czech);
    EXPECT_STREQ(LoadString(6000), "Nejde otevřít± %s");
    EXPECT_STREQ(LoadText("menu.file"), "&Soubor");
    EXPECT_STREQ(LoadTextIn(Language::english, "status.ready"), "Ready");
    EXPECT_STREQ(LanguageCode(Language::czech), "cs");
    EXPECT_STREQ(LanguageCode(Language::english), "en");
}

TEST(Language, ChoiceFromVariableSettingAndLocale)
{
    // Short names that keep the table below readable.
    const Language cs = Language::czech, en = Language::english;
    struct Case {
        // Filled by position: the variable, the setting, LC_ALL, LC_MESSAGES and LANG, the order
        // in which the failure message prints them.
        LanguageSources sources;
        Language language;
    };
    const Case cases[] = {
        // The locale: LC_ALL, then LC_MESSAGES, then LANG; an empty one is unset.
        {{"", "", "", "", "cs_CZ.UTF-8"}, cs},
        {{"", "", "", "", "en_US.UTF-8"}, en},
        {{"", "", "", "", "de_DE.UTF-8"}, en},
        {{"", "", "cs_CZ.UTF-8", "", "en_US.UTF-8"}, cs},
        {{"", "", "C.UTF-8", "cs_CZ.UTF-8", "cs_CZ.UTF-8"}, en},
        {{"", "", "", "cs_CZ", "en_GB"}, cs},
        {{"", "", "", "en_US", "cs_CZ"}, en},
        {{"", "", "", "", "cs"}, cs},
        {{"", "", "", "", "cs_CZ.ISO-8859-2@euro"}, cs},
        {{"", "", "", "", "C"}, en},
        {{"", "", "", "", "POSIX"}, en},
        {{"", "", "", "", ""}, en},
        // The setting before the locale; "auto" and empty leave it to the locale.
        {{"", "en", "", "", "cs_CZ.UTF-8"}, en},
        {{"", "cs", "", "", "en_US.UTF-8"}, cs},
        {{"", "Czech", "", "", ""}, cs},
        {{"", "auto", "", "", "cs_CZ.UTF-8"}, cs},
        {{"", " ", "", "", "cs_CZ.UTF-8"}, cs},
        // VX380_LANG before both.
        {{"en", "cs", "cs_CZ.UTF-8", "", ""}, en},
        {{"cs", "en", "en_US.UTF-8", "", ""}, cs},
        {{"CS_cz", "", "", "", ""}, cs},
        {{"english", "cs", "", "", ""}, en},
        {{"fr", "cs", "", "", ""}, en},
        {{"auto", "cs", "", "", ""}, cs},
    };
    // The sources are passed in as plain values, so no case touches the real environment. The
    // first source that decides ends the search, even when it names a language without a table:
    // "fr" in the variable gives English although the setting says "cs". Only an empty or "auto"
    // value passes the choice on, so "auto" with "cs" gives Czech.
    for (const Case& c : cases) {
        const LanguageSources& s = c.sources;
        EXPECT_EQ(ChooseLanguage(s), c.language)
            << s.variable << "|" << s.setting << "|" << s.lcAll << "|" << s.lcMessages << "|"
            << s.lang;
    }
}

TEST(Language, SelectReadsTheEnvironmentAndTheSettingsFile)
{
    CLanguageGuard guard;
    CTempDir dir;
    const std::string ini = dir.File("VX380.INI");
    {
        // The inner block closes the stream, which puts the text on disk before SelectLanguage
        // reads it.
        std::ofstream out(ini);
        // The Language key under [View] is a decoy: reading it would give Czech where English is
        // expected.
        out << "[View]\nLanguage=cs\n[option]\nCommOption=COM1,38400,2\nLanguage=en\n";
    }
    {
        CScopedEnvironment env({"VX380_LANG", "LC_ALL", "LC_MESSAGES", "LANG=cs_CZ.UTF-8"});
        EXPECT_EQ(SelectLanguage(ini), Language::english); // [Option] only, any letter case
        EXPECT_STREQ(LoadString(6023), "Memory full");
        // With no file to read, the choice falls to LANG, which is Czech here. The lookup after it
        // shows that SelectLanguage also makes its result the current language.
        EXPECT_EQ(SelectLanguage(dir.File("missing.ini")), Language::czech);
        EXPECT_STREQ(LoadString(6023), "Plná paměť");
    }
    {
        // The settings file and LC_ALL both ask for English, so Czech can only come from the
        // variable.
        CScopedEnvironment env({"VX380_LANG=cs", "LC_ALL=en_US.UTF-8"});
        EXPECT_EQ(SelectLanguage(ini), Language::czech);
    }
    {
        CScopedEnvironment env({"VX380_LANG=", "LC_ALL=", "LC_MESSAGES=", "LANG"});
        // No settings path and no usable variable: the result falls back to English.
        EXPECT_EQ(SelectLanguage(""), Language::english);
    }
}

// Runs the generator as a separate program on small tables and checks its exit status and what it
// writes to stderr.
TEST(Language, TheBuildRefusesTablesThatDoNotMatch)
{
    CTempDir dir;
    const std::string reference = dir.File("cs.txt"), translation = dir.File("en.txt");
    // The unnamed stream is destroyed at the end of this statement, so the file is complete before
    // the generator runs. Each line is a key, a tab and the text.
    std::ofstream(reference) << "# comment\n6000\tNejde otevřít %s\n6006\tŘádek %d z %s\n"
                                "menu.file\t&Soubor\ncsv.free\t%ld%%\n";
    struct Case {
        const char* english;
        const char* complaint; // empty: accepted
    };
    // The first translation matches the reference; each later one breaks a single rule. In "%s:
    // line %d" the conversions are the right ones in the wrong order, and that alone must be
    // refused.
    const Case cases[] = {
        {"6000\tCannot open %s\n6006\tLine %d of %s\nmenu.file\t&File\ncsv.free\t%ld%%\n", ""},
        {"6000\tCannot open %s\nmenu.file\t&File\ncsv.free\t%ld%%\n", "missing 6006"},
        {"6000\tCannot open %s\n6006\tLine %d of %s\ncsv.free\t%ld%%\n", "missing menu.file"},
        {"6000\tCannot open %s\n6006\tLine %d of %s\nmenu.file\t&File\ncsv.free\t%ld%%\n"
         "6001\tExtra\n",
         "6001 is not in"},
        {"6000\tCannot open %d\n6006\tLine %d of %s\nmenu.file\t&File\ncsv.free\t%ld%%\n",
         "6000 has the conversions %d"},
        {"6000\tCannot open %s\n6006\t%s: line %d\nmenu.file\t&File\ncsv.free\t%ld%%\n",
         "6006 has the conversions %s %d"},
        {"6000\tCannot open\n6006\tLine %d of %s\nmenu.file\t&File\ncsv.free\t%ld%%\n",
         "6000 has the conversions none"},
        {"6000\tCannot open %s\n6006\tLine %d of %s\nmenu.file\t&File\ncsv.free\t%ld%\n",
         "csv.free has the conversions %ld %"},
        {"6000\tCannot open %s\n6000\tAgain %s\n6006\tLine %d of %s\nmenu.file\t&File\n"
         "csv.free\t%ld%%\n",
         "duplicate id 6000"},
    };
    for (const Case& c : cases) {
        // Truncation drops the previous case's table, so no lines of it are left behind.
        std::ofstream(translation, std::ios::trunc) << c.english;
        const std::string log = dir.File("log.txt");
        // The shell's 2> starts the log afresh on each run, so it holds the complaint of this case
        // alone.
        const std::string command = std::string(GENSTRINGS_PATH) + " " + reference + " " +
                                    translation + " " + dir.File("out.cpp") + " 2> " + log;
        const int status = std::system(command.c_str());
        std::ifstream in(log);
        // The extra parentheses around the first iterator keep this from being parsed as a
        // function declaration.
        const std::string complaint((std::istreambuf_iterator<char>(in)),
                                    std::istreambuf_iterator<char>());
        // An empty complaint marks the translation the generator must accept.
        if (*c.complaint) {
            EXPECT_NE(status, 0) << c.english;
            EXPECT_NE(complaint.find(c.complaint), std::string::npos) << complaint;
        } else {
            EXPECT_EQ(status, 0) << complaint;
        }
    }
}
