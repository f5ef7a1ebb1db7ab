/*
 * Holds one list of calculator items together with its family, path and modified flag, and carries
 * out loading, saving, adding, pasting, deleting and converting on it. Additions go through
 * AddItemWithPrompt, which looks for a matching entry, asks if there is one, and then merges or
 * appends. SaveAs, Paste and ConvertToLine share ConvertItems for the other family. Operations
 * that change the document update the members first and call Notify last, so an observer reads the
 * finished state. The list object stays the same throughout; only its contents are swapped.
 */
#include "catalog/CCatalog.h"

#include "calctext/TokenConvert.h"
#include "catalog/CCatalogOutline.h"
#include "catalog/CatalogFiles.h"
#include "items/CTlv4ProgramFile.h"
#include "items/familyc/CTlv5ProgramFile.h"
#include "items/familyc/ModelConversion.h"
#include "platform/Messages.h"
#include "platform/MessageIds.h"
#include "platform/QuietMessages.h"
#include "platform/SaveFile.h"
#include "platform/StringTable.h"

#include <algorithm>
#include <cstdio>
#include <new>

#include <sys/stat.h>

namespace {

CTelvaObject* FirstSameItem(CItemList* list, CTelvaObject* item)
{
    // Only the list's own level is searched; the children of groups are not visited.
    for (CTelvaObject* q : *list)
        if (q && q->IsSameItem(item))
            return q;
    return nullptr;
}

// Down through groups that hold a single child.
CTelvaObject* Innermost(CTelvaObject* item)
{
    // Stops at an item with no child, with several, or with a null only child, so the result can
    // be the argument itself.
    while (item->GetChildCount() == 1 && item->GetChildren()->front())
        item = item->GetChildren()->front();
    return item;
}

bool HasEntryNamed(CTelvaObject* item, const std::string& entry)
{
    int count = item->GetEntryCount();
    // An item without entries is still asked for entry name 0, so it can match by the name it
    // gives there.
    if (count == 0)
        return item->GetEntryName(0) == entry;
    for (int e = 0; e < count; ++e)
        if (item->GetEntryName(e) == entry)
            return true;
    return false;
}

// Groups are searched through their children, never matched themselves.
CTelvaObject* FindEntryIn(CItemList* list, const std::string& name, const std::string& entry)
{
    for (CTelvaObject* s : *list) {
        if (!s)
            continue;
        if (s->GetChildCount() > 0) {
            if (CTelvaObject* found = FindEntryIn(s->GetChildren(), name, entry))
                return found;
            continue;
        }
        // "Item0" works as a wildcard here: the display name alone decides, whatever the entries
        // are called. Any other name must equal one of the entry names.
        if (s->GetDisplayName() == name && (entry == "Item0" || HasEntryNamed(s, entry)))
            return s;
    }
    return nullptr;
}

// The name the overwrite question shows for the item.
std::string OverwriteName(CTelvaObject* item)
{
    static const char* const kShownByKind[] = {"F-Mem", "Alpha-Mem", "CAS", "F-mem", "Var mem"};
    std::string display = item->GetDisplayName();
    // Zero or one entry: the entry's own name. Two or more: the display name, since no single
    // entry stands for them all.
    std::string name = item->GetEntryCount() < 2 ? item->GetEntryName(0) : display;
    if (name.empty() || name == "Item0")
        name = display;
    // For these display names the kind wins over the entry name. The comparison is exact, so
    // "F-Mem" and "F-mem" are separate rows.
    for (const char* kind : kShownByKind)
        if (display == kind)
            name = display;
    if (name.find('\x99') != std::string::npos)
        name = TokenBytesToText(name, item->GetFamily(), false);
    return name;
}

// The outcome names the list item that took the contents, not the item they came from.
CAddOutcome MergeInto(CTelvaObject* into, CTelvaObject* item, bool takeOwnership)
{
    if (!into->TakeContents(item, takeOwnership))
        return {AddResult::Failed, nullptr};
    return {AddResult::Merged, into};
}

CAddOutcome Append(CItemList* list, CTelvaObject* item, bool takeOwnership)
{
    CTelvaObject* added = takeOwnership ? item : item->Duplicate();
    if (!added)
        return {AddResult::Failed, nullptr};
    // A push_back that throws leaves the list as it was, so Failed means nothing changed.
    try {
        list->push_back(added);
    } catch (const std::bad_alloc&) {
        // Only a copy made here is deleted. An item handed over with ownership stays with the
        // caller after Failed.
        if (added != item)
            delete added;
        ShowError(kMsgOutOfMemory);
        return {AddResult::Failed, nullptr};
    }
    return {AddResult::Added, added};
}

// The group of the list (at any depth) whose children hold `item`; null
// for a top-level item or one not in the list.
CTelvaObject* FindParentGroup(CItemList* list, CTelvaObject* item, CTelvaObject* group = nullptr)
{
    for (CTelvaObject* q : *list) {
        // `group` is the item whose children are being scanned. It is null at the top level, so a
        // top-level hit looks the same as a miss.
        if (q == item)
            return group;
        if (q && q->GetChildCount() > 0)
            if (CTelvaObject* found = FindParentGroup(q->GetChildren(), item, q))
                return found;
    }
    return nullptr;
}

// Tells a top-level item from an absent one, which FindParentGroup cannot. `item` is only
// compared, never dereferenced, so a pointer to an item already freed may be passed.
bool HoldsItem(CItemList* list, CTelvaObject* item)
{
    for (CTelvaObject* q : *list)
        if (q == item || (q && q->GetChildCount() > 0 && HoldsItem(q->GetChildren(), item)))
            return true;
    return false;
}

// Must run before the item is removed, while its children can still be reached. The item comes
// first, then its descendants.
void CollectTree(CTelvaObject* item, std::vector<const CTelvaObject*>& out)
{
    out.push_back(item);
    if (item->GetChildCount() > 0)
        for (CTelvaObject* child : *item->GetChildren())
            if (child)
                CollectTree(child, out);
}

// The items the view does not show ("Special" children): they hold
// settings by which other items of the list are converted.
void CollectHidden(CItemList* list, std::vector<CSelectionRecord>& hidden)
{
    for (CTelvaObject* item : *list) {
        if (!item || item->GetChildCount() == 0)
            continue;
        // The same substring test by which the outline hides children. A top-level item is not
        // tested itself, only what lies below it.
        for (CTelvaObject* child : *item->GetChildren())
            if (child && child->GetDisplayName().find("Special") != std::string::npos)
                hidden.push_back(CSelectionRecord {child, -1});
        CollectHidden(item->GetChildren(), hidden);
    }
}

// The shown entries (leaf lines of the unfolded view) whose copy, with the
// hidden settings beside it, converts to nothing.
std::vector<std::string> EntriesLeftOut(CItemList* source)
{
    std::vector<std::string> names;
    CQuietMessages silent(CQuietMessages::Answer::No);
    // Slot 0 is reserved for the entry under test. The hidden items are appended after it and take
    // part in every trial.
    std::vector<CSelectionRecord> records(1);
    CollectHidden(source, records);
    CCatalogOutline outline(source);
    outline.UnfoldAll();
    for (const CCatalogOutline::Line& line : outline.Lines()) {
        // After UnfoldAll a line with children or entries carries '-', so a blank marker leaves
        // just the leaves.
        if (line.marker != ' ')
            continue;
        records[0] = CSelectionRecord {line.item, line.entry};
        ListPtr one(CopySelection(records));
        ListPtr converted(one ? ConvertItemList(one.get()) : nullptr);
        // A copy that failed counts as left out too, like a conversion that gives null or an empty
        // list.
        if (!converted || converted->empty())
            names.push_back(line.name);
    }
    return names;
}

} // namespace

