// The main window on the offscreen platform: menus, toolbar, status bar,
// model line, toggles, window arrangement, close all, about box.

#include "UiTestSupport.h"

#include "calctext/ModelLine.h"
#include "link/PortSettings.h"
#include "platform/StringTable.h"
#include "ui/app/CAboutDialog.h"
#include "ui/docview/CRkChildFrame.h"

#include <QApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTest>
#include <QTimer>
#include <QToolBar>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

// Looks a text up by number and decodes it from UTF-8. Command ids work as numbers here: the
// string under a command's id holds its status bar prompt, then a line break, then the short tip,
// so callers cut it at '\n'.
QString S(long id)
{
    return QString::fromUtf8(LoadString(id));
}

// The same for texts stored under a key, such as "dlg.3000.caption" or "menu.cmd.57641". Comparing
// a widget with this checks that it shows the table's entry, whatever the wording is.
QString T(const char* key)
{
    return QString::fromUtf8(LoadText(key));
}

// Nothing runs until a test calls Start, because tests differ in whether they want the fake
// document kinds. One test may start the program more than once; each start uses the same settings
// file, which is how remembered state is checked.
class MainFrameTest : public ::testing::Test {
protected:
    // Calling this again replaces app and points frame at the new main window, so pointers kept
    // from the earlier run must not be used afterwards. Tests that restart call Exit first, so
    // that the settings are written before the new instance reads them.
    void Start(bool withFakeKinds = false, QStringList arguments = {})
    {
        app = std::make_unique<CStartedApp>(dir.File("VX380.INI"), arguments, withFakeKinds);
        ASSERT_TRUE(app->started);
        frame = app->Frame();
        ASSERT_NE(frame, nullptr);
        app->app->RemoveSplash();
    }
    // app is null if a test never got as far as starting. Some tests have already called Exit to
    // read the settings file, so Exit must tolerate a second call on the same object.
    void TearDown() override
    {
        if (app)
            app->Exit();
    }
    // Fetches the action afresh from the current frame, so it stays right after a restart. The
    // check is an EXPECT because ASSERT can only be used in functions that return void; a missing
    // command is reported with its id and null is returned.
    QAction* A(int id)
    {
        QAction* action = frame->Action(id);
        EXPECT_NE(action, nullptr) << id;
        return action;
    }

    // Declared before app, so it is destroyed after it: the directory with VX380.INI is still
    // there while the program shuts down.
    CTempDir dir;
    // Also outlives app. A test sets the reply with Answer before the step that raises a message
    // box, then reads what was asked through Ids and Records.
    CMessageRecorder messages;
    std::unique_ptr<CStartedApp> app;
    // Not owned here; Start takes it from app and it is good only for that run.
    CMainFrame* frame = nullptr;
};

} // namespace

