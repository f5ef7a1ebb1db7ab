/*
 * Turns the one packet of a graph factor into two 1 x 1 family B value headers, each followed by
 * its element, and wraps the item in a draw data group.
 */
#include "familya/CTlv3Factor.h"

#include "items/CTlv4Collection.h"
#include "items/CTlv4GraphFactor.h"
#include "familya/FamilyAConvert.h"

using namespace familya;

CItemList* CTlv3Factor::ConvertToCatalogList()
{
    static const char* const kNames[] = {"Xfct", "Yfct"};
    uint32_t size = 0;
    const uint8_t* p = Packet(0, 0, &size);
    const bool r8 = IsR8(0);
    CItemBuilder b(new CTlv4GraphFactor);
    for (int i = 0; i < 2; ++i) {
        uint8_t number[10];
        // The first number that cannot be read ends the loop, and a factor already added stays.
        if (!PacketNumber(p, size, static_cast<uint32_t>(i), r8, number))
            break;
        b.Header(ValueHeader("FT", 1, 1, kNames[i], "Y=Data", false));
        b.Block(Element(1, 1, number));
    }
    return ListOf(Group(new CTlv4DrawData, {b.Take()}));
}
