#pragma once
// Searching display text (calculator character codes) as the editor's find
// and replace do. Bytes are compared one by one; without match case only
// the letters A-Z and a-z count as the same. A general upper-casing of the
// Unicode glyphs would merge calculator characters that differ (and change
// the length of some), so the search never goes through it.

#include <cstddef>
#include <string>

constexpr size_t kCalcTextNoMatch = std::string::npos;

// Downwards: the first occurrence of `needle` in `text` that starts at or
// after `from`. Upwards: the last one that ends at or before `from`. The
// start of the occurrence, or kCalcTextNoMatch (also for an empty needle).
// The search never wraps.
size_t FindCalcText(const std::string& text, const std::string& needle, size_t from, bool down,
                    bool matchCase);
