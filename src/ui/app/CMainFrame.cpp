/*
 * Runs the main window: it builds menus, toolbar and status bar from tables, routes commands and
 * manages the child windows and the keypad. Menus and toolbar share one action per command id, and
 * UpdateCommandUI sets its state by querying the same route that RouteCommand runs: active view,
 * frame, application. Activating a child window swaps menu and shortcuts for those of its document
 * kind. Create has to follow the constructor before anything touches the toolbar, the panes or the
 * child area. Placement goes into the application's settings while the window changes; the other
 * frame settings follow on closing.
 */
#include "ui/app/CMainFrame.h"

#include "calctext/ModelLine.h"
#include "link/PortSettings.h"
#include "platform/MessageIds.h"
#include "platform/StringTable.h"
#include "ui/app/CHelpWindow.h"
#include "ui/app/CVx380App.h"
#include "ui/app/MenuTables.h"
#include "ui/app/Pictures.h"
#include "ui/docview/CCommandRoute.h"
#include "ui/docview/CRkChildFrame.h"
#include "ui/docview/CRkDocument.h"
#include "ui/docview/CRkMultiDocTemplate.h"
#include "ui/docview/CRkView.h"
#include "ui/docview/CommandIds.h"
#include "ui/link/CTransferRunner.h"

#include <QAction>
#include <QCloseEvent>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QScreen>
#include <QShortcut>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTimer>
#include <QToolBar>
#include <QUrl>

#include <algorithm>
#include <cmath>

namespace {

CMainFrame::KeypadFactory& KeypadFactoryFunction()
{
    // Being local, the static exists from the first call on, so the factory can be set before any
    // frame is made, whatever the order of static initialisation.
    static CMainFrame::KeypadFactory factory;
    return factory;
}

QString Text(const char* key)
{
    return QString::fromUtf8(LoadText(key));
}

// A command's prompt string: status text, then optionally "\n" and tool tip.
QString PromptPart(int command, int part)
{
    // A missing part comes back empty: "Opens a file" has no part 1, and LoadMenu then makes the
    // tool tip from the menu text.
    return QString::fromUtf8(LoadString(command)).section('\n', part, part);
}

// Minimum size of a tile before the tiles go into more than one row/column.
constexpr int kMinTile = 80;

} // namespace

CMainFrame::CMainFrame(CVx380App* app, QWidget* parent) : QMainWindow(parent), m_pApp(app)
{
    setObjectName("mainFrame");

    // With a zero interval the timer fires once the event loop is reached again, so many
    // ScheduleCommandUpdate calls during one event end in a single update.
    m_pUpdateTimer = new QTimer(this);
    m_pUpdateTimer->setSingleShot(true);
    m_pUpdateTimer->setInterval(0);
    connect(m_pUpdateTimer, &QTimer::timeout, this, &CMainFrame::UpdateCommandUI);

    // Model line (the keypad's field) and the toggles of the frame.
    AddCommandRange(
        kCmdModelLine1, kCmdModelLine3, [this](int id) { OnModelLine(id); },
        [](CCmdUI& ui) { ui.SetCheck(ui.m_nID - kCmdModelLineBase == CodeOf(GetCurrentModelLine())); });
    // isHidden tells whether the bar itself was hidden. isVisible would also be false while the
    // frame is not on the screen, and the toggle and its check mark would then be wrong.
    AddCommand(
        kCmdViewToolBar, [this](int) { m_pToolBar->setVisible(m_pToolBar->isHidden()); },
        [this](CCmdUI& ui) { ui.SetCheck(!m_pToolBar->isHidden()); });
    AddCommand(
        kCmdViewStatusBar, [this](int) { statusBar()->setVisible(statusBar()->isHidden()); },
        [this](CCmdUI& ui) { ui.SetCheck(!statusBar()->isHidden()); });
    AddCommand(
        kCmdViewKeypad,
        [this](int) {
            if (IsKeypadShown())
                HideKeypad();
            else
                ShowKeypad();
        },
        [this](CCmdUI& ui) {
            // Without a factory ShowKeypad returns at once, so the command is greyed.
            ui.Enable(static_cast<bool>(KeypadFactoryFunction()));
            ui.SetCheck(IsKeypadShown());
        });
    AddCommand(kCmdCloseAll, [this](int) { CloseAll(); });
    AddCommand(kCmdWindowArrange, [this](int) { ArrangeIcons(); });
    AddCommand(kCmdAppExit, [this](int) { close(); });
    // Help: the program's own pages; F1 opens them at the contents too.
    auto contents = [this](int) { CHelpWindow::ShowPage(this, CHelpWindow::kContents); };
    AddCommand(kCmdHelpIndex, contents);
    AddCommand(kCmdHelp, contents);
    AddCommand(kCmdHelpUsing, [this](int) { CHelpWindow::ShowPage(this, CHelpWindow::kUsingHelp); });
}

