// Items between catalog windows: paste and drop, of the same and the other
// model line, with the overwrite and conversion questions and with Ctrl
// for a move; the drag's capture, square, cursors and pending click.

#include "CatalogWindowSupport.h"

#include "ui/catalog/DragCursors.h"
#include "ui/docview/CommandIds.h"

#include <QDir>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>

class CatalogDragTest : public CatalogWindowTest {
protected:
    // Two windows side by side.
    void SideBySide()
    {
        ASSERT_TRUE(Run(kCmdWindowTileVert));
        Settle();
    }
    static QWidget* Port(CCatalogView* view) { return List(view)->viewport(); }
    // A point of `over` in the coordinates of `view`'s list.
    static QPoint Over(CCatalogView* view, CCatalogView* over, QPoint at = QPoint(30, 8))
    {
        return Port(view)->mapFromGlobal(Port(over)->mapToGlobal(at));
    }
    // A mouse move with the left button down and these keys held.
    static void MoveTo(CCatalogView* view, QPoint at, Qt::KeyboardModifiers keys = {})
    {
        QMouseEvent move(QEvent::MouseMove, at, Port(view)->mapToGlobal(at), Qt::NoButton, Qt::LeftButton, keys);
        QApplication::sendEvent(Port(view), &move);
    }
    // Drags the selection of `from` by its line `row` onto `to`, and drops.
    void Drag(CCatalogView* from, int row, CCatalogView* to, bool ctrl)
    {
        const QPoint start = LineCentre(from, row);
        QTest::mousePress(Port(from), Qt::LeftButton, {}, start);
        MoveTo(from, start + QPoint(0, 12));
        MoveTo(from, Over(from, to), ctrl ? Qt::ControlModifier : Qt::NoModifier);
        QTest::mouseRelease(Port(from), Qt::LeftButton, ctrl ? Qt::ControlModifier : Qt::NoModifier, Over(from, to));
        Settle();
    }
};

TEST_F(CatalogDragTest, PasteAndDropTable)
{
    enum Mode { paste, drop };
    struct Case {
        const char* what;
        const char* source;
        const char* select;      // a top-level line of the source
        const char* target;      // null: a new empty SYMBOLA RK catalog
        std::vector<int> answers; // to 6300 / 6101, in turn
        bool ctrl;
        std::vector<long> messages;
        const char* gained;      // a line the target shows afterwards; null: the target is unchanged
        const char* watched;     // a line of the source
        bool moved;              // a drop took it from the source
    };
    const Case cases[] = {
        {"same line, copy", "familyb/values-sample.cat", "Matrix", "familyb/texts-memories.cat", {}, false, {},
         "Mat A", "Mat A", false},
        {"same line, move", "familyb/values-sample.cat", "Matrix", "familyb/texts-memories.cat", {}, true, {},
         "Mat A", "Mat A", true},
        {"same entry, overwrite declined", "familyb/values-sample.cat", "Matrix", "familyb/whole-document.cat",
         {IDCANCEL}, true, {6101}, nullptr, "Mat A", false},
        {"same entry, overwritten", "familyb/values-sample.cat", "Matrix", "familyb/whole-document.cat", {IDOK},
         true, {6101}, "Mat A", "Mat A", true},
        {"other line, conversion declined", "familyb/values-sample.cat", "Matrix", "familyc/items.cat",
         {IDCANCEL}, true, {6300}, nullptr, "Mat A", false},
        {"other line, converted", "familyb/values-sample.cat", "Matrix", nullptr, {IDOK}, true, {6300}, "MAT_A",
         "Mat A", true},
        {"other line, nothing kept", "familyb/images-picture.cat", "Pict1", nullptr, {IDOK}, true, {6300, 6301},
         nullptr, "Pict1", false},
        {"other line, part left out", "familyb/values-sample.cat", "List File", nullptr, {IDOK}, true, {6300},
         "List 1", "List 2", false},
        {"other line, copy", "familyc/items.cat", "Program", "familyb/values-sample.cat", {IDOK}, false, {6300},
         "PROG1", "PROG1", false},
    };
    for (Mode mode : {paste, drop}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(mode == paste ? "paste: " : "drop: ") + c.what);
            CCatalogView* source = OpenData(c.source);
            CCatalogView* target = c.target ? OpenData(c.target) : New(5);
            ASSERT_TRUE(source && target);
            SideBySide();
            UnfoldAll(target);
            const QStringList before = Lines(target);
            Activate(source);
            ClickName(source, c.select);
            messages.Clear();
            for (int answer : c.answers)
                messages.Answer(answer);
            if (mode == paste) {
                Key(source, Qt::Key_C, Qt::ControlModifier);
                Activate(target);
                Key(target, Qt::Key_V, Qt::ControlModifier);
            } else {
                Drag(source, Row(source, c.select), target, c.ctrl);
                EXPECT_TRUE(app->app->DragList()->empty()) << "the target emptied it";
            }
            EXPECT_EQ(messages.Ids(), c.messages);
            UnfoldAll(target);
            if (c.gained)
                EXPECT_GE(Row(target, c.gained), 0);
            else
                EXPECT_EQ(Lines(target), before);
            EXPECT_EQ(DocOf(target)->IsModified(), c.gained != nullptr);
            UnfoldAll(source);
            const bool moved = mode == drop && c.moved;
            EXPECT_EQ(Row(source, c.watched) < 0, moved);
            EXPECT_EQ(DocOf(source)->IsModified(), moved);
            EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
            EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
            Catalogs()->CloseAllDocuments();
            Settle();
        }
    }
}

