/*
 * Keeps a single transfer going at a time and ties the progress window to the channel's open port.
 * Run raises g_busy, builds the channel and publishes it in g_running, through which Progress and
 * Cancel reach it while the callback holds the conversation. Once the channel is destroyed, Run
 * lowers the flag and hands the actions queued by WhenIdle to the event loop. Receive, Send and
 * Capture only supply the callback. The shared globals have no lock, so the calls must come from
 * one thread.
 */
#include "ui/link/CTransferRunner.h"

#include "link/CLinkChannel.h"
#include "link/CLinkPort.h"
#include "transfer/LinkTransfer.h"
#include "ui/link/CProgressDialog.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>

#include <utility>
#include <vector>

namespace {

// A channel whose progress window comes with its open port and goes with
// it (a port that cannot be opened shows its message without one).
class CProgressChannel : public CLinkChannel {
public:
    CProgressChannel(const CLinkSetup& setup, QWidget* owner) : CLinkChannel(setup, nullptr), m_owner(owner) {}
    ~CProgressChannel() override
    {
        // Closing has to happen here: once the base destructor runs, this class's Close can no
        // longer be reached and the window would stay.
        if (IsOpen())
            CProgressChannel::Close();
        DropProgress();
    }

    bool Open(int mode) override
    {
        if (!CLinkChannel::Open(mode))
            return false;
        if (!m_dialog) {
            m_dialog = new CProgressDialog(m_owner);
            // Carries over a cancel that came before the window existed; the window's next pump
            // then reports it.
            if (m_cancelled)
                m_dialog->Cancel();
            m_progress = m_dialog;
            m_port->SetProgress(m_dialog);
            m_dialog->SetNameFamily(NameFamily());
            m_dialog->show();
        }
        return true;
    }

    bool Close() override
    {
        bool ok = CLinkChannel::Close();
        DropProgress();
        return ok;
    }

    CProgressDialog* Dialog() const { return m_dialog; }
    void Cancel()
    {
        m_cancelled = true;
        if (m_dialog)
            m_dialog->Cancel();
    }

private:
    void DropProgress()
    {
        // The channel and the port let go of the window before it is deleted, so neither keeps a
        // dangling pointer.
        m_progress = nullptr;
        if (m_port)
            m_port->SetProgress(nullptr);
        // Not from inside one of its own events: the transfer calls this
        // after a pump has returned.
        delete m_dialog.data();
    }

    QPointer<QWidget> m_owner;
    QPointer<CProgressDialog> m_dialog;
    bool m_cancelled = false;
};

CProgressChannel* g_running = nullptr;
bool g_busy = false;
CTransferRunner::Hooks g_hooks;

struct Pending {
    QPointer<QObject> context;
    bool hasContext;
    std::function<void()> action;
};
std::vector<Pending> g_pending;

void RunPending()
{
    std::vector<Pending> pending;
    pending.swap(g_pending);
    for (Pending& p : pending) {
        // A null pointer alone is ambiguous: hasContext tells an action queued without a context,
        // which still runs, from one whose context has been destroyed, which is dropped.
        QObject* context = p.context.data();
        if (p.hasContext && !context)
            continue;
        QTimer::singleShot(0, context ? context : QCoreApplication::instance(), std::move(p.action));
    }
}

} // namespace

bool CTransferRunner::Run(QWidget* owner, const Transfer& transfer)
{
    if (g_busy || !transfer)
        return false;
    g_busy = true;
    CLinkSetup setup = CLinkSetup::FromApplication();
    if (g_hooks.setup)
        g_hooks.setup(setup);
    bool ok = false;
    {
        CProgressChannel channel(setup, owner);
        if (g_hooks.channel)
            g_hooks.channel(channel);
        g_running = &channel;
        ok = transfer(channel);
        // Cleared before the channel's scope ends, so Progress and Cancel cannot reach a channel
        // under destruction.
        g_running = nullptr;
    }
    g_busy = false;
    RunPending();
    return ok;
}

bool CTransferRunner::Receive(QWidget* owner, ListPtr* received)
{
    CItemList* list = nullptr;
    bool ok = Run(owner, [&list](CLinkChannel& link) { return ReceiveTransfer(link, &list); });
    // Taken over before the result is looked at, so a list left by a failed transfer goes to
    // ListPtr too.
    ListPtr taken(list);
    if (received)
        *received = ok ? std::move(taken) : ListPtr();
    return ok;
}

bool CTransferRunner::Send(QWidget* owner, CItemList* items)
{
    return Run(owner, [items](CLinkChannel& link) { return SendTransfer(link, items); });
}

bool CTransferRunner::Capture(QWidget* owner, CDibBlock* bitmap)
{
    if (bitmap)
        bitmap->clear();
    return Run(owner, [bitmap](CLinkChannel& link) { return CaptureTransfer(link, bitmap); });
}

bool CTransferRunner::IsRunning()
{
    return g_busy;
}

CProgressDialog* CTransferRunner::Progress()
{
    return g_running ? g_running->Dialog() : nullptr;
}

void CTransferRunner::Cancel()
{
    if (g_running)
        g_running->Cancel();
}

void CTransferRunner::WhenIdle(QObject* context, std::function<void()> action)
{
    if (!action)
        return;
    if (!g_busy) {
        action();
        return;
    }
    g_pending.push_back(Pending {context, context != nullptr, std::move(action)});
}

void CTransferRunner::SetHooks(Hooks hooks)
{
    g_hooks = std::move(hooks);
}