// Starts with an empty settings directory and no document, so this pins down the default state.
// Expected texts keep the '&' of the access keys, and "-" stands for a separator.
TEST_F(MainFrameTest, Menu1000WithLaterCommandsDisabled)
{
    Start();
    EXPECT_EQ(frame->windowTitle(), "TELVA VX-380");
    EXPECT_EQ(frame->CurrentMenuId(), 1000);
    QMenuBar* bar = frame->menuBar();
    EXPECT_EQ(MenuTitles(bar), (QStringList{"&Soubor", "&Link", "&Zobrazit", "&Nástroje",
                                            "&Nápověda"}));
    EXPECT_EQ(ItemTexts(FindMenu(bar, "&Soubor")),
              (QStringList{"&Nový", "&Otevřít...", "-", "Export do CSV", "Import CSV", "-",
                           "&Nastavení tisku...", "-", "Recent File", "-", "&Konec"}));
    EXPECT_EQ(ItemTexts(FindMenu(bar, "&Nový")), (QStringList{"rk-3100/RKC-5600", "SYMBOLA-RK"}));
    EXPECT_EQ(ItemTexts(FindMenu(bar, "&Link")),
              (QStringList{"&Přijmout", "&Vyfotit display", "-", "&Port..."}));
    EXPECT_EQ(ItemTexts(FindMenu(bar, "&Zobrazit")),
              (QStringList{"&Panel nástrojů", "&Stavový řádek", "-", "&Kalkulačku"}));
    EXPECT_EQ(ItemTexts(FindMenu(bar, "&Typ kalkulačky")),
              (QStringList{"&rk-3100/RKC-5600", "&SYMBOLA-RK"}));
    EXPECT_EQ(ItemTexts(FindMenu(bar, "&Nápověda")),
              (QStringList{"&Index", "&O použití nápovědy", "-", "&O VX-380..."}));

    // Accelerator text beside the item.
    EXPECT_EQ(A(kCmdFileOpen)->text(), "&Otevřít...\tCtrl+O");

    // Every kind is there: only what needs an open document or a recorded
    // file stays disabled.
    for (int id : {kCmdCsvExport, kCmdRecentFileFirst})
        EXPECT_FALSE(A(id)->isEnabled()) << id;
    for (int id : {kCmdNewRk3100, kCmdNewSymbola, kCmdCsvImport, kCmdFileOpen, kCmdPrintSetup, kCmdAppExit,
                   kCmdViewToolBar, kCmdViewStatusBar, kCmdViewKeypad, kCmdModelLine2, kCmdModelLine3,
                   kCmdAppAbout, kCmdHelpIndex, kCmdHelpUsing, kCmdReceive, kCmdScreenCapture, kCmdPort})
        EXPECT_TRUE(A(id)->isEnabled()) << id;
    EXPECT_TRUE(A(kCmdViewToolBar)->isChecked());
    EXPECT_TRUE(A(kCmdViewStatusBar)->isChecked());
    EXPECT_FALSE(A(kCmdModelLine2)->isChecked());
    EXPECT_TRUE(A(kCmdModelLine3)->isChecked()); // default model line 3
}

TEST_F(MainFrameTest, ToolbarAndStatusBarPanes)
{
    Start();
    // Separators count as positions: the 15 entries are 11 commands and 4 separators. Adding or
    // moving a button means changing the size and the table below together.
    QList<QAction*> positions = frame->ToolBar()->actions();
    ASSERT_EQ(positions.size(), 15);
    const int expected[15] = {kCmdFileOpen,  kCmdFileSave,  0, kCmdEditCopy, kCmdEditPaste,
                              kCmdFilePrint, 0,             kCmdReceive,  kCmdScreenCapture,
                              kCmdSend,      0,             kCmdCsvImport, kCmdCsvExport, 0,
                              kCmdAppAbout};
    // A 0 in the table means a separator. Any other value is the command id, which each toolbar
    // action carries in its data.
    for (int i = 0; i < 15; ++i) {
        if (expected[i] == 0) {
            EXPECT_TRUE(positions[i]->isSeparator()) << i;
        } else {
            EXPECT_EQ(positions[i]->data().toInt(), expected[i]) << i;
            EXPECT_FALSE(positions[i]->icon().isNull()) << i;
        }
    }
    EXPECT_EQ(A(kCmdFileOpen)->toolTip(), "Otevřít"); // the tip after the prompt's line break

    // The valid indexes are 0 to 5; asking for pane 6 must give null. The checks below use pane 0
    // for the prompt and pane 1 for the model line.
    for (int i = 0; i < 6; ++i)
        ASSERT_NE(frame->StatusPane(i), nullptr);
    EXPECT_EQ(frame->StatusPane(6), nullptr);
    EXPECT_EQ(frame->StatusPane(0)->text(), "Připraven");
    EXPECT_EQ(frame->StatusPane(1)->width(), 100);
    app->app->ShowModelLine(ItemFamily::B); // what an active view asks of the application
    EXPECT_EQ(frame->StatusPane(1)->text(), "rk-3100/5600");
    // The same pane set directly on the frame, without going through the application.
    // ItemFamily::None has to empty it, so that no earlier model name stays behind.
    frame->SetModelLinePane(ItemFamily::C);
    EXPECT_EQ(frame->StatusPane(1)->text(), "SYMBOLA RK");
    frame->SetModelLinePane(ItemFamily::None);
    EXPECT_EQ(frame->StatusPane(1)->text(), "");
}

