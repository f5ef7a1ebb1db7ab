/*
 * Turns mouse and key events of a catalog list into selections, opened items and drags between
 * windows. A left press in Idle arms the box and captures the mouse, a move out of the slack
 * square can start the drag, and the release resets all of it through EndTracking before it acts
 * on the result. The box holds no catalog data: its view fills the drag list, and the view of the
 * box under the cursor judges and takes the drop.
 */
#include "ui/catalog/CCatalogListBox.h"

#include "ui/catalog/CCatalogView.h"

#include <QApplication>
#include <QGuiApplication>
#include <QItemSelection>
#include <QKeyEvent>
#include <QMouseEvent>

#include <algorithm>
#include <set>

namespace {

// Half the side of the square the mouse may move in before a drag starts.
constexpr int kDragSlack = 4;

// The constructor inserts each box and the destructor erases it, so the pointers in the set stay
// valid. At() needs the set when Qt names no widget at a point.
std::set<CCatalogListBox*>& AllListBoxes()
{
    static std::set<CCatalogListBox*> boxes;
    return boxes;
}

// The widget under the cursor is usually the list's viewport, a child of the box, so the search
// climbs the parents.
CCatalogListBox* ListBoxOf(QWidget* widget)
{
    for (; widget; widget = widget->parentWidget())
        if (auto* box = qobject_cast<CCatalogListBox*>(widget))
            return box;
    return nullptr;
}

} // namespace

CCatalogListBox::CCatalogListBox(CCatalogView* view, QWidget* parent) : QListWidget(parent), m_pView(view)
{
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setUniformItemSizes(true);
    AllListBoxes().insert(this);
}

CCatalogListBox::~CCatalogListBox()
{
    AllListBoxes().erase(this);
    // The override cursor belongs to the whole application, so a box destroyed in mid-drag has to
    // take its own off again.
    EndTracking();
}

CCatalogListBox* CCatalogListBox::At(const QPoint& global)
{
    if (QWidget* widget = QApplication::widgetAt(global))
        return ListBoxOf(widget);
    // Without a window system that names the window at a point: the shown
    // list whose visible part holds it.
    for (CCatalogListBox* box : AllListBoxes()) {
        QWidget* port = box->viewport();
        if (port->isVisible() && port->visibleRegion().contains(port->mapFromGlobal(global)))
            return box;
    }
    return nullptr;
}

void CCatalogListBox::EndTracking()
{
    if (QWidget::mouseGrabber() == viewport())
        viewport()->releaseMouse();
    // Each restore pops one cursor off Qt's stack. The flag pairs it with the single push in
    // UpdateDragCursor.
    if (m_cursorShown) {
        QGuiApplication::restoreOverrideCursor();
        m_cursorShown = false;
    }
    m_state = DragState::Idle;
    m_pendingRow = -1;
    m_basePressed = false;
    m_cursor = kCursorNoDrop;
}

void CCatalogListBox::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || m_state != DragState::Idle) {
        QListWidget::mousePressEvent(event);
        return;
    }
    QListWidgetItem* hit = itemAt(event->position().toPoint());
    if (hit && hit->isSelected()) {
        // The selection stays for a drag; the click counts once the button
        // comes up without one.
        m_pendingRow = row(hit);
        m_pendingModifiers = event->modifiers();
        m_basePressed = false;
    } else {
        m_pendingRow = -1;
        QListWidget::mousePressEvent(event);
        // Notes that the base class saw the press, so that mouseReleaseEvent passes it the
        // matching release.
        m_basePressed = true;
        if (hit && !(event->modifiers() & Qt::ShiftModifier))
            m_anchorRow = row(hit);
    }
    const QPoint at = event->position().toPoint();
    // Both corners belong to the rectangle: a press at x = 50 gives 46 to 54, and x = 55 is the
    // first position to the right that counts as leaving.
    m_trackRect = QRect(at - QPoint(kDragSlack, kDragSlack), at + QPoint(kDragSlack, kDragSlack));
    m_lastGlobal = event->globalPosition().toPoint();
    viewport()->grabMouse();
    m_state = DragState::Armed;
}

void CCatalogListBox::mouseMoveEvent(QMouseEvent* event)
{
    if (m_state == DragState::Idle) {
        QListWidget::mouseMoveEvent(event);
        return;
    }
    m_lastGlobal = event->globalPosition().toPoint();
    if (m_state == DragState::Armed && !m_trackRect.contains(event->position().toPoint())) {
        m_pendingRow = -1;
        // With an editor open or nothing copied the state stays Armed, so a later move outside the
        // square tries again.
        if (m_pView->HasSelection() && m_pView->NoEditor()) {
            m_records = m_pView->StartDrag();
            if (m_records > 0)
                m_state = DragState::Dragging;
        }
    }
    if (m_state == DragState::Dragging)
        UpdateDragCursor(event->modifiers() & Qt::ControlModifier);
}

