// Raw item files (".tlv") of all three families: any bytes must give a
// document or a message, never a crash, a hang or a huge allocation.
// A document that was read is written back as a catalog and read again.

#include "FuzzSupport.h"

#include "catalog/ItemFiles.h"

#include <cstdio>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    InstallQuietMessages();
    std::string name = InputFile(data, size);
    if (name.empty())
        return 0;
    CItemList* list = ReadRawItemFile(name);
    if (list) {
        static const std::string out = ScratchPath("written.cat");
        if (!out.empty() && WriteCatalogFile(out, list)) {
            if (CItemList* back = ReadCatalogFile(out))
                DestroyList(back);
        }
        std::remove(out.c_str());
        CheckScratchClean();
        DestroyList(list);
    }
    return 0;
}
