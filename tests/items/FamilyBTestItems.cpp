/*
 * Builds family B items in memory as a file reader would deliver them: a 48-byte header is filled
 * in first, then the factory creates the item from it, and the item takes the header and its data
 * blocks in order. The text, function and memory builders differ only in the fields they write and
 * all end in MakeItem. AddToList then passes a finished item through the catalog's wrapping and
 * merging.
 */
#include "FamilyBTestItems.h"

#include "items/CTlv4Memory.h"

#include <gtest/gtest.h>

#include <cstring>

Bytes FamilyBHeader(const char* format, const char* dataType)
{
    Bytes h(48, 0xFF);
    std::memcpy(h.data(), format, 3);
    h[3] = 0;
    std::memcpy(h.data() + 4, dataType, 2);
    return h;
}

CTelvaObject4* MakeItem(const Bytes& header, const std::vector<Bytes>& blocks)
{
    CTelvaObject4* item = CreateFamilyBItem(header.data(), 48);
    EXPECT_NE(item, nullptr);
    // The function returns a value, so it cannot use ASSERT; it has to leave by itself before the
    // null item is used.
    if (!item)
        return nullptr;
    EXPECT_EQ(item->AppendHeader(header.data(), 48, false), 0);
    for (const Bytes& b : blocks)
        EXPECT_GE(item->AppendDataBlock(b.data(), static_cast<uint32_t>(b.size())), 0);
    return item;
}

CTelvaObject4* MakeText(const char* format, const char* type, const std::string& name,
                        const std::string& group, const Bytes& data, int nameWidth)
{
    Bytes h = FamilyBHeader(format, type);
    PutBig(h, 6, 4, static_cast<uint32_t>(data.size() + 2));
    PutField(h, 10, nameWidth, name);
    PutField(h, 18, 8, group);
    return MakeItem(h, {data});
}

CTelvaObject4* MakeFunction(const char* type, const std::string& name, uint8_t mark,
                            const std::string& group, const Bytes& data)
{
    Bytes h = FamilyBHeader("FNC", type);
    PutBig(h, 6, 4, static_cast<uint32_t>(data.size() + 2));
    // One byte narrower than the usual name field, because byte 17, just before the group, holds
    // the mark.
    PutField(h, 10, 7, name);
    h[17] = mark;
    PutField(h, 18, 8, group);
    return MakeItem(h, {data});
}

CTelvaObject4* MakeMemory(const char* type, const std::string& name, uint32_t size, unsigned seed)
{
    Bytes h = FamilyBHeader("MEM", type);
    PutBig(h, 6, 4, size + 2);
    PutField(h, 10, 8, name);
    PutField(h, 26, 7, "RK3100");
    if (std::strcmp(type, "BU") == 0)
        for (int i = 0; i < 14; ++i)
            h[static_cast<size_t>(33 + i)] = static_cast<uint8_t>(i * 17);
    std::vector<Bytes> parts;
    uint32_t at = 0;
    while (at < size) {
        // The last part takes the rest: 70000 bytes become parts of 65000 and 5000. The pattern
        // below counts from the start of the record, so swapped or lost parts show up.
        uint32_t n = std::min<uint32_t>(CTlv4Memory::kPartSize, size - at);
        Bytes part(n);
        for (uint32_t i = 0; i < n; ++i)
            part[i] = static_cast<uint8_t>(((at + i) * seed) % 251);
        parts.push_back(std::move(part));
        at += n;
    }
    return MakeItem(h, parts);
}

void AddToList(CItemList* list, CTelvaObject* item)
{
    CTelvaObject* wrapped = item->WrapForCatalog();
    ASSERT_NE(wrapped, nullptr);
    ASSERT_NE(AddOrMerge(list, wrapped, true), nullptr);
}

Bytes Program(const std::string& codes)
{
    Bytes b(codes.begin(), codes.end());
    b.push_back(0xFF);
    return b;
}

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find("\r\n", at);
        if (end == std::string::npos)
            end = text.size();
        lines.push_back(text.substr(at, end - at));
        // Skips the line end, so a final CR LF adds no empty line, while an empty line in the
        // middle is kept.
        at = end + 2;
    }
    return lines;
}
