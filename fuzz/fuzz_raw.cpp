// Raw item files (".tlv") of all three families: any bytes must give a
// document or a message, never a crash, a hang or a huge allocation.
// A document that was read is written back as a catalog and read again.

#include "FuzzSupport.h"

#include "catalog/ItemFiles.h"

#include <cstdio>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string name = PrepareInput(data, size, ".tlv");
    if (name.empty())
        return 0;
    CItemList* list = ReadRawItemFile(name);
    if (list) {
        std::string out = name + ".out.cat";
        if (WriteCatalogFile(out, list)) {
            if (CItemList* back = ReadCatalogFile(out))
                DestroyList(back);
        }
        std::remove(out.c_str());
        DestroyList(list);
    }
    return 0;
}