TEST_F(MainFrameTest, StatusBarShowsPromptOfCommandUnderMouse)
{
    Start();
    // A synthetic mouse move needs a window that is really on screen, so wait for it before aiming
    // at the button.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frame));
    // Moving the mouse onto the toolbar button of the about box.
    QWidget* button = frame->ToolBar()->widgetForAction(A(kCmdAppAbout));
    ASSERT_NE(button, nullptr);
    QTest::mouseMove(button, button->rect().center());
    if (frame->StatusPane(0)->text() == "Připraven") {
        // Some platforms send no enter event for a synthetic move; the menu
        // path sends the same status tip.
        A(kCmdAppAbout)->showStatusText(frame->ToolBar());
    }
    // Only the part before the line break belongs in the pane; the part after it is the tool tip.
    // The next check repeats this with the literal text, so a wrong table entry is noticed as
    // well.
    EXPECT_EQ(frame->StatusPane(0)->text(), S(kCmdAppAbout).section('\n', 0, 0));
    EXPECT_EQ(frame->StatusPane(0)->text(), "Zobrazí informace o programu a číslo verze");
    // Qt announces that the pointer has left an item with an empty status tip. The frame must
    // answer that with its idle text instead of a blank pane.
    QStatusTipEvent leave{QString()};
    QApplication::sendEvent(frame, &leave);
    EXPECT_EQ(frame->StatusPane(0)->text(), "Připraven");
}

TEST_F(MainFrameTest, ModelLineSwitchSetsBaudAndCheckMarks)
{
    Start();
    // A reference to the application's own port settings, so speeds set by the model line commands
    // show up here at once, and the test can change the speed behind the menu's back.
    CPortSettings& port = CPortSettings::Application();
    ASSERT_EQ(frame->GetModelLine(), ModelLine::Symbola);

    A(kCmdModelLine2)->trigger();
    EXPECT_EQ(frame->GetModelLine(), ModelLine::Rk);
    EXPECT_EQ(GetCurrentModelLine(), ModelLine::Rk);
    EXPECT_EQ(port.BaudText(), "9600");
    EXPECT_TRUE(A(kCmdModelLine2)->isChecked());
    EXPECT_FALSE(A(kCmdModelLine3)->isChecked());

    // The line already chosen changes nothing, not even a speed set since.
    port.SetBaudText("4800");
    A(kCmdModelLine2)->trigger();
    EXPECT_EQ(port.BaudText(), "4800");
    EXPECT_TRUE(A(kCmdModelLine2)->isChecked());
    EXPECT_FALSE(A(kCmdModelLine3)->isChecked());

    // A real change of line does overwrite the speed: the 4800 set by hand gives way to 38400.
    A(kCmdModelLine3)->trigger();
    EXPECT_EQ(frame->GetModelLine(), ModelLine::Symbola);
    EXPECT_EQ(GetCurrentModelLine(), ModelLine::Symbola);
    EXPECT_EQ(port.BaudText(), "38400");
    EXPECT_TRUE(A(kCmdModelLine3)->isChecked());
    EXPECT_FALSE(A(kCmdModelLine2)->isChecked());

    // kCmdModelLine1 (rk-3100G keypad) has no menu item but is a line of 9600 baud too.
    EXPECT_TRUE(frame->RouteCommand(kCmdModelLine1));
    EXPECT_EQ(frame->GetModelLine(), ModelLine::Rk3100G);
    EXPECT_EQ(port.BaudText(), "9600");
    // The command was routed by id and not through a menu action, so the check marks are brought
    // up to date before they are read. Neither item stands for this line, so both must be clear.
    frame->UpdateCommandUI();
    EXPECT_FALSE(A(kCmdModelLine2)->isChecked());
    EXPECT_FALSE(A(kCmdModelLine3)->isChecked());

    // The line and the speed are in the settings file after exit.
    A(kCmdModelLine2)->trigger();
    app->Exit();
    // The file is read only after Exit. The last line chosen was kCmdModelLine2, so the speed
    // saved is its 9600, not the 4800 or 38400 used on the way.
    CProfile ini(dir.File("VX380.INI"));
    ASSERT_TRUE(ini.Load());
    EXPECT_EQ(ini.GetString("View", "Calculator", ""), "2,0,-1,-1");
    EXPECT_EQ(ini.GetString("Option", "CommOption", ""), "COM1,9600,2");
}

