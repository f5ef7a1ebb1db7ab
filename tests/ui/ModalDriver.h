#pragma once
// Drives the modal dialogs a test makes the program open, the way a user
// does: each step waits for the next modal window that opens (another one
// than the step before it handled), then types into its fields and clicks
// its buttons with real key and mouse events. Buttons of the program's
// dialogs are found by their resource numbers (their object names); file
// dialogs are the non-native Qt ones, so the path is typed into the name
// field. Steps run from timers, so the code under test runs its modal loop
// as in the program. Nothing here sleeps.

#include <QMessageBox>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <deque>
#include <functional>

class CModalDriver {
public:
    using Step = std::function<void(QWidget* dialog)>;

    CModalDriver();
    ~CModalDriver();
    CModalDriver(const CModalDriver&) = delete;
    CModalDriver& operator=(const CModalDriver&) = delete;

    // The next modal window gets `step`.
    CModalDriver& Then(Step step);
    // The next modal window named `name` gets `step`; others that show on
    // the way (the dialog behind two questions in a row) are passed over.
    CModalDriver& ThenOn(const QString& name, Step step);

    // Clicks the button with this object name (a resource number: "4005").
    static Step Click(const QString& button);
    // Types `text` into the edit field `field` (cleared first), then clicks `button`.
    static Step TypeAndClick(const QString& field, const QString& text, const QString& button);
    // A file dialog: clicks the buttons `before` (e.g. a model line's radio
    // button "4017"), types the path into the name field and accepts.
    static Step ChooseFile(const QString& path, const QStringList& before = {});
    // Looks at the dialog without closing it, then presses Escape.
    static Step Inspect(std::function<void(QWidget* dialog)> look);
    // A message box of Qt's own (such as the file dialog's overwrite
    // question): the standard button.
    static Step Answer(QMessageBox::StandardButton button);

    // Every step has run.
    bool Done() const { return m_steps.empty() && m_running == 0; }
    // Object names (or, without one, class names) of the dialogs met.
    const QStringList& Seen() const { return m_seen; }

private:
    void Poll();

    QTimer m_timer;
    std::deque<Step> m_steps;
    std::deque<QString> m_names; // beside m_steps: the window each waits for, "" any
    QPointer<QWidget> m_last;
    QStringList m_seen;
    int m_running = 0;
};

// Processes events until `condition` holds; false after `timeoutMs`.
bool WaitUntil(const std::function<bool()>& condition, int timeoutMs = 30000);
