#pragma once
#include <cstdint>

// Milliseconds from a steady clock, wrapping at 2^32. Elapsed times are
// unsigned differences of two readings, which stay right across the wrap.
uint32_t GetTickCount();

// For tests: added to every reading, so the wrap can be exercised.
void SetTickCountOffset(uint32_t offset);
