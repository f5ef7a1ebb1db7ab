/*
 * Starts the whole program for each test in a temporary directory, and drives it through real
 * widget events and the menu actions. Start brings the main window to the front, since keys and
 * accelerators depend on activation, and Stop closes the documents before the program exits.
 * Documents are opened or created through the application and handed to the test as their first
 * view. Lines are found by their visible text and clicked at their position on screen, and most
 * steps end with Settle so that deferred work is done before the test looks at the result.
 */
#pragma once
// A started program for driving catalog windows with real mouse and key
// events: opening fixtures, the lines of a window, clicks on lines, the
// routed actions of the menus.

#include "ModalDriver.h"
#include "UiTestSupport.h"

#include "ui/catalog/CCatalogDoc.h"
#include "ui/catalog/CCatalogListBox.h"
#include "ui/catalog/CCatalogView.h"
#include "ui/docview/CRkChildFrame.h"
#include "ui/docview/CRkMultiDocTemplate.h"

#include <QLabel>
#include <QMdiArea>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

// Readable texts in the test output.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

inline QString DataPath(const QString& name)
{
    return QString(VX380_TEST_DATA) + "/" + name;
}

inline QString Q(const std::string& text)
{
    return QString::fromStdString(text);
}

class CatalogWindowTest : public ::testing::Test {
protected:
    void SetUp() override { Start(); }
    void TearDown() override { Stop(); }

