#pragma once
// List box 11000 of a catalog window: the lines of the document's outline
// with several selected at once, and the drag of selected lines to another
// catalog window. The drag works by mouse capture, so it needs nothing of
// the windowing system's drag and drop:
//   - the left button down on a selected line arms a pending click (the
//     selection stays, so the lines can be dragged); on an unselected line
//     the list selects as usual; either way the mouse is captured and the
//     drag armed;
//   - moving out of an 8-pixel square around that point cancels the
//     pending click and starts the drag: the drag list gets copies of the
//     selection; the cursor tells whether the catalog window under it
//     takes them, and whether they would move (Ctrl held) or be copied;
//   - the button up drops: the window under the cursor takes the items,
//     and after a move that took everything the selection is deleted here.
//     A click that did not drag selects the clicked line (Shift extends
//     from the anchor, Ctrl keeps the other lines selected).

#include "ui/catalog/DragCursors.h"

#include <QListWidget>
#include <QRect>

class CCatalogView;

class CCatalogListBox : public QListWidget {
    Q_OBJECT
public:
    enum class DragState { Idle, Armed, Dragging };

    explicit CCatalogListBox(CCatalogView* view, QWidget* parent = nullptr);
    ~CCatalogListBox() override;

    CCatalogView* View() const { return m_pView; }
    DragState State() const { return m_state; }
    // The cursor of the drag going on (kCursorNoDrop when none).
    DragCursorId Cursor() const { return m_cursor; }

    // The catalog list box at a point of the screen, or null.
    static CCatalogListBox* At(const QPoint& global);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    void UpdateDragCursor(bool move);
    void SelectClicked(int row, Qt::KeyboardModifiers modifiers);
    void EndTracking();

    CCatalogView* m_pView;
    DragState m_state = DragState::Idle;
    QRect m_trackRect;
    int m_pendingRow = -1; // the selected line clicked, until the mouse leaves the square
    Qt::KeyboardModifiers m_pendingModifiers;
    bool m_basePressed = false; // the list handled the button down itself
    int m_anchorRow = 0;
    size_t m_records = 0; // selection records being dragged
    QPoint m_lastGlobal;
    DragCursorId m_cursor = kCursorNoDrop;
    bool m_cursorShown = false;
};
