#pragma once
// The cursors of a drag between catalog windows, drawn by the program:
// 4000 the window under the cursor takes nothing; 4001 / 4002 a move of
// one / several selected lines (Ctrl held); 4003 / 4004 a copy of one /
// several.

#include <QCursor>

enum DragCursorId {
    kCursorNoDrop = 4000,
    kCursorMoveOne = 4001,
    kCursorMoveMany = 4002,
    kCursorCopyOne = 4003,
    kCursorCopyMany = 4004,
};

// The cursor of a drag: refused, or a move (Ctrl) or copy of `records`.
DragCursorId ChooseDragCursor(bool accepted, bool move, size_t records);
QCursor DragCursor(DragCursorId id);
