/*
 * Makes family C headers and items from bytes, and sends catalog text through files in a temporary
 * directory. A round trip joins CatalogText, which writes an item's entry and returns the file's
 * bytes, to ReadCatalogText, which puts text in a new file and reads it into a list. The remaining
 * helpers pick lines, leaves, blocks and headers out of the results, and answer a null item with
 * an empty value or null.
 */
#include "FamilyCTestSupport.h"

#include "items/CTextFile.h"
#include "items/familyc/CTelvaObject5.h"
#include "items/familyc/FamilyCFiles.h"
#include "items/familyc/FamilyCTypes.h"
#include "support/TempDir.h"

#include <cstring>

Bytes operator""_b(const char* text, size_t length)
{
    // Taking the literal's length keeps zero bytes inside the text.
    return Bytes(text, text + length);
}

Bytes SpecialHeader(uint8_t number, uint8_t recr, const std::string& optionName)
{
    Bytes h(38, 0xFF);
    std::memcpy(h.data(), "SET1", 4);
    h[4] = number;
    h[5] = recr;
    PutField(h, 6, 8, optionName);
    return h;
}

Bytes TagHeader(const char* tag)
{
    Bytes h(38, 0xFF);
    // Exactly four bytes are copied, so the tag must have four characters.
    std::memcpy(h.data(), tag, 4);
    return h;
}

Bytes Element(std::initializer_list<uint8_t> leading)
{
    Bytes e(leading);
    // Shorter input is filled with zeros, longer input is cut to nine bytes.
    e.resize(9, 0);
    return e;
}

Bytes Concat(std::initializer_list<Bytes> parts)
{
    Bytes out;
    for (const Bytes& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

CTelvaObject5* MakeItem(const Bytes& header, const Bytes& data)
{
    CTelvaObject5* item = CreateFamilyCItem(header.data(), static_cast<uint16_t>(header.size()));
    if (!item)
        return nullptr;
    item->AppendHeader(header.data(), static_cast<uint16_t>(header.size()), false);
    if (!data.empty())
        item->AppendDataBlock(data.data(), static_cast<uint32_t>(data.size()));
    return item;
}

std::string CatalogText(CTelvaObject* item)
{
    CTempDir dir;
    std::string path = dir.File("entry.cat");
    {
        // The inner block ends the writer's life before the file is read back below.
        CTextFile writer;
        if (!writer.Open(path, CTextFile::modeWrite))
            return std::string();
        auto* entry = dynamic_cast<CTelvaObject5*>(item);
        if (!entry || !entry->WriteCatalogEntry(&writer))
            return std::string();
    }
    return ReadFileBytes(path);
}

std::vector<std::string> DataLines(const std::string& text)
{
    std::vector<std::string> lines;
    size_t begin = text.find("%Data Record\r\n");
    if (begin == std::string::npos)
        return lines;
    // 14 is the length of "%Data Record" (12) with its CR LF.
    size_t at = begin + 14;
    for (;;) {
        size_t end = text.find("\r\n", at);
        // Text without "%End" ends the loop here, and a last line without CR LF is left out.
        if (end == std::string::npos)
            break;
        std::string line = text.substr(at, end - at);
        if (line == "%End")
            break;
        lines.push_back(line);
        at = end + 2;
    }
    return lines;
}

CItemList* ReadCatalogText(const std::string& text)
{
    CTempDir dir;
    std::string path = dir.File("read.cat");
    WriteFileBytes(path, text);
    CTextFile reader;
    if (!reader.Open(path, CTextFile::modeRead))
        return nullptr;
    return ReadFamilyCCatalog(&reader);
}

CItemList* CatalogRoundTrip(CTelvaObject* item)
{
    return ReadCatalogText(CatalogText(item));
}

CTelvaObject* FirstLeaf(const CItemList* list)
{
    if (!list)
        return nullptr;
    for (CTelvaObject* item : *list) {
        // An item without children counts as a leaf, even when it is an empty collection.
        if (item->GetChildCount() > 0) {
            if (CTelvaObject* leaf = FirstLeaf(item->GetChildren()))
                return leaf;
            continue;
        }
        return item;
    }
    return nullptr;
}

Bytes BlockOf(CTelvaObject* item, int header)
{
    auto* entry = dynamic_cast<CTelvaObject5*>(item);
    uint32_t size = 0;
    const uint8_t* block = entry ? entry->HeaderBlock(header, &size) : nullptr;
    // Empty bytes can mean an empty block, no block, or an item of another class.
    return block ? Bytes(block, block + size) : Bytes();
}

Bytes HeaderOf(CTelvaObject* item, int header)
{
    uint16_t size = 0;
    const uint8_t* h = item ? item->GetHeader(header, &size) : nullptr;
    return h ? Bytes(h, h + size) : Bytes();
}