CMainFrame::~CMainFrame()
{
    delete m_pKeypad;
}

bool CMainFrame::Create()
{
    CAppSettings& settings = m_pApp->Settings();
    setWindowTitle(QString::fromUtf8(LoadString(1000)));
    setWindowIcon(ProgramIcon());

    m_pMdiArea = new QMdiArea(this);
    m_pMdiArea->setObjectName("mdiArea");
    // The area of the child windows scrolls.
    m_pMdiArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_pMdiArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setCentralWidget(m_pMdiArea);
    connect(m_pMdiArea, &QMdiArea::subWindowActivated, this, &CMainFrame::OnSubWindowActivated);

    // The toolbar has to exist before LoadMenu, which gives texts and tool tips to the actions
    // made so far and ends in an update that asks the toolbar whether it is hidden.
    CreateToolBar();
    CreateStatusBar();
    LoadMenu(1000);

    // Stored placement, if it still lies on a screen.
    resize(800, 600);
    if (settings.hasFrameRect) {
        QRect stored(settings.frameLeft, settings.frameTop, settings.frameWidth,
                     settings.frameHeight);
        // Any overlap with the usable area of one screen is enough. If the frame was last on a
        // screen that is now unplugged, it keeps 800 x 600 and the system chooses the place.
        bool onScreen = false;
        for (QScreen* screen : QGuiApplication::screens())
            if (screen->availableGeometry().intersects(stored))
                onScreen = true;
        if (onScreen) {
            move(stored.topLeft());
            resize(stored.size());
        }
    }

    // The settings' model line becomes the current one (the keypad's, the
    // transfers' and the token conversions').
    SetCurrentModelLine(ModelLineFromCode(settings.modelLine));
    m_nKeypadLeft = settings.keypadLeft;
    m_nKeypadTop = settings.keypadTop;
    m_nSizeState = 0;

    setAcceptDrops(true);
    UpdateCommandUI();
    return true;
}

// ---------------------------------------------------------------------------
// Actions, menus and accelerators

QAction* CMainFrame::MakeAction(int id)
{
    // One action per command id: a second request returns the same object, so menu entry and
    // toolbar button always agree in state.
    auto it = m_actions.find(id);
    if (it != m_actions.end())
        return it->second;
    auto* action = new QAction(this);
    action->setObjectName(QString("cmd%1").arg(id));
    action->setData(id);
    action->setIcon(CommandIcon(id));
    action->setStatusTip(PromptPart(id, 0));
    // Greyed until UpdateCommandUI has asked the route about it.
    action->setEnabled(false);
    connect(action, &QAction::triggered, this, [this, id] {
        RouteCommand(id);
        // A checkable action toggles itself; the enabling handler decides.
        UpdateCommandUI();
    });
    // The action belongs to the frame and stays in the map, so clearing the menu bar does not
    // destroy it and a later menu picks it up again.
    m_actions.emplace(id, action);
    return action;
}

QAction* CMainFrame::Action(int id) const
{
    auto it = m_actions.find(id);
    return it == m_actions.end() ? nullptr : it->second;
}

QString CMainFrame::MenuText(int menuId, int command) const
{
    // A text for this one menu wins over the common one: for menu 1000 and command 7,
    // "menu.1000.cmd.7" is tried first, then "menu.cmd.7". The test reads the first character, so
    // a missing key has to yield an empty string, not null.
    QByteArray own = QString("menu.%1.cmd.%2").arg(menuId).arg(command).toUtf8();
    if (*LoadText(own.constData()))
        return QString::fromUtf8(LoadText(own.constData()));
    QByteArray common = QString("menu.cmd.%1").arg(command).toUtf8();
    return QString::fromUtf8(LoadText(common.constData()));
}

