#pragma once
// A started application on a private settings file and socket, with the
// fake document kind in its templates when asked.

#include "DocViewTestSupport.h"
#include "platform/Profile.h"
#include "platform/StringTable.h"
#include "support/MessageRecorder.h"
#include "support/TempDir.h"
#include "ui/app/CMainFrame.h"
#include "ui/app/CVx380App.h"

#include <QAction>
#include <QDir>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

// A socket name nobody else uses (tests run as parallel processes).
inline QString UniqueServerName()
{
    static int counter = 0;
    return QString("vx380-test-%1-%2").arg(getpid()).arg(++counter);
}

// A picture of the window in screenshots/<name>.png below the test's
// working directory (the build tree).
inline bool SaveScreenshot(QWidget* window, const QString& name)
{
    QDir().mkpath("screenshots");
    return window->grab().save("screenshots/" + name + ".png");
}

class CStartedApp {
public:
    explicit CStartedApp(const std::string& iniPath, QStringList arguments = {},
                         bool withFakeKinds = false, QString serverName = UniqueServerName())
    {
        CVx380App::Options options;
        options.serverName = serverName;
        options.settingsPath = iniPath;
        if (withFakeKinds)
            options.afterTemplates = [](CVx380App& app) {
                AddFakeKind(app.CatalogTemplate());
                AddFakeKind(app.TextTemplate());
                AddFakeKind(app.ImageTemplate());
            };
        app = std::make_unique<CVx380App>(options);
        started = app->InitInstance(arguments);
    }
    ~CStartedApp() { Exit(); }

    CMainFrame* Frame() const { return app->MainFrame(); }

    // Closes the main window as the user does, then exits.
    void Exit()
    {
        if (!app)
            return;
        if (app->MainFrame())
            app->MainFrame()->close();
        app->ExitInstance();
        app.reset();
        Settle();
    }

    std::unique_ptr<CVx380App> app;
    bool started = false;
};

// The menu bar's popup titles.
inline QStringList MenuTitles(QMenuBar* bar)
{
    QStringList titles;
    for (QAction* action : bar->actions())
        if (action->menu())
            titles << action->text();
    return titles;
}

// The popup of the menu bar with this title (searched one level down too).
inline QMenu* FindMenu(QMenuBar* bar, const QString& title)
{
    for (QAction* action : bar->actions()) {
        if (!action->menu())
            continue;
        if (action->text() == title)
            return action->menu();
        for (QAction* inner : action->menu()->actions())
            if (inner->menu() && inner->text() == title)
                return inner->menu();
    }
    return nullptr;
}

// Menu item texts of a popup, without the accelerator after the tab;
// separators as "-", submenus by their title.
inline QStringList ItemTexts(QMenu* menu)
{
    QStringList texts;
    for (QAction* action : menu->actions())
        texts << (action->isSeparator() ? QString("-") : action->text().section('\t', 0, 0));
    return texts;
}

// A test of the started program on a settings file of its own, speaking
// the language asked for (Czech again afterwards).
class CStartedAppTest : public ::testing::Test {
protected:
    ~CStartedAppTest() override { SetLanguage(Language::czech); }
    void Start(Language language = Language::czech)
    {
        SetLanguage(language);
        app = std::make_unique<CStartedApp>(dir.File("VX380.INI"));
        ASSERT_TRUE(app->started);
        frame = app->Frame();
        app->app->RemoveSplash();
    }

    CTempDir dir;
    CMessageRecorder messages;
    std::unique_ptr<CStartedApp> app;
    CMainFrame* frame = nullptr;
};
