/*
 * Converts programs to family B text, one header and one token block per program. The shared text
 * base fetches the token data and raw header fields. The all-areas form cuts one packet into 38
 * pieces by a size table that arrives as the first block, while the editor forms take one program
 * per header and copy its name, and where asked its password, from the header bytes. In each case
 * the header is built from the size of the converted data, not of the packet.
 */
#include "familya/CTlv3Program.h"

#include "items/CTlv4ProgramFile.h"
#include "familya/FamilyAConvert.h"

using namespace familya;

namespace {

const std::string kProgramName = std::string("PROG") + static_cast<char>(kCharMinus);

} // namespace

void CTlv3TextItem::PrepareTransfer(CLinkChannel* link)
{
    // Counts the packet of header 0 alone; the classes with many headers override this.
    PrepareProgress(link, PacketSize(0, 0));
}

std::vector<uint8_t> CTlv3TextItem::TokenData(int header) const
{
    uint32_t size = 0;
    const uint8_t* p = Packet(header, 0, &size);
    return familya::TokenData(p, size);
}

std::string CTlv3TextItem::HeaderBytes(int header, int offset, int width) const
{
    const uint8_t* h = Header(header);
    // A missing header yields a field of the full width filled with 0xFF, so callers get the width
    // they asked for.
    if (!h)
        return std::string(static_cast<size_t>(width), '\xFF');
    // Built with an explicit length, so zero bytes in the field are kept. The offset and width
    // must lie inside the header.
    return std::string(reinterpret_cast<const char*>(h + offset), static_cast<size_t>(width));
}

// --- "P1" -----------------------------------------------------------------

CItemList* CTlv3ProgramOne::ConvertToCatalogList()
{
    CItemBuilder b(new CTlv4ProgramFile);
    std::vector<uint8_t> data = TokenData(0);
    b.Header(TextHeader("PG", static_cast<uint32_t>(data.size()), kProgramName + "0"));
    b.Block(data);
    return ListOf(b.Take());
}

// --- "PZ" -----------------------------------------------------------------

uint32_t CTlv3ProgramAll::PieceSize(int index) const
{
    // Without a complete table every size is 0, which AcceptFirstBlock accepts only for a program
    // length of 0.
    if (index < 0 || index >= kPrograms || m_firstBlock.size() < kSizeTable)
        return 0;
    // The size is the first three bytes of a 5-byte entry, high byte first: 00 01 02 is 258. Entry
    // 37 starts at byte 185, inside the 190.
    return GetBig(m_firstBlock.data() + 5 * index, 3);
}

bool CTlv3ProgramAll::AcceptFirstBlock()
{
    uint64_t total = 0;
    for (int i = 0; i < kPrograms; ++i)
        total += PieceSize(i);
    return total == ProgramLength(0);
}

const uint8_t* CTlv3ProgramAll::GetPiece(int index, uint32_t* size) const
{
    if (size)
        *size = 0;
    if (index < 0 || index >= kPrograms)
        return nullptr;
    uint32_t packetSize = 0;
    const uint8_t* packet = Packet(0, 0, &packetSize);
    // The areas lie back to back, so the start is the sum of the sizes before it, and an empty
    // area takes no room.
    uint64_t offset = 0;
    for (int i = 0; i < index; ++i)
        offset += PieceSize(i);
    const uint32_t n = PieceSize(index);
    if (!packet || n == 0 || offset + n > packetSize)
        return nullptr;
    if (size)
        *size = n;
    return packet + offset;
}

std::string CTlv3ProgramAll::Suffix(int index)
{
    // Expects an index from 0 to 37: 9 gives "9", 10 "A", 35 "Z", 36 "RR" and 37 "TH".
    if (index < 10)
        return std::string(1, static_cast<char>('0' + index));
    if (index < 36)
        return std::string(1, static_cast<char>('A' + index - 10));
    return index == 36 ? "RR" : "TH";
}

CItemList* CTlv3ProgramAll::ConvertToCatalogList()
{
    CItemBuilder b(new CTlv4ProgramFile);
    for (int i = 0; i < kPrograms; ++i) {
        uint32_t size = 0;
        const uint8_t* piece = GetPiece(i, &size);
        std::vector<uint8_t> data = familya::TokenData(piece, size);
        // Empty areas are written too, so the item holds all 38 names in table order.
        b.Header(TextHeader("PG", static_cast<uint32_t>(data.size()), kProgramName + Suffix(i)));
        b.Block(data);
    }
    return ListOf(b.Take());
}

// --- "EN", "EP", "FN", "FP" -------------------------------------------------

CItemList* CTlv3EditorOne::ConvertPrograms(bool password, bool allHeaders)
{
    CItemBuilder b(new CTlv4ProgramFile);
    const int count = allHeaders ? GetHeaderCount() : 1;
    for (int h = 0; h < count; ++h) {
        uint16_t size = 0;
        const uint8_t* bytes = GetHeader(h, &size);
        if (!Header(h) || IsEndHeader(bytes, size))
            continue;
        std::vector<uint8_t> data = TokenData(h);
        std::vector<uint8_t> header =
            TextHeader("PG", static_cast<uint32_t>(data.size()), HeaderBytes(h, 7, 8));
        // The password goes into bytes 26 to 33 of the new header, which must happen before the
        // header is handed to the builder.
        if (password)
            PutField(header, 26, 8, HeaderBytes(h, 19, 8));
        b.Header(header);
        b.Block(data);
    }
    return ListOf(b.Take());
}

CItemList* CTlv3EditorOne::ConvertToCatalogList()
{
    return ConvertPrograms(false, false);
}

CItemList* CTlv3EditorPasswordOne::ConvertToCatalogList()
{
    return ConvertPrograms(true, false);
}

CItemList* CTlv3EditorAll::ConvertToCatalogList()
{
    return ConvertPrograms(true, true);
}