TEST_F(MainFrameTest, BarTogglesAreRememberedAcrossStarts)
{
    Start();
    A(kCmdViewToolBar)->trigger();
    // isHidden reports whether the bar itself was hidden, while isVisible would also be false if
    // the parent window were not shown.
    EXPECT_TRUE(frame->ToolBar()->isHidden());
    EXPECT_FALSE(A(kCmdViewToolBar)->isChecked());
    A(kCmdViewStatusBar)->trigger();
    EXPECT_TRUE(frame->statusBar()->isHidden());
    EXPECT_FALSE(A(kCmdViewStatusBar)->isChecked());
    A(kCmdViewStatusBar)->trigger();
    EXPECT_FALSE(frame->statusBar()->isHidden());
    EXPECT_TRUE(A(kCmdViewStatusBar)->isChecked());
    app->Exit();

    // The second run must find the toolbar hidden but the status bar shown, since the latter was
    // toggled twice. This tells a saved state apart from one that merely hides both bars or falls
    // back to defaults.
    Start();
    EXPECT_TRUE(frame->ToolBar()->isHidden());
    EXPECT_FALSE(A(kCmdViewToolBar)->isChecked());
    EXPECT_FALSE(frame->statusBar()->isHidden());
}

TEST_F(MainFrameTest, PlacementIsReusedOnNextStart)
{
    Start();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frame));
    frame->move(40, 30);
    frame->resize(620, 410);
    Settle();
    app->Exit();
    CProfile ini(dir.File("VX380.INI"));
    ASSERT_TRUE(ini.Load());
    // The order is left, top, width, height: move(40, 30) and resize(620, 410) give
    // "40,30,620,410".
    EXPECT_EQ(ini.GetString("View", "MainFrameRect", ""), "40,30,620,410");
    EXPECT_EQ(ini.GetString("View", "MainFrameType", ""), "0");

    Start();
    EXPECT_EQ(frame->pos(), QPoint(40, 30));
    EXPECT_EQ(frame->size(), QSize(620, 410));
}

TEST_F(MainFrameTest, AboutBox)
{
    Start();
    bool seen = false;
    // Queued before the command is triggered, because trigger blocks in the dialog's own event
    // loop and the timer fires inside that loop. Capturing locals by reference works since trigger
    // returns before they go out of scope.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<CAboutDialog*>(QApplication::activeModalWidget());
        // If some other modal window or none is up, seen stays false and the check at the end of
        // the test fails.
        if (!dialog)
            return;
        seen = true;
        auto* version = dialog->findChild<QLabel*>("version");
        auto* name = dialog->findChild<QLabel*>("name");
        // A label that is not found counts as an empty text, so the comparison fails without
        // dereferencing null.
        EXPECT_EQ(version ? version->text() : QString(), "VX-380 Ver.1.00");
        EXPECT_EQ(name ? name->text() : QString(), "TELVA VX-380");
        EXPECT_EQ(dialog->windowTitle(), T("dlg.3000.caption"));
        auto* ok = dialog->findChild<QPushButton*>("ok");
        ASSERT_NE(ok, nullptr);
        EXPECT_EQ(ok->text(), "OK");
        QTest::mouseClick(ok, Qt::LeftButton);
    });
    A(kCmdAppAbout)->trigger(); // returns once OK was clicked
    EXPECT_TRUE(seen);
}

