#pragma once
// The help window: the program's own pages (resources/help/<language>/,
// compiled in) in a browser window beside the main frame, one for the
// whole program. Links between the pages, back, forward and contents.

#include <QMainWindow>
#include <QString>
#include <QUrl>

class QAction;
class QTextBrowser;

class CHelpWindow : public QMainWindow {
    Q_OBJECT
public:
    // The pages the help commands open.
    static constexpr const char* kContents = "index.html";
    static constexpr const char* kUsingHelp = "usinghelp.html";

    // Opens the help window (made on first use, as a window of owner's)
    // at page, in the language the program speaks, and brings it forward.
    static CHelpWindow* ShowPage(QWidget* owner, const QString& page);
    // The help window, or null while none was opened.
    static CHelpWindow* Instance();
    // Where a page of the current language lives.
    static QUrl PageUrl(const QString& page);

    QTextBrowser* Browser() const { return m_pBrowser; }

private:
    explicit CHelpWindow(QWidget* owner);
    void UpdateTitle();

    QTextBrowser* m_pBrowser;
    QAction* m_pBack;
    QAction* m_pForward;
};
