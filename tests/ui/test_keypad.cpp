// The on-screen keypad driven with the mouse: keys clicked at their centres
// or in the gaps between them, with the Shift and Ctrl keys held, typed
// into the program editor that has the focus (what the item holds after a
// save), into the replace dialog's field, never into a closed editor; the
// keypad never takes the focus; its picture per model line, its place, its
// check mark, and what a damaged settings file makes of it.

#include "EditorWindowSupport.h"

#include "calctext/CalcCharset.h"
#include "calctext/CalcCommandMenus.h"
#include "calctext/KeypadLayouts.h"
#include "calctext/TokenConvert.h"
#include "platform/Profile.h"
#include "ui/docview/FindState.h"
#include "ui/editor/CKeypadWnd.h"
#include "ui/editor/KeypadPicture.h"

#include <QFile>
#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>

#include <vector>

namespace {

// Grids of every layout, in their order.
constexpr int kNumbers = 0, kFunctions = 1, kModifiers = 2, kLeftRight = 5;

struct KeypadStep {
    int grid, row, column;
    Qt::KeyboardModifiers held = {};
    enum { kClick, kGapRight, kDouble } how = kClick;
};

struct KeypadCase {
    const char* what;
    int keypad; // the model line 1-3
    ItemFamily family; // of the editor
    std::string program;
    int line, column; // where the caret is
    std::vector<KeypadStep> steps;
    std::string tokens; // the item after a save
};

const KeypadCase kKeypadCases[] = {
    {"7 on keypad 2", 2, ItemFamily::B, "A", 1, 1, {{kNumbers, 0, 0}}, "A7"},
    {"multiplication and division on keypad 2", 2, ItemFamily::B, "A", 1, 1,
     {{kNumbers, 1, 3}, {kNumbers, 1, 4}}, Bytes({'A', 0xA9, 0xB9})},
    {"SHIFT, then the ln key once gives e^x and releases SHIFT", 3, ItemFamily::C, "A", 1, 1,
     {{kModifiers, 0, 0}, {kFunctions, 0, 2}, {kFunctions, 0, 2}}, Bytes({'A', 0xA5, 0x85})},
    {"SHIFT, A-LOCK: letters until ALPHA again", 3, ItemFamily::C, "A", 1, 1,
     {{kModifiers, 0, 0}, {kModifiers, 1, 0}, {kNumbers, 0, 0}, {kNumbers, 0, 1}, {kNumbers, 3, 1},
      {kModifiers, 1, 0}, {kNumbers, 0, 0}},
     "AMN 7"},
    {"ALPHA without the lock: one letter", 3, ItemFamily::C, "A", 1, 1,
     {{kModifiers, 1, 0}, {kNumbers, 0, 0}, {kNumbers, 0, 0}}, "AM7"},
    {"Ctrl held: the ALPHA plane without latching", 3, ItemFamily::C, "A", 1, 1,
     {{kNumbers, 0, 0, Qt::ControlModifier}, {kNumbers, 0, 0}}, "AM7"},
    {"Shift held: the SHIFT plane without latching", 3, ItemFamily::C, "A", 1, 1,
     {{kFunctions, 0, 2, Qt::ShiftModifier}, {kFunctions, 0, 2}}, Bytes({'A', 0xA5, 0x85})},
    {"a click between keys keeps the latched plane", 3, ItemFamily::C, "A", 1, 1,
     {{kModifiers, 0, 0}, {kFunctions, 0, 1, {}, KeypadStep::kGapRight}, {kFunctions, 0, 2}},
     Bytes({'A', 0xA5})},
    {"keypad 3's SHIFT plane: List", 3, ItemFamily::C, "A", 1, 1, {{kModifiers, 0, 0}, {kNumbers, 2, 0}},
     Bytes({'A', 0x7F, 0x51})},
    {"keypad 1 without a picture", 1, ItemFamily::B, "A", 1, 1, {{kNumbers, 0, 0}, {kNumbers, 1, 3}},
     Bytes({'A', '7', 0xA9})},
    {"DEL at a line's start joins it and takes the newline", 2, ItemFamily::B, Bytes({'A', 0x0D, 'B'}), 2, 0,
     {{kNumbers, 0, 3}}, "AB"},
    {"EXE is the newline token", 3, ItemFamily::C, "A", 1, 1, {{kNumbers, 3, 4}, {kNumbers, 0, 0}},
     Bytes({'A', 0x0D, '7'})},
    {"the cursor keys move the caret", 2, ItemFamily::B, "AB", 1, 2, {{kLeftRight, 0, 0}, {kNumbers, 0, 0}}, "A7B"},
    {"a double click is two presses", 2, ItemFamily::B, "A", 1, 1, {{kNumbers, 0, 0, {}, KeypadStep::kDouble}},
     "A77"},
};

QPoint Centre(const KeyRect& r)
{
    return QPoint(r.x + r.width / 2, r.y + r.height / 2);
}

QRect ToQRect(const KeyRect& r)
{
    return QRect(r.x, r.y, r.width, r.height);
}

// Whether the whole window lies on a screen.
bool OnAScreen(const QWidget* window)
{
    for (QScreen* screen : QGuiApplication::screens())
        if (screen->availableGeometry().contains(window->frameGeometry()))
            return true;
    return false;
}

} // namespace

