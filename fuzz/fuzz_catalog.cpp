// Catalog files (".cat") of both model lines: any bytes must give a
// document or a message, never a crash, a hang or a huge allocation.
// A document that was read is written back as a raw item file and read
// again, so that what the reader accepts is also something the writers
// can handle.

#include "FuzzSupport.h"

#include "catalog/ItemFiles.h"

#include <cstdio>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    InstallQuietMessages();
    std::string name = InputFile(data, size);
    if (name.empty())
        return 0;
    CItemList* list = ReadCatalogFile(name);
    if (list) {
        static const std::string out = ScratchPath("written.tlv");
        if (!out.empty() && WriteRawItemFile(out, list)) {
            if (CItemList* back = ReadRawItemFile(out))
                DestroyList(back);
        }
        std::remove(out.c_str());
        CheckScratchClean();
        DestroyList(list);
    }
    return 0;
}