// --- free helpers -----------------------------------------------------------

CItemList* CopySelection(const std::vector<CSelectionRecord>& records)
{
    ListPtr copies(new (std::nothrow) CItemList);
    if (!copies)
        return nullptr;
    // One failing record gives null for the whole selection rather than a partial list. Records
    // with a null item are passed over.
    for (const CSelectionRecord& record : records) {
        if (!record.item)
            continue;
        CTelvaObject* copy = nullptr;
        if (record.entry >= 0) {
            // Duplicate takes an array of entry indices with its length; a single entry is an
            // array of one.
            int16_t header = static_cast<int16_t>(record.entry);
            copy = record.item->Duplicate(&header, 1);
        } else {
            copy = record.item->Duplicate();
        }
        if (!copy)
            return nullptr;
        CTelvaObject* wrapped = copy->WrapForCatalog();
        // When wrapping fails the copy still belongs here. After success only `wrapped` is
        // followed, and it is deleted here if the list does not accept it.
        if (!wrapped) {
            delete copy;
            return nullptr;
        }
        if (!AddOrMerge(copies.get(), wrapped, true)) {
            delete wrapped;
            return nullptr;
        }
    }
    return copies.release();
}

ItemFamily FamilyOfList(const CItemList* list, ItemFamily fallback)
{
    return ItemFamilyFromCode(ListFamily(list, static_cast<int>(fallback)));
}