class KeypadTest : public EditorTest {
protected:
    CKeypadWnd* Keypad() const { return qobject_cast<CKeypadWnd*>(frame->Keypad()); }
    bool Shown() const { return frame->IsKeypadShown(); }
    // The keypad of model line `line`, shown (a new one if it was shown
    // already, unless `keep`).
    CKeypadWnd* ShowKeypad(int line, bool keep = false)
    {
        if (CodeOf(GetCurrentModelLine()) != line) {
            // 40400 (the rk-3100G keypad) has no menu item.
            EXPECT_TRUE(frame->RouteCommand(kCmdModelLineBase + line));
            Settle();
        } else if (Shown() && !keep) {
            EXPECT_TRUE(Run(kCmdViewKeypad));
        }
        if (!Shown()) {
            EXPECT_TRUE(Run(kCmdViewKeypad));
        }
        Settle();
        EXPECT_TRUE(Shown());
        return Keypad();
    }
    const KeyGrid& Grid(int grid) const { return Keypad()->Layout().grids[grid]; }
    QPoint KeyCentre(int grid, int row, int column) const { return Centre(Grid(grid).KeyAt(row, column)); }
    // Clicks go to the keypad's window the way the windowing system hands
    // them over (a double click is two clicks in quick succession there).
    void ClickAt(const QPoint& at, Qt::KeyboardModifiers held = {})
    {
        QTest::mouseClick(Keypad()->windowHandle(), Qt::LeftButton, held, at);
        Settle();
    }
    void ClickKey(int grid, int row, int column, Qt::KeyboardModifiers held = {})
    {
        ClickAt(KeyCentre(grid, row, column), held);
    }
    void Do(const KeypadStep& step)
    {
        const KeyRect key = Grid(step.grid).KeyAt(step.row, step.column);
        switch (step.how) {
        case KeypadStep::kClick:
            ClickAt(Centre(key), step.held);
            break;
        case KeypadStep::kGapRight:
            ClickAt(QPoint(key.x + key.width + Grid(step.grid).gapX / 2, key.y + key.height / 2), step.held);
            break;
        case KeypadStep::kDouble:
            QTest::mouseDClick(Keypad()->windowHandle(), Qt::LeftButton, step.held, Centre(key));
            Settle();
            break;
        }
    }
    // The INI file the next start reads.
    void WriteSettings(const std::string& text)
    {
        QFile file(Path("VX380.INI"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text.c_str());
    }
};

TEST_F(KeypadTest, KeysClickedTypeIntoTheFocusedEditor)
{
    for (const KeypadCase& c : kKeypadCases) {
        SCOPED_TRACE(c.what);
        CTextView* view = OpenProgram(c.family, c.program);
        ASSERT_NE(view, nullptr);
        Caret(view, c.line, c.column);
        CKeypadWnd* keypad = ShowKeypad(c.keypad);
        ASSERT_NE(keypad, nullptr);
        ASSERT_EQ(keypad->Layout().number, c.keypad);
        EXPECT_EQ(keypad->Target(), view->Editor());
        for (const KeypadStep& step : c.steps)
            Do(step);
        // The keypad never has the focus.
        EXPECT_EQ(QApplication::focusWidget(), view->Editor());
        EXPECT_EQ(QApplication::activeWindow(), frame);
        Save(view);
        EXPECT_EQ(Hex(ProgramTokens(DocOfEditor(view)->Item())), Hex(c.tokens));
        app->app->CloseAllDocuments();
        Settle();
    }
}

TEST_F(KeypadTest, PressedAndLatchedKeysShowInverted)
{
    CTextView* view = OpenProgram(ItemFamily::C, "A");
    ASSERT_NE(view, nullptr);
    CKeypadWnd* keypad = ShowKeypad(3);
    ASSERT_NE(keypad, nullptr);
    ASSERT_TRUE(keypad->HasPicture());
    const QImage picture = keypad->Picture();
    auto shownAt = [&](const QPoint& at) { return keypad->grab().toImage().pixel(at); };
    const QPoint seven = KeyCentre(kNumbers, 0, 0);
    const QPoint shift = KeyCentre(kModifiers, 0, 0);
    const QPoint ln = KeyCentre(kFunctions, 0, 2);
    auto inverted = [&](const QPoint& at) { return (picture.pixel(at) ^ 0x00FFFFFF) | 0xFF000000; };
    EXPECT_EQ(shownAt(seven), picture.pixel(seven));

    // While the button is down.
    QTest::mousePress(keypad->windowHandle(), Qt::LeftButton, {}, seven);
    Settle();
    EXPECT_EQ(keypad->PressedRect(), ToQRect(Grid(kNumbers).KeyAt(0, 0)));
    EXPECT_EQ(shownAt(seven), inverted(seven));
    QTest::mouseRelease(keypad->windowHandle(), Qt::LeftButton, {}, seven);
    Settle();
    EXPECT_TRUE(keypad->PressedRect().isNull());
    EXPECT_EQ(shownAt(seven), picture.pixel(seven));

    // A latched SHIFT stays inverted after the button is up, until a key
    // releases it.
    ClickAt(shift);
    EXPECT_EQ(keypad->Plane(), 1);
    EXPECT_EQ(keypad->LatchedRect(), ToQRect(Grid(kModifiers).KeyAt(0, 0)));
    EXPECT_EQ(shownAt(shift), inverted(shift));
    EXPECT_TRUE(SaveScreenshot(keypad, "keypad-symbola-shift"));
    ClickAt(ln);
    EXPECT_EQ(keypad->Plane(), 0);
    EXPECT_TRUE(keypad->LatchedRect().isNull());
    EXPECT_EQ(shownAt(shift), picture.pixel(shift));
    EXPECT_EQ(keypad->LastCode(), kTokenCommandBase + 0xA5);
}

TEST_F(KeypadTest, PicturesPerModelLineAndTheirLegends)
{
    CTextView* view = OpenProgram(ItemFamily::C, "A");
    ASSERT_NE(view, nullptr);
    const struct {
        int line;
        QSize size;
        bool picture;
        const char* title;
        const char* screenshot;
    } cases[] = {
        {3, {256, 378}, true, "Symbola-RK", "keypad-symbola"},
        {2, {256, 325}, true, "RKC-5600", "keypad-rkc5600"},
        {1, {256, 378}, false, "rk-3100G", nullptr},
        {3, {256, 378}, true, "Symbola-RK", nullptr},
    };
    QPointer<CKeypadWnd> before;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        // The type changes with the keypad shown: a new keypad at once.
        CKeypadWnd* keypad = ShowKeypad(c.line, true);
        ASSERT_NE(keypad, nullptr);
        EXPECT_NE(keypad, before.data());
        EXPECT_TRUE(before.isNull()) << "the keypad of the other line is gone";
        EXPECT_EQ(keypad->windowTitle(), c.title);
        EXPECT_EQ(keypad->size(), c.size);
        EXPECT_EQ(keypad->HasPicture(), c.picture);
        if (c.picture) {
            EXPECT_EQ(keypad->Picture().size(), c.size);
        } else {
            // Nothing but the window's colour.
            const QImage shown = keypad->grab().toImage();
            const QRgb plain = shown.pixel(0, 0);
            int other = 0;
            for (int y = 0; y < shown.height(); y += 3)
                for (int x = 0; x < shown.width(); x += 3)
                    other += shown.pixel(x, y) != plain;
            EXPECT_EQ(other, 0);
        }
        if (c.screenshot) {
            EXPECT_TRUE(SaveScreenshot(keypad, c.screenshot));
        }
        before = keypad;
    }
    EXPECT_EQ(QApplication::focusWidget(), view->Editor());
}

