// Escape text and raw bytes through the rk-3100/RKC-5600 number converter.
// Byte 0 picks type (1-4), kind (1-3) and the output capacity; the rest is
// the text, and also the number bytes handed to the formatter.
#include "FuzzSupport.h"
#include "calctext/CNumberText4.h"

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Zeros have several byte forms (signs, complex flag) that show alike.
bool NoZeroPart(const std::string& text)
{
    return text.find_first_of("123456789") != std::string::npos && text.find("\\{i}") == std::string::npos;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    InstallQuietMessages();
    if (size < 1)
        return 0;
    int type = data[0] % 4 + 1;
    int kind = (data[0] >> 2) % 3 + 1;
    size_t capacity = (data[0] >> 4) + 8;
    std::string text(reinterpret_cast<const char*>(data + 1), size - 1);

    CNumberText4 parser(text);
    parser.ParseValue(type, kind);
    int used = 0;
    const uint8_t* bytes = parser.GetBytes(used);
    if (used < 0 || used > 256)
        std::abort();
    if (used > 0) {
        std::string again = CNumberText4::FormatValueText(bytes, static_cast<size_t>(used), type, false);
        (void)CNumberText4::FormatValueText(bytes, static_cast<size_t>(used), type, true);
        CNumberText4 back(again);
        back.ParseValue(type, kind);
        // A value that was read shows as text that reads back to it.
        int usedBack = 0;
        const uint8_t* bytesBack = back.GetBytes(usedBack);
        if (kind == CNumberText4::kindValue && type <= CNumberText4::typeLongReal && std::getenv("VX380_FUZZ_ROUNDTRIP") && NoZeroPart(again) &&
            (usedBack != used || std::memcmp(bytesBack, bytes, static_cast<size_t>(used)) != 0))
            std::abort();
    }

    uint8_t out[32];
    int n = CNumberText4::ParseValueText(text, type, kind, out, capacity);
    if (n < 0 || static_cast<size_t>(n) > capacity)
        std::abort();

    // The same bytes as a stored number, in every formatting mode.
    for (int mode = 0; mode < 4; ++mode) {
        CNumberText4 formatter(data + 1, static_cast<int>(size - 1));
        formatter.FormatPart(mode);
        (void)formatter.GetText();
    }
    (void)CNumberText4::FormatValueTokens(data + 1, size - 1, type);
    return 0;
}
