/*
 * Turns a received variable memory into one family B item that holds a header and a 1 x 1 element
 * for each variable. The number of blocks is limited while packets arrive; conversion then walks
 * the blocks in order, and a block's position alone decides its name. Display memory is let
 * through but converts into nothing.
 */
#include "familya/CTlv3VariableMemory.h"

#include "items/CTlv4VariableMemory.h"
#include "familya/FamilyAConvert.h"

using namespace familya;

bool CTlv3VariableMemory::IsDisplayMemory() const
{
    const uint8_t* h = Header(0);
    return h && h[0] == 'D' && h[1] == 'M';
}

std::string CTlv3VariableMemory::VariableName(int index)
{
    if (index == 0)
        return std::string(1, static_cast<char>(kCharR));
    if (index == 1)
        return std::string(1, static_cast<char>(kCharTheta));
    // Index 2 gives "A" and 27 gives "Z"; callers must keep the index below kVariables.
    return std::string(1, static_cast<char>('A' + index - 2));
}

bool CTlv3VariableMemory::AcceptPacket(int header, int, int)
{
    // "DM" converts into nothing, so it has no table to overrun.
    if (IsDisplayMemory())
        return true;
    return static_cast<int>(ElementBlocks(header).size()) <= kVariables;
}

void CTlv3VariableMemory::PrepareTransfer(CLinkChannel* link)
{
    PrepareProgress(link, static_cast<uint64_t>(PacketSize(0, 0)) * (H16(0, 4) + 1));
}

CItemList* CTlv3VariableMemory::ConvertToCatalogList()
{
    if (IsDisplayMemory())
        return nullptr;
    const bool r8 = IsR8(0);
    CItemBuilder b(new CTlv4VariableMemory);
    std::vector<int> blocks = ElementBlocks(0);
    for (size_t i = 0; i < blocks.size() && i < static_cast<size_t>(kVariables); ++i) {
        uint32_t size = 0;
        const uint8_t* p = GetDataBlock(blocks[i], &size);
        uint8_t real[10], imaginary[10];
        bool ok = r8 ? NumberAt(p, size, 2, true, real)
                     : NumberAt(p, size, 2, false, real) && NumberAt(p, size, 12, false, imaginary);
        // A packet too short for its number is skipped, but i still advances, so the later
        // variables keep their own names.
        if (!ok)
            continue;
        b.Header(ValueHeader("VM", 1, 1, VariableName(static_cast<int>(i)), "Variable", !r8));
        b.Block(Element(1, 1, real, r8 ? nullptr : imaginary));
    }
    return ListOf(b.Take());
}