TEST_F(KeypadTest, TheReplaceDialogsFieldTakesCharactersAndTokens)
{
    CTextView* view = OpenProgram(ItemFamily::C, "A");
    ASSERT_NE(view, nullptr);
    CKeypadWnd* keypad = ShowKeypad(3);
    ASSERT_NE(keypad, nullptr);
    CFindReplaceDialog* dialog = OpenReplaceDialog();
    ASSERT_NE(dialog, nullptr);
    dialog->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
    dialog->ReplaceField()->setFocus();
    Settle();
    EXPECT_EQ(keypad->Target(), dialog->ReplaceField());
    ClickKey(kNumbers, 0, 0); // 7, a character
    ClickKey(kNumbers, 1, 3); // the multiplication token
    ClickKey(kFunctions, 0, 3); // sin
    const auto name = [](int token) {
        return QString::fromStdString(CalcToUnicode(TokenBytesToText(Bytes({token}), 5, true), 5));
    };
    EXPECT_EQ(dialog->ReplaceText(), "7" + name(0xA9) + name(0x81));
    EXPECT_TRUE(dialog->FindText().isEmpty());
    EXPECT_EQ(Text(view), "Filename:P\nA") << "not into the program";
    EXPECT_EQ(QApplication::focusWidget(), dialog->ReplaceField());
    dialog->close();
}

