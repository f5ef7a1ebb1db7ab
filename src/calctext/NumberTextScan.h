#pragma once
// Shared scanning helpers of the number converters (internal to calctext).

#include <cstring>
#include <string>

namespace numtext {

// Escape marks of number texts.
inline constexpr const char* kExponentMark = "\\EE";
inline constexpr const char* kFractionMark = "\\ab/c";
inline constexpr const char* kImaginaryMark = "\\{i}";

inline bool At(const std::string& text, size_t p, const char* mark)
{
    size_t n = std::strlen(mark);
    return p <= text.size() && text.size() - p >= n && text.compare(p, n, mark) == 0;
}

inline bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// True when the text has the fraction mark before its first exponent mark
// (or has no exponent mark at all).
inline bool IsFractionText(const std::string& text)
{
    size_t frac = text.find(kFractionMark);
    if (frac == std::string::npos)
        return false;
    size_t exp = text.find(kExponentMark);
    return exp == std::string::npos || frac < exp;
}

// Splits the text of a complex value into real-part and imaginary-part
// texts (the imaginary mark itself removed; a bare mark stands for 1).
void SplitComplexText(const std::string& text, std::string& realText, std::string& imagText);

}  // namespace numtext
