/*
 * Takes in a run of items as one item, from the link or a file by the same loop. Each header
 * selects a member object, which then reads its own packets from the same source and joins the
 * child list. Conversion later walks the children in order of arrival and merges their lists into
 * one.
 */
#include "familya/CTlv3All.h"

#include "items/CRawItemFile.h"
#include "link/CLinkChannel.h"
#include "familya/FamilyAConvert.h"
#include "platform/Messages.h"
#include "platform/MessageIds.h"

#include <cstring>

bool CTlv3All::IsEndHeader(const uint8_t* bytes, uint16_t size)
{
    return bytes && size >= 2 && bytes[0] == 0x17 && bytes[1] == 0x17;
}

bool CTlv3All::TransferAll(const Source& source)
{
    m_headerFirst.assign(static_cast<size_t>(GetHeaderCount()), GetDataBlockCount());
    m_headerBlocks.assign(static_cast<size_t>(GetHeaderCount()), 0);
    for (;;) {
        if (GetHeaderCount() >= kEntryLimit)
            return RefuseMemoryFull(source);
        if (!TransferNextHeader(source))
            return false;
        uint16_t size = 0;
        const uint8_t* header = GetHeader(GetHeaderCount() - 1, &size);
        // Tested before the member is created, because 0x17, 0x17 is no item code and would be
        // refused as bad attributes.
        if (IsEndHeader(header, size))
            return true;
        CTelvaObject3* member = CreateFamilyAItem(header, size);
        // A nested "AL" would read the rest of the transfer as its own and
        // lets a crafted file recurse without limit.
        if (member && std::strcmp(member->GetClassName(), "CTlv3All") == 0) {
            delete member;
            member = nullptr;
        }
        // Without a class the packet lengths are unknown, so the member cannot be skipped and the
        // whole transfer ends.
        if (!member) {
            if (source.link)
                source.link->SendByte(CLinkChannel::codeBadAttributes);
            ShowError(kMsgBadAttributes);
            return false;
        }
        bool ok = member->AppendHeader(header, size, false) >= 0;
        if (!ok) {
            delete member;
            return RefuseMemoryFull(source);
        }
        ok = source.link ? member->ReceiveAllData(source.link) : member->ReadRawItemData(source.file);
        if (!ok) {
            delete member;
            return false;
        }
        // Until here the loop owns the member, and every failure path deletes it.
        member->SetParent(this);
        GetChildren()->push_back(member);
    }
}

CItemList* CTlv3All::ConvertToCatalogList()
{
    auto* result = new CItemList;
    for (CTelvaObject* child : *GetChildren()) {
        auto* member = dynamic_cast<CTelvaObject3*>(child);
        CItemList* list = member ? member->ConvertToCatalogList() : nullptr;
        // Skips a member that failed as well; a failure it noted is still seen by
        // ConvertFamilyAItem, which then drops the merged list.
        if (!list)
            continue;
        if (!MergeLists(result, list, true)) {
            DestroyList(list);
            DestroyList(result);
            familya::NoteConversionFailure();
            return nullptr;
        }
    }
    return result;
}
