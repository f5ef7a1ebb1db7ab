#pragma once
// What the fuzz targets share: a message handler that keeps quiet, and a
// file of this process that holds the input (the readers take file names).

#include <cstddef>
#include <cstdint>
#include <string>

// Installs the quiet handler (once) and writes the input to this
// process's scratch file, whose name it returns ("" when it could not).
std::string PrepareInput(const uint8_t* data, size_t size, const char* suffix);
