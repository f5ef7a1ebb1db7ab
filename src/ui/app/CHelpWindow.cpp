/*
 * Shows the help pages in a single shared browser window. ShowPage makes that window when there is
 * none, turns the page name into a resource address and brings the window to the front. From then
 * on the browser's signals drive the rest: they enable back and forward and rename the window
 * after each change of page.
 */
#include "ui/app/CHelpWindow.h"

#include "platform/Language.h"
#include "platform/StringTable.h"

#include <QAction>
#include <QFile>
#include <QIcon>
#include <QKeySequence>
#include <QPointer>
#include <QStyle>
#include <QTextBrowser>
#include <QToolBar>

// The pages live in a static library: pull them in by name.
static void LoadHelpResources()
{
    // The static initialiser registers the pages once, however many windows are made.
    // Q_INIT_RESOURCE does not work inside a namespace, so this function has to stay outside the
    // anonymous one below.
    static const bool loaded = [] {
        Q_INIT_RESOURCE(help);
        return true;
    }();
    (void)loaded;
}

namespace {

// Becomes null by itself when the window is destroyed, for instance along with its owner, and
// ShowPage then makes a new one. Closing only hides the window, so page and history survive.
QPointer<CHelpWindow> g_helpWindow;

QString Text(const char* key)
{
    return QString::fromUtf8(LoadText(key));
}

QIcon ThemeOr(const char* name, QStyle::StandardPixmap fallback, const QWidget* widget)
{
    return QIcon::fromTheme(QString::fromLatin1(name), widget->style()->standardIcon(fallback));
}

} // namespace

CHelpWindow::CHelpWindow(QWidget* owner) : QMainWindow(owner, Qt::Window)
{
    LoadHelpResources();
    setObjectName("helpWindow");

    m_pBrowser = new QTextBrowser(this);
    m_pBrowser->setObjectName("helpBrowser");
    m_pBrowser->setOpenExternalLinks(true);
    m_pBrowser->document()->setDocumentMargin(12);
    // A default style sheet affects only HTML loaded after it is set, so it has to be in place
    // before the first setSource.
    QFile css(":/help/help.css");
    if (css.open(QIODevice::ReadOnly))
        m_pBrowser->document()->setDefaultStyleSheet(QString::fromUtf8(css.readAll()));
    setCentralWidget(m_pBrowser);

    auto* bar = new QToolBar(this);
    bar->setObjectName("helpToolBar");
    bar->setMovable(false);
    bar->setFloatable(false);
    bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    bar->setContextMenuPolicy(Qt::PreventContextMenu);
    m_pBack = bar->addAction(ThemeOr("go-previous", QStyle::SP_ArrowBack, this), Text("help.back"));
    m_pBack->setObjectName("helpBack");
    m_pBack->setShortcut(QKeySequence::Back);
    m_pForward =
        bar->addAction(ThemeOr("go-next", QStyle::SP_ArrowForward, this), Text("help.forward"));
    m_pForward->setObjectName("helpForward");
    m_pForward->setShortcut(QKeySequence::Forward);
    QAction* contents =
        bar->addAction(ThemeOr("go-home", QStyle::SP_DirHomeIcon, this), Text("help.contents"));
    contents->setObjectName("helpContents");
    contents->setShortcut(Qt::ALT | Qt::Key_Home);
    addToolBar(Qt::TopToolBarArea, bar);

    // Has no button or menu entry; adding it to the window is what makes its keys work.
    auto* close = new QAction(this);
    close->setShortcuts({QKeySequence(Qt::Key_Escape), QKeySequence(QKeySequence::Close)});
    connect(close, &QAction::triggered, this, &QWidget::close);
    addAction(close);

    // The browser reports only changes of its history, so the state for an empty history is set by
    // hand.
    m_pBack->setEnabled(false);
    m_pForward->setEnabled(false);
    connect(m_pBack, &QAction::triggered, m_pBrowser, &QTextBrowser::backward);
    connect(m_pForward, &QAction::triggered, m_pBrowser, &QTextBrowser::forward);
    connect(contents, &QAction::triggered, this,
            [this] { m_pBrowser->setSource(PageUrl(kContents)); });
    connect(m_pBrowser, &QTextBrowser::backwardAvailable, m_pBack, &QAction::setEnabled);
    connect(m_pBrowser, &QTextBrowser::forwardAvailable, m_pForward, &QAction::setEnabled);
    connect(m_pBrowser, &QTextBrowser::sourceChanged, this, &CHelpWindow::UpdateTitle);

    resize(680, 600);
}

CHelpWindow* CHelpWindow::ShowPage(QWidget* owner, const QString& page)
{
    // The owner counts only when the window is made; later calls with another owner reuse the
    // window as it is.
    if (!g_helpWindow) {
        g_helpWindow = new CHelpWindow(owner);
        if (owner) // beside the main window, not over its middle
            g_helpWindow->move(owner->geometry().topLeft() + QPoint(40, 40));
    }
    CHelpWindow* window = g_helpWindow;
    const QUrl url = PageUrl(page);
    // Asking for the page already on view leaves the reading position alone.
    if (window->m_pBrowser->source() != url)
        window->m_pBrowser->setSource(url);
    if (window->isMinimized())
        window->showNormal();
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}

CHelpWindow* CHelpWindow::Instance()
{
    return g_helpWindow;
}

QUrl CHelpWindow::PageUrl(const QString& page)
{
    // The language is read at each call, so an open window follows a change of language with the
    // next page opened through here.
    return QUrl(QString("qrc:/help/%1/%2").arg(LanguageCode(CurrentLanguage()), page));
}

void CHelpWindow::UpdateTitle()
{
    const QString page = m_pBrowser->documentTitle();
    const QString caption = Text("help.caption");
    setWindowTitle(page.isEmpty() ? caption : page + " - " + caption);
}
