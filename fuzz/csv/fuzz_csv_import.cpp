// CSV bytes through the import into a matrix, a list or a list file.
// Byte 0 picks the target; the rest is the file.
#include "FuzzSupport.h"
#include "csv/CsvImport.h"
#include "items/CTelvaObject.h"

#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    InstallQuietMessages();
    if (size < 1)
        return 0;
    CsvImportTarget target;
    switch (data[0] % 3) {
    case 0:
        target.kind = CsvImportTarget::matrix;
        target.matrixNumber = (data[0] >> 2) % 26 + 1;
        break;
    case 1:
        target.kind = CsvImportTarget::list;
        target.listNumber = (data[0] >> 2) % 20 + 1;
        target.listFileNumber = (data[0] >> 5) % 6 + 1;
        break;
    default:
        target.kind = CsvImportTarget::listFile;
        target.listFileNumber = (data[0] >> 2) % 6 + 1;
        break;
    }
    std::string bytes(reinterpret_cast<const char*>(data + 1), size - 1);
    CItemList* fromBytes = ImportCsvBytes(bytes, target);
    // The file reader fills its buffer in steps: it must see the same rows.
    std::string path = InputFile(data + 1, size - 1);
    if (!path.empty()) {
        CItemList* fromFile = ImportCsvFile(path, target);
        if (!fromBytes != !fromFile || (fromBytes && fromBytes->size() != fromFile->size()))
            std::abort();
        DestroyList(fromFile);
    }
    DestroyList(fromBytes);
    return 0;
}
