/*
 * Reads the steady clock in wrapping milliseconds and in nanoseconds, and sleeps to an absolute
 * nanosecond time.
 */
#include "platform/TickCount.h"

#include <cerrno>
#include <chrono>
#include <time.h>

namespace {
uint32_t g_offset = 0;
}

uint32_t GetTickCount()
{
    auto now = std::chrono::steady_clock::now().time_since_epoch();
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now).count();
    // Keeps the low 32 bits: 0x200 ms with offset 0xFFFFFF00 reads 0x100.
    return static_cast<uint32_t>(static_cast<uint64_t>(ms)) + g_offset;
}

void SetTickCountOffset(uint32_t offset)
{
    g_offset = offset;
}

int64_t MonotonicNs()
{
    timespec t {};
    ::clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec;
}

void SleepUntilNs(int64_t deadline)
{
    if (deadline <= MonotonicNs())
        return;
    timespec t {static_cast<time_t>(deadline / 1000000000), static_cast<long>(deadline % 1000000000)};
    // The deadline is absolute, so a sleep cut short by a signal restarts with the same t.
    while (::clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &t, nullptr) == EINTR) {
    }
}