CItemList* ConvertItems(CItemList* list, ItemFamily target, std::vector<std::string>* leftOut, bool reportLoss)
{
    if (leftOut)
        leftOut->clear();
    if (target != ItemFamily::B && target != ItemFamily::C)
        return nullptr;
    // `target` is B or C by now, so the fallback None cannot equal it, and a list without a known
    // family goes on to the conversion.
    if (list && !list->empty() && FamilyOfList(list, ItemFamily::None) == target)
        return nullptr;
    ListPtr converted(list && !list->empty() ? ConvertItemList(list) : nullptr);
    // ConvertItemList is not told the target, so the family of its result is checked as well as
    // that there is a result with items in it.
    bool kept = converted && !converted->empty() && FamilyOfList(converted.get(), ItemFamily::None) == target;
    if (!kept) {
        // Nothing of the other line's kinds, or a failure (whose message, if
        // any, has been shown): either way the data is lost.
        if (reportLoss) {
            ShowError(kMsgConversionLost);
            return nullptr;
        }
        if (!converted)
            return nullptr;
        // An empty list, unlike null, tells the caller that the conversion ran but kept nothing.
        // Anything of the wrong family in it is destroyed first.
        DestroyItems(converted.get());
        return converted.release();
    }
    // This converts the source again, one shown entry at a time, so it costs far more than the
    // conversion itself. Callers that pass null for `leftOut` skip it.
    if (leftOut)
        *leftOut = EntriesLeftOut(list);
    return converted.release();
}

// --- the document -----------------------------------------------------------

CCatalog::CCatalog(ItemFamily family) : m_items(new CItemList), m_family(family) {}

// Observers are not told of the end, so one that outlives the catalog has to drop its pointer by
// itself.
CCatalog::~CCatalog()
{
    DestroyList(m_items);
}

void CCatalog::SetModified(bool modified)
{
    // An unchanged flag sends nothing, so an observer can set the value it was just told without
    // starting another round.
    if (m_modified == modified)
        return;
    m_modified = modified;
    Notify(CCatalogChange {CCatalogChange::Kind::Modified, {}, {}, {}});
}

void CCatalog::AddObserver(ICatalogObserver* observer)
{
    // Null and repeated registrations are ignored: each observer hears a change once, and one
    // RemoveObserver is enough.
    if (observer && std::find(m_observers.begin(), m_observers.end(), observer) == m_observers.end())
        m_observers.push_back(observer);
}

void CCatalog::RemoveObserver(ICatalogObserver* observer)
{
    m_observers.erase(std::remove(m_observers.begin(), m_observers.end(), observer), m_observers.end());
}

