#pragma once
// The program's main window: menu bar, toolbar, status bar, the area of the
// document windows and the calculator keypad. Switches the current model
// line (kept in one place, see calctext/ModelLine.h) on the user's command.

#include "platform/ModelLineTypes.h"
#include "ui/docview/CCommandTarget.h"
#include "ui/docview/CCommandRoute.h"
#include "ui/docview/IKeypadHost.h"

#include <QMainWindow>
#include <QPointer>

#include <functional>
#include <map>
#include <vector>

class CVx380App;
class CRkChildFrame;
class CRkDocument;
class CRkView;
class QAction;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QMenuBar;
class QShortcut;
class QTimer;
class QToolBar;

class CMainFrame : public QMainWindow, public CCommandTarget, public IKeypadHost {
    Q_OBJECT
public:
    explicit CMainFrame(CVx380App* app, QWidget* parent = nullptr);
    ~CMainFrame() override;

    // Menus 1000, accelerators, toolbar and status bar; the stored
    // placement and the model line from the settings.
    bool Create();

    QMdiArea* MdiArea() const { return m_pMdiArea; }
    CRkChildFrame* GetActiveChildFrame() const;
    CRkView* GetActiveView() const;
    CRkDocument* GetActiveDocument() const;

    // Command routing: active view, its document, this frame, the application.
    // RouteCommand runs the command when it is enabled; false otherwise.
    bool RouteCommand(int id);
    CCmdUI QueryCommand(int id) const;
    // Brings every action up to date (enabled, checked, text).
    void UpdateCommandUI();
    // Does that soon, once (after input and after commands).
    void ScheduleCommandUpdate();
    // The action of a command (shared by menus and toolbar), or null.
    QAction* Action(int id) const;

    // Builds the menu bar and accelerators of menu resource id; where the
    // menu has an extension point the template of that number adds its
    // kind's own menus.
    void LoadMenu(int id);
    int CurrentMenuId() const { return m_nMenuId; }

    QToolBar* ToolBar() const { return m_pToolBar; }
    // Status bar panes: 0 message, 1 model line of the active document,
    // 2-5 keyboard indicators.
    QLabel* StatusPane(int index) const;
    void SetMessageText(const QString& text);
    // The pane of the active document's model line (B or C); None clears it.
    void SetModelLinePane(ItemFamily family);

    // The current model line (the keypad's).
    ModelLine GetModelLine() const;
    // kCmdModelLine1-3: the rk-3100G keypad, rk-3100/RKC-5600, SYMBOLA RK.
    void OnModelLine(int command);

    // The keypad window comes from the editor; until one is registered the
    // keypad command stays disabled. It gets the stored position (-1, -1:
    // none) and returns null for a model line it has no keypad for.
    using KeypadFactory = std::function<QWidget*(IKeypadHost& host, ModelLine modelLine, int left, int top)>;
    static void SetKeypadFactory(KeypadFactory factory);
    bool IsKeypadShown() const;
    QWidget* Keypad() const { return m_pKeypad; }
    void ShowKeypad();
    void HideKeypad();
    void SetKeypadPosition(int left, int top);
    int KeypadLeft() const { return m_nKeypadLeft; }
    int KeypadTop() const { return m_nKeypadTop; }

    // IKeypadHost
    QWidget* KeypadOwner() override { return this; }
    bool RunKeypadCommand(int command) override { return RouteCommand(command); }
    void OnKeypadMoved(int left, int top) override { SetKeypadPosition(left, top); }
    void OnKeypadClosed() override { ScheduleCommandUpdate(); }

    // Cascade or a tiling: stores the arrangement and applies it.
    void ArrangeWindows(int command);
    void ApplyArrangement(int command);
    // kCmdWindowArrange: minimised windows in a row along the bottom.
    void ArrangeIcons();
    // A view went: tilings are applied again to the windows that are left.
    void OnViewDestroyed();
    // kCmdCloseAll.
    void CloseAll();

    void UpdateFrameTitle();
    // 0 normal, 1 minimised, 2 maximised (last noted).
    int SizeState() const { return m_nSizeState; }

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void changeEvent(QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    QAction* MakeAction(int id);
    void BuildMenuEntries(int menuId, QMenuBar* bar);
    void AddRecentFileEntries(QMenu* menu, int menuId);
    QString MenuText(int menuId, int command) const;
    void CreateToolBar();
    void CreateStatusBar();
    void OnSubWindowActivated(QMdiSubWindow* window);
    void NotePlacement(bool noteRect);
    void NoteSettingsOnClose();
    CCommandRoute Route() const;

    CVx380App* m_pApp;
    QMdiArea* m_pMdiArea = nullptr;
    QToolBar* m_pToolBar = nullptr;
    std::vector<QLabel*> m_panes;
    std::map<int, QAction*> m_actions;
    std::vector<QShortcut*> m_shortcuts;
    // The menus the last LoadMenu made on the menu bar; the bar's clear()
    // only takes them off it, so the next LoadMenu deletes them.
    std::vector<QPointer<QMenu>> m_builtMenus;
    QTimer* m_pUpdateTimer = nullptr;
    int m_nMenuId = 0;
    QPointer<CRkChildFrame> m_pActiveFrame;

    // The keypad window and its first fields.
    QPointer<QWidget> m_pKeypad;
    int m_nKeypadLeft = -1;
    int m_nKeypadTop = -1;

    int m_nSizeState = 0;
    bool m_bRetilePending = false;
    // A close asked for during a transfer waits for its end.
    bool m_bCloseAfterTransfer = false;
};
