/*
 * Queues headers and data blocks in a capture channel, takes the first header off it and hands
 * both to the family's receive routine, which continues from the same channel.
 */
#include "support/ReceivedLists.h"

#include "items/CTelvaObject4Link.h"
#include "items/familyc/CCaptureChannel.h"
#include "items/familyc/CTelvaObject5Link.h"

namespace {

template <class Channel>
bool Load(Channel& channel, const std::vector<Packet>& packets)
{
    for (const Packet& p : packets) {
        if (!channel.AppendEntry(p.first.data(), static_cast<uint32_t>(p.first.size())))
            return false;
        // An empty block is not queued at all, so the next entry is the following header.
        if (!p.second.empty() && !channel.AppendEntry(p.second.data(), static_cast<uint32_t>(p.second.size())))
            return false;
    }
    return true;
}

} // namespace

CItemList* ReceiveB(const std::vector<Packet>& packets)
{
    CCaptureChannelB channel(false);
    if (!Load(channel, packets))
        return nullptr;
    uint8_t first[48];
    // The receive routine gets the first header as an argument, so it must leave the channel
    // beforehand.
    if (!channel.ReceivePacket(first, 48, 0))
        return nullptr;
    return ReceiveFamilyB(&channel, first, 48);
}

CItemList* ReceiveC(const std::vector<Packet>& packets)
{
    CCaptureChannelC channel(false);
    if (!Load(channel, packets))
        return nullptr;
    uint8_t first[38];
    if (!channel.ReceivePacket(first, 38, 0))
        return nullptr;
    return ReceiveFamilyC(&channel, first, 38);
}