void CCatalog::Notify(const CCatalogChange& change)
{
    // An observer may go away while it hears of the change.
    std::vector<ICatalogObserver*> observers = m_observers;
    // The loop runs over the copy, so callbacks may add or remove observers without upsetting it.
    // The lookup in the live list skips one removed meanwhile; one added during the round first
    // hears the next change.
    for (ICatalogObserver* observer : observers)
        if (std::find(m_observers.begin(), m_observers.end(), observer) != m_observers.end())
            observer->CatalogChanged(*this, change);
}

// Swapping the contents keeps the list object that Items() hands out. Null just empties the
// document. `items` must not be m_items itself, whose items are destroyed before the swap. All
// item pointers from before are stale afterwards, so callers follow with a Loaded or Converted
// notice.
void CCatalog::ReplaceItems(CItemList* items)
{
    DestroyItems(m_items);
    if (items)
        m_items->swap(*items);
}

void CCatalog::NewDocument(ItemFamily family, CItemList* items)
{
    ReplaceItems(items);
    m_family = family;
    m_path.clear();
    // Read after the swap, so it reflects the new contents: items handed over have no file yet and
    // count as unsaved.
    m_modified = !m_items->empty();
    Notify(CCatalogChange {CCatalogChange::Kind::Loaded, {}, {}, {}});
}

bool CCatalog::Open(const std::string& path)
{
    int family = 0;
    ListPtr list(ReadItemFile(path, static_cast<int>(m_family), &family));
    // The file was read into a list of its own, so a failure returns before any member has been
    // touched.
    if (!list)
        return false;
    ReplaceItems(list.get());
    m_family = ItemFamilyFromCode(family);
    m_path = path;
    m_modified = false;
    Notify(CCatalogChange {CCatalogChange::Kind::Loaded, {}, {}, {}});
    return true;
}

SaveOutcome CCatalog::Save(const std::string& path)
{
    // Checked before the question about an empty list, so a path of another kind never gets as far
    // as being deleted.
    if (CheckItemFileKind(path) == EItemFileKind::None)
        return SaveOutcome::Failed;
    SaveOutcome outcome = SaveOutcome::Written;
    if (!m_items->empty()) {
        if (!WriteItemFile(path, m_items))
            return SaveOutcome::Failed;
        m_path = path;
    } else if (AskQuestion(kMsgNoItems, MB_OKCANCEL, path.c_str()) == IDOK) {
        // The result of remove is not used: a path where no file exists gives EmptyDeleted as
        // well.
        std::remove(path.c_str());
        outcome = SaveOutcome::EmptyDeleted;
    } else {
        outcome = SaveOutcome::EmptyKept;
    }
    // Both empty outcomes get here too. They clear the flag and send Saved, but leave m_path as it
    // was.
    m_modified = false;
    Notify(CCatalogChange {CCatalogChange::Kind::Saved, {}, {}, {}});
    return outcome;
}

SaveOutcome CCatalog::SaveAs(const std::string& path, ItemFamily family, std::vector<std::string>* leftOut)
{
    if (leftOut)
        leftOut->clear();
    struct stat before {};
    // Noted before anything is written, so the cleanup at the end can tell a file made by this
    // call from one that was already there.
    const bool existed = ::stat(path.c_str(), &before) == 0;
    SaveOutcome outcome = SaveOutcome::Failed;
    // No conversion is needed for the same family or an empty list, and none is possible for a
    // family other than B and C. Save does the work and m_family stays.
    if (family == m_family || m_items->empty() || (family != ItemFamily::B && family != ItemFamily::C)) {
        outcome = Save(path);
    } else if (CheckItemFileKind(path) != EItemFileKind::None) {
        ListPtr converted(ConvertItems(m_items, family, leftOut));
        // ReplaceItems destroys the old items, so it must wait until the file is written; after it
        // there is no way back to the old document.
        if (converted && WriteItemFile(path, converted.get())) {
            ReplaceItems(converted.get());
            m_family = family;
            m_path = path;
            m_modified = false;
            // Converted goes out before Saved, so observers have dropped their stale item pointers
            // by the time they react to the save.
            Notify(CCatalogChange {CCatalogChange::Kind::Converted, {}, {}, {}});
            Notify(CCatalogChange {CCatalogChange::Kind::Saved, {}, {}, {}});
            outcome = SaveOutcome::Written;
        }
    }
    struct stat after {};
    // Only a regular file that appeared during this failed call is removed.
    if (outcome == SaveOutcome::Failed && !existed && ::stat(path.c_str(), &after) == 0 && S_ISREG(after.st_mode))
        std::remove(path.c_str());
    return outcome;
}

