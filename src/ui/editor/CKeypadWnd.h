#pragma once
// The on-screen calculator keypad (3003): a small window floating above the
// main window with the picture of the current model line's keyboard.
// Clicking a key sends what it stands for to the window that had the
// keyboard focus, normally a program editor: characters and cursor keys
// as real key presses (so the editor's rules for "/", "*", Enter and
// Backspace hold), calculator commands through the main window's command
// routing as the menus send them (into the find or replace dialog's field
// when that dialog is open). SHIFT and ALPHA switch the key planes as on
// the calculator; Shift held while clicking uses the SHIFT plane, Ctrl the
// ALPHA plane, without latching.
//
// The keypad never takes the focus: clicking it leaves the focus where it
// was, and every widget that gets the focus elsewhere becomes the target.
// The target is held by a guarded pointer, so a closed editor is never
// typed into. Keypad 1 (rk-3100G) has no picture; its keys still work.

#include "calctext/KeypadLayouts.h"
#include "platform/ModelLineTypes.h"

#include <QImage>
#include <QPointer>
#include <QWidget>

class IKeypadHost;

class CKeypadWnd : public QWidget {
    Q_OBJECT
public:
    static constexpr int kResourceId = 3003;

    // The keypad of `line` (1-3) at the stored window position; centred on
    // the host's window when a coordinate is -1 or the place lies on no
    // screen. Null for a line without a keypad. Not shown yet.
    static QWidget* Create(IKeypadHost& host, ModelLine line, int left, int top);

    CKeypadWnd(IKeypadHost& host, const KeypadLayout& layout, int left, int top);
    ~CKeypadWnd() override;

    const KeypadLayout& Layout() const { return m_layout; }
    bool HasPicture() const { return !m_picture.isNull(); }
    const QImage& Picture() const { return m_picture; }
    QWidget* Target() const { return m_target; }
    int Plane() const { return m_planes.Plane(); }
    bool IsLocked() const { return m_planes.IsLocked(); }
    uint16_t LastCode() const { return m_nLastCode; }
    // The key shown pressed while the button is down, and the latched
    // SHIFT or ALPHA key (empty rectangles when there is none).
    QRect PressedRect() const { return m_pressed; }
    QRect LatchedRect() const;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void Place(int left, int top);
    void OnFocusChanged(QWidget* old, QWidget* now);
    void Send(uint16_t code);
    void SendCharacter(uint8_t character);
    void SendVirtualKey(int virtualKey);
    void SendKeys(int key, const QString& text);
    void RestoreFocus();

    IKeypadHost& m_host;
    const KeypadLayout& m_layout;
    QImage m_picture;
    QImage m_inverted; // the picture (or the blank keypad) inverted
    QPointer<QWidget> m_target;
    bool m_bPlaced = false;
    uint16_t m_nLastCode = kKeyNone;
    QRect m_pressed;
    CKeypadPlanes m_planes;
};
