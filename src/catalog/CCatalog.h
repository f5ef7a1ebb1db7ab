#pragma once
// A catalog document without its window: the items of one model line
// (owned), the line they belong to, the file they came from or went to and
// whether they changed since. The operations that need no window live
// here: reading and writing by extension, adding items with the overwrite
// question, paste, delete, a new program, conversion to the other line.
// Windows and the command line observe the catalog and show what it says.
//
// Messages go through the message seam; a failing operation has shown
// its message when it returns.

#include "calctext/ModelLine.h"
#include "items/CTelvaObject.h"

#include <functional>
#include <string>
#include <vector>

class CCatalog;

// One line of a selection: an item, or one entry of it.
struct CSelectionRecord {
    CTelvaObject* item;
    int entry;  // the entry (header) index, or -1 for the whole item
};

// What happened to a catalog, as its observers hear it.
struct CCatalogChange {
    enum class Kind {
        Added,      // items were appended (`added`), others may have taken contents (`replaced`)
        Replaced,   // existing items took new contents (`replaced`)
        Removed,    // items or entries were removed (`gone`; `replaced` lost entries only)
        Converted,  // the whole list became its conversion to the other line
        Loaded,     // the whole list was read from a file or handed over new
        Saved,      // written to Path(); the modified flag is cleared
        Modified,   // only the modified flag changed
    };
    Kind kind;
    std::vector<CTelvaObject*> added;      // new top-level items, still in the list
    std::vector<CTelvaObject*> replaced;   // items still in the list whose contents changed
    // Items that no longer exist; for comparing with pointers kept
    // elsewhere, never to be dereferenced.
    std::vector<const CTelvaObject*> gone;

    // Every item pointer kept from before the change is stale.
    bool ItemsRenewed() const { return kind == Kind::Converted || kind == Kind::Loaded; }
};

class ICatalogObserver {
public:
    virtual ~ICatalogObserver() = default;
    // Called after the change; the catalog is in its new state.
    virtual void CatalogChanged(CCatalog& catalog, const CCatalogChange& change) = 0;
};

// How one item went into a list.
enum class AddResult {
    Added,     // appended (the item itself with ownership, else its copy)
    Merged,    // a list item took its contents
    Declined,  // the overwrite question was answered Cancel: nothing changed
    Failed,    // nothing changed; the message is shown; the item stays with the caller
    None,      // there was nothing to add (a new program without a name)
};

struct CAddOutcome {
    AddResult result;
    // The list item that holds it: the appended or merging item, for a
    // declined one the item that would have been overwritten; null when
    // failed.
    CTelvaObject* item;
};

enum class SaveOutcome {
    Failed,           // nothing written (message shown); still modified
    Written,
    EmptyDeleted,     // an empty list: the user let the file be deleted (close the window)
    EmptyKept,        // an empty list: nothing written, the file left alone
};

class CCatalog {
public:
    // An empty document of the family (B or C).
    explicit CCatalog(ItemFamily family = ItemFamily::C);
    ~CCatalog();
    CCatalog(const CCatalog&) = delete;
    CCatalog& operator=(const CCatalog&) = delete;

    // The document's list; the same list object for the catalog's life.
    CItemList* Items() const { return m_items; }
    bool IsEmpty() const { return m_items->empty(); }
    ItemFamily Family() const { return m_family; }
    const std::string& Path() const { return m_path; }
    bool IsModified() const { return m_modified; }
    // Tells the observers (Modified) when the flag changes.
    void SetModified(bool modified);

    void AddObserver(ICatalogObserver* observer);
    void RemoveObserver(ICatalogObserver* observer);

    // A new document holding `items` (a received list; null for none) of
    // the family: modified when it holds anything. The catalog takes the
    // items; the emptied list stays the caller's.
    void NewDocument(ItemFamily family, CItemList* items);
    // Reads a catalog file (".cat") or raw item file (".tlv"), the case of
    // the extension ignored; another extension gives 6004. The family
    // becomes that of the first item. False leaves the document as it was.
    bool Open(const std::string& path);
    // Writes the list by the extension (6004 for another). An empty list
    // writes nothing: the user is asked (6102) whether to delete the file.
    // Every outcome but Failed clears the modified flag; Written also
    // makes `path` the document's path.
    SaveOutcome Save(const std::string& path);
    // Save for `family` (B or C). For the other line the list is converted
    // first (a conversion that keeps nothing shows 6301 and fails), and the
    // converted list becomes the document's only once it is written: a
    // failure leaves the list, the line, the path and the file as they
    // were. An empty list is saved as Save does, its line kept. A failed
    // save never removes a file that existed before; a file it created
    // itself goes. `leftOut` gets the names of the entries left out.
    SaveOutcome SaveAs(const std::string& path, ItemFamily family, std::vector<std::string>* leftOut = nullptr);

