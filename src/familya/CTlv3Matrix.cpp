/*
 * Turns element packets into family B matrices. AcceptComplete compares the element packets of
 * each matrix with its dimensions, and ConvertMatrices then writes one value header per matrix,
 * followed by its elements. Item class, data type, group and naming are parameters, so the same
 * loop can fill other matrix-like items.
 */
#include "familya/CTlv3Matrix.h"

#include "items/CTlv4Matrix.h"
#include "familya/FamilyAConvert.h"

using namespace familya;

namespace {

bool MatrixName(int index, std::string* out)
{
    // Index 0 gives "Mat A" and 25 "Mat Z"; false beyond that makes ConvertMatrices stop.
    if (index < 0 || index >= CTlv3MatrixOne::kMaxMatrices)
        return false;
    *out = std::string("Mat ") + static_cast<char>('A' + index);
    return true;
}

} // namespace

void CTlv3MatrixOne::PrepareTransfer(CLinkChannel* link)
{
    // One packet more than the elements, for the end packet: 3 x 2 with "R8" gives 12 * 7 = 84
    // bytes.
    PrepareProgress(link, static_cast<uint64_t>(PacketSize(0, 0)) * (static_cast<uint64_t>(Elements(0)) + 1));
}

bool CTlv3MatrixOne::AcceptComplete()
{
    for (int h = 0; h < GetHeaderCount(); ++h) {
        uint16_t size = 0;
        const uint8_t* bytes = GetHeader(h, &size);
        if (IsEndHeader(bytes, size))
            continue;
        // Compared with Elements, not ExpectedPackets, which for a single matrix also counts the
        // end packet.
        if (static_cast<int>(ElementBlocks(h).size()) != Elements(h))
            return false;
    }
    return true;
}

CTelvaObject* CTlv3MatrixOne::ConvertMatrices(CTelvaObject* item, const char* dataType, const std::string& group,
                                              bool (*name)(int, std::string*))
{
    CItemBuilder b(item);
    int made = 0;
    for (int h = 0; h < GetHeaderCount(); ++h) {
        uint16_t size = 0;
        const uint8_t* bytes = GetHeader(h, &size);
        if (!Header(h) || IsEndHeader(bytes, size))
            continue;
        std::string matrixName;
        if (!name(made++, &matrixName))
            break;
        const bool r8 = IsR8(h);
        std::vector<std::vector<uint8_t>> elements;
        for (int block : ElementBlocks(h)) {
            uint32_t n = 0;
            const uint8_t* p = GetDataBlock(block, &n);
            uint8_t number[10];
            // The number starts after the four leading bytes (12 = 4 + 8 with "R8"). The row and
            // column bytes are used only once this has succeeded.
            if (!NumberAt(p, n, 4, r8, number))
                continue;
            elements.push_back(Element(p[3], p[2], number));
        }
        b.Header(ValueHeader(dataType, static_cast<uint32_t>(Rows(h)), static_cast<uint32_t>(Columns(h)),
                             matrixName, group, false));
        for (const auto& e : elements)
            b.Block(e);
    }
    return b.Take();
}

CItemList* CTlv3MatrixOne::ConvertToCatalogList()
{
    return ListOf(ConvertMatrices(new CTlv4Matrix, "MT", "", MatrixName));
}
