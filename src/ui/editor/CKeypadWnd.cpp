/*
 * Turns clicks on the drawn calculator keys into key presses or commands for the widget that last
 * had the focus. A left press is hit-tested on the plane in force, its code goes to m_planes, and
 * Send routes it by kind: characters and virtual keys end in SendKeys, commands go to the host.
 * The target is picked up at construction and then follows qApp's focusChanged, and a press ends
 * by handing the focus back to it. Pressed and latched keys are shown by copying their rectangles
 * from an inverted image.
 */
#include "ui/editor/CKeypadWnd.h"

#include "calctext/CalcCharset.h"
#include "ui/docview/IKeypadHost.h"
#include "ui/editor/CCalcTextEdit.h"
#include "ui/editor/CTextView.h"
#include "ui/editor/KeypadPicture.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

namespace {

QRect ToQRect(const KeyRect& r)
{
    // An empty key has to become the null QRect: painting and release test isNull(), which a
    // rectangle with only one zero side would not pass.
    return r.IsEmpty() ? QRect() : QRect(r.x, r.y, r.width, r.height);
}

// Virtual keys a key-press code may name, as Qt keys.
int QtKeyOf(int virtualKey)
{
    const struct {
        int virtualKey;
        int key;
    } keys[] = {
        {0x08, Qt::Key_Backspace}, {0x09, Qt::Key_Tab}, {0x0D, Qt::Key_Return}, {0x1B, Qt::Key_Escape},
        {0x21, Qt::Key_PageUp},    {0x22, Qt::Key_PageDown}, {0x23, Qt::Key_End}, {0x24, Qt::Key_Home},
        {0x25, Qt::Key_Left},      {0x26, Qt::Key_Up},  {0x27, Qt::Key_Right},  {0x28, Qt::Key_Down},
        {0x2D, Qt::Key_Insert},    {0x2E, Qt::Key_Delete},
    };
    for (const auto& k : keys)
        if (k.virtualKey == virtualKey)
            return k.key;
    // Zero stands for no match, and SendVirtualKey then sends nothing.
    return 0;
}

// Whether the caption of a window at `frame` can be reached on some screen
// (a stored place on a monitor that is gone cannot).
bool CaptionOnAScreen(const QRect& frame)
{
    // Only the top 24 pixels count, as that is where the window is grabbed. With one screen 1920
    // wide, a frame at left 1900 shows 20 pixels of caption, under the 40 asked for, and fails.
    const QRect caption(frame.left(), frame.top(), frame.width(), 24);
    for (QScreen* screen : QGuiApplication::screens()) {
        const QRect seen = caption & screen->availableGeometry();
        if (seen.width() >= 40 && seen.height() >= 8)
            return true;
    }
    return false;
}

} // namespace

QWidget* CKeypadWnd::Create(IKeypadHost& host, ModelLine line, int left, int top)
{
    const KeypadLayout* layout = FindKeypadLayout(CodeOf(line));
    // The window keeps a reference to the layout, so what FindKeypadLayout returns must outlive
    // it.
    return layout ? new CKeypadWnd(host, *layout, left, top) : nullptr;
}

CKeypadWnd::CKeypadWnd(IKeypadHost& host, const KeypadLayout& layout, int left, int top)
    : QWidget(host.KeypadOwner(), Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                      Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint |
                                      Qt::WindowDoesNotAcceptFocus),
      m_host(host), m_layout(layout)
{
    setObjectName(QString::number(kResourceId));
    // Closing also deletes the window, so a pointer kept from Create must be guarded or dropped
    // when the host hears of the close.
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    setWindowTitle(KeypadTitle(layout.number));
    setWindowIcon(KeypadIcon());

    m_picture = DrawKeypadPicture(layout);
    // Without a picture the keys still show pressed on the plain window.
    QImage shown = m_picture;
    if (shown.isNull()) {
        shown = QImage(layout.width, layout.height, QImage::Format_RGB32);
        shown.fill(palette().color(QPalette::Window));
    }
    m_inverted = shown;
    // Same size as the picture, so a key's rectangle serves as both source and destination in
    // paintEvent.
    m_inverted.invertPixels();
    setFixedSize(layout.width, layout.height);

    // focusChanged reports later changes only, so the present focus is taken here.
    if (QWidget* focus = QApplication::focusWidget(); focus && focus->window() != this)
        m_target = focus;
    connect(qApp, &QApplication::focusChanged, this, &CKeypadWnd::OnFocusChanged);
    // With its window made, a move places the frame, as the stored
    // position means.
    winId();
    Place(left, top);
}