void CMainFrame::LoadMenu(int id)
{
    // An unknown id leaves the current menu, its shortcuts and m_nMenuId as they are.
    const MenuResource* menu = FindMenuResource(id);
    if (!menu)
        return;
    m_nMenuId = id;

    QMenuBar* bar = menuBar();
    // This only takes the popups off the bar; they stay its children, which is why the noted ones
    // are deleted separately.
    bar->clear();
    // Later: this may run from a command of one of these menus.
    for (QPointer<QMenu>& built : m_builtMenus)
        if (built)
            built->deleteLater();
    m_builtMenus.clear();
    BuildMenuEntries(id, bar);

    // The accelerator table of the menu.
    for (QShortcut* shortcut : m_shortcuts)
        delete shortcut;
    m_shortcuts.clear();
    std::map<int, QString> keyTexts;
    // Precondition: a menu id with a menu resource has an accelerator table under the same id.
    const AccelResource* table = FindAccelResource(id);
    for (size_t i = 0; i < table->count; ++i) {
        const AccelEntry& entry = table->entries[i];
        auto* shortcut = new QShortcut(QKeySequence(entry.key), this);
        shortcut->setContext(Qt::WindowShortcut);
        int command = entry.command;
        connect(shortcut, &QShortcut::activated, this, [this, command] {
            RouteCommand(command);
            UpdateCommandUI();
        });
        m_shortcuts.push_back(shortcut);
        // A command may have several keys. All of them work, but the menu shows the first in the
        // table: with Ctrl+C listed before Ctrl+Ins, it shows Ctrl+C.
        if (!keyTexts.count(command))
            keyTexts[command] = QKeySequence(entry.key).toString(QKeySequence::NativeText);
    }

    // Menu texts of this menu, with the first key of each command after a
    // tab. Actions of a kind's own menus keep the texts the kind gave them.
    for (auto& [command, action] : m_actions) {
        // These texts hold file names set by AddRecentFileEntries and must not be overwritten by
        // table texts.
        if (command >= kCmdRecentFileFirst && command <= kCmdRecentFileLast)
            continue;
        // Actions that this menu lacks, such as toolbar buttons, still need a text, so the main
        // menu's serves as a substitute.
        QString text = MenuText(id, command);
        if (text.isEmpty())
            text = MenuText(1000, command);
        if (text.isEmpty())
            continue;
        // Qt draws what follows the tab as the key text. The key itself is handled by the
        // QShortcut above; the action has no shortcut of its own, which would make the key
        // ambiguous.
        auto key = keyTexts.find(command);
        action->setText(key == keyTexts.end() ? text : text + '\t' + key->second);
        // Without a tool tip of its own, "&Open..." gives "Open".
        QString tip = PromptPart(command, 1);
        if (tip.isEmpty())
            tip = QString(text).remove('&').remove("...");
        action->setToolTip(tip);
    }
    UpdateCommandUI();
}