std::string CCatalog::ProposeSaveName(const std::string& pathName, const std::string& title, bool replace)
{
    // The path name comes back unchanged here even when it is empty; the title plays no part.
    if (!replace)
        return pathName;
    return ProposeFileName(pathName, title, LoadString(kStrCatalogExtension));
}

CTelvaObject* CCatalog::FindSameEntry(CItemList* list, CTelvaObject* item)
{
    if (!list || !item)
        return nullptr;
    // A group around a single item is looked through, so a wrapped item is compared by the name of
    // what it holds.
    CTelvaObject* inner = Innermost(item);
    bool descended = inner != item;
    // Several entries in one: only the item as a whole can be the same.
    if (inner->GetChildCount() > 1 || (descended && inner->GetEntryCount() > 1))
        return FirstSameItem(list, item);
    // An unwrapped item with three entries is looked up as "Item0", so its display name alone
    // decides. With one entry, that entry's name must be found too.
    std::string entry = inner->GetEntryCount() > 1 ? "Item0" : inner->GetEntryName(0);
    return FindEntryIn(list, inner->GetDisplayName(), entry);
}

CAddOutcome CCatalog::AddItemWithPrompt(CItemList* list, CTelvaObject* item, bool takeOwnership)
{
    if (!list || !item)
        return {AddResult::Failed, nullptr};
    // Two separate searches: `target` is a top-level item that counts as the same, `existing` an
    // entry of the same name at any depth. The second decides whether to ask, and the first is
    // preferred as the place to merge into.
    CTelvaObject* target = FirstSameItem(list, item);
    if (CTelvaObject* existing = FindSameEntry(list, item)) {
        if (AskQuestion(kMsgOverwrite, MB_OKCANCEL, OverwriteName(item).c_str()) != IDOK) {
            // A declined item is used up as well. With ownership the caller may touch the item
            // again only after Failed.
            if (takeOwnership)
                delete item;
            return {AddResult::Declined, target ? target : existing};
        }
        if (target)
            return MergeInto(target, item, takeOwnership);
        // Contents only go into an item of the same kind: anything else
        // would take none of them, and the answer would lose the item. A
        // group around the entry gives it up; failing all, it is added.
        if (existing->IsSameItem(item))
            return MergeInto(existing, item, takeOwnership);
        CTelvaObject* inner = Innermost(item);
        if (inner != item && existing->IsSameItem(inner)) {
            // `inner` is still part of `item`, so it is offered without ownership and `item` is
            // deleted whole afterwards. If the contents are refused, `item` is left intact for the
            // caller.
            if (!existing->TakeContents(inner, false))
                return {AddResult::Failed, nullptr};
            if (takeOwnership)
                delete item;
            return {AddResult::Merged, existing};
        }
        return Append(list, item, takeOwnership);
    }
    // No entry of that name was found, so the contents go in without a question.
    if (target)
        return MergeInto(target, item, takeOwnership);
    return Append(list, item, takeOwnership);
}

bool CCatalog::AddItemsWithPrompt(CItemList* list, CItemList* source, bool takeOwnership,
                                  std::vector<CAddOutcome>* outcomes)
{
    // Adding a list to itself would change the vector while it is being walked, so it counts as
    // done.
    if (!source || source == list)
        return true;
    if (!list)
        return false;
    size_t next = 0;
    while (next < source->size()) {
        CTelvaObject* item = (*source)[next];
        // A null slot gets the outcome None, which keeps `outcomes` in step with the source items.
        CAddOutcome outcome = item ? AddItemWithPrompt(list, item, takeOwnership) : CAddOutcome {AddResult::None, nullptr};
        if (outcomes)
            outcomes->push_back(outcome);
        if (outcome.result == AddResult::Failed)
            return false;
        // With ownership `next` stays 0 and the front item is handled each round. If b fails in
        // [a, b, c], a has been erased and [b, c] remains; the failed outcome has been recorded
        // already.
        if (takeOwnership)
            source->erase(source->begin() + static_cast<std::ptrdiff_t>(next));
        else
            ++next;
    }
    return true;
}

