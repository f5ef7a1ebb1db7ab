// The help window: the help commands open it at their pages in the
// program's language, its links and buttons work as a user clicks them, and
// every page names the menus as the menus show them. Screenshots of the
// window in both languages go to screenshots/ in the build tree.

#include "UiTestSupport.h"

#include "platform/StringTable.h"
#include "ui/app/CHelpWindow.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QToolBar>
#include <QToolButton>

#include <gtest/gtest.h>


namespace {

// The name without folder or language, so the same comparison serves both languages.
QString PageName(const QUrl& url)
{
    return url.fileName();
}

// Clicks the first link to target in the browser as a user does.
bool ClickLink(QTextBrowser* browser, const QString& target)
{
    // Links are found in the laid out document: a link is a fragment whose format is an anchor.
    // The target has to match the whole address, so "a.html#b" is not found by "a.html".
    for (QTextBlock block = browser->document()->begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            QTextFragment fragment = it.fragment();
            if (!fragment.charFormat().isAnchor() ||
                fragment.charFormat().anchorHref() != target)
                continue;
            QTextCursor cursor(browser->document());
            // Aims at the middle of the link text, as its first or last position could fall just
            // outside. A link of 10 characters is hit at offset 5.
            cursor.setPosition(fragment.position() + fragment.length() / 2);
            browser->ensureCursorVisible();
            browser->setTextCursor(cursor);
            // Scrolls again now that the caret is at the link. The rectangle is in viewport
            // coordinates, so it must be taken after the last scrolling or the click would miss.
            browser->ensureCursorVisible();
            QPoint at = browser->cursorRect(cursor).center();
            QTest::mouseClick(browser->viewport(), Qt::LeftButton, {}, at);
            // True means that a click was sent. Whether the browser went to the page is for the
            // caller to check.
            return true;
        }
    return false;
}

QString ReadPage(const QString& path)
{
    QFile file(path);
    // A missing page and an empty one give the same result, and the caller treats both as an
    // error.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

// Menu titles and item texts as the menus show them (without the access
// key marks) in one language.
QSet<QString> MenuTexts(Language language)
{
    // Takes the texts from the string tables and not from open menus, so entries of menus that are
    // not on show count too.
    QSet<QString> texts;
    const NamedStringEntry* entries =
        language == Language::czech ? g_namedStrings : g_namedStringsEnglish;
    // Has to be chosen by the same language as the table, because it bounds the loop over it.
    const unsigned count =
        language == Language::czech ? g_namedStringCount : g_namedStringCountEnglish;
    // Keys that do not begin with "menu." are skipped, so a dialog or message text cannot pass for
    // a menu name. The marks are removed as the pages write the names without them.
    for (unsigned i = 0; i < count; ++i)
        if (QString(entries[i].key).startsWith("menu."))
            texts << QString::fromUtf8(entries[i].text).remove('&');
    return texts;
}

using HelpTest = CStartedAppTest;

} // namespace

TEST_F(HelpTest, HelpCommandsOpenTheirPagesAndLinksWork)
{
    struct Case {
        Language language;
        const char* code;
        QString contentsTitle, usingTitle, caption;
    };
    const Case cases[] = {
        {Language::czech, "cs", "Obsah", "O použití nápovědy", "Nápověda VX-380"},
        {Language::english, "en", "Contents", "Using this help", "VX-380 Help"},
    };
    // The program is started and ended once per language, since the language is given at the
    // start.
    for (const Case& c : cases) {
        Start(c.language);
        // No window may be left from the pass before, or the first command would bring up the
        // other language.
        ASSERT_EQ(CHelpWindow::Instance(), nullptr);
        for (int id : {kCmdHelpIndex, kCmdHelpUsing})
            EXPECT_TRUE(frame->Action(id)->isEnabled()) << id;

        frame->Action(kCmdHelpIndex)->trigger();
        CHelpWindow* help = CHelpWindow::Instance();
        ASSERT_NE(help, nullptr);
        EXPECT_TRUE(help->isVisible());
        QTextBrowser* browser = help->Browser();
        // The folder in the address shows the language of the page, which the page name alone
        // would not.
        EXPECT_EQ(browser->source().toString(), QString("qrc:/help/%1/index.html").arg(c.code));
        EXPECT_EQ(browser->documentTitle(), c.contentsTitle);
        EXPECT_EQ(help->windowTitle(), c.contentsTitle + " - " + c.caption);
        help->resize(640, 560);
        Settle();
        EXPECT_TRUE(SaveScreenshot(help, QString("help-%1").arg(c.code)));

        // A click on a topic, then back with the toolbar button.
        ASSERT_TRUE(ClickLink(browser, "portproblems.html"));
        EXPECT_EQ(PageName(browser->source()), "portproblems.html");
        EXPECT_TRUE(browser->toPlainText().contains("dialout"));
        EXPECT_TRUE(browser->toPlainText().contains("/dev/serial/by-id/"));
        EXPECT_TRUE(SaveScreenshot(help, QString("help-portproblems-%1").arg(c.code)));
        auto* bar = help->findChild<QToolBar*>("helpToolBar");
        ASSERT_NE(bar, nullptr);
        // The action is looked up by name and then its button on the bar, so that the button
        // itself is clicked and not just the action triggered.
        auto* back = qobject_cast<QToolButton*>(
            bar->widgetForAction(help->findChild<QAction*>("helpBack")));
        ASSERT_NE(back, nullptr);
        ASSERT_TRUE(back->isEnabled());
        QTest::mouseClick(back, Qt::LeftButton);
        EXPECT_EQ(PageName(browser->source()), "index.html");

        // "Using help" in the same window.
        frame->Action(kCmdHelpUsing)->trigger();
        // The same pointer: a second help command moves the existing window to another page.
        EXPECT_EQ(CHelpWindow::Instance(), help);
        EXPECT_EQ(PageName(browser->source()), "usinghelp.html");
        EXPECT_EQ(browser->documentTitle(), c.usingTitle);

        // Esc closes it; F1 on the main window brings it back at the contents.
        ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == help; }, 20000));
        QTest::keyClick(browser, Qt::Key_Escape);
        // Reads the same pointer after closing, so Esc must hide the window and not delete it.
        EXPECT_FALSE(help->isVisible());
        frame->activateWindow();
        ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == frame; }, 20000));
        QTest::keyClick(frame, Qt::Key_F1);
        EXPECT_TRUE(help->isVisible());
        // The window was left at usinghelp.html, so this shows that F1 goes to the contents and
        // not to the last page.
        EXPECT_EQ(PageName(browser->source()), "index.html");

        app->Exit(); // the help window goes with the main window
        // From here on frame, help and browser point to objects that are gone. The next pass
        // fetches them anew.
        app.reset();
        EXPECT_EQ(CHelpWindow::Instance(), nullptr);
    }
    EXPECT_TRUE(messages.Records().empty());
}

