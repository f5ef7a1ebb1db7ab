#include "platform/TickCount.h"

#include <chrono>

namespace {
uint32_t g_offset = 0;
}

uint32_t GetTickCount()
{
    auto now = std::chrono::steady_clock::now().time_since_epoch();
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now).count();
    return static_cast<uint32_t>(static_cast<uint64_t>(ms)) + g_offset;
}

void SetTickCountOffset(uint32_t offset)
{
    g_offset = offset;
}
