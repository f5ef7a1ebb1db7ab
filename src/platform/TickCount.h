#pragma once
#include <cstdint>

// Milliseconds from a steady clock, wrapping at 2^32. Elapsed times are
// unsigned differences of two readings, which stay right across the wrap.
uint32_t GetTickCount();

// For tests: added to every reading, so the wrap can be exercised.
void SetTickCountOffset(uint32_t offset);

// Nanoseconds on the monotonic clock, for waits and paces finer than a
// millisecond (a sleep of "1 ms" on a millisecond clock lasts up to 2 ms).
int64_t MonotonicNs();
// Sleeps to a time of MonotonicNs (not at all once it has passed), so a
// run of paced bytes keeps its pace however late each wake-up comes.
void SleepUntilNs(int64_t deadline);