CAddOutcome CCatalog::AddItem(CTelvaObject* item, bool takeOwnership)
{
    CAddOutcome outcome = AddItemWithPrompt(m_items, item, takeOwnership);
    // Declined and Failed leave the flag alone and send no notice.
    if (outcome.result == AddResult::Added || outcome.result == AddResult::Merged) {
        m_modified = true;
        CCatalogChange change {outcome.result == AddResult::Added ? CCatalogChange::Kind::Added
                                                                  : CCatalogChange::Kind::Replaced,
                               {}, {}, {}};
        (outcome.result == AddResult::Added ? change.added : change.replaced).push_back(outcome.item);
        Notify(change);
    }
    return outcome;
}

bool CCatalog::AddItems(CItemList* source, bool takeOwnership, std::vector<CAddOutcome>* outcomes)
{
    std::vector<CAddOutcome> local;
    std::vector<CAddOutcome>& done = outcomes ? *outcomes : local;
    // `outcomes` may hold results of earlier calls; only those from `first` on belong to this
    // change.
    size_t first = done.size();
    bool ok = AddItemsWithPrompt(m_items, source, takeOwnership, &done);
    CCatalogChange change {CCatalogChange::Kind::Replaced, {}, {}, {}};
    for (size_t i = first; i < done.size(); ++i) {
        std::vector<CTelvaObject*>& into = done[i].result == AddResult::Added ? change.added : change.replaced;
        // Two source items can merge into the same list item, which is then reported once. An item
        // appended here that later takes contents stands in both lists.
        if ((done[i].result == AddResult::Added || done[i].result == AddResult::Merged) &&
            std::find(into.begin(), into.end(), done[i].item) == into.end())
            into.push_back(done[i].item);
    }
    // Also done after a failure: what went in before the failing item stays in the list and has to
    // be reported, while false is returned.
    if (!change.added.empty() || !change.replaced.empty()) {
        if (!change.added.empty())
            change.kind = CCatalogChange::Kind::Added;
        m_modified = true;
        Notify(change);
    }
    return ok;
}

bool CCatalog::CanTake(const CItemList* items) const
{
    if (!items || items->empty())
        return false;
    if (m_items->empty() || !m_items->front())
        return true;
    int group = m_items->front()->GetCompatibilityGroup();
    // One null or differing item refuses the whole list.
    return std::all_of(items->begin(), items->end(),
                       [group](CTelvaObject* item) { return item && item->GetCompatibilityGroup() == group; });
}

bool CCatalog::Paste(CItemList* items, std::vector<CAddOutcome>* outcomes, std::vector<std::string>* leftOut,
                     const std::function<void()>& beforeConversion)
{
    if (leftOut)
        leftOut->clear();
    if (!items || items->empty())
        return true;
    // With m_family as the fallback, a list without a known family counts as matching. Items go in
    // as copies, so the same list can be pasted again.
    if (FamilyOfList(items, m_family) == m_family)
        return AddItems(items, false, outcomes);
    // Cancel gives true, since false is kept for a failed add.
    if (AskQuestion(kMsgConvertForPaste, MB_OKCANCEL) != IDOK)
        return true;
    if (beforeConversion)
        beforeConversion();
    ListPtr converted(ConvertItems(items, m_family, leftOut));
    if (!converted)
        return true;
    return AddItems(converted.get(), true, outcomes);
}

bool CCatalog::CanCreateItem() const
{
    return m_items->empty() || !m_items->front() || m_items->front()->GetCompatibilityGroup() == 2;
}

