/*
 * Chooses and paints the cursors shown during a drag. ChooseDragCursor turns the drag's state into
 * an id, and DragCursor paints that id: the arrow first, then a refusal sign or sheets, and a plus
 * last for a copy. The hot spot (1, 1) is the arrow's tip, so the two must change together.
 */
#include "ui/catalog/DragCursors.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace {

constexpr int kSize = 32;

void DrawArrow(QPainter& p)
{
    QPainterPath arrow;
    arrow.moveTo(1, 1);
    arrow.lineTo(1, 17);
    arrow.lineTo(5, 13);
    arrow.lineTo(8, 20);
    arrow.lineTo(11, 19);
    arrow.lineTo(8, 12);
    arrow.lineTo(13, 12);
    arrow.closeSubpath();
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(Qt::white);
    p.drawPath(arrow);
}

// A sheet of the catalog under the arrow.
void DrawSheet(QPainter& p, int x, int y)
{
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(Qt::white);
    p.drawRect(x, y, 10, 8);
    p.drawLine(x + 2, y + 3, x + 8, y + 3);
    p.drawLine(x + 2, y + 5, x + 8, y + 5);
}

void DrawPlus(QPainter& p, int x, int y)
{
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(Qt::white);
    p.drawRect(x, y, 8, 8);
    p.drawLine(x + 2, y + 4, x + 6, y + 4);
    p.drawLine(x + 4, y + 2, x + 4, y + 6);
}

QPixmap Draw(DragCursorId id)
{
    QPixmap pixmap(kSize, kSize);
    // A new pixmap's pixels are undefined, so they must be cleared before painting.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    DrawArrow(p);
    switch (id) {
    case kCursorNoDrop:
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor(200, 0, 0), 3));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QPointF(21, 21), 8, 8);
        // The slash runs through the ring's centre (21, 21) and ends about 7.8 pixels from it,
        // just inside the radius of 8.
        p.drawLine(QPointF(15.5, 26.5), QPointF(26.5, 15.5));
        break;
    case kCursorMoveOne:
    case kCursorCopyOne:
        DrawSheet(p, 14, 20);
        break;
    case kCursorMoveMany:
    case kCursorCopyMany:
        DrawSheet(p, 18, 16);
        DrawSheet(p, 16, 19);
        DrawSheet(p, 14, 22);
        break;
    }
    // Drawn last so that it lies over the sheets; its box from 23 to 31 just fits the 32 pixels.
    if (id == kCursorCopyOne || id == kCursorCopyMany)
        DrawPlus(p, 23, 23);
    return pixmap;
}

} // namespace

DragCursorId ChooseDragCursor(bool accepted, bool move, size_t records)
{
    if (!accepted)
        return kCursorNoDrop;
    // Any count other than one takes the "many" cursor, zero included: a move of 3 records gives
    // kCursorMoveMany.
    if (move)
        return records == 1 ? kCursorMoveOne : kCursorMoveMany;
    return records == 1 ? kCursorCopyOne : kCursorCopyMany;
}

QCursor DragCursor(DragCursorId id)
{
    // Drawn when the cursor changes: pixmaps must not outlive the application.
    return QCursor(Draw(id), 1, 1);
}
