// Escape text through the SYMBOLA RK number parser, and raw bytes as
// elements through its formatter.
#include "FuzzSupport.h"
#include "calctext/CNumberText5.h"

#include <cstdlib>
#include <cstring>
#include <string>

// All the input, byte 0 included, goes through the parser as text first; after that byte 0 doubles
// as a value count and the bytes behind it as raw elements.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    InstallQuietMessages();
    std::string text(reinterpret_cast<const char*>(data), size);
    CNumberText5 parser(text);
    parser.ParseText();
    int count = 0;
    const uint8_t* elements = parser.GetBytes(count);
    // Even empty input must leave one or two elements, since the calls below read at least one.
    if (count != 1 && count != 2)
        std::abort();
    CNumberText5 value(elements, 1, static_cast<size_t>(count) * CNumberText5::kElementSize);
    value.FormatFileText(0);
    CNumberText5 back(value.GetText());
    back.ParseText();
    // A value that was read shows as text that reads back to it.
    int countBack = 0;
    const uint8_t* elementsBack = back.GetBytes(countBack);
    if (std::getenv("VX380_FUZZ_ROUNDTRIP") && value.GetText() != "0" && count == 1 &&
        (countBack != count || std::memcmp(elementsBack, elements, static_cast<size_t>(count) * 9) != 0))
        std::abort();
    value.FormatDisplayText(0);
    (void)CNumberText5::FileTextOf(elements, count == 2 ? elements + 9 : nullptr);
    (void)CNumberText5::DisplayTextOf(elements, count == 2 ? elements + 9 : nullptr);

    if (size >= 1) {
        int values = data[0] % 8;
        CNumberText5 raw(data + 1, values, size - 1);
        // Runs one index past each end, and the count may promise more values than the bytes hold,
        // so both formatters meet bad indexes and short data.
        for (int i = -1; i <= values; ++i) {
            raw.FormatFileText(i);
            raw.FormatDisplayText(i);
        }
        // 19 is the count byte plus two 9-byte elements.
        if (size >= 19)
            (void)CNumberText5::FileTextOf(data + 1, data + 10);
    }
    return 0;
}