void CCatalogListBox::UpdateDragCursor(bool move)
{
    // The target is looked up from the stored position, which lets the Ctrl key change the cursor
    // without a mouse move.
    CCatalogListBox* target = At(m_lastGlobal);
    bool accepted = target && target->View()->CanTakeDrop(m_pView);
    const DragCursorId before = m_cursor;
    m_cursor = ChooseDragCursor(accepted, move, m_records);
    if (m_cursorShown) {
        if (m_cursor != before)
            QGuiApplication::changeOverrideCursor(DragCursor(m_cursor));
    } else {
        QGuiApplication::setOverrideCursor(DragCursor(m_cursor));
        m_cursorShown = true;
    }
}

void CCatalogListBox::SelectClicked(int clicked, Qt::KeyboardModifiers modifiers)
{
    if (clicked < 0 || clicked >= count())
        return;
    QItemSelection selection;
    QModelIndex at = model()->index(clicked, 0);
    QItemSelectionModel::SelectionFlags how = QItemSelectionModel::ClearAndSelect;
    // With the anchor on row 2, a Shift click on row 5 selects rows 2 to 5 and leaves the anchor
    // at 2. The anchor is clamped because the list may have become shorter since it was set.
    if (modifiers & Qt::ShiftModifier) {
        int anchor = std::clamp(m_anchorRow, 0, count() - 1);
        selection.select(model()->index(std::min(anchor, clicked), 0), model()->index(std::max(anchor, clicked), 0));
        if (modifiers & Qt::ControlModifier)
            how = QItemSelectionModel::Select;
    } else {
        selection.select(at, at);
        if (modifiers & Qt::ControlModifier)
            how = QItemSelectionModel::Select;
        m_anchorRow = clicked;
    }
    selectionModel()->select(selection, how);
    // NoUpdate moves the current line without touching the selection just made.
    selectionModel()->setCurrentIndex(at, QItemSelectionModel::NoUpdate);
}

void CCatalogListBox::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || m_state == DragState::Idle) {
        QListWidget::mouseReleaseEvent(event);
        return;
    }
    // Copied out because EndTracking clears the state and the pending row before they are used
    // below.
    const DragState state = m_state;
    const int pending = m_pendingRow;
    const Qt::KeyboardModifiers modifiers = m_pendingModifiers;
    if (m_basePressed)
        QListWidget::mouseReleaseEvent(event);
    m_lastGlobal = event->globalPosition().toPoint();
    bool move = false;
    CCatalogListBox* target = nullptr;
    if (state == DragState::Dragging) {
        // Brings the cursor up to date for the point and Ctrl state of the release; move and
        // target are then read from it, so the drop does what the cursor shows.
        UpdateDragCursor(event->modifiers() & Qt::ControlModifier);
        move = m_cursor == kCursorMoveOne || m_cursor == kCursorMoveMany;
        target = m_cursor == kCursorNoDrop ? nullptr : At(m_lastGlobal);
    }
    // The questions of the drop come without the drag's cursor and capture.
    EndTracking();
    if (pending >= 0)
        SelectClicked(pending, modifiers);
    // A drop on the own list changes nothing, and the selection stays.
    if (!target || target == this)
        return;
    CCatalogView* source = m_pView;
    // The order matters: the source's lines are deleted only after the target has reported that it
    // took everything, and only for a move.
    if (target->View()->CanTakeDrop(source) && target->View()->TakeDrop(source) && move)
        source->OnEditClear();
}

void CCatalogListBox::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QListWidget::mouseDoubleClickEvent(event);
        return;
    }
    // The first click selected the line; the second opens the selection.
    m_pView->OnItemOpen();
}

void CCatalogListBox::keyPressEvent(QKeyEvent* event)
{
    // The state is passed outright, since the modifiers of a key event for Ctrl itself need not
    // include that key.
    if (m_state == DragState::Dragging && event->key() == Qt::Key_Control) {
        UpdateDragCursor(true);
        return;
    }
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        m_pView->OnItemOpen();
        return;
    }
    QListWidget::keyPressEvent(event);
}

void CCatalogListBox::keyReleaseEvent(QKeyEvent* event)
{
    if (m_state == DragState::Dragging && event->key() == Qt::Key_Control) {
        UpdateDragCursor(false);
        return;
    }
    QListWidget::keyReleaseEvent(event);
}