TEST_F(HelpTest, EveryPageIsReachableItsLinksLeadToPagesAndItsMenusExist)
{
    QStringList languages[2];
    int index = 0;
    for (Language language : {Language::czech, Language::english}) {
        Start(language); // the resources come with the program
        const QString code = language == Language::czech ? "cs" : "en";
        const QString folder = ":/help/" + code;
        // Sorted by name, so that the lists of the two languages can be compared directly at the
        // end.
        const QStringList pages = QDir(folder).entryList({"*.html"}, QDir::Files, QDir::Name);
        languages[index++] = pages;
        ASSERT_TRUE(pages.contains("index.html"));
        ASSERT_TRUE(pages.contains("usinghelp.html"));
        const QSet<QString> menuTexts = MenuTexts(language);

        // Follows links breadth first from the contents page. A page is marked when it is queued,
        // not when it is read, so pages that link to each other are read once.
        QSet<QString> reached = {"index.html"};
        QStringList queue = {"index.html"};
        while (!queue.isEmpty()) {
            const QString page = queue.takeFirst();
            const QString html = ReadPage(folder + "/" + page);
            // Stops the test, as the checks below would find nothing wrong in an empty page.
            ASSERT_FALSE(html.isEmpty()) << page.toStdString();
            QTextDocument document;
            // Parsed as rich text, so links and title are seen much as the browser sees them.
            document.setHtml(html);
            EXPECT_FALSE(document.metaInformation(QTextDocument::DocumentTitle).isEmpty())
                << page.toStdString();

            // Links go to pages that exist.
            for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
                for (auto it = block.begin(); !it.atEnd(); ++it) {
                    const QString href = it.fragment().charFormat().anchorHref();
                    if (href.isEmpty())
                        continue;
                    // Cuts off the place within the page: "a.html#b" becomes "a.html". A bare "#b"
                    // leaves an empty name, and a web address stays whole, so both fail the check
                    // below.
                    const QString target = href.section('#', 0, 0);
                    EXPECT_TRUE(pages.contains(target))
                        << code.toStdString() << "/" << page.toStdString() << " links to "
                        << href.toStdString();
                    // A missing page is reported but not queued. Reading it would end the test at
                    // once and hide the links after it.
                    if (pages.contains(target) && !reached.contains(target)) {
                        reached << target;
                        queue << target;
                    }
                }

            // "Menu › Command" names what the menus show.
            static const QRegularExpression menuSpan(
                "<span class=\"menu\">(.*?)</span>",
                QRegularExpression::DotMatchesEverythingOption);
            // Works on the source, since the class of a span is not kept in the parsed document.
            // The shortest match keeps two spans on one line apart.
            for (auto match = menuSpan.globalMatch(html); match.hasNext();) {
                // A span may be broken over two lines in the source. Folding white space makes it
                // one line again, so the separator is found.
                const QString path = match.next().captured(1).simplified();
                // For "A › B" the texts A and B are looked up one by one. That B belongs to menu A
                // is not checked.
                for (const QString& part : path.split(QString::fromUtf8(" › ")))
                    EXPECT_TRUE(menuTexts.contains(part))
                        << code.toStdString() << "/" << page.toStdString() << ": \""
                        << part.toStdString() << "\" is no menu text";
            }
        }
        // Pages in the folder that the walk never met. They exist, but a user could not get to
        // them from the contents.
        for (const QString& page : pages)
            EXPECT_TRUE(reached.contains(page))
                << code.toStdString() << "/" << page.toStdString() << " is linked from nowhere";
        app->Exit();
        app.reset();
    }
    // Compares names and number of pages, so a page added in one language has to be added in the
    // other.
    EXPECT_EQ(languages[0], languages[1]); // the same pages in both languages
}
