/*
 * Converts function memories to family B text, one header and one token block per function. For
 * the six-function form the sizes in header 0 drive everything: AcceptHeader compares their sum
 * with the packet length, GetPiece adds them up to find a function in the shared packet, and the
 * conversion walks the six in order.
 */
#include "familya/CTlv3FunctionMemory.h"

#include "items/CTlv4FunctionMemory.h"
#include "familya/FamilyAConvert.h"

#include <string>

using namespace familya;

CItemList* CTlv3FunctionMemoryOne::ConvertToCatalogList()
{
    CItemBuilder b(new CTlv4FunctionMemory);
    std::vector<uint8_t> data = TokenData(0);
    b.Header(TextHeader("FM", static_cast<uint32_t>(data.size()), "f1"));
    b.Block(data);
    return ListOf(b.Take());
}

uint32_t CTlv3FunctionMemoryAll::PieceSize(int index) const
{
    if (index < 0 || index >= kFunctions)
        return 0;
    return H16(0, 7 + 2 * index);
}

bool CTlv3FunctionMemoryAll::AcceptHeader(int header)
{
    // The size table is read from header 0, so other headers have nothing to check.
    if (header != 0)
        return true;
    uint32_t total = 0;
    for (int i = 0; i < kFunctions; ++i)
        total += PieceSize(i);
    return total == ProgramLength(0);
}

const uint8_t* CTlv3FunctionMemoryAll::GetPiece(int index, uint32_t* size) const
{
    if (size)
        *size = 0;
    if (index < 0 || index >= kFunctions)
        return nullptr;
    uint32_t packetSize = 0;
    const uint8_t* packet = Packet(0, 0, &packetSize);
    // A function starts after the sizes before it: with sizes 10, 0 and 5, index 2 starts at byte
    // 10.
    uint32_t offset = 0;
    for (int i = 0; i < index; ++i)
        offset += PieceSize(i);
    const uint32_t n = PieceSize(index);
    if (!packet || n == 0 || static_cast<uint64_t>(offset) + n > packetSize)
        return nullptr;
    if (size)
        *size = n;
    return packet + offset;
}

CItemList* CTlv3FunctionMemoryAll::ConvertToCatalogList()
{
    CItemBuilder b(new CTlv4FunctionMemory);
    for (int i = 0; i < kFunctions; ++i) {
        uint32_t size = 0;
        const uint8_t* piece = GetPiece(i, &size);
        // An empty function still gets a header and block, so the name always matches the
        // position.
        std::vector<uint8_t> data = familya::TokenData(piece, size);
        b.Header(TextHeader("FM", static_cast<uint32_t>(data.size()), "f" + std::to_string(i + 1)));
        b.Block(data);
    }
    return ListOf(b.Take());
}
