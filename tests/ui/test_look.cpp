// How the program looks: command icons from the desktop's theme or our own
// drawings, greyed when disabled; the program icon in the about box and the
// start-up picture; access keys that collide within one menu. Screenshots
// of the toolbar in both states go to screenshots/ in the build tree.

#include "UiTestSupport.h"

#include "platform/StringTable.h"
#include "support/TempDir.h"
#include "ui/app/CAboutDialog.h"
#include "ui/app/CSplashWindow.h"
#include "ui/app/MenuTables.h"
#include "ui/app/Pictures.h"

#include <QDir>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QSvgRenderer>
#include <QToolBar>
#include <QToolButton>

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

namespace {

// Pixels that are not (nearly) transparent.
int OpaquePixels(const QImage& image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) > 24)
                ++count;
    return count;
}

long AlphaSum(const QImage& image)
{
    long sum = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            sum += qAlpha(image.pixel(x, y));
    return sum;
}

// Pixels with a clear colour (not a grey).
int ColouredPixels(const QImage& image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            QColor c = QColor::fromRgba(image.pixel(x, y));
            if (c.alpha() > 24 && std::max({c.red(), c.green(), c.blue()}) -
                                          std::min({c.red(), c.green(), c.blue()}) > 40)
                ++count;
        }
    return count;
}

std::vector<int> ToolbarCommands()
{
    std::vector<int> commands;
    for (size_t i = 0; i < g_toolbarButtonCount; ++i)
        if (g_toolbarButtons[i] != 0)
            commands.push_back(g_toolbarButtons[i]);
    return commands;
}

// A theme of one icon for the duration of a test.
class CScopedIconTheme {
public:
    CScopedIconTheme(const QString& root, const char* iconName, QColor colour)
        : m_paths(QIcon::themeSearchPaths()), m_name(QIcon::themeName())
    {
        QDir(root).mkpath("vx380test/16x16/actions");
        QFile index(root + "/vx380test/index.theme");
        index.open(QIODevice::WriteOnly);
        index.write("[Icon Theme]\nName=vx380test\nDirectories=16x16/actions\n\n"
                    "[16x16/actions]\nSize=16\nType=Fixed\n");
        index.close();
        QImage picture(16, 16, QImage::Format_ARGB32);
        picture.fill(colour);
        picture.save(root + "/vx380test/16x16/actions/" + iconName + ".png");
        QIcon::setThemeSearchPaths({root});
        QIcon::setThemeName("vx380test");
    }
    ~CScopedIconTheme()
    {
        QIcon::setThemeSearchPaths(m_paths);
        QIcon::setThemeName(m_name);
    }

private:
    QStringList m_paths;
    QString m_name;
};

using LookTest = CStartedAppTest;

} // namespace

TEST_F(LookTest, ToolbarIconsAreOursWithoutAThemeAndGreyWhenDisabled)
{
    // The offscreen platform has no icon theme: every toolbar button must
    // still show a picture, each its own.
    ASSERT_FALSE(QIcon::hasThemeIcon("document-open"));
    Start();
    std::map<std::string, int> seen;
    for (int command : ToolbarCommands()) {
        QAction* action = frame->Action(command);
        ASSERT_NE(action, nullptr) << command;
        QImage normal = action->icon().pixmap(24, 24, QIcon::Normal).toImage();
        QImage disabled = action->icon().pixmap(24, 24, QIcon::Disabled).toImage();
        EXPECT_GT(OpaquePixels(normal), 60) << command;
        EXPECT_GT(ColouredPixels(normal), 10) << command;
        // Disabled: the same shape, grey only and clearly fainter.
        EXPECT_EQ(ColouredPixels(disabled), 0) << command;
        EXPECT_LT(AlphaSum(disabled), AlphaSum(normal) * 6 / 10) << command;
        EXPECT_GT(OpaquePixels(disabled), 0) << command;
        QByteArray bytes(reinterpret_cast<const char*>(normal.constBits()), normal.sizeInBytes());
        EXPECT_TRUE(seen.emplace(bytes.toStdString(), command).second)
            << command << " looks like " << seen[bytes.toStdString()];
    }
}

