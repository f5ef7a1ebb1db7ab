#pragma once
// What the sends of both model lines share: the answer to the
// calculator's "exists" reply, the walk over the headers of an item and
// their records, and the walk over a list with its groups. The family's
// item class (CTelvaObject4, CTelvaObject5) brings PrepareTransfer,
// SendHeader and SendData.

#include "items/CTelvaObject.h"
#include "link/CLinkChannel.h"

#include <cstdint>
#include <string>

// Answers the calculator's "exists" reply to a header with the user's
// answer to the overwrite question: Yes overwrites, No skips the entry,
// anything else (Cancel) stops the send. The question pause follows.
bool AnswerOverwrite(CLinkChannel* link, int answer);

// How the send of one header of an item went.
enum class HeaderSend { failed, itemEnds, declined, sent };

// Sends header `h` of `item` and, while the calculator accepts, its
// records, keeping the item's record count and position in `count` and
// `position`. A declined header counts the item's entries in a group; a
// declined member (or Cancel) ends the item's send.
template <class Item, class Index>
HeaderSend SendHeaderAndRecords(Item* item, CLinkChannel* link, int h, Index& count, Index& position)
{
    // PrepareTransfer may show the size of the record at `position`.
    position = 0;
    if (!link->IsGrouped())
        item->PrepareTransfer(link);
    if (!item->SendHeader(link, h))
        return HeaderSend::failed;
    if (link->LastCode() == CLinkChannel::codeAbort)
        return HeaderSend::itemEnds;
    bool declined = link->LastCode() == CLinkChannel::codeSkip;
    if (declined) {
        if (link->IsGrouped())
            link->CountUnits(static_cast<uint16_t>(item->GetEntryCount()));
        if (item->GetParent())
            return HeaderSend::itemEnds;
    }
    count = static_cast<Index>(item->GetRecordCount(h));
    for (position = 0; position < count; ++position) {
        if (link->LastCode() != CLinkChannel::codeAck)
            break;
        if (!item->SendData(link, h, position))
            return HeaderSend::failed;
    }
    return declined ? HeaderSend::declined : HeaderSend::sent;
}

// The send of a whole item: every header that way, `header` running over
// them. After each header the send goes on from, `afterHeader(h,
// declined)` may send more (false fails the send); a group then counts one
// unit.
template <class Item, class Index, class After>
bool SendHeadersAndRecords(Item* item, CLinkChannel* link, Index& header, Index& count, Index& position,
                           const After& afterHeader)
{
    for (header = 0; header < item->GetHeaderCount(); ++header) {
        HeaderSend outcome = SendHeaderAndRecords(item, link, header, count, position);
        if (outcome == HeaderSend::failed)
            return false;
        if (outcome == HeaderSend::itemEnds)
            return true;
        if (!afterHeader(static_cast<int>(header), outcome == HeaderSend::declined))
            return false;
        if (link->IsGrouped())
            link->CountUnit();
    }
    return true;
}

template <class Item, class Index>
bool SendHeadersAndRecords(Item* item, CLinkChannel* link, Index& header, Index& count, Index& position)
{
    return SendHeadersAndRecords(item, link, header, count, position, [](int, bool) { return true; });
}

// How the send of a list went; `cancelled`: the user stopped it at an
// overwrite question, which is no failure.
enum class ListSend { failed, cancelled, sent };

// Sends the items of `list` in order with their SendItem, a group by its
// members (items of another family are passed over). Every group sends its
// members; only a list file ("File" in its name) counts them as units of
// one progress range, `groupUnits(group)` of them.
template <class Item, class Units>
ListSend SendListItems(CLinkChannel* link, CItemList* list, const Units& groupUnits)
{
    for (CTelvaObject* p : *list) {
        if (p->GetChildCount() > 0) {
            std::string name = p->GetDisplayName();
            bool listFile = name.find("File") != std::string::npos;
            if (listFile) {
                link->BeginGroup(static_cast<uint16_t>(p->GetDataBlockLimit()));
                link->SetProgressItem(0, groupUnits(p), name, true);
            }
            ListSend members = SendListItems<Item>(link, p->GetChildren(), groupUnits);
            if (listFile)
                link->EndGroup();
            if (members == ListSend::failed)
                return ListSend::failed;
        } else {
            auto* item = dynamic_cast<Item*>(p);
            if (!item)
                continue;
            if (!item->SendItem(link))
                return ListSend::failed;
        }
        if (link->LastCode() == CLinkChannel::codeAbort)
            return ListSend::cancelled;
    }
    return ListSend::sent;
}
