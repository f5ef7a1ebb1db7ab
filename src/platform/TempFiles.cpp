/*
 * Keeps a fixed table of the temporary files now on disk, so that a signal handler can delete them
 * without allocating or locking. The calls that make a file list it and the calls that rename or
 * remove it take it off, with the ending signals blocked in the calling thread meanwhile.
 * RemoveTempFiles walks the same table, guided by the atomic slot states.
 */
#include "platform/TempFiles.h"

#include <atomic>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>

namespace {

// A save has one temporary file at a time; a few spare slots cover nested
// saves. A file that finds no slot is still written, only not removed by a
// signal.
constexpr int kSlots = 8;

// kFilling marks a slot that is claimed but whose name is not complete yet; Unlist and
// RemoveTempFiles pass over it.
enum SlotState { kFree, kFilling, kLive };

struct Slot {
    std::atomic<int> state {kFree};
    // Only the descriptor's number is kept, so the directory must stay open as long as the file is
    // listed.
    int dir = AT_FDCWD;
    char name[PATH_MAX];
};

Slot g_slots[kSlots];

static_assert(std::atomic<int>::is_always_lock_free, "the signal handler reads the slots");

// Holds off the signals that end the program for the current thread.
class CHoldSignals {
public:
    CHoldSignals()
    {
        sigset_t ending;
        sigemptyset(&ending);
        sigaddset(&ending, SIGINT);
        sigaddset(&ending, SIGTERM);
        pthread_sigmask(SIG_BLOCK, &ending, &m_previous);
    }
    ~CHoldSignals() { pthread_sigmask(SIG_SETMASK, &m_previous, nullptr); }
    CHoldSignals(const CHoldSignals&) = delete;
    CHoldSignals& operator=(const CHoldSignals&) = delete;

private:
    sigset_t m_previous;
};

void List(int dir, const char* name)
{
    size_t length = std::strlen(name);
    if (length >= sizeof g_slots[0].name)
        return;
    for (Slot& slot : g_slots) {
        int expected = kFree;
        if (!slot.state.compare_exchange_strong(expected, kFilling))
            continue;
        slot.dir = dir;
        std::memcpy(slot.name, name, length + 1);
        // Stored last, so whoever reads kLive finds dir and name complete.
        slot.state.store(kLive);
        return;
    }
}

// Compares the name as text, so a file must be renamed or removed under the dir and spelling it
// was listed with.
void Unlist(int dir, const char* name)
{
    for (Slot& slot : g_slots)
        if (slot.state.load() == kLive && slot.dir == dir && std::strcmp(slot.name, name) == 0) {
            slot.state.store(kFree);
            return;
        }
}

} // namespace

int MakeTempFile(char* pattern)
{
    CHoldSignals hold;
    // mkstemp() writes the final name into pattern, so pattern can be listed afterwards.
    int fd = ::mkstemp(pattern);
    if (fd >= 0)
        List(AT_FDCWD, pattern);
    return fd;
}

int CreateTempFileAt(int dir, const char* name, int flags, mode_t mode)
{
    CHoldSignals hold;
    int fd = ::openat(dir, name, flags | O_CREAT | O_EXCL, mode);
    if (fd >= 0)
        List(dir, name);
    return fd;
}

int RenameTempFile(const char* from, const char* to)
{
    CHoldSignals hold;
    int result = std::rename(from, to);
    // After a failed rename the file stays listed.
    if (result == 0)
        Unlist(AT_FDCWD, from);
    return result;
}

int RenameTempFileAt(int dir, const char* from, const char* to)
{
    CHoldSignals hold;
    int result = ::renameat(dir, from, dir, to);
    if (result == 0)
        Unlist(dir, from);
    return result;
}

void RemoveTempFile(const char* name)
{
    RemoveTempFileAt(AT_FDCWD, name);
}

void RemoveTempFileAt(int dir, const char* name)
{
    CHoldSignals hold;
    ::unlinkat(dir, name, 0);
    Unlist(dir, name);
}

void RemoveTempFiles()
{
    for (Slot& slot : g_slots)
        if (slot.state.load() == kLive) {
            ::unlinkat(slot.dir, slot.name, 0);
            slot.state.store(kFree);
        }
}
