#pragma once
// What the calculator keypad window needs of the window that owns it (the
// main frame): the keypad floats above it, sends its commands through it
// as the menus do, and tells it where it was moved and when the user
// closed it. The main frame implements it; the keypad itself comes from
// the editor's folder, so neither includes the other.

class QWidget;

class IKeypadHost {
public:
    virtual ~IKeypadHost() = default;

    // The window the keypad belongs to: it stays above it and is centred
    // on it when it has no place of its own.
    virtual QWidget* KeypadOwner() = 0;
    // A command as a menu sends it: routed to the active view first, run
    // only when enabled. False when it did not run.
    virtual bool RunKeypadCommand(int command) = 0;
    // The keypad's window (frame) position after the user moved it.
    virtual void OnKeypadMoved(int left, int top) = 0;
    // The user closed the keypad by its own close button.
    virtual void OnKeypadClosed() = 0;
};
