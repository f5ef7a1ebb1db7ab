#pragma once
// A packed device-independent bitmap: 40-byte information header, colour
// table, pixel rows bottom-up (each row a multiple of 4 bytes). Empty when
// there is none. The screen items make it and the image files read and
// write it, so it lives below both.

#include <cstdint>
#include <vector>

using CDibBlock = std::vector<uint8_t>;
