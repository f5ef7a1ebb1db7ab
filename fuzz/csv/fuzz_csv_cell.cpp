// One cell through the number reader, and what it made back to a cell;
// also the raw bytes as an element for the cell writer.
#include "FuzzSupport.h"
#include "csv/CsvNumber.h"

#include <cstdlib>
#include <cstring>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    InstallQuietMessages();
    std::string cell(reinterpret_cast<const char*>(data), size);
    uint8_t element[kCsvElementSize];
    std::memset(element, 0xCC, sizeof element);
    if (CsvElementFromCell(cell, element)) {
        std::string again = CsvCellFromElement(element);
        uint8_t second[kCsvElementSize];
        // A value the reader made must read back to the same element.
        if (!again.empty() && (!CsvElementFromCell(again, second) || std::memcmp(second, element, kCsvElementSize) != 0))
            std::abort();
    }
    if (size >= kCsvElementSize)
        (void)CsvCellFromElement(data);
    return 0;
}
