#include "catalog/ItemFiles.h"

#include "calctext/TokenConvert.h"
#include "items/CRawItemFile.h"
#include "items/CTelvaObject4.h"
#include "items/CTextFile.h"
#include "items/FamilyBFiles.h"
#include "familya/CTelvaObject3.h"
#include "items/familyc/FamilyCFiles.h"
#include "items/ItemCompare.h"
#include "items/familyc/FamilyCCompare.h"
#include "platform/Messages.h"
#include "platform/MessageIds.h"
#include "platform/QuietMessages.h"

#include <cstring>

namespace {

bool IsFamilyB(const CItemList* list)
{
    return list && !list->empty() && list->front() && list->front()->GetFamily() == 4;
}

// Escape names are matched greedily, so bytes that stood side by side can
// read back as another code; only reading the file shows it. SYMBOLA RK
// items are compared by what their records mean (a zero may come back in
// another spelling), so only a real change asks the question.
bool CatalogReadsBack(const std::string& written, CItemList* list, bool familyB)
{
    CItemList* back = nullptr;
    {
        CQuietMessages silent(CQuietMessages::Answer::No);
        back = ReadCatalogFile(written);
    }
    bool same = back && (familyB ? SameItemLists(back, list) : SameFamilyCCatalogLists(back, list));
    DestroyList(back);
    return same;
}

// Walks the headers in file order; false when a header that ends the
// stream (a backup's) is followed by anything.
bool EndingHeaderIsLast(CItemList* list, bool& ended)
{
    for (CTelvaObject* item : *list) {
        if (!item)
            continue;
        if (item->GetChildCount() > 0) {
            if (!EndingHeaderIsLast(item->GetChildren(), ended))
                return false;
            continue;
        }
        for (int h = 0; h < item->GetHeaderCount(); ++h) {
            if (ended)
                return false;
            if (!item->NeedsEndPacket())
                ended = true;
        }
    }
    return true;
}

// The first item of the list (groups by their children) that would not
// read back from a file as it stands, named for the user; null when all
// are sound.
CTelvaObject4* FindUnsoundItem(CItemList* list, std::string& name)
{
    for (CTelvaObject* item : *list) {
        if (!item)
            continue;
        if (item->GetChildCount() > 0) {
            if (CTelvaObject4* bad = FindUnsoundItem(item->GetChildren(), name))
                return bad;
            continue;
        }
        auto* b = dynamic_cast<CTelvaObject4*>(item);
        int header = b ? b->FindUnsoundHeader() : -1;
        if (header < 0)
            continue;
        name = b->GetDisplayName();
        std::string entry = TokenBytesToText(b->PromptName(header), 4, false);
        if (!entry.empty() && entry != name)
            name += " " + entry;
        return b;
    }
    return nullptr;
}

// Items whose blocks do not match their headers are refused before
// anything is written: neither file form could be opened again, and the
// old file stays as it was.
bool AllItemsSound(CItemList* list, const std::string& fileName)
{
    std::string name;
    if (!FindUnsoundItem(list, name))
        return true;
    ShowError(kMsgUnsoundItem, name.c_str(), fileName.c_str());
    return false;
}

// A failure shown on the way (a read error, a line too long) fails the
// whole file, also where a reader took it for the end of its items: a
// document never gets part of a file.
CItemList* WholeFileOnly(CItemList* list, const CItemFileBase& file)
{
    if (list && file.FailureShown()) {
        DestroyList(list);
        return nullptr;
    }
    return list;
}

} // namespace

CItemList* ReadCatalogFile(const std::string& fileName)
{
    CTextFile reader;
    if (!reader.Open(fileName, CTextFile::modeRead))
        return nullptr;
    std::string first, second, keyword, value;
    if (!reader.ReadLine(first) || !reader.ReadLine(second))
        return nullptr;
    int next = GetToken(second, 0, ":", keyword);
    if (next < 0 || GetToken(second, next, ":", value) < 0) {
        // Not a catalog file at all; say so rather than fail silently.
        ShowError(kMsgBadFormat, fileName.c_str());
        return nullptr;
    }
    if (!reader.Rewind())
        return nullptr;
    CItemList* list = !value.empty() && IsFamilyCPacketTag(reinterpret_cast<const uint8_t*>(value.data()),
                                                           static_cast<int>(value.size()))
                          ? ReadFamilyCCatalog(&reader)
                          : ReadFamilyBCatalog(&reader);
    return WholeFileOnly(list, reader);
}

bool WriteCatalogFile(const std::string& fileName, CItemList* list)
{
    if (IsFamilyB(list) && !AllItemsSound(list, fileName))
        return false;
    CTextFile writer;
    if (!writer.CreateForSave(fileName))
        return false;
    if (list && !list->empty()) {
        bool familyB = IsFamilyB(list);
        bool ok = familyB ? WriteFamilyBCatalog(&writer, list) : WriteFamilyCCatalog(&writer, list);
        if (!ok || !writer.Flush()) {
            writer.AbandonSave();
            return false;
        }
        if (!CatalogReadsBack(writer.GetTempName(), list, familyB) &&
            AskQuestion(kMsgCatalogInexact, MB_YESNO, fileName.c_str()) != IDYES) {
            writer.AbandonSave();
            return false;
        }
    }
    return writer.CommitSave();
}

CItemList* ReadRawItemFile(const std::string& fileName)
{
    CRawItemFile file;
    if (!file.Open(fileName, CRawItemFile::modeRead))
        return nullptr;
    uint8_t colon = 0;
    if (!file.ReadExact(&colon, 1))
        return nullptr;
    if (colon != ':') {
        ShowError(kMsgBadFormat, fileName.c_str());
        return nullptr;
    }
    uint8_t header[CTelvaObject4::kHeaderSize];
    std::memset(header, 0xFF, sizeof header);
    if (!file.ReadExact(header, 4))
        return nullptr;
    enum { familyA, familyB, familyC } family;
    uint16_t length;
    if (IsFamilyCPacketTag(header, 4)) {
        family = familyC;
        length = 38;
    } else if (FamilyBFormatIndex(header) != 0) {
        family = familyB;
        length = CTelvaObject4::kHeaderSize;
    } else if (IsFamilyACode(header)) {
        family = familyA;
        length = 38;
    } else {
        ShowError(kMsgBadAttributes);
        return nullptr;
    }
    if (!file.ReadPacket(header, length, 4))
        return nullptr;
    switch (family) {
    case familyC:
        return WholeFileOnly(ReadFamilyCRaw(&file, header, length), file);
    case familyA:
        return WholeFileOnly(ReadFamilyARaw(&file, header, length), file);
    case familyB:
        break;
    }
    return WholeFileOnly(ReadFamilyBRaw(&file, header, length), file);
}

bool WriteRawItemFile(const std::string& fileName, CItemList* list)
{
    bool familyB = IsFamilyB(list);
    if (familyB) {
        if (!AllItemsSound(list, fileName))
            return false;
        bool ended = false;
        if (!EndingHeaderIsLast(list, ended)) {
            ShowError(kMsgRawOneBackup);
            return false;
        }
    }
    CRawItemFile file;
    if (!file.CreateForSave(fileName))
        return false;
    if (list && !list->empty()) {
        bool ok = familyB ? WriteFamilyBRaw(&file, list, false) : WriteFamilyCRaw(&file, list);
        if (!ok) {
            file.AbandonSave();
            return false;
        }
    }
    return file.CommitSave();
}