void CMainFrame::BuildMenuEntries(int menuId, QMenuBar* bar)
{
    const MenuResource* menu = FindMenuResource(menuId);
    std::vector<QMenu*> open; // the popups being filled, innermost last
    // The table is flat, and the stack restores the nesting: Popup A, Item 1, Popup B, Item 2,
    // End, End gives A with item 1 and a submenu B holding item 2. Items and separators outside a
    // popup, and a surplus End, are ignored.
    for (size_t i = 0; i < menu->count; ++i) {
        const MenuEntry& entry = menu->entries[i];
        switch (entry.kind) {
        case MenuEntryKind::Popup: {
            QString title = Text(entry.key);
            QMenu* popup = open.empty() ? bar->addMenu(title) : open.back()->addMenu(title);
            // Only popups directly on the bar are noted for deletion; a submenu is a child of its
            // popup and goes with it.
            if (open.empty())
                m_builtMenus.emplace_back(popup);
            popup->setObjectName(QString::fromUtf8(entry.key));
            // States are refreshed just before the popup opens, so changes that scheduled no
            // update show up too.
            connect(popup, &QMenu::aboutToShow, this, &CMainFrame::UpdateCommandUI);
            open.push_back(popup);
            break;
        }
        case MenuEntryKind::End:
            if (!open.empty())
                open.pop_back();
            break;
        case MenuEntryKind::Item:
            if (!open.empty()) {
                QAction* action = MakeAction(entry.command);
                action->setText(MenuText(menuId, entry.command));
                open.back()->addAction(action);
            }
            break;
        case MenuEntryKind::Separator:
            if (!open.empty())
                open.back()->addSeparator();
            break;
        case MenuEntryKind::RecentFiles:
            if (!open.empty())
                AddRecentFileEntries(open.back(), menuId);
            break;
        case MenuEntryKind::Extension:
            // Extensions add whole popups to the bar, so they count only between top-level popups.
            // They get their actions through MakeAction, which gives them the same routing and
            // state updates as table entries.
            if (open.empty())
                for (CRkMultiDocTemplate* docTemplate : m_pApp->Templates())
                    if (docTemplate->GetResourceId() == menuId &&
                        docTemplate->GetMenuExtension())
                        docTemplate->GetMenuExtension()(
                            bar, [this](int command) { return MakeAction(command); });
            break;
        }
    }
}

void CMainFrame::AddRecentFileEntries(QMenu* menu, int menuId)
{
    QStringList files = m_pApp->RecentFiles();
    if (files.isEmpty()) {
        // The framework's placeholder, disabled until files are recorded.
        QAction* action = MakeAction(kCmdRecentFileFirst);
        action->setText(MenuText(menuId, kCmdRecentFileFirst));
        menu->addAction(action);
        return;
    }
    for (int i = 0; i < files.size(); ++i) {
        // The position in the list is the offset of the command id, so the list must not be longer
        // than the range of recent file commands.
        QAction* action = MakeAction(kCmdRecentFileFirst + i);
        QString shown = QDir::toNativeSeparators(files[i]);
        // Past 50 characters only the file name is shown, which keeps the menu narrow.
        if (shown.size() > 50)
            shown = QString::fromUtf8("…/") + QFileInfo(files[i]).fileName();
        // A single "&" would underline the next letter and vanish: "a&b" has to become "a&&b".
        shown.replace('&', "&&");
        // The name goes in last, so a "%1" or "%2" inside a file name is not taken for a
        // placeholder.
        action->setText(QString("&%1 %2").arg(i + 1).arg(shown));
        action->setStatusTip(PromptPart(kCmdRecentFileFirst, 0));
        menu->addAction(action);
    }
}

// ---------------------------------------------------------------------------
// Command routing

CCommandRoute CMainFrame::Route() const
{
    // Built anew for each query or command, so it follows the active view, which is null when no
    // child window is active.
    CCommandRoute route(GetActiveView());
    route.Then(const_cast<CMainFrame*>(this)).Then(m_pApp);
    return route;
}

CCmdUI CMainFrame::QueryCommand(int id) const
{
    return Route().Query(id);
}

bool CMainFrame::RouteCommand(int id)
{
    if (!Route().Run(id))
        return false;
    // Put off to the event loop, so a command that triggers several changes costs one update. A
    // command that was not run changes nothing and schedules nothing.
    ScheduleCommandUpdate();
    return true;
}

void CMainFrame::UpdateCommandUI()
{
    for (auto& [id, action] : m_actions) {
        CCmdUI ui = QueryCommand(id);
        action->setEnabled(ui.m_bEnabled);
        // The order matters: setChecked has no effect on an action that is not checkable, so
        // checkable is switched on before the mark is set and off after it is removed.
        if (ui.m_bCheckSet) {
            action->setCheckable(true);
            action->setChecked(ui.m_bChecked);
        } else if (action->isCheckable()) {
            action->setChecked(false);
            action->setCheckable(false);
        }
        // This replaces the whole text from LoadMenu, including the key after the tab.
        if (ui.m_bTextSet)
            action->setText(ui.m_text);
    }
}

void CMainFrame::ScheduleCommandUpdate()
{
    if (!m_pUpdateTimer->isActive())
        m_pUpdateTimer->start();
}

// ---------------------------------------------------------------------------
// Toolbar and status bar

