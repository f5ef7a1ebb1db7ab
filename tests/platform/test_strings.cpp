// The string table: exact texts the program shows, the fields of the
// template strings, and formats that the message routines can pass to
// vsnprintf without reading arguments that are not there.
#include "platform/MessageIds.h"
#include "platform/Messages.h"
#include "platform/StringTable.h"
#include "support/MessageRecorder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

namespace {

const std::string kNbsp = "\xC2\xA0";

std::vector<std::string> Fields(const char* text)
{
    std::vector<std::string> out(1);
    for (const char* p = text; *p; ++p) {
        if (*p == '\n')
            out.emplace_back();
        else
            out.back() += *p;
    }
    return out;
}

// True when every % starts one of the conversions the program passes
// arguments for: %s %d %i %u %x %X %c with optional flags, width, precision
// and an l or h length, or %%.
bool IsSafeFormat(const char* text)
{
    for (const char* p = text; *p; ++p) {
        if (*p != '%')
            continue;
        ++p;
        if (*p == '%')
            continue;
        while (*p && std::strchr("-+ #0", *p))
            ++p;
        while (*p >= '0' && *p <= '9')
            ++p;
        if (*p == '.') {
            ++p;
            while (*p >= '0' && *p <= '9')
                ++p;
        }
        if (*p == 'l' || *p == 'h')
            ++p;
        if (!*p || !std::strchr("sdiuxXc", *p))
            return false;
    }
    return true;
}

bool IsUtf8(const char* text)
{
    const auto* p = reinterpret_cast<const unsigned char*>(text);
    while (*p) {
        int extra = *p < 0x80 ? 0 : (*p & 0xE0) == 0xC0 ? 1 : (*p & 0xF0) == 0xE0 ? 2
                  : (*p & 0xF8) == 0xF0 ? 3 : -1;
        if (extra < 0 || (extra == 1 && *p < 0xC2))
            return false;
        ++p;
        for (int i = 0; i < extra; ++i, ++p)
            if ((*p & 0xC0) != 0x80)
                return false;
    }
    return true;
}

} // namespace

TEST(Strings, ExactTexts)
{
    struct Case {
        long id;
        const char* text;
    };
    const Case numbered[] = {
        {6000, "Nejde otevřít± %s"},
        {6001, "Nejde zavést ± %s"},
        {6002, "Nejde uložit ± %s"},
        {6006, "Oprav chybu v řádku %d"},
        {6024, "Chybné atributy dat"},
        {6042, "No more open file."},
        {6103, "'%s' smazat tento?"},
        {6201, "Prijimam..."},
        {6202, "Prenasim display ..."},
        {6301, "Data generovaná konverzí jsou ztracená"},
        {40430, "rk-3100/5600"},
        {40431, "SYMBOLA RK"},
        {40440, "9600"},
        {40441, "38400"},
        {40450, "%Header Record"},
        {61441, "Uložit jako..."},
        {61699, "Uložit změny v souboru %1?"},
    };
    for (const Case& c : numbered)
        EXPECT_STREQ(LoadString(c.id), c.text) << c.id;

    // Three no-break spaces in front, a plain space before the question mark.
    EXPECT_EQ(LoadString(6101), kNbsp + kNbsp + kNbsp + "Přepsat %s ?");
    // The receive failure indents its hints with spaces, the send failure
    // with no-break spaces.
    EXPECT_EQ(Fields(LoadString(6021))[1], " Zkontroluj zda máš vybraný správný typ kalkulačky");
    EXPECT_EQ(Fields(LoadString(6022))[2], kNbsp + "Zkontroluj zda je komunikační kabel správně zapojen");
    EXPECT_EQ(Fields(LoadString(6302))[2],
              "Ve srovnání s originálem se zkonvertovaná data mahla částečně ztratit");

    EXPECT_STREQ(LoadText("status.ready"), "Připraven");
    EXPECT_STREQ(LoadText("menu.cmd.40422"), "1&600%");
    EXPECT_STREQ(LoadText("menu.1003.cmd.40100"), "RKC-5600/rk-3100");
    EXPECT_STREQ(LoadText("dlg.3007.saveall"), "Ulož&Vše");
    EXPECT_STREQ(LoadText("dlg.3097.family4"), "série rk-3100/RKC-5600");
    EXPECT_STREQ(LoadText("dlg.3098.listfile"), "&Svazek Listů");
}

