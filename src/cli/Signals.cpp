#include "cli/Signals.h"

#include "platform/TempFiles.h"

#include <csignal>
#include <pthread.h>
#include <cstring>
#include <unistd.h>

namespace {

volatile std::sig_atomic_t g_signal = 0;
volatile std::sig_atomic_t g_deferred = 0;

// "vx380cli: <text>\n", made before any signal can need it: the handler
// may only write it.
char g_cancelled[256] = "vx380cli: cancelled\n";
volatile std::sig_atomic_t g_cancelledLength = sizeof "vx380cli: cancelled\n" - 1;

// Everything here is async-signal-safe: it runs in the handler too.
[[noreturn]] void End(int sig, bool say)
{
    RemoveTempFiles();
    if (say)
        (void)!::write(STDERR_FILENO, g_cancelled, static_cast<size_t>(g_cancelledLength));
    // Ended by the signal itself, so that a calling shell or script sees an
    // interrupted command and stops too.
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    sigaction(sig, &action, nullptr);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, sig);
    raise(sig);
    pthread_sigmask(SIG_UNBLOCK, &only, nullptr);
    ::_exit(128 + sig);
}

void OnSignal(int sig)
{
    if (g_signal != 0)
        End(sig, false);
    g_signal = sig;
    if (!g_deferred)
        End(sig, true);
}

} // namespace

void InstallSignalHandlers()
{
    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    sigaddset(&action.sa_mask, SIGINT);
    sigaddset(&action.sa_mask, SIGTERM);
    // No SA_RESTART: a deferred signal ends the wait for an answer on the
    // terminal, which then counts as no answer.
    action.sa_flags = 0;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

void SetCancelledText(const char* text)
{
    const char* prefix = "vx380cli: ";
    size_t length = std::strlen(prefix) + std::strlen(text) + 1;
    if (!*text || length >= sizeof g_cancelled)
        return;
    // Held off while the line changes under the handler.
    sigset_t ending, previous;
    sigemptyset(&ending);
    sigaddset(&ending, SIGINT);
    sigaddset(&ending, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &ending, &previous);
    std::strcpy(g_cancelled, prefix);
    std::strcat(g_cancelled, text);
    std::strcat(g_cancelled, "\n");
    g_cancelledLength = static_cast<std::sig_atomic_t>(length);
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
}

void DeferSignals(bool defer)
{
    g_deferred = defer ? 1 : 0;
}

bool Interrupted()
{
    return g_signal != 0;
}

void EndBySignal(bool say)
{
    End(g_signal != 0 ? static_cast<int>(g_signal) : SIGINT, say);
}
