// The desktop program in the language start-up picks: its menus and status
// bar, and Qt's own dialogs through Qt's translations. Screenshots of the
// main window in both languages go to screenshots/ in the build tree.

#include "UiTestSupport.h"

#include "platform/Language.h"
#include "support/ScopedEnvironment.h"
#include "ui/app/Startup.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTranslator>

#include <gtest/gtest.h>

namespace {

// Each test starts the program in-process under a chosen environment and settings file, then
// compares the texts it shows. Language and default locale outlast a started program, so the
// fixture puts both back after each test. Starts within one test share a temporary directory, so a
// later start reads the settings an earlier one saved.
class LanguageTest : public ::testing::Test {
protected:
    ~LanguageTest() override
    {
        SetLanguage(Language::czech);
        QLocale::setDefault(QLocale::system());
    }

    // Starts the program as main() does, after picking the language from
    // the environment and this settings file.
    std::unique_ptr<CStartedApp> Start(const std::vector<std::string>& env,
                                       bool withFakeKinds = false)
    {
        // Lives until Start returns, so both the language choice and the program's construction
        // run under these variables.
        CScopedEnvironment scoped(env);
        SelectLanguage(dir.File("VX380.INI"));
        auto app = std::make_unique<CStartedApp>(dir.File("VX380.INI"), QStringList{},
                                                 withFakeKinds);
        // EXPECT rather than ASSERT, because ASSERT_* can't be used in a function that returns a
        // value; the caller gets the object even after a failed start.
        EXPECT_TRUE(app->started);
        return app;
    }

    CTempDir dir;
    CMessageRecorder messages;
};

} // namespace

TEST_F(LanguageTest, MenusAndStatusBarSpeakTheLocalesLanguage)
{
    struct Case {
        std::vector<std::string> env;
        QStringList titles;
        QString ready;
        const char* screenshot;
    };
    // The last case sets two sources against each other: VX380_LANG=en wins over LANG=cs_CZ.UTF-8,
    // so the titles are English.
    const Case cases[] = {
        {{"VX380_LANG", "LC_ALL", "LC_MESSAGES", "LANG=en_US.UTF-8"},
         {"&File", "&Link", "&View", "&Tools", "&Help"}, "Ready", "mainframe-en.png"},
        {{"VX380_LANG", "LC_ALL", "LC_MESSAGES", "LANG=cs_CZ.UTF-8"},
         {"&Soubor", "&Link", "&Zobrazit", "&Nástroje", "&Nápověda"}, "Připraven",
         "mainframe-cs.png"},
        {{"VX380_LANG=en", "LC_ALL", "LC_MESSAGES", "LANG=cs_CZ.UTF-8"},
         {"&File", "&Link", "&View", "&Tools", "&Help"}, "Ready", nullptr},
    };
    for (const Case& c : cases) {
        // Destroyed at the end of each pass, so one program has exited before the next starts.
        auto app = Start(c.env);
        CMainFrame* frame = app->Frame();
        ASSERT_NE(frame, nullptr);
        // Joining the titles checks their number, order and text in one comparison.
        EXPECT_EQ(MenuTitles(frame->menuBar()).join('|').toStdString(),
                  c.titles.join('|').toStdString());
        EXPECT_EQ(frame->StatusPane(0)->text().toStdString(), c.ready.toStdString());
        if (c.screenshot) {
            frame->resize(640, 400);
            Settle();
            ASSERT_TRUE(QDir().mkpath("screenshots"));
            EXPECT_TRUE(frame->grab().save(QString("screenshots/") + c.screenshot));
        }
    }
    EXPECT_TRUE(messages.Records().empty());
}

TEST_F(LanguageTest, EnglishMenusOfADocument)
{
    auto app = Start({"VX380_LANG=en"}, true);
    app->Frame()->RouteCommand(40101);
    Settle();
    QMenuBar* bar = app->Frame()->menuBar();
    // With a document open, Edit, Item and Window join the five menus of the bare main window.
    EXPECT_EQ(MenuTitles(bar).join('|').toStdString(),
              "&File|&Edit|&Item|&Link|&View|&Tools|&Window|&Help");
    EXPECT_EQ(ItemTexts(FindMenu(bar, "&Window")).join('|').toStdString(),
              "&Cascade|Tile &Horizontally|Tile &Vertically|&Arrange Icons|-|C&lose All");
    EXPECT_EQ(ItemTexts(FindMenu(bar, "&Edit")).join('|').toStdString(),
              "Cu&t|&Copy|&Paste|&Delete|-|Select &All");
}

TEST_F(LanguageTest, QtsOwnDialogsLoadQtsTranslations)
{
    // Builds a new box on each call, so the text is looked up with the translators installed at
    // that moment. The mnemonic mark is stripped before comparing.
    auto cancelText = [] {
        QDialogButtonBox box(QDialogButtonBox::Cancel);
        return box.button(QDialogButtonBox::Cancel)->text().remove('&');
    };
    const QString english = cancelText();
    EXPECT_EQ(english, "Cancel");

    // Qt's source texts are already English, so no translator comes back and the button stays as
    // it was.
    EXPECT_EQ(InstallQtTranslations(Language::english), nullptr);
    EXPECT_EQ(cancelText(), english);

    QTranslator* czech = InstallQtTranslations(Language::czech);
    ASSERT_NE(czech, nullptr) << "Qt's translations (qt6-translations-l10n) are not installed";
    EXPECT_EQ(cancelText(), "Zrušit");
    EXPECT_EQ(QLocale().language(), QLocale::Czech);
    // Destroying a QTranslator also removes it from the application, so the next lookup falls back
    // to English. The default locale stays Czech until the fixture's destructor resets it.
    delete czech;
    EXPECT_EQ(cancelText(), english);
}

TEST_F(LanguageTest, TheLanguageSettingOutlivesTheProgramsOwnSave)
{
    const std::string ini = dir.File("VX380.INI");
    ASSERT_TRUE(WriteFileBytes(ini, "[Option]\nLanguage=en\n"));
    {
        // The inner block ends the program, and so triggers its save, before the profile is read.
        // Language=en in the file beats the Czech LANG here.
        auto app = Start({"VX380_LANG", "LC_ALL", "LC_MESSAGES", "LANG=cs_CZ.UTF-8"});
        EXPECT_EQ(MenuTitles(app->Frame()->menuBar()).value(0).toStdString(), "&File");
    }
    // Exit wrote the settings; the next start still speaks English.
    CProfile profile(ini);
    ASSERT_TRUE(profile.Load());
    // The file written above had no CommOption, so finding it proves that the exit really saved;
    // otherwise the Language check would also pass on an untouched file.
    EXPECT_EQ(profile.GetString("Option", "CommOption", ""), "COM1,38400,2");
    EXPECT_EQ(profile.GetString("Option", "Language", ""), "en");
}