    // The name the save dialog proposes: the path name; without one and
    // with `replace` the title cut to 8 characters and before the first of
    // space # % ; / \, followed by the default extension ".cat".
    static std::string ProposeSaveName(const std::string& pathName, const std::string& title, bool replace);

    // The list item that already holds an entry of the item's name, or null.
    static CTelvaObject* FindSameEntry(CItemList* list, CTelvaObject* item);
    // Adds one item to the list, asking (6101) before an entry of the same
    // name is overwritten. With ownership the catalog takes the item
    // whatever happens, except when it fails; without, only copies of it
    // go into the list.
    static CAddOutcome AddItemWithPrompt(CItemList* list, CTelvaObject* item, bool takeOwnership);
    // AddItemWithPrompt for every item of `source` in order; stops at the
    // first failure (false). With ownership each handled item leaves the
    // source, so afterwards it holds the failed one and those not reached.
    static bool AddItemsWithPrompt(CItemList* list, CItemList* source, bool takeOwnership,
                                   std::vector<CAddOutcome>* outcomes = nullptr);

    // The same on this document: marks it modified and tells the observers
    // when something went in.
    CAddOutcome AddItem(CTelvaObject* item, bool takeOwnership);
    bool AddItems(CItemList* source, bool takeOwnership, std::vector<CAddOutcome>* outcomes = nullptr);

    // Whether a paste or drop of `items` is allowed: they are not empty
    // and the document is empty or every one has the compatibility group of
    // the document's first item.
    bool CanTake(const CItemList* items) const;
    // Paste of the copy list (which stays as it is). Items of the other
    // line are converted after the question 6300 (`beforeConversion` runs
    // once it is answered OK: the window closes its editors); a conversion
    // that keeps nothing shows 6301. `leftOut` gets the names of the
    // entries the conversion left out. False when adding failed.
    bool Paste(CItemList* items, std::vector<CAddOutcome>* outcomes = nullptr,
               std::vector<std::string>* leftOut = nullptr, const std::function<void()>& beforeConversion = {});

    // Whether New item is allowed: an empty document, or one whose first
    // item is no backup (compatibility group 2).
    bool CanCreateItem() const;
    // A new empty program of the document's family named `escapeName`
    // (capital letters, escape text), added with the overwrite question.
    // None when the name gives no bytes.
    CAddOutcome NewProgram(const std::string& escapeName);

    // Removes the records (in line order) from the last to the first: an
    // entry's header with its data, then the item when it has no entry
    // left; a whole item; then every group the removal left empty.
    void Delete(const std::vector<CSelectionRecord>& records);

    // Converts the whole list to `target` (the other line). A conversion
    // that keeps nothing shows 6301 and leaves the document empty; either
    // way the document is of the target line afterwards. False when
    // nothing was kept. `leftOut` gets the names of the entries left out.
    bool ConvertToLine(ItemFamily target, std::vector<std::string>* leftOut = nullptr);

    // An item of the list changed outside (the editor stored its text):
    // modified, and the observers are told (Replaced).
    void ItemChanged(CTelvaObject* item);

private:
    void Notify(const CCatalogChange& change);
    void ReplaceItems(CItemList* items);

    CItemList* m_items;
    ItemFamily m_family;
    std::string m_path;
    bool m_modified = false;
    std::vector<ICatalogObserver*> m_observers;
};

// Copies of the records as Copy makes them: the item's Duplicate of the
// entry (or of the whole item), its WrapForCatalog, merged into one list.
// Null when a copy failed.
CItemList* CopySelection(const std::vector<CSelectionRecord>& records);

// The family of the list's first item (B or C), else `fallback`.
ItemFamily FamilyOfList(const CItemList* list, ItemFamily fallback);

// The list converted to `target` (B or C, the other line than the list's):
// a new list the caller owns; the source stays as it is. A conversion that
// keeps nothing gives null, with 6301 when `reportLoss`, else an empty
// list. Null after a failure (message shown) and for a list already of
// the target line. When something was kept, `leftOut` gets the names
// (calculator bytes) of the entries, as the view shows them, that have no
// counterpart in the result.
CItemList* ConvertItems(CItemList* list, ItemFamily target, std::vector<std::string>* leftOut = nullptr,
                        bool reportLoss = true);