TEST_F(CatalogDragTest, TheDragCapturesTheMouseAndItsCursorTellsWhatADropWouldDo)
{
    CCatalogView* source = OpenData("familyc/items.cat");
    CCatalogView* target = New(5);
    CCatalogView* backup = OpenData("familyc/backup.cat");
    ASSERT_TRUE(source && target && backup);
    ASSERT_TRUE(Run(kCmdWindowTileVert));
    Settle();
    Activate(source);
    ClickName(source, "Program");
    ClickName(source, "Matrix", Qt::ControlModifier);
    CCatalogListBox* list = List(source);

    // Armed: the mouse is captured; within the square nothing starts.
    const QPoint start = LineCentre(source, Row(source, "Matrix"));
    QTest::mousePress(Port(source), Qt::LeftButton, {}, start);
    EXPECT_EQ(QWidget::mouseGrabber(), Port(source));
    EXPECT_EQ(list->State(), CCatalogListBox::DragState::Armed);
    MoveTo(source, start + QPoint(4, -4));
    EXPECT_EQ(list->State(), CCatalogListBox::DragState::Armed);
    EXPECT_TRUE(app->app->DragList()->empty());
    // Out of it: the drag list holds copies of the two selected items.
    MoveTo(source, start + QPoint(5, 0));
    EXPECT_EQ(list->State(), CCatalogListBox::DragState::Dragging);
    EXPECT_EQ(app->app->DragList()->size(), 2u);
    EXPECT_EQ(list->Cursor(), kCursorCopyMany) << "over itself";
    EXPECT_NE(QGuiApplication::overrideCursor(), nullptr);

    MoveTo(source, Over(source, target));
    EXPECT_EQ(list->Cursor(), kCursorCopyMany);
    QTest::keyPress(list, Qt::Key_Control);
    EXPECT_EQ(list->Cursor(), kCursorMoveMany);
    QTest::keyRelease(list, Qt::Key_Control);
    EXPECT_EQ(list->Cursor(), kCursorCopyMany);
    MoveTo(source, Over(source, backup));
    EXPECT_EQ(list->Cursor(), kCursorNoDrop) << "a backup takes no program";
    MoveTo(source, Over(source, backup), Qt::ControlModifier);
    EXPECT_EQ(list->Cursor(), kCursorNoDrop);

    // Dropped where nothing takes it: nothing changes anywhere.
    const QStringList sourceLines = Lines(source), backupLines = Lines(backup);
    QTest::mouseRelease(Port(source), Qt::LeftButton, Qt::ControlModifier, Over(source, backup));
    Settle();
    EXPECT_EQ(list->State(), CCatalogListBox::DragState::Idle);
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(Lines(source), sourceLines);
    EXPECT_EQ(Lines(backup), backupLines);
    EXPECT_EQ(SelectedRows(source).size(), 2) << "no click happened";

    // Dropped on itself with Ctrl: nothing either.
    QTest::mousePress(Port(source), Qt::LeftButton, {}, start);
    MoveTo(source, start + QPoint(0, 20), Qt::ControlModifier);
    EXPECT_EQ(list->Cursor(), kCursorMoveMany);
    QTest::mouseRelease(Port(source), Qt::LeftButton, Qt::ControlModifier, start + QPoint(0, 20));
    Settle();
    EXPECT_EQ(Lines(source), sourceLines);
    EXPECT_FALSE(DocOf(source)->IsModified());

    // One record: the single-sheet cursors.
    ClickName(source, "Picture");
    const QPoint picture = LineCentre(source, Row(source, "Picture"));
    QTest::mousePress(Port(source), Qt::LeftButton, {}, picture);
    MoveTo(source, Over(source, target), Qt::ControlModifier);
    EXPECT_EQ(list->Cursor(), kCursorMoveOne);
    MoveTo(source, Over(source, target));
    EXPECT_EQ(list->Cursor(), kCursorCopyOne);
    QTest::mouseRelease(Port(source), Qt::LeftButton, {}, Over(source, target));
    Settle();
    UnfoldAll(target);
    EXPECT_GE(Row(target, "PICT1"), 0);
    EXPECT_GE(Row(source, "Picture"), 0) << "copied, not moved";
    EXPECT_TRUE(messages.Records().empty());
}