TEST_F(MainFrameTest, DocumentWindowsSwitchMenusAndRouteCommands)
{
    // With the fake kinds, documents and views are CFakeDoc and CFakeView, which record what
    // reaches them. The casts below depend on this.
    Start(true);
    ASSERT_TRUE(A(kCmdNewRk3100)->isEnabled());
    A(kCmdNewRk3100)->trigger();
    Settle();
    auto* doc = dynamic_cast<CFakeDoc*>(frame->GetActiveDocument());
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->family, 4);
    EXPECT_EQ(doc->GetTitle(), "Catlg1");
    EXPECT_EQ(frame->windowTitle(), "TELVA VX-380 - Catlg1");
    EXPECT_EQ(frame->CurrentMenuId(), 1002);
    EXPECT_EQ(MenuTitles(frame->menuBar()),
              (QStringList{"&Soubor", "&Úpravy", "&Položka", "&Link", "&Zobrazit", "&Nástroje",
                           "&Okno", "&Nápověda"}));
    EXPECT_EQ(ItemTexts(FindMenu(frame->menuBar(), "&Okno")),
              (QStringList{"&Kaskáda", "&Okna vodorovně", "Okna s&visle", "&Aranžovat okna", "-",
                           "&Zavřít vše"}));

    A(kCmdNewSymbola)->trigger();
    Settle();
    auto* second = dynamic_cast<CFakeDoc*>(frame->GetActiveDocument());
    ASSERT_NE(second, nullptr);
    // The family differs from the first document's, yet the title goes on to "Catlg2": both kinds
    // of catalog share one count.
    EXPECT_EQ(second->family, 5);
    EXPECT_EQ(second->GetTitle(), "Catlg2");

    // Copy reaches the active view; an accelerator key goes the same way.
    auto* view = dynamic_cast<CFakeView*>(frame->GetActiveView());
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(A(kCmdEditCopy)->isEnabled());
    EXPECT_FALSE(A(kCmdFileSave)->isEnabled()); // save: no handler in this document kind
    // Shortcuts are only matched in the active window, so activate it and give the view the focus
    // before sending keys.
    frame->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame));
    view->setFocus();
    QTest::keyClick(view, Qt::Key_C, Qt::ControlModifier);
    QTest::keyClick(view, Qt::Key_Insert, Qt::ControlModifier);
    QTest::keyClick(view, Qt::Key_Delete); // table 1002 only
    // Ctrl+C and Ctrl+Insert both lead to the copy command, hence 2.
    EXPECT_EQ(view->copies, 2);
    EXPECT_EQ(view->deletes, 1);

    // The last window gone: menu 1000 again.
    app->app->CloseAllDocuments();
    Settle();
    EXPECT_EQ(frame->CurrentMenuId(), 1000);
    EXPECT_EQ(frame->windowTitle(), "TELVA VX-380");

    // Menus replaced by a switch go: switching back and forth does not pile
    // them up under the menu bar.
    const auto menus = [&] { return frame->menuBar()->findChildren<QMenu*>().size(); };
    // Taken after one full round of opening and closing, with menu 1000 loaded, so the count
    // compares like with like. findChildren goes down through all levels, so submenus are counted
    // too.
    const auto before = menus();
    for (int i = 0; i < 5; ++i) {
        A(kCmdNewRk3100)->trigger();
        Settle();
        app->app->CloseAllDocuments();
        Settle();
    }
    // An object released with deleteLater remains a child of its parent until its DeferredDelete
    // event is delivered. Delivering these events now keeps menus that are merely waiting for
    // deletion out of the count.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(menus(), before);
}

TEST_F(MainFrameTest, WindowArrangementAndRetiling)
{
    Start(true);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frame));
    for (int i = 0; i < 3; ++i)
        A(kCmdNewRk3100)->trigger();
    Settle();
    QMdiArea* area = frame->MdiArea();
    ASSERT_EQ(area->subWindowList().size(), 3);
    // Measured once and used by every call of covers, so the frame must not be resized during the
    // test.
    QRect viewport = area->viewport()->rect();

    // Checks that the windows fill the area as rows (stacked) or columns. Each must span the full
    // cross direction, no two may overlap, and their sizes must add up exactly. In an area 301
    // high, three rows of 100 would fail: the leftover pixel has to go to one of them.
    auto covers = [&](bool stacked) {
        QList<QMdiSubWindow*> windows = area->subWindowList(QMdiArea::CreationOrder);
        int total = 0;
        for (int i = 0; i < windows.size(); ++i) {
            QRect r = windows[i]->geometry();
            if (stacked) {
                EXPECT_EQ(r.width(), viewport.width());
                total += r.height();
            } else {
                EXPECT_EQ(r.height(), viewport.height());
                total += r.width();
            }
            for (int j = 0; j < i; ++j)
                EXPECT_FALSE(r.intersects(windows[j]->geometry())) << i << " " << j;
        }
        EXPECT_EQ(total, stacked ? viewport.height() : viewport.width());
    };

    // "Horz" gives rows, one window above another, and "Vert" below gives columns. The command id
    // itself is kept in the settings as the current arrangement.
    A(kCmdWindowTileHorz)->trigger();
    EXPECT_EQ(app->app->Settings().windowArrange, kCmdWindowTileHorz);
    covers(true);
    A(kCmdWindowTileVert)->trigger();
    EXPECT_EQ(app->app->Settings().windowArrange, kCmdWindowTileVert);
    covers(false);
    EXPECT_TRUE(SaveScreenshot(frame, "mainframe_tiled"));

    // Closing a window tiles the rest again.
    area->subWindowList().front()->close();
    Settle();
    ASSERT_EQ(area->subWindowList().size(), 2);
    // Two columns must now take up the width that three had. The arrangement chosen last decides,
    // so this is still the vertical one.
    covers(false);

    A(kCmdWindowCascade)->trigger();
    EXPECT_EQ(app->app->Settings().windowArrange, kCmdWindowCascade);
    app->Exit();
    CProfile ini(dir.File("VX380.INI"));
    ASSERT_TRUE(ini.Load());
    // Cascade was the last choice, so its command id is what the file holds, written as a decimal
    // number.
    EXPECT_EQ(ini.GetString("View", "WindowArrange", ""), "57650");
}

