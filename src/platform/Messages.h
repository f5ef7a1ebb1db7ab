#pragma once
// Message routines: every message box of the program goes through here.
// The text is string resource `id` formatted printf-style with the
// arguments (at most 1024 bytes). The installed handler shows it (Qt boxes
// in the desktop program, stderr/terminal in the CLI, a recorder in tests)
// and returns the button pressed.

#include <string>

// Button sets, as the callers ask for them.
enum MessageButtons {
    MB_OK = 0,
    MB_OKCANCEL = 1,
    MB_YESNOCANCEL = 3,
    MB_YESNO = 4,
};

// Button results.
enum MessageResult {
    IDOK = 1,
    IDCANCEL = 2,
    IDYES = 6,
    IDNO = 7,
};

enum class MessageKind { Error, Question, Info };

class IMessageHandler {
public:
    virtual ~IMessageHandler() = default;
    // Shows the text and returns the button pressed.
    virtual int Show(MessageKind kind, long id, const std::string& text, int buttons) = 0;
};

// Installs the handler; returns the previous one. With no handler installed
// messages go to stderr and are answered OK / Yes.
IMessageHandler* SetMessageHandler(IMessageHandler* handler);
IMessageHandler* GetMessageHandler();

// A handler that is installed for its lifetime; the one before it comes
// back when it goes.
class CScopedMessageHandler : public IMessageHandler {
public:
    CScopedMessageHandler(const CScopedMessageHandler&) = delete;
    CScopedMessageHandler& operator=(const CScopedMessageHandler&) = delete;

protected:
    CScopedMessageHandler() : m_previous(SetMessageHandler(this)) {}
    ~CScopedMessageHandler() override { SetMessageHandler(m_previous); }

private:
    IMessageHandler* m_previous;
};

// Hands a text that is formatted already to the installed handler (to
// stderr, answered OK / Yes, without one) and returns the button.
int DeliverMessage(MessageKind kind, long id, const std::string& text, int buttons);

// Error: OK button, warning icon.
int ShowError(long id, ...);
// Question with the caller's buttons.
int AskQuestion(long id, int buttons, ...);
// Information with the caller's buttons.
int ShowInfo(long id, int buttons, ...);

// As ShowError, with `more` (when not empty) as further lines below the
// text of string id: the message keeps its own text, the addition says
// which file and why.
int ShowErrorWith(const std::string& more, long id, ...);

// The formatted text of string id (what the routines above show).
std::string FormatMessage(long id, ...);