void CMainFrame::CreateToolBar()
{
    m_pToolBar = new QToolBar(this);
    m_pToolBar->setObjectName("toolBar1000");
    m_pToolBar->setMovable(false);
    m_pToolBar->setFloatable(false);
    m_pToolBar->setContextMenuPolicy(Qt::PreventContextMenu);
    for (size_t i = 0; i < g_toolbarButtonCount; ++i) {
        // Zero in the table stands for a separator; any other number is a command id.
        if (g_toolbarButtons[i] == 0)
            m_pToolBar->addSeparator();
        else
            m_pToolBar->addAction(MakeAction(g_toolbarButtons[i]));
    }
    addToolBar(Qt::TopToolBarArea, m_pToolBar);
}

void CMainFrame::CreateStatusBar()
{
    QStatusBar* bar = statusBar();
    bar->setObjectName("statusBar");
    // Panes are found by their position in m_panes, so the order of creation is fixed: 0 is the
    // message, 1 the model line, 2 to 5 the indicators.
    auto makePane = [this](const QString& name) {
        auto* pane = new QLabel(this);
        pane->setObjectName(name);
        pane->setFrameShape(QFrame::Panel);
        pane->setFrameShadow(QFrame::Sunken);
        m_panes.push_back(pane);
        return pane;
    };
    QLabel* message = makePane("pane0");
    message->setText(Text("status.ready"));
    message->setFrameShape(QFrame::NoFrame);
    bar->addWidget(message, 1);

    QLabel* document = makePane("pane1");
    document->setFixedWidth(100);
    bar->addPermanentWidget(document);

    // Keyboard indicators: the pane is as wide as its text. The lock states
    // cannot be read on every windowing system, so the panes stay empty.
    const int indicators[] = {59142, 59137, 59138, 59139};
    for (int i = 0; i < 4; ++i) {
        QLabel* pane = makePane(QString("pane%1").arg(i + 2));
        pane->setProperty("indicatorText", QString::fromUtf8(LoadString(indicators[i])));
        // The label stays empty, so its width is reserved from the indicator's text plus 8 pixels;
        // otherwise the pane would collapse.
        pane->setMinimumWidth(pane->fontMetrics().horizontalAdvance(
                                  QString::fromUtf8(LoadString(indicators[i]))) + 8);
        bar->addPermanentWidget(pane);
    }
}

QLabel* CMainFrame::StatusPane(int index) const
{
    return index >= 0 && index < static_cast<int>(m_panes.size()) ? m_panes[index] : nullptr;
}

void CMainFrame::SetMessageText(const QString& text)
{
    if (!m_panes.empty())
        m_panes[0]->setText(text.isEmpty() ? Text("status.ready") : text);
}

void CMainFrame::SetModelLinePane(ItemFamily family)
{
    // Before CreateStatusBar has run there is no pane to write to.
    if (m_panes.size() < 2)
        return;
    // None empties the pane, B gets the Rk text, and the remaining families share the Symbola
    // text.
    if (family == ItemFamily::None)
        m_panes[1]->clear();
    else
        m_panes[1]->setText(
            QString::fromUtf8(LoadString(family == ItemFamily::B ? kStrModelLineRk : kStrModelLineSymbola)));
}

bool CMainFrame::event(QEvent* event)
{
    // QMainWindow would show the tip as a temporary message of the status bar, which hides the
    // widgets added with addWidget, the message pane among them. So the event is used up here.
    if (event->type() == QEvent::StatusTip) {
        // The prompt of the command under the mouse, "Připraven" otherwise.
        SetMessageText(static_cast<QStatusTipEvent*>(event)->tip());
        return true;
    }
    return QMainWindow::event(event);
}

// ---------------------------------------------------------------------------
// Model line and keypad

ModelLine CMainFrame::GetModelLine() const
{
    return GetCurrentModelLine();
}

void CMainFrame::OnModelLine(int command)
{
    // Command minus base is the line's code, 1 to 3, the same sum that sets the check mark. When
    // ChooseModelLine refuses, neither settings nor keypad are touched.
    int code = command - kCmdModelLineBase;
    if (code < 1 || code > 3 || !ChooseModelLine(ModelLineFromCode(code)))
        return;
    // Copied after the change, so the stored text matches the port settings in force for the new
    // line.
    m_pApp->Settings().baudText = CPortSettings::Application().BaudText();
    if (IsKeypadShown())
        ShowKeypad(); // a new picture for the new line
}