CKeypadWnd::~CKeypadWnd()
{
    // Comes before setFocus, which would otherwise call back into OnFocusChanged. Focus changes
    // while the QWidget base is torn down must not reach it either, as m_target is gone by then.
    disconnect(qApp, nullptr, this, nullptr);
    // The focus goes back where the keys went.
    if (m_target && m_target->isVisible() && !QCoreApplication::closingDown())
        m_target->setFocus(Qt::OtherFocusReason);
}

void CKeypadWnd::Place(int left, int top)
{
    QRect frame(left, top, width(), height());
    if (left == -1 || top == -1 || !CaptionOnAScreen(frame)) {
        const QWidget* owner = m_host.KeypadOwner();
        // With the owner centred at (960, 540), a 300 by 500 keypad goes to (810, 290). Without an
        // owner the sum comes out at (0, 0).
        const QPoint centre = owner ? owner->frameGeometry().center() : QPoint(width() / 2, height() / 2);
        frame.moveTopLeft(centre - QPoint(width() / 2, height() / 2));
    }
    move(frame.topLeft());
    // moveEvent reports to the host only once this is set, so move events during construction stay
    // silent.
    m_bPlaced = true;
}

QRect CKeypadWnd::LatchedRect() const
{
    return ToQRect(m_planes.LatchedRect());
}

// ---------------------------------------------------------------------------
// The target

void CKeypadWnd::OnFocusChanged(QWidget* /*old*/, QWidget* now)
{
    // A null `now` (the application lost the focus) keeps the old target, so the keypad still
    // knows where to type.
    if (now && now->window() != this)
        m_target = now;
}

void CKeypadWnd::RestoreFocus()
{
    if (!m_target)
        return;
    // Focus set in an inactive window only takes effect once that window is active, hence the
    // activation first.
    if (!m_target->isActiveWindow())
        m_target->activateWindow();
    m_target->setFocus(Qt::OtherFocusReason);
}

// ---------------------------------------------------------------------------
// Keys

void CKeypadWnd::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    event->accept();
    const Qt::KeyboardModifiers held = event->modifiers();
    // Shift wins when both are held; the latched plane counts only when neither is.
    const int plane = (held & Qt::ShiftModifier) ? 1 : (held & Qt::ControlModifier) ? 2 : m_planes.Plane();
    const QPoint at = event->position().toPoint();
    const KeyHit hit = HitTestKeypad(m_layout, at.x(), at.y(), plane);
    if (hit.hit) {
        m_pressed = ToQRect(hit.rect);
        m_nLastCode = hit.code;
        // Runs after the plane was read for this click, since the press itself may switch it.
        m_planes.Press(hit.code, hit.rect);
        update();
        Send(hit.code);
    }
    // Done on a miss too, because the click alone may have activated the keypad.
    RestoreFocus();
}

void CKeypadWnd::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The second press of a double click comes as this: a press too.
    mousePressEvent(event);
}

void CKeypadWnd::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    if (!m_pressed.isNull()) {
        // A latched key stays inverted, as its rectangle comes from m_planes.
        m_pressed = QRect();
        update();
    }
}