TEST_F(KeypadTest, AClosedEditorIsNeverTypedInto)
{
    CTextView* view = OpenProgram(ItemFamily::C, "A");
    ASSERT_NE(view, nullptr);
    Caret(view, 1, 1);
    CKeypadWnd* keypad = ShowKeypad(3);
    ASSERT_NE(keypad, nullptr);
    ClickKey(kNumbers, 0, 0);
    EXPECT_EQ(Text(view), "Filename:P\nA7");
    QPointer<CCalcTextEdit> edit = view->Editor();
    app->app->CloseAllDocuments(); // the 7 is not kept
    Settle();
    ASSERT_TRUE(edit.isNull());
    if (QWidget* target = keypad->Target()) {
        EXPECT_TRUE(target->isVisible());
    }
    // Whatever has the focus now gets the keys; nothing breaks.
    ClickKey(kNumbers, 0, 0);
    ClickKey(kNumbers, 1, 3);
    ClickKey(kLeftRight, 0, 0);
    EXPECT_TRUE(Shown());
}

TEST_F(KeypadTest, ShowHideCheckMarkCloseButtonAndPlace)
{
    EXPECT_TRUE(Enabled(kCmdViewKeypad));
    EXPECT_FALSE(A(kCmdViewKeypad)->isChecked());
    CKeypadWnd* keypad = ShowKeypad(3);
    ASSERT_NE(keypad, nullptr);
    EXPECT_TRUE(A(kCmdViewKeypad)->isChecked());
    EXPECT_FALSE(keypad->isMinimized());
    // Where the user moves it is where it comes back.
    keypad->move(123, 77);
    Settle();
    EXPECT_EQ(frame->KeypadLeft(), 123);
    EXPECT_EQ(frame->KeypadTop(), 77);
    EXPECT_TRUE(Run(kCmdViewKeypad));
    EXPECT_FALSE(Shown());
    EXPECT_FALSE(A(kCmdViewKeypad)->isChecked());
    keypad = ShowKeypad(3);
    ASSERT_NE(keypad, nullptr);
    EXPECT_EQ(keypad->pos(), QPoint(123, 77));

    // Its own close button: gone, and the menu says so.
    QPointer<CKeypadWnd> closing = keypad;
    keypad->windowHandle()->close();
    Settle();
    EXPECT_TRUE(closing.isNull());
    EXPECT_FALSE(Shown());
    EXPECT_FALSE(A(kCmdViewKeypad)->isChecked());

    // The place and the state go into the settings file at exit.
    keypad = ShowKeypad(2);
    ASSERT_NE(keypad, nullptr);
    Stop();
    CProfile profile(File("VX380.INI"));
    ASSERT_TRUE(profile.Load());
    EXPECT_EQ(profile.GetString("View", "Calculator", ""), "2,1,123,77");
    Start();
    ASSERT_TRUE(Shown());
    EXPECT_EQ(Keypad()->Layout().number, 2);
    EXPECT_EQ(Keypad()->pos(), QPoint(123, 77));
}