void CMainFrame::SetKeypadFactory(KeypadFactory factory)
{
    KeypadFactoryFunction() = std::move(factory);
}

bool CMainFrame::IsKeypadShown() const
{
    return m_pKeypad && !m_pKeypad->isHidden();
}

void CMainFrame::ShowKeypad()
{
    if (!KeypadFactoryFunction())
        return;
    // The frame owns the keypad and never reuses an old one: each call builds it afresh for the
    // current line at the remembered position. A factory that returns null leaves no keypad shown.
    delete m_pKeypad;
    m_pKeypad = KeypadFactoryFunction()(*this, GetCurrentModelLine(), m_nKeypadLeft, m_nKeypadTop);
    if (!m_pKeypad)
        return;
    // Only a frame in its normal state shows the keypad open; with the frame minimised (1) or
    // maximised (2) it starts minimised.
    if (m_nSizeState != 0)
        m_pKeypad->showMinimized();
    else
        m_pKeypad->show();
}

void CMainFrame::HideKeypad()
{
    if (m_pKeypad)
        m_pKeypad->hide();
}

void CMainFrame::SetKeypadPosition(int left, int top)
{
    // Kept here for the next ShowKeypad; NoteSettingsOnClose copies them into the settings.
    m_nKeypadLeft = left;
    m_nKeypadTop = top;
}

// ---------------------------------------------------------------------------
// Child windows

CRkChildFrame* CMainFrame::GetActiveChildFrame() const
{
    return CRkChildFrame::ActiveIn(m_pMdiArea);
}

CRkView* CMainFrame::GetActiveView() const
{
    CRkChildFrame* frame = GetActiveChildFrame();
    return frame ? frame->GetView() : nullptr;
}

CRkDocument* CMainFrame::GetActiveDocument() const
{
    CRkView* view = GetActiveView();
    return view ? view->GetDocument() : nullptr;
}

void CMainFrame::OnSubWindowActivated(QMdiSubWindow* window)
{
    auto* frame = qobject_cast<CRkChildFrame*>(window);
    if (!frame && !m_pMdiArea->subWindowList().isEmpty())
        return; // the area lost the focus; the current window stays
    // The old view is told before the new one, so two views are never active at once. The same
    // frame activated again sends no notice.
    if (frame != m_pActiveFrame) {
        if (m_pActiveFrame && m_pActiveFrame->GetView())
            m_pActiveFrame->GetView()->OnActivateView(false);
        m_pActiveFrame = frame;
        if (frame && frame->GetView())
            frame->GetView()->OnActivateView(true);
    }
    // With no child window or no document template left, the main menu 1000 comes back.
    int menu = 1000;
    if (CRkDocument* document = frame ? frame->GetDocument() : nullptr)
        if (CRkMultiDocTemplate* docTemplate = document->GetDocTemplate())
            menu = docTemplate->GetResourceId();
    // Switching between two documents of the same kind keeps the menu, which saves rebuilding
    // popups and shortcuts.
    if (menu != m_nMenuId)
        LoadMenu(menu);
    UpdateFrameTitle();
    ScheduleCommandUpdate();
}

void CMainFrame::UpdateFrameTitle()
{
    QString title = QString::fromUtf8(LoadString(1000));
    if (CRkDocument* document = GetActiveDocument())
        if (!document->GetTitle().isEmpty())
            title += " - " + document->GetTitle();
    setWindowTitle(title);
}

void CMainFrame::ArrangeWindows(int command)
{
    if (command < kCmdWindowCascade || command > kCmdWindowTileVert)
        return;
    // Remembered because OnViewDestroyed tiles again by this setting after a window closes.
    m_pApp->Settings().windowArrange = command;
    ApplyArrangement(command);
}