TEST_F(LookTest, DisabledToolbarButtonsLookGreyedOut)
{
    Start();
    QToolBar* bar = frame->ToolBar();
    frame->resize(640, 400);
    Settle();
    auto setAll = [&](bool enabled) {
        for (int command : ToolbarCommands())
            frame->Action(command)->setEnabled(enabled);
        Settle();
    };
    ASSERT_TRUE(QDir().mkpath("screenshots"));
    setAll(true);
    QImage enabled = bar->grab().toImage();
    EXPECT_TRUE(enabled.save("screenshots/toolbar-enabled.png"));
    setAll(false);
    QImage disabled = bar->grab().toImage();
    EXPECT_TRUE(disabled.save("screenshots/toolbar-disabled.png"));

    // Button by button as the user sees them: coloured when enabled, no
    // colour at all when disabled.
    for (int command : ToolbarCommands()) {
        auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(frame->Action(command)));
        ASSERT_NE(button, nullptr) << command;
        frame->Action(command)->setEnabled(true);
        QImage on = button->grab().toImage();
        frame->Action(command)->setEnabled(false);
        QImage off = button->grab().toImage();
        EXPECT_GT(ColouredPixels(on), 10) << command;
        EXPECT_EQ(ColouredPixels(off), 0) << command;
    }

    // The menus show the same pictures beside their items (nothing else in
    // a menu that is not pointed at has colour).
    frame->UpdateCommandUI();
    QMenu* link = FindMenu(frame->menuBar(), "&Link");
    ASSERT_NE(link, nullptr);
    link->adjustSize();
    for (int command : {kCmdReceive, kCmdScreenCapture, kCmdPort})
        frame->Action(command)->setEnabled(false);
    EXPECT_EQ(ColouredPixels(link->grab().toImage()), 0); // all disabled
    frame->Action(kCmdReceive)->setEnabled(true);
    QImage menu = link->grab().toImage();
    EXPECT_TRUE(menu.save("screenshots/menu-link.png"));
    EXPECT_GT(ColouredPixels(menu), 10);
    // Commands whose only picture would be the theme's have none here.
    EXPECT_TRUE(frame->Action(kCmdAppExit)->icon().isNull());
}

TEST_F(LookTest, TheDesktopThemesIconsAreUsedWhereTheyFit)
{
    const QColor themeColour(255, 0, 255);
    CScopedIconTheme theme(QString::fromStdString(dir.Path()), "document-open", themeColour);
    {
        // A theme with an icon for "edit-cut" too: a menu-only command shows it.
        QImage cut(16, 16, QImage::Format_ARGB32);
        cut.fill(themeColour);
        ASSERT_TRUE(cut.save(QString::fromStdString(dir.Path()) +
                             "/vx380test/16x16/actions/edit-cut.png"));
    }
    ASSERT_TRUE(QIcon::hasThemeIcon("document-open"));

    QIcon open = CommandIcon(kCmdFileOpen);
    EXPECT_EQ(open.pixmap(16, 16).toImage().pixelColor(8, 8), themeColour);
    QImage greyed = open.pixmap(16, 16, QIcon::Disabled).toImage();
    EXPECT_EQ(ColouredPixels(greyed), 0);
    EXPECT_LT(AlphaSum(greyed), AlphaSum(open.pixmap(16, 16).toImage()) * 6 / 10);

    EXPECT_FALSE(CommandIcon(kCmdEditCut).isNull());
    EXPECT_EQ(CommandIcon(kCmdEditCut).pixmap(16, 16).toImage().pixelColor(8, 8), themeColour);
    // Save is not in this theme: our own diskette.
    EXPECT_NE(CommandIcon(kCmdFileSave).pixmap(16, 16).toImage().pixelColor(8, 8), themeColour);
    EXPECT_GT(OpaquePixels(CommandIcon(kCmdFileSave).pixmap(16, 16).toImage()), 60);
    // The program's own commands never take a theme's picture.
    EXPECT_STREQ(CommandIconThemeName(kCmdReceive), "");
    EXPECT_STREQ(CommandIconThemeName(kCmdFileOpen), "document-open");
}

TEST_F(LookTest, AboutBoxAndStartupPictureShowTheProgramIcon)
{
    QSvgRenderer drawing(QString(":/icons/vx380.svg"));
    ASSERT_TRUE(drawing.isValid());
    QImage expected(64, 64, QImage::Format_ARGB32_Premultiplied);
    expected.fill(Qt::transparent);
    {
        QPainter painter(&expected);
        drawing.render(&painter, QRectF(0, 0, 64, 64));
    }
    EXPECT_EQ(ProgramIcon().pixmap(64, 64).toImage().convertToFormat(expected.format()), expected);

    CAboutDialog about;
    const QLabel* shown = nullptr;
    for (const QLabel* label : about.findChildren<QLabel*>())
        if (!label->pixmap().isNull())
            shown = label;
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->pixmap().toImage().convertToFormat(expected.format()), expected);
    about.show();
    Settle();
    EXPECT_TRUE(SaveScreenshot(&about, "about"));

    // The start-up picture carries the icon's orange key and green display.
    QImage startup = StartupPicture().toImage();
    int orange = 0, display = 0;
    for (int y = 0; y < startup.height(); ++y)
        for (int x = 0; x < startup.width(); ++x) {
            QColor c = startup.pixelColor(x, y);
            if (std::abs(c.red() - 0xff) < 8 && std::abs(c.green() - 0x98) < 12 && c.blue() < 24)
                ++orange;
            if (std::abs(c.red() - 0xcf) < 24 && std::abs(c.green() - 0xe6) < 24 &&
                std::abs(c.blue() - 0xbf) < 24)
                ++display;
        }
    EXPECT_GT(orange, 50);
    EXPECT_GT(display, 500);
    CSplashWindow splash(nullptr);
    splash.show();
    Settle();
    EXPECT_TRUE(SaveScreenshot(&splash, "startup-picture"));
}