TEST_F(MainFrameTest, CloseAllStopsAtRefusalButVisitsImages)
{
    Start(true);
    CRkMultiDocTemplate* catalogs = app->app->CatalogTemplate();
    CRkMultiDocTemplate* images = app->app->ImageTemplate();
    for (int i = 0; i < 3; ++i)
        catalogs->NewDocument(4);
    images->NewDocument(0);
    images->NewDocument(0);
    Settle();
    ASSERT_EQ(catalogs->Documents().size(), 3u);
    ASSERT_EQ(images->Documents().size(), 2u);
    EXPECT_EQ(catalogs->GetUntitledCount(), 3);
    // Picks the middle one of three catalogs, so there is one document before the refusal and one
    // after it. The static casts are valid because Start(true) made these documents fakes.
    auto* refusing = static_cast<CFakeDoc*>(catalogs->Documents()[1]);
    auto* after = static_cast<CFakeDoc*>(catalogs->Documents()[2]);
    refusing->refuseClose = true;

    A(kCmdCloseAll)->trigger();
    Settle();
    // The first went, the refusing one and the one after it stay.
    ASSERT_EQ(catalogs->Documents().size(), 2u);
    EXPECT_EQ(catalogs->Documents()[0], refusing);
    // The document noted the state while it was being asked, which shows that it was already
    // Closing then. Once the command has returned, the state must be None again, even though the
    // closing was refused.
    EXPECT_EQ(refusing->closeAllStateSeen, CloseAllState::Closing);
    // The refusal ends the round through the catalogs, so the third one is not even asked. The
    // image template is still gone through, and both its documents close.
    EXPECT_EQ(after->saveAsked, 0);
    EXPECT_TRUE(images->Documents().empty());
    EXPECT_EQ(app->app->GetCloseAllState(), CloseAllState::None);
    EXPECT_EQ(frame->MdiArea()->subWindowList().size(), 2);
    // Untitled catalogs are still open: the count goes on, so no title repeats.
    EXPECT_EQ(catalogs->GetUntitledCount(), 3);
    A(kCmdNewRk3100)->trigger();
    // The count stood at 3 although only two catalogs were open, so the new title is "Catlg4".
    // Counting open documents would have given a second "Catlg3".
    EXPECT_EQ(frame->GetActiveDocument()->GetTitle(), "Catlg4");

    // With no catalog left the next one counts from 1 again.
    refusing->refuseClose = false;
    A(kCmdCloseAll)->trigger();
    Settle();
    EXPECT_TRUE(catalogs->Documents().empty());
    EXPECT_EQ(catalogs->GetUntitledCount(), 0);
    A(kCmdNewRk3100)->trigger();
    EXPECT_EQ(frame->GetActiveDocument()->GetTitle(), "Catlg1");
}

namespace {

// A program text view that takes the calculator command menus' commands.
class CTokenView : public CFakeView {
public:
    // Adds one handler for the whole range of token commands to what CFakeView already takes. The
    // id is stored unchanged, so a test can compare it with the value TokenCommand built.
    explicit CTokenView(CFakeDoc* document) : CFakeView(document)
    {
        AddCommandRange(kCmdTokenFirst, kCmdTokenLast, [this](int id) { tokens.push_back(id); });
    }
    std::vector<int> tokens;
};

} // namespace