    void Start(const QStringList& arguments = {"-e"})
    {
        // The settings file lies in the directory of the fixture, so a test that calls Stop and
        // then Start again finds the same settings and server name.
        app = std::make_unique<CStartedApp>(dir.File("VX380.INI"), arguments, false, server);
        ASSERT_TRUE(app->started);
        frame = app->Frame();
        app->app->RemoveSplash();
        frame->resize(900, 640);
        frame->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(frame));
        // Accelerators of the main window need it active.
        frame->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(frame));
    }
    // Windows go without questions, then the program ends.
    void Stop()
    {
        // Makes a second Stop harmless: a test may end the program itself, and TearDown still
        // calls this.
        if (!app)
            return;
        if (app->app)
            app->app->CloseAllDocuments();
        // Lets the closed windows be deleted while the program still exists.
        Settle();
        app->Exit();
        app.reset();
    }

    CRkMultiDocTemplate* Catalogs() const { return app->app->CatalogTemplate(); }
    std::string File(const std::string& name) const { return dir.File(name); }
    QString Path(const std::string& name) const { return Q(dir.File(name)); }

    // Gives null for a document that failed to open, has no view, or whose first view is of
    // another kind, so Open and New pass a failure on as null.
    static CCatalogView* ViewOf(CRkDocument* document)
    {
        if (!document || document->Views().empty())
            return nullptr;
        return dynamic_cast<CCatalogView*>(document->Views().front());
    }
    static CCatalogDoc* DocOf(CCatalogView* view) { return view ? view->GetDocument() : nullptr; }
    CCatalogView* Open(const QString& path)
    {
        CCatalogView* view = ViewOf(app->app->OpenDocumentFile(path));
        Settle();
        return view;
    }
    CCatalogView* OpenData(const QString& name) { return Open(DataPath(name)); }
    CCatalogView* New(int family)
    {
        CCatalogView* view = ViewOf(Catalogs()->NewDocument(static_cast<int16_t>(family)));
        Settle();
        return view;
    }
    CCatalogView* ActiveView() const { return dynamic_cast<CCatalogView*>(frame->GetActiveView()); }
    void Activate(CCatalogView* view)
    {
        frame->MdiArea()->setActiveSubWindow(view->GetParentFrame());
        Settle();
    }

    static CCatalogListBox* List(CCatalogView* view) { return view->ListBox(); }
    static QStringList Lines(CCatalogView* view)
    {
        QStringList lines;
        for (int row = 0; row < view->ListBox()->count(); ++row)
            lines << view->ListBox()->item(row)->text();
        return lines;
    }
    static QList<int> SelectedRows(CCatalogView* view)
    {
        QList<int> rows;
        for (int row = 0; row < view->ListBox()->count(); ++row)
            if (view->ListBox()->item(row)->isSelected())
                rows << row;
        return rows;
    }
    // The row whose line shows this name, or -1.
    static int Row(CCatalogView* view, const QString& name)
    {
        // Strips the indentation and one fold mark before comparing, so "  + List 1" matches "List
        // 1". The whole rest must be equal, and with equal names the topmost row wins.
        for (int row = 0; row < view->ListBox()->count(); ++row) {
            const QString text = view->ListBox()->item(row)->text();
            int at = 0;
            while (at < text.size() && text[at] == ' ')
                ++at;
            if (at + 1 < text.size() && (text[at] == '+' || text[at] == '-') && text[at + 1] == ' ')
                at += 2;
            if (text.mid(at) == name)
                return row;
        }
        return -1;
    }
    static QPoint LineCentre(CCatalogView* view, int row)
    {
        CCatalogListBox* list = view->ListBox();
        // Scrolls first, because the rectangle is relative to the viewport and a row outside it
        // could not be clicked.
        list->scrollToItem(list->item(row));
        return list->visualItemRect(list->item(row)).center();
    }
    static void Click(CCatalogView* view, int row, Qt::KeyboardModifiers modifiers = {})
    {
        QTest::mouseClick(view->ListBox()->viewport(), Qt::LeftButton, modifiers, LineCentre(view, row));
    }
    static void ClickName(CCatalogView* view, const QString& name, Qt::KeyboardModifiers modifiers = {})
    {
        int row = Row(view, name);
        // A missing name fails the test but leaves just this helper, so the test body runs on
        // without the click.
        ASSERT_GE(row, 0) << name.toStdString();
        Click(view, row, modifiers);
    }
    // A key on the list, as the user presses it in the active main window
    // (a dialog that just closed hands the activation back late).
    void Key(CCatalogView* view, Qt::Key key, Qt::KeyboardModifiers modifiers = {})
    {
        if (QApplication::activeWindow() != frame) {
            frame->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(frame));
        }
        QTest::keyClick(view->ListBox(), key, modifiers);
    }
    // Clicks every folded line and presses Enter on it until none is left.
    void UnfoldAll(CCatalogView* view)
    {
        // Searches again from the top after each unfolding, because the new lines shift the row
        // numbers. The limit of 100 rounds ends the loop if a line refuses to unfold.
        for (int guard = 0; guard < 100; ++guard) {
            int folded = -1;
            for (int row = 0; row < view->ListBox()->count() && folded < 0; ++row)
                if (view->ListBox()->item(row)->text().trimmed().startsWith('+'))
                    folded = row;
            if (folded < 0)
                return;
            Click(view, folded);
            Key(view, Qt::Key_Return);
        }
    }

    QAction* A(int id)
    {
        // The state of the actions is refreshed first; otherwise Enabled and Run could judge by
        // the state before the last click.
        frame->UpdateCommandUI();
        QAction* action = frame->Action(id);
        EXPECT_NE(action, nullptr) << id;
        return action;
    }
    bool Enabled(int id) { return A(id) && A(id)->isEnabled(); }
    // Triggers the menu command (false when it was disabled).
    bool Run(int id)
    {
        // A disabled command is reported as false instead of being triggered, so tests can check
        // both cases with one call.
        if (!Enabled(id))
            return false;
        A(id)->trigger();
        Settle();
        return true;
    }
    QString ModelLinePane() const { return frame->StatusPane(1)->text(); }

    CTempDir dir;
    CMessageRecorder messages;
    QString server = UniqueServerName();
    std::unique_ptr<CStartedApp> app;
    // Taken from app by each Start; use it only between Start and Stop.
    CMainFrame* frame = nullptr;
};