void CMainFrame::ApplyArrangement(int command)
{
    if (command == kCmdWindowCascade) {
        m_pMdiArea->cascadeSubWindows();
        return;
    }
    std::vector<QMdiSubWindow*> windows;
    bool anyMinimised = false;
    // Creation order gives each window the same place on every tiling; stacking order would
    // shuffle them with each activation.
    for (QMdiSubWindow* window : m_pMdiArea->subWindowList(QMdiArea::CreationOrder)) {
        if (window->isHidden())
            continue;
        if (window->isMinimized()) {
            anyMinimised = true;
            continue;
        }
        windows.push_back(window);
    }
    if (windows.empty())
        return;
    QRect area = m_pMdiArea->viewport()->rect();
    if (anyMinimised) // keep the row of minimised windows free
        area.setBottom(area.bottom() - m_pMdiArea->fontMetrics().height() - 12);
    int count = static_cast<int>(windows.size());
    bool stacked = command == kCmdWindowTileHorz; // horizontal tiles lie one above the other
    int along = stacked ? area.height() : area.width();
    // Each tile gets at least 80 pixels along the line where possible. Example: 8 windows side by
    // side in a width of 500 give 500 / 80 = 6 per line and 2 lines; the second line holds 2
    // windows, each 250 wide. The lower limit 1 covers an area under 80 pixels, and count is at
    // least 1 because an empty list returned above.
    int perLine = std::clamp(along / kMinTile, 1, count);
    int lines = (count + perLine - 1) / perLine;
    for (int i = 0; i < count; ++i) {
        int line = i / perLine;
        int inLine = std::min(perLine, count - line * perLine);
        int pos = i % perLine;
        int across = stacked ? area.width() : area.height();
        // Each edge is computed from the full length, so one tile ends exactly where the next
        // begins and rounding leaves no gaps: 500 over 6 gives edges at 0, 83, 166 and so on up to
        // 500.
        int a0 = along * pos / inLine, a1 = along * (pos + 1) / inLine;
        int c0 = across * line / lines, c1 = across * (line + 1) / lines;
        QRect r = stacked ? QRect(area.left() + c0, area.top() + a0, c1 - c0, a1 - a0)
                          : QRect(area.left() + a0, area.top() + c0, a1 - a0, c1 - c0);
        // A maximised window has to be restored first, or it would go on filling the area.
        if (windows[i]->isMaximized())
            windows[i]->showNormal();
        windows[i]->setGeometry(r);
    }
}

void CMainFrame::ArrangeIcons()
{
    QRect area = m_pMdiArea->viewport()->rect();
    int x = area.left();
    for (QMdiSubWindow* window : m_pMdiArea->subWindowList(QMdiArea::CreationOrder)) {
        if (window->isHidden() || !window->isMinimized())
            continue;
        QSize size = window->size();
        if (x > area.left() && x + size.width() > area.right())
            x = area.left();
        // QRect::bottom is the last row inside the rectangle, hence the + 1: with bottom 399 and
        // height 30 the window starts at 370 and covers rows 370 to 399.
        window->move(x, area.bottom() - size.height() + 1);
        x += size.width();
    }
}

void CMainFrame::OnViewDestroyed()
{
    // Only tiling is repeated; cascaded windows stay where they are. The pending flag lets several
    // views that close together cause one tiling.
    int arrangement = m_pApp->Settings().windowArrange;
    if ((arrangement != kCmdWindowTileHorz && arrangement != kCmdWindowTileVert) ||
        m_bRetilePending)
        return;
    // The window of the view is still in the area; tile once it is gone.
    m_bRetilePending = true;
    QTimer::singleShot(0, this, [this] {
        m_bRetilePending = false;
        // Read again, since the arrangement may have changed before the timer fired.
        int now = m_pApp->Settings().windowArrange;
        if (now == kCmdWindowTileHorz || now == kCmdWindowTileVert)
            ApplyArrangement(now);
    });
}

void CMainFrame::CloseAll()
{
    m_pApp->SetCloseAllState(CloseAllState::Closing);
    for (CRkMultiDocTemplate* docTemplate : {m_pApp->CatalogTemplate(), m_pApp->ImageTemplate()}) {
        if (!docTemplate)
            continue;
        // A copy is walked, because closing documents changes the template's own list. One closing
        // may take others along, so each is looked up again before it is touched.
        std::vector<CRkDocument*> documents = docTemplate->Documents();
        for (CRkDocument* document : documents) {
            if (!docTemplate->HasDocument(document))
                continue; // went with an earlier one
            // The break leaves the inner loop only: after a cancel among the catalogs, the images
            // are still asked about.
            if (!document->SaveModified())
                break; // cancelled: the rest of this kind stays open
            document->OnCloseDocument();
        }
    }
    m_pApp->SetCloseAllState(CloseAllState::None);
    // Only with no catalog left: the next untitled one must not repeat a title.
    if (m_pApp->CatalogTemplate() && m_pApp->CatalogTemplate()->Documents().empty())
        m_pApp->CatalogTemplate()->ResetUntitledCount();
}