TEST_F(MainFrameTest, TextAndImageMenusWithTheirOwnTexts)
{
    Start(true);
    // The text kind brings a menu of its own, as the editor's command menus do.
    const int token = TokenCommand(1, 0x45);
    // Has to come before NewDocument, so that the text document is opened with a CTokenView; the
    // cast further down relies on it.
    RegisterDocumentKind<CFakeDoc, CTokenView>(*app->app->TextTemplate());
    // The callback is stored and runs later, when a menu is built, so it takes token by value. It
    // receives the menu bar and a function that supplies the action for a command id, and gives
    // that action its text itself.
    app->app->TextTemplate()->SetMenuExtension(
        [token](QMenuBar* bar, const std::function<QAction*(int)>& action) {
            QMenu* menu = bar->addMenu("EDITOR");
            QAction* item = action(token);
            item->setText("Mat");
            menu->addAction(item);
        });
    app->app->TextTemplate()->NewDocument(5);
    Settle();
    ASSERT_EQ(frame->CurrentMenuId(), 1003);
    // The kind's menu belongs between "&Zobrazit" and "&Nástroje", not at the end, where addMenu
    // on a finished bar would put it.
    EXPECT_EQ(MenuTitles(frame->menuBar()),
              (QStringList{"&Soubor", "&Úpravy", "&Link", "&Zobrazit", "EDITOR", "&Nástroje",
                           "&Okno", "&Nápověda"}));
    // In this menu the first entry names the models the other way round from menus 1000 and 1004,
    // so the texts cannot be shared between them.
    EXPECT_EQ(ItemTexts(FindMenu(frame->menuBar(), "&Nový")),
              (QStringList{"RKC-5600/rk-3100", "SYMBOLA-RK"}));
    EXPECT_EQ(ItemTexts(FindMenu(frame->menuBar(), "&Velikost písma")),
              (QStringList{"&7", "&8", "&9", "1&0", "1&2", "1&4", "1&8", "2&7"}));
    EXPECT_EQ(A(kCmdEditReplace)->text(), T("menu.cmd.57641") + "\tCtrl+H"); // table 1003 only
    // The kind's item keeps its text and reaches the kind's view.
    EXPECT_EQ(ItemTexts(FindMenu(frame->menuBar(), "EDITOR")), QStringList{"Mat"});
    ASSERT_TRUE(A(token)->isEnabled());
    A(token)->trigger();
    auto* view = dynamic_cast<CTokenView*>(frame->GetActiveView());
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->tokens, std::vector<int>{token});

    // Opening an image makes it the active document and swaps the menu from 1003 to 1004, without
    // the text document being closed first.
    app->app->ImageTemplate()->NewDocument(0);
    Settle();
    ASSERT_EQ(frame->CurrentMenuId(), 1004);
    EXPECT_EQ(ItemTexts(FindMenu(frame->menuBar(), "Velikost obrázku")),
              (QStringList{"&100%", "&400%", "1&600%"}));
    EXPECT_EQ(ItemTexts(FindMenu(frame->menuBar(), "&Nový")),
              (QStringList{"rk-3100/RKC-5600", "SYMBOLA-RK"}));
}

TEST_F(MainFrameTest, ClosingModifiedDocumentAsksWithItsTitle)
{
    Start(true);
    auto* doc = static_cast<CFakeDoc*>(app->app->CatalogTemplate()->NewDocument(4));
    ASSERT_NE(doc, nullptr);
    doc->baseSaveModified = true;
    doc->SetModifiedFlag();
    // The reply must be in place before close, because the question comes up while the window is
    // closing.
    messages.Answer(IDCANCEL);
    frame->GetActiveChildFrame()->close();
    Settle();
    ASSERT_EQ(messages.Ids(), std::vector<long>{61699});
    EXPECT_EQ(messages.Records()[0].text, "Uložit změny v souboru Catlg1?");
    EXPECT_EQ(messages.Records()[0].buttons, MB_YESNOCANCEL);
    ASSERT_EQ(app->app->CatalogTemplate()->Documents().size(), 1u); // cancel keeps it

    // Closing the main window asks too; "No" lets everything close.
    messages.Answer(IDNO);
    // close returns true only if the window accepted the closing, so "No" must count as permission
    // to go on and not as a refusal.
    EXPECT_TRUE(frame->close());
    Settle();
    EXPECT_TRUE(app->app->CatalogTemplate()->Documents().empty());
    // The recorder keeps everything since the start of the test: one question from closing the
    // child window and one from closing the main window.
    EXPECT_EQ(messages.Ids().size(), 2u);
}