TEST_F(KeypadTest, MinimisedWithTheMainWindowMaximisedShowingItsIcon)
{
    frame->showMaximized();
    Settle();
    ASSERT_EQ(frame->SizeState(), 2);
    EXPECT_TRUE(Run(kCmdViewKeypad));
    Settle();
    ASSERT_NE(Keypad(), nullptr);
    EXPECT_TRUE(Keypad()->isMinimized());
    EXPECT_TRUE(A(kCmdViewKeypad)->isChecked());
    const QImage icon = Keypad()->windowIcon().pixmap(32, 32).toImage();
    EXPECT_EQ(icon, KeypadIcon().pixmap(32, 32).toImage());
    int opaque = 0;
    for (int y = 0; y < icon.height(); ++y)
        for (int x = 0; x < icon.width(); ++x)
            opaque += qAlpha(icon.pixel(x, y)) > 128;
    EXPECT_GT(opaque, 200);
    frame->showNormal();
    Settle();
    EXPECT_TRUE(Run(kCmdViewKeypad)); // hide
    EXPECT_TRUE(Run(kCmdViewKeypad)); // and show in the normal state
    EXPECT_FALSE(Keypad()->isMinimized());
}

TEST_F(KeypadTest, DamagedSettingsOpenTheKeypadWhereItCanBeSeenOrNotAtAll)
{
    enum Place { kHidden, kCentred, kKept, kSeen };
    const struct {
        const char* calculator;
        int keypad;
        Place place;
    } cases[] = {
        {"3,1,30000,30000", 3, kCentred}, // a monitor that is gone
        {"2,1,-5000,100", 2, kCentred},
        {"3,1,-1,40", 3, kCentred},
        {"3,1,100,-32768", 3, kCentred},
        {"3,1,99999999999,99999999999", 3, kSeen},
        {"3,1", 3, kCentred},
        {"3,1,120,90", 3, kKept},
        {"7,1,100,100", 0, kHidden}, // no such keypad: the defaults
        {"0,1,100,100", 0, kHidden},
        {"-3,1,100,100", 0, kHidden},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.calculator);
        Stop();
        WriteSettings(std::string("[View]\nCalculator=") + c.calculator + "\nMainFrameRect=50,40,600,450\n");
        Start();
        if (c.place == kHidden) {
            EXPECT_FALSE(Shown());
            // The command still works.
            EXPECT_TRUE(Run(kCmdViewKeypad));
        }
        ASSERT_TRUE(Shown());
        CKeypadWnd* keypad = Keypad();
        EXPECT_EQ(keypad->Layout().number, c.place == kHidden ? 3 : c.keypad);
        EXPECT_TRUE(OnAScreen(keypad)) << keypad->x() << "," << keypad->y();
        // Centred on the main window as it stood when the keypad came.
        const QPoint centre(50 + 300, 40 + 225);
        if (c.place == kCentred) {
            EXPECT_LE((keypad->frameGeometry().center() - centre).manhattanLength(), 12);
        } else if (c.place == kKept) {
            EXPECT_EQ(keypad->pos(), QPoint(120, 90));
        }
    }
}
