/*
 * Plays a queue of steps against the modal windows Qt reports as active. A zero-interval timer
 * runs Poll, which pairs the front step with a newly shown window and hands it to a single-shot
 * timer, so a nested dialog can be met by the next step while the first still runs. The step
 * factories only build closures: widgets are looked up when the step runs, and a missing one gives
 * a warning.
 */
#include "ModalDriver.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileDialog>
#include <QLineEdit>
#include <QTest>

namespace {

void ClickButton(QWidget* dialog, const QString& name)
{
    auto* button = dialog->findChild<QAbstractButton*>(name);
    if (!button) {
        qWarning("No button %s in %s", qPrintable(name), qPrintable(dialog->objectName()));
        return;
    }
    QTest::mouseClick(button, Qt::LeftButton);
}

void TypeInto(QLineEdit* edit, const QString& text)
{
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    // The key clicks take ASCII only, so texts and paths given to the steps must be plain ASCII.
    QTest::keyClicks(edit, text);
    // The file name completer's list is not what the user clicks next.
    if (edit->completer() && edit->completer()->popup())
        edit->completer()->popup()->hide();
}

} // namespace

CModalDriver::CModalDriver()
{
    m_timer.setInterval(0);
    QObject::connect(&m_timer, &QTimer::timeout, [this] { Poll(); });
}

CModalDriver::~CModalDriver()
{
    m_timer.stop();
}

CModalDriver& CModalDriver::Then(Step step)
{
    return ThenOn(QString(), std::move(step));
}

CModalDriver& CModalDriver::ThenOn(const QString& name, Step step)
{
    m_steps.push_back(std::move(step));
    // Both queues are pushed and popped together; an empty name matches any window.
    m_names.push_back(name);
    if (!m_timer.isActive())
        m_timer.start();
    return *this;
}

void CModalDriver::Poll()
{
    QWidget* modal = QApplication::activeModalWidget();
    // Only the window handled last is barred. After dialog A and then question B, A counts as new
    // when it is active again and would take the next step; ThenOn with a name prevents that.
    if (!modal || modal == m_last || !modal->isVisible() || m_steps.empty())
        return;
    if (!m_names.front().isEmpty() && modal->objectName() != m_names.front())
        return;
    m_last = modal;
    m_seen << (modal->objectName().isEmpty() ? QString(modal->metaObject()->className()) : modal->objectName());
    Step step = std::move(m_steps.front());
    m_steps.pop_front();
    m_names.pop_front();
    // ThenOn starts the timer again if steps are added later.
    if (m_steps.empty())
        m_timer.stop();
    // From a timer of its own: what the step starts (a nested question)
    // runs its loop while this driver keeps watching.
    ++m_running;
    QPointer<QWidget> dialog = modal;
    QTimer::singleShot(0, modal, [this, step, dialog] {
        // m_running covers the gap between leaving the queue and starting, when m_steps may
        // already be empty but Done must still say no.
        --m_running;
        if (dialog)
            step(dialog);
    });
}

CModalDriver::Step CModalDriver::Click(const QString& button)
{
    return [button](QWidget* dialog) { ClickButton(dialog, button); };
}

CModalDriver::Step CModalDriver::TypeAndClick(const QString& field, const QString& text, const QString& button)
{
    return [field, text, button](QWidget* dialog) {
        auto* edit = dialog->findChild<QLineEdit*>(field);
        if (!edit) {
            qWarning("No field %s in %s", qPrintable(field), qPrintable(dialog->objectName()));
            return;
        }
        TypeInto(edit, text);
        ClickButton(dialog, button);
    };
}

CModalDriver::Step CModalDriver::ChooseFile(const QString& path, const QStringList& before)
{
    return [path, before](QWidget* dialog) {
        for (const QString& button : before)
            ClickButton(dialog, button);
        auto* edit = dialog->findChild<QLineEdit*>("fileNameEdit");
        auto* box = dialog->findChild<QDialogButtonBox*>("buttonBox");
        if (!edit || !box) {
            qWarning("%s is no file dialog", qPrintable(dialog->objectName()));
            return;
        }
        TypeInto(edit, path);
        // Found by role, because the accepting button's label differs between opening and saving.
        for (QAbstractButton* button : box->buttons())
            if (box->buttonRole(button) == QDialogButtonBox::AcceptRole) {
                QTest::mouseClick(button, Qt::LeftButton);
                return;
            }
    };
}

CModalDriver::Step CModalDriver::Inspect(std::function<void(QWidget* dialog)> look)
{
    return [look](QWidget* dialog) {
        look(dialog);
        QTest::keyClick(dialog, Qt::Key_Escape);
    };
}

CModalDriver::Step CModalDriver::Answer(QMessageBox::StandardButton which)
{
    return [which](QWidget* dialog) {
        auto* box = qobject_cast<QMessageBox*>(dialog);
        // A dialog that is no QMessageBox gives null here and ends in the same warning as a
        // missing button.
        QAbstractButton* button = box ? box->button(which) : nullptr;
        if (!button) {
            qWarning("No such button in %s", dialog->metaObject()->className());
            return;
        }
        QTest::mouseClick(button, Qt::LeftButton);
    };
}

bool WaitUntil(const std::function<bool()>& condition, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    // The condition is tested before the clock, so one that already holds succeeds even with a
    // timeout of 0.
    while (!condition()) {
        if (clock.hasExpired(timeoutMs))
            return false;
        // A nested event loop leaves alone objects whose deleteLater was called at the current
        // loop level. Sending these events by name destroys them, so a condition can wait for a
        // deletion.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Waits for events (or a few milliseconds) in an event loop.
        QEventLoop loop;
        QTimer::singleShot(5, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return true;
}