// Access keys: within the menu bar and within each menu no two entries may
// share a letter, except where the menu texts are given with their letters
// (those collisions are listed here, so a new one still fails).
TEST_F(LookTest, AccessKeysCollideOnlyWhereTheMenuTextsFixThem)
{
    const std::set<std::string> given = {
        // menu bar: "&Nástroje", "&Nápověda"
        "cs 1000 bar n: &Nástroje | &Nápověda", "cs 1002 bar n: &Nástroje | &Nápověda",
        "cs 1003 bar n: &Nástroje | &Nápověda", "cs 1004 bar n: &Nástroje | &Nápověda",
        // "&Nový" and "&Nastavení tisku..." in every file menu
        "cs 1000 &Soubor n: &Nový | &Nastavení tisku...",
        "cs 1002 &Soubor n: &Nový | &Nastavení tisku...",
        "cs 1003 &Soubor n: &Nový | &Nastavení tisku...",
        "cs 1004 &Soubor n: &Nový | &Nastavení tisku...",
        // "&Přijmout" and "&Port..."
        "cs 1000 &Link p: &Přijmout | &Port...", "cs 1002 &Link p: &Přijmout | &Port...",
        "cs 1003 &Link p: &Přijmout | &Port...", "cs 1004 &Link p: &Přijmout | &Port...",
        // "&O použití nápovědy" and "&O VX-380..."
        "cs 1000 &Nápověda o: &O použití nápovědy | &O VX-380...",
        "cs 1002 &Nápověda o: &O použití nápovědy | &O VX-380...",
        "cs 1003 &Nápověda o: &O použití nápovědy | &O VX-380...",
        "cs 1004 &Nápověda o: &O použití nápovědy | &O VX-380...",
        // the font sizes "&7" ... "2&7": eight sizes, digits only
        "cs 1003 &Velikost písma 7: &7 | 2&7", "cs 1003 &Velikost písma 8: &8 | 1&8",
        "en 1003 &Font Size 7: &7 | 2&7", "en 1003 &Font Size 8: &8 | 1&8",
        // The calculator command menus keep the calculator's own letters:
        // "&SET UP" beside "&Soubor", "&I/O" and "&IF", "&LOGIC" and "C&LR"
        // under "&PROGRAM", "&DRAW" and "&DISP" under "&MENU" > "&STAT".
        "cs 1003 bar s: &Soubor | &SET UP",
        "cs 1003 &PROGRAM i: &I/O | &IF", "en 1003 &PROGRAM i: &I/O | &IF",
        "cs 1003 &PROGRAM l: &LOGIC | C&LR", "en 1003 &PROGRAM l: &LOGIC | C&LR",
        "cs 1003 &STAT d: &DRAW | &DISP", "en 1003 &STAT d: &DRAW | &DISP",
    };

    std::set<std::string> found;
    for (Language language : {Language::czech, Language::english}) {
        Start(language);
        const std::string code = language == Language::czech ? "cs" : "en";
        for (int id : {1000, 1002, 1003, 1004}) {
            frame->LoadMenu(id);
            // The menu bar, then every popup below it.
            std::vector<std::pair<QString, QList<QAction*>>> levels = {
                {"bar", frame->menuBar()->actions()}};
            for (size_t i = 0; i < levels.size(); ++i)
                for (QAction* action : levels[i].second)
                    if (action->menu())
                        levels.emplace_back(action->text(), action->menu()->actions());
            for (const auto& [title, actions] : levels) {
                std::map<QString, QStringList> byKey;
                for (QAction* action : actions) {
                    if (action->isSeparator())
                        continue;
                    QString text = action->text().section('\t', 0, 0);
                    QKeySequence key = QKeySequence::mnemonic(text);
                    if (!key.isEmpty())
                        byKey[key.toString().section('+', -1).toLower()] << text;
                }
                for (const auto& [key, texts] : byKey)
                    if (texts.size() > 1)
                        found.insert(QString("%1 %2 %3 %4: %5")
                                         .arg(QString::fromStdString(code))
                                         .arg(id)
                                         .arg(title, key, texts.join(" | "))
                                         .toStdString());
            }
        }
        app->Exit();
        app.reset();
    }
    std::string unexpected, fixed;
    for (const std::string& collision : found)
        if (!given.count(collision))
            unexpected += "\n  " + collision;
    for (const std::string& collision : given)
        if (!found.count(collision))
            fixed += "\n  " + collision;
    EXPECT_TRUE(unexpected.empty()) << "access keys that collide:" << unexpected;
    EXPECT_TRUE(fixed.empty()) << "listed collisions that are gone (update the list):" << fixed;
}