void CKeypadWnd::Send(uint16_t code)
{
    switch (KindOfKeyCode(code)) {
    case KeyKind::Character:
        SendCharacter(static_cast<uint8_t>(code));
        break;
    case KeyKind::KeyPress:
        // Code kKeyPressBase + 0x25 gives 0x25, which QtKeyOf turns into the left arrow.
        SendVirtualKey(code - kKeyPressBase);
        break;
    case KeyKind::Command:
        // Into the find or replace dialog's field when it is open: the
        // token commands of the editor know where.
        m_host.RunKeypadCommand(code);
        break;
    case KeyKind::None:
    // A modifier has done its work in m_planes.Press and types nothing.
    case KeyKind::Modifier:
        break;
    }
}

void CKeypadWnd::SendCharacter(uint8_t character)
{
    if (!m_target)
        return;
    int line = m_layout.line;
    // An editor converts text by its own model line, which may differ from the keypad's.
    if (auto* edit = qobject_cast<CCalcTextEdit*>(m_target.data()))
        line = edit->Line();
    switch (character) {
    case 0x08:
        SendKeys(Qt::Key_Backspace, QString(QChar(0x08)));
        return;
    case 0x0D:
        SendKeys(Qt::Key_Return, QString(QChar(0x0D)));
        return;
    default:
        break;
    }
    const char32_t unicode = CalcCharToUnicode(character, line);
    if (unicode == 0)
        return;
    // Printable ASCII has the Qt key of its (upper-case) character.
    int key = 0;
    // Code 0x61 gives key 0x41 (Qt::Key_A), while the text keeps the mapped character. Outside
    // this range the key stays 0 and only the text tells what was typed.
    if (character >= 0x20 && character <= 0x7E)
        key = QChar(character).toUpper().unicode();
    SendKeys(key, QString::fromUcs4(&unicode, 1));
}

void CKeypadWnd::SendVirtualKey(int virtualKey)
{
    if (const int key = QtKeyOf(virtualKey))
        SendKeys(key, QString());
}

void CKeypadWnd::SendKeys(int key, const QString& text)
{
    QWidget* target = m_target;
    if (!target)
        return;
    // The editor types it under its own rules.
    for (QWidget* w = target->parentWidget(); w; w = w->parentWidget())
        if (auto* view = qobject_cast<CTextView*>(w)) {
            // Only the nearest enclosing CTextView is asked. Another widget inside it, not its
            // editor, gets the plain key events below.
            if (view->Editor() == target) {
                view->SendKey(key, Qt::NoModifier, text);
                return;
            }
            break;
        }
    // Sent without modifiers, so a Shift or Ctrl held to choose the plane does not alter the key.
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(target, &press);
    if (m_target)
        QCoreApplication::sendEvent(target, &release);
}

// ---------------------------------------------------------------------------
// The window

void CKeypadWnd::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (isMinimized()) {
        windowIcon().paint(&painter, rect());
        return;
    }
    if (!m_picture.isNull())
        painter.drawImage(0, 0, m_picture);
    // The pixels are copied from the inverted image, not inverted in place, so a key both pressed
    // and latched still shows inverted.
    for (const QRect& r : {m_pressed, LatchedRect()})
        if (!r.isNull())
            painter.drawImage(r.topLeft(), m_inverted, r);
}

bool CKeypadWnd::event(QEvent* event)
{
    // A window manager that activates the keypad anyway (on showing it, or
    // on a click) gets the activation handed back at once.
    if (event->type() == QEvent::WindowActivate)
        QMetaObject::invokeMethod(this, &CKeypadWnd::RestoreFocus, Qt::QueuedConnection);
    // The queued call runs from the event loop, after the base class has handled the activation.
    return QWidget::event(event);
}

void CKeypadWnd::moveEvent(QMoveEvent* event)
{
    QWidget::moveEvent(event);
    // Reports the frame position, which is what Place passes to move(); a minimized window's place
    // is not worth storing.
    if (m_bPlaced && !isMinimized())
        m_host.OnKeypadMoved(x(), y());
}

void CKeypadWnd::closeEvent(QCloseEvent* event)
{
    QWidget::closeEvent(event);
    // A refused close leaves the window open, so the host is told only of an accepted one.
    if (event->isAccepted())
        m_host.OnKeypadClosed();
}