// ---------------------------------------------------------------------------
// Placement, closing, dropped files

void CMainFrame::NotePlacement(bool noteRect)
{
    // Minimised is tested first, because a maximised window that gets minimised carries both flags
    // and has to count as 1.
    Qt::WindowStates state = windowState();
    if (state & Qt::WindowMinimized)
        m_nSizeState = 1;
    else if (state & (Qt::WindowMaximized | Qt::WindowFullScreen))
        m_nSizeState = 2;
    else
        m_nSizeState = 0;
    CAppSettings& settings = m_pApp->Settings();
    settings.frameType = m_nSizeState;
    // Only the normal rectangle is stored, so a maximised size never becomes the restored one. A
    // state change passes noteRect as false, since the geometry may still be that of the state
    // before.
    if (noteRect && m_nSizeState == 0 && isVisible()) {
        settings.hasFrameRect = true;
        // x and y include the window's frame, width and height do not, which is just what move and
        // resize take when Create restores them.
        settings.frameLeft = x();
        settings.frameTop = y();
        settings.frameWidth = width();
        settings.frameHeight = height();
    }
}

void CMainFrame::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    NotePlacement(true);
}

void CMainFrame::moveEvent(QMoveEvent* event)
{
    QMainWindow::moveEvent(event);
    NotePlacement(true);
}

void CMainFrame::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange)
        NotePlacement(false);
}

void CMainFrame::NoteSettingsOnClose()
{
    CAppSettings& settings = m_pApp->Settings();
    settings.toolBar = m_pToolBar->isHidden() ? 0 : 1;
    settings.statusBar = statusBar()->isHidden() ? 0 : 1;
    settings.modelLine = CodeOf(GetCurrentModelLine());
    // Has to be read before closeEvent deletes the keypad, or it would be stored as not shown.
    settings.keypadShown = IsKeypadShown() ? 1 : 0;
    settings.keypadLeft = m_nKeypadLeft;
    settings.keypadTop = m_nKeypadTop;
}

void CMainFrame::closeEvent(QCloseEvent* event)
{
    // The transfer's loop runs below this event and uses the windows: it
    // is cancelled, and the program closes once it has ended.
    if (CTransferRunner::IsRunning()) {
        event->ignore();
        CTransferRunner::Cancel();
        // Closing again during the same transfer repeats the cancel but queues no second close.
        if (!m_bCloseAfterTransfer) {
            m_bCloseAfterTransfer = true;
            CTransferRunner::WhenIdle(this, [this] {
                m_bCloseAfterTransfer = false;
                close();
            });
        }
        return;
    }
    NoteSettingsOnClose();
    // False stops the closing with all documents still open. The settings noted above do no harm
    // then, as the next attempt notes them afresh.
    if (!m_pApp->SaveAllModified()) {
        event->ignore();
        return;
    }
    m_pApp->CloseAllDocuments();
    delete m_pKeypad;
    event->accept();
}

void CMainFrame::dragEnterEvent(QDragEnterEvent* event)
{
    // One local file among the addresses is enough to accept the drag; dropEvent sorts out the
    // others.
    if (event->mimeData()->hasUrls())
        for (const QUrl& url : event->mimeData()->urls())
            if (url.isLocalFile()) {
                event->acceptProposedAction();
                return;
            }
}

void CMainFrame::dropEvent(QDropEvent* event)
{
    event->acceptProposedAction();
    activateWindow();
    const QList<QUrl> urls = event->mimeData()->urls();
    // Local files open in the order of the drop; other addresses, such as web links, are skipped.
    for (const QUrl& url : urls)
        if (url.isLocalFile())
            m_pApp->OpenDocumentFile(url.toLocalFile());
}
