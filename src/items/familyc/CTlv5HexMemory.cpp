/*
 * Keeps memory blocks as plain hex lines in a record, with no view of their content. The base
 * class writes and reads through the shared hex helpers, and the picture class changes only the
 * writing, so the inherited reader has to accept its output too. The dynamic memories wrap
 * themselves into a new collection for the catalog.
 */
#include "items/familyc/CTlv5HexMemory.h"

#include "items/CTextFile.h"
#include "items/familyc/CTlv5Collection.h"
#include "items/familyc/FamilyCRecords.h"

#include <new>

using namespace FamilyCRecords;

bool CTlv5HexMemory::WriteRecordLines(CTextFile* writer, int, const uint8_t* data, uint32_t size)
{
    return WriteHexLines(writer, data, size);
}

bool CTlv5HexMemory::ReadRecordLines(CTextFile* reader, int, std::vector<uint8_t>& block)
{
    return ReadHexLines(reader, block);
}

CTelvaObject* CTlv5Picture::NewInstance() const
{
    return new (std::nothrow) CTlv5Picture;
}

bool CTlv5Picture::WriteRecordLines(CTextFile* writer, int, const uint8_t* data, uint32_t size)
{
    // 2048 bytes give two runs of 1024 with an empty line between them; 1024 bytes or fewer give
    // one run and no empty line.
    uint32_t first = size < kHalf ? size : kHalf;
    if (!WriteHexLines(writer, data, first))
        return false;
    if (size <= kHalf)
        return true;
    return WriteLine(writer, std::string()) && WriteHexLines(writer, data + kHalf, size - kHalf);
}

CTelvaObject* CTlv5GraphMemory::NewInstance() const
{
    return new (std::nothrow) CTlv5GraphMemory;
}

CTelvaObject* CTlv5DynaMemory::NewInstance() const
{
    return new (std::nothrow) CTlv5DynaMemory;
}

CTelvaObject* CTlv5DynaMemory::WrapForCatalog()
{
    return WrapInto(new (std::nothrow) CTlv5DynaMemCollection);
}

CTelvaObject* CTlv5DynaGraphMemory::NewInstance() const
{
    return new (std::nothrow) CTlv5DynaGraphMemory;
}

CTelvaObject* CTlv5DynaGraphMemory::WrapForCatalog()
{
    return WrapInto(new (std::nothrow) CTlv5DynaMemCollection);
}
