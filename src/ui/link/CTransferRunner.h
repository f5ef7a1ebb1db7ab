#pragma once
// Runs the transfers of the desktop program, one at a time: a link channel
// on the application's port settings and current model line, with the
// progress window (CProgressDialog) over the owner for exactly as long as
// the channel's port is open. Receive, send and screen capture, and any
// other conversation, go through Run.
//
// A failed transfer has shown the core's message; a cancelled one shows
// nothing; both leave nothing behind. While a transfer runs, Run refuses
// another one (silently: its commands show disabled), and what must not
// happen under it (closing the program) waits for its end through
// WhenIdle.

#include "items/CTelvaObject.h"

#include <QObject>

#include <functional>

class CLinkChannel;
class CProgressDialog;
struct CLinkSetup;
class QWidget;

class CTransferRunner {
public:
    // One conversation on the channel, which it opens and closes itself
    // (ReceiveTransfer, SendTransfer, CaptureTransfer ...).
    using Transfer = std::function<bool(CLinkChannel& link)>;

    // Runs `transfer`: true when it succeeded; false when it failed, was
    // cancelled or another transfer runs.
    static bool Run(QWidget* owner, const Transfer& transfer);

    // A receive: on success `received` holds the list, which may be empty
    // or null (the calculator sent nothing); on failure it is null.
    static bool Receive(QWidget* owner, ListPtr* received);
    // A send of `items` (of the current model line's family; a list
    // without any header sends nothing and opens no port).
    static bool Send(QWidget* owner, CItemList* items);
    // A screen capture into `bitmap` (cleared on failure).
    static bool Capture(QWidget* owner, CDibBlock* bitmap);

    static bool IsRunning();
    // The progress window while the running transfer's port is open, else null.
    static CProgressDialog* Progress();
    // Ends the running transfer as "Storno" does (nothing when none runs).
    static void Cancel();
    // `action` once no transfer runs: now when none does, else from the
    // event loop after the running one has ended (not when `context` has
    // gone by then).
    static void WhenIdle(QObject* context, std::function<void()> action);

    // For tests: what every later transfer's setup and channel get before
    // it starts (a pseudo-terminal's port, shorter time-outs, a watched
    // device). Empty functions leave them as they are.
    struct Hooks {
        std::function<void(CLinkSetup& setup)> setup;
        std::function<void(CLinkChannel& link)> channel;
    };
    static void SetHooks(Hooks hooks);
};