CAddOutcome CCatalog::NewProgram(const std::string& escapeName)
{
    std::string upper = escapeName;
    // Only the letters a to z are raised; all other bytes stay as they are.
    for (char& c : upper)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    int line = m_family == ItemFamily::B ? 4 : 5;
    std::string name = TokenTextToBytes(upper, line, false);
    if (name.empty())
        return {AddResult::None, nullptr};
    CTelvaObject* item = nullptr;
    if (m_family == ItemFamily::B)
        item = new (std::nothrow) CTlv4ProgramFile;
    else
        item = new (std::nothrow) CTlv5ProgramFile;
    if (!item || item->CreateNew(name, std::string()) < 0) {
        delete item;
        ShowError(kMsgOutOfMemory);
        return {AddResult::Failed, nullptr};
    }
    // The item has been taken in every case but Failed, so only then is it deleted here.
    CAddOutcome outcome = AddItem(item, true);
    if (outcome.result == AddResult::Failed)
        delete item;
    return outcome;
}

void CCatalog::Delete(const std::vector<CSelectionRecord>& records)
{
    CCatalogChange change {CCatalogChange::Kind::Removed, {}, {}, {}};
    // Going backwards keeps the remaining entry indices valid. With entries 1 and 3 selected, 3
    // goes first and 1 still means the same entry; the other way round, 3 would have become 2.
    for (size_t k = records.size(); k-- > 0;) {
        CTelvaObject* item = records[k].item;
        // An earlier round may have removed the item, for instance as the child of a group.
        // HoldsItem only compares pointers, so this test must come before any use of it.
        if (!item || !HoldsItem(m_items, item))
            continue;
        // Taken while the item still exists: its removal may free it.
        CTelvaObject* parent = FindParentGroup(m_items, item);
        if (records[k].entry >= 0) {
            item->RemoveHeadersWithData(records[k].entry, 1);
            if (item->GetEntryCount() > 0) {
                change.replaced.push_back(item);
                continue;
            }
        }
        CollectTree(item, change.gone);
        RemoveItem(m_items, item);
        // A group left without children goes too, and so up the tree.
        while (parent && parent->GetChildCount() == 0) {
            // Looked up while `parent` is still in the list; once it is removed, the search could
            // not find the group above it.
            CTelvaObject* above = FindParentGroup(m_items, parent);
            change.gone.push_back(parent);
            RemoveItem(m_items, parent);
            parent = above;
        }
    }
    if (change.gone.empty() && change.replaced.empty())
        return;
    // An item that lost an entry first and went later is gone.
    change.replaced.erase(std::remove_if(change.replaced.begin(), change.replaced.end(),
                                         [&change](CTelvaObject* item) {
                                             return std::find(change.gone.begin(), change.gone.end(), item) !=
                                                    change.gone.end();
                                         }),
                          change.replaced.end());
    // std::unique drops only equal neighbours, hence the sort. An item that lost three entries was
    // pushed three times and is reported once.
    std::sort(change.replaced.begin(), change.replaced.end());
    change.replaced.erase(std::unique(change.replaced.begin(), change.replaced.end()), change.replaced.end());
    m_modified = true;
    Notify(change);
}

bool CCatalog::ConvertToLine(ItemFamily target, std::vector<std::string>* leftOut)
{
    if (leftOut)
        leftOut->clear();
    if (target == m_family || (target != ItemFamily::B && target != ItemFamily::C))
        return true;
    ListPtr converted(ConvertItems(m_items, target, leftOut));
    bool kept = converted != nullptr;
    // Null empties the document, and m_family changes even then.
    ReplaceItems(converted.get());
    m_family = target;
    m_modified = true;
    Notify(CCatalogChange {CCatalogChange::Kind::Converted, {}, {}, {}});
    return kept;
}

void CCatalog::ItemChanged(CTelvaObject* item)
{
    m_modified = true;
    CCatalogChange change {CCatalogChange::Kind::Replaced, {}, {}, {}};
    // A null item still marks the document modified and sends Replaced, with no items named.
    if (item)
        change.replaced.push_back(item);
    Notify(change);
}