TEST_F(CatalogDragTest, APendingClickSelectsOnlyWhenNoDragFollowed)
{
    CCatalogView* view = OpenData("familyb/whole-document.cat");
    ASSERT_NE(view, nullptr);
    Click(view, 1);
    Click(view, 4, Qt::ShiftModifier);
    ASSERT_EQ(SelectedRows(view), (QList<int>{1, 2, 3, 4}));
    // A press on a selected line keeps the selection; the release selects
    // that line alone.
    QTest::mousePress(Port(view), Qt::LeftButton, {}, LineCentre(view, 3));
    EXPECT_EQ(SelectedRows(view), (QList<int>{1, 2, 3, 4}));
    QTest::mouseRelease(Port(view), Qt::LeftButton, {}, LineCentre(view, 3));
    EXPECT_EQ(SelectedRows(view), QList<int>{3});
    // Ctrl keeps the other lines; Shift extends from the anchor.
    Click(view, 5, Qt::ControlModifier);
    EXPECT_EQ(SelectedRows(view), (QList<int>{3, 5}));
    Click(view, 5, Qt::ControlModifier);
    EXPECT_EQ(SelectedRows(view), (QList<int>{3, 5})) << "a pending Ctrl click keeps the line";
    Click(view, 3, Qt::ShiftModifier);
    EXPECT_EQ(SelectedRows(view), (QList<int>{3, 4, 5}));
    // The outline follows the list: Copy takes what is selected.
    ASSERT_TRUE(Run(kCmdEditCopy));
    EXPECT_EQ(app->app->CopyList()->size(), 3u);
}

// The five drag cursors side by side, enlarged, for looking at them.
TEST(DragCursors, EachIsDrawnAndTheyDiffer)
{
    const DragCursorId ids[] = {kCursorNoDrop, kCursorMoveOne, kCursorMoveMany, kCursorCopyOne, kCursorCopyMany};
    QPixmap strip(5 * 72, 72);
    strip.fill(Qt::darkCyan);
    QPainter painter(&strip);
    std::vector<QImage> images;
    for (int i = 0; i < 5; ++i) {
        QCursor cursor = DragCursor(ids[i]);
        ASSERT_FALSE(cursor.pixmap().isNull());
        EXPECT_EQ(cursor.hotSpot(), QPoint(1, 1));
        images.push_back(cursor.pixmap().toImage());
        painter.drawPixmap(QRect(i * 72 + 4, 4, 64, 64), cursor.pixmap());
    }
    painter.end();
    for (size_t i = 0; i < images.size(); ++i)
        for (size_t j = 0; j < i; ++j)
            EXPECT_NE(images[i], images[j]) << i << " " << j;
    EXPECT_EQ(ChooseDragCursor(false, true, 3), kCursorNoDrop);
    EXPECT_EQ(ChooseDragCursor(true, true, 1), kCursorMoveOne);
    EXPECT_EQ(ChooseDragCursor(true, false, 2), kCursorCopyMany);
    QDir().mkpath("screenshots");
    EXPECT_TRUE(strip.save("screenshots/drag-cursors.png"));
}
