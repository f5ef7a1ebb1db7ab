/*
 * Turns rows of statistics data into family B lists. Each packet is one row, and ConvertLists
 * transposes them: number j of every packet goes into list j. The two conversions differ only in
 * how many lists they ask for and in the number of the first one.
 */
#include "familya/CTlv3Statistics.h"

#include "items/CTlv4List.h"
#include "familya/FamilyAConvert.h"

#include <algorithm>
#include <string>

using namespace familya;

void CTlv3StatisticsSdData::PrepareTransfer(CLinkChannel* link)
{
    PrepareProgress(link, static_cast<uint64_t>(PacketSize(0, 0)) * (H16(0, 4) + 1));
}

CItemList* CTlv3StatisticsSdData::ConvertLists(int lists, int firstList)
{
    const bool r8 = IsR8(0);
    std::vector<int> blocks = ElementBlocks(0);
    // All lists share this length; with 300 packets the first 255 are used.
    const size_t n = std::min(blocks.size(), static_cast<size_t>(kMaxElements));
    CItemBuilder b(new CTlv4List);
    for (int j = 0; j < lists; ++j) {
        std::vector<std::vector<uint8_t>> elements;
        for (size_t k = 0; k < n; ++k) {
            uint32_t size = 0;
            const uint8_t* p = GetDataBlock(blocks[k], &size);
            uint8_t number[10];
            // Every packet has the room for its numbers (its length is
            // fixed by the header), so none is skipped.
            if (!PacketNumber(p, size, static_cast<uint32_t>(j), r8, number))
                std::fill(number, number + 10, 0);
            // Packet k supplies row k + 1 of each list: for "SR", number 2 of the first packet
            // becomes row 1 of "List 5".
            elements.push_back(Element(static_cast<uint32_t>(k + 1), 1, number));
        }
        b.Header(ValueHeader("LT", static_cast<uint32_t>(n), 1, "List " + std::to_string(firstList + j), "",
                             false));
        for (const auto& e : elements)
            b.Block(e);
    }
    return ListOf(b.Take());
}

CItemList* CTlv3StatisticsSdData::ConvertToCatalogList()
{
    return ConvertLists(2, 1);
}

CItemList* CTlv3StatisticsRegData::ConvertToCatalogList()
{
    return ConvertLists(3, 3);
}
