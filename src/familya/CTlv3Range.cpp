/*
 * Turns the single packet of nine view window numbers into nine 1 x 1 value headers under one
 * group name. The loop index picks both the number in the packet and its name from SettingName, so
 * the two orders must stay the same.
 */
#include "familya/CTlv3Range.h"

#include "items/CTlv4Collection.h"
#include "items/CTlv4ViewWindow.h"
#include "familya/FamilyAConvert.h"

using namespace familya;

std::string CTlv3Range::SettingName(int index)
{
    static const char* const kPlain[] = {"Xmin", "Xmax", "Xscl", "Ymin", "Ymax", "Yscl"};
    static const char* const kTheta[] = {"min", "max", "ptch"};
    if (index >= 0 && index < 6)
        return kPlain[index];
    // Indexes 6 to 8 go on in the second table: 7 gives "T", the theta character and "max".
    if (index >= 6 && index < kNumbers)
        return std::string("T") + static_cast<char>(kCharTheta) + kTheta[index - 6];
    return {};
}

CItemList* CTlv3Range::ConvertToCatalogList()
{
    uint32_t size = 0;
    const uint8_t* p = Packet(0, 0, &size);
    const bool r8 = IsR8(0);
    const std::string group = std::string("V") + static_cast<char>(kCharMinus) + "Win1";
    CItemBuilder b(new CTlv4ViewWindow);
    for (int i = 0; i < kNumbers; ++i) {
        uint8_t number[10];
        // A number that cannot be read ends the window; the settings before it are kept.
        if (!PacketNumber(p, size, static_cast<uint32_t>(i), r8, number))
            break;
        b.Header(ValueHeader("WD", 1, 1, SettingName(i), group, false));
        b.Block(Element(1, 1, number));
    }
    return ListOf(Group(new CTlv4ViewWindowAll, {b.Take()}));
}