TEST(Strings, TemplateAndDialogFields)
{
    EXPECT_EQ(Fields(LoadString(1002)),
              (std::vector<std::string>{"", "Catlg", "TELVA object file", "TELVA file (*.cat;*.tlv)",
                                        ".cat", "TELVA.object.file", "TELVA object file"}));
    EXPECT_EQ(Fields(LoadString(1003)), (std::vector<std::string>{"", "Text"}));
    EXPECT_EQ(Fields(LoadString(1004)),
              (std::vector<std::string>{"", "Image", "Image file",
                                        "Bitmap file (*.bmp;*.dib;*.tif;*.pcx)", ".bmp"}));
    EXPECT_EQ(Fields(LoadString(5000)),
              (std::vector<std::string>{
                  ".cat", "*.cat", "TELVA file (*.cat;*.tlv)|*.cat;*.tlv|Bitmap file (*.bmp;*.dib)|*.bmp;*.dib||"}));
    EXPECT_EQ(Fields(LoadString(5002)).size(), 3u);
    // Raw item files are offered beside catalog files: some data only they hold exactly.
    EXPECT_STREQ(LoadString(5001), "TELVA file (*.cat)|*.cat|TELVA raw file (*.tlv)|*.tlv||");
    const char* extensions[] = {".tlv", ".cat", ".bmp", ".dib", ".tif", ".pcx"};
    for (long id = 5010; id <= 5015; ++id)
        EXPECT_STREQ(LoadString(id), extensions[id - 5010]);
    EXPECT_EQ(Fields(LoadString(6100)),
              (std::vector<std::string>{"Přenos", "Připrav kalkulačku na příjem dat"}));
    EXPECT_EQ(Fields(LoadText("dlg.3002.message")),
              (std::vector<std::string>{"Pracuji...", "Prosím čekej"}));
}

TEST(Strings, MessagesAndPromptsTheProgramNeedsExist)
{
    const long ids[] = {
        1000, 1002, 1003, 1004, 5000, 5001, 5002, 6000, 6001, 6002, 6003, 6004, 6006, 6008,
        6021, 6022, 6023, 6024, 6025, 6026, 6030, 6031, 6033, 6034, 6035, 6036, 6040, 6042,
        6043, 6100, 6101, 6102, 6103, 6104, 6200, 6201, 6202, 6300, 6301, 6302, 6303, 6310,
        6311, 40451, 40452, 59137, 59138, 59139, 59142, 61440,
        // command prompts of the main frame, the catalog and the image menus
        40000, 40100, 40101, 40102, 40103, 40110, 40120, 40200, 40201, 40202, 40203, 40300,
        40401, 40402, 40410, 40417, 40420, 40421, 40422, 40500, 57601, 57602, 57603, 57604,
        57606, 57607, 57608, 57632, 57634, 57635, 57637, 57642, 57649, 57650, 57651, 57652,
        57664, 57665, 57666, 57667, 59392, 59393};
    for (long id : ids)
        EXPECT_TRUE(HasString(id) && *LoadString(id)) << id;
    // Every command with a prompt that sits on a menu has its item text.
    for (long id : {40100L, 40201L, 40401L, 40500L, 57601L, 57650L, 57664L, 59393L})
        EXPECT_STRNE(LoadText(("menu.cmd." + std::to_string(id)).c_str()), "") << id;
    // Every named message id has its text, and no two names share a number.
    std::set<long> named;
#define VX380_CHECK_MESSAGE_ID(name, id)                 \
    EXPECT_TRUE(HasString(id) && *LoadString(id)) << #name; \
    EXPECT_TRUE(named.insert(id).second) << #name;
    VX380_MESSAGE_IDS(VX380_CHECK_MESSAGE_ID)
#undef VX380_CHECK_MESSAGE_ID
}

TEST(Strings, FormatCheckerRejectsWhatWouldMisreadArguments)
{
    for (const char* good : {"%s", "%d", "%ld%%", "%-8s|%04x", "%c%u%X", "100%%", "", "a"})
        EXPECT_TRUE(IsSafeFormat(good)) << good;
    for (const char* bad : {"%1?", "%Header Record", "50%", "%*d", "%n", "%f", "%lls", "%"})
        EXPECT_FALSE(IsSafeFormat(bad)) << bad;
}

TEST(Strings, EveryFormatIsSafeAndEveryTextIsUtf8)
{
    // Written as they stand, never formatted: catalog file lines, and the
    // save question whose %1 the caller replaces with the title.
    const std::set<long> notFormats = {40450, 40451, 40452, 61699};
    for (unsigned i = 0; i < g_numberedStringCount; ++i) {
        const StringTableEntry& e = g_numberedStrings[i];
        EXPECT_TRUE(IsUtf8(e.text)) << e.id;
        if (!notFormats.count(e.id)) {
            EXPECT_TRUE(IsSafeFormat(e.text)) << e.id << ": " << e.text;
        }
    }
    // Named texts are formats when they carry a conversion; menu texts hold
    // a plain "%" ("&100%") and are never formatted.
    for (unsigned i = 0; i < g_namedStringCount; ++i) {
        const NamedStringEntry& e = g_namedStrings[i];
        EXPECT_TRUE(IsUtf8(e.text)) << e.key;
        if (std::strncmp(e.key, "menu.", 5) != 0) {
            EXPECT_TRUE(IsSafeFormat(e.text)) << e.key << ": " << e.text;
        }
    }
}

TEST(Strings, MessagesFormatWithTheirArguments)
{
    CMessageRecorder rec;
    ShowError(6000, "/tmp/a.cat");
    ShowError(6006, 12);
    AskQuestion(6101, MB_YESNOCANCEL, "PROG");
    ASSERT_EQ(rec.Records().size(), 3u);
    EXPECT_EQ(rec.Records()[0].text, "Nejde otevřít± /tmp/a.cat");
    EXPECT_EQ(rec.Records()[1].text, "Oprav chybu v řádku 12");
    EXPECT_EQ(rec.Records()[2].text, kNbsp + kNbsp + kNbsp + "Přepsat PROG ?");
}
