/*
 * Picks the packet length of a memory backup by comparing seven header bytes with the known type
 * names.
 */
#include "familya/CTlv3BackUp.h"

#include <cstring>

uint32_t CTlv3BackUp::PacketSize(int header, int)
{
    const uint8_t* h = Header(header);
    if (!h)
        return 0;
    if (std::memcmp(h + 2, "TYPEA00", 7) == 0 || std::memcmp(h + 2, "TYPEA02", 7) == 0)
        return 32768;
    if (std::memcmp(h + 2, "TYPEA01", 7) == 0)
        return 8128;
    return 0;
}
