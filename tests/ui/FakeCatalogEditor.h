/*
 * Lets a test watch how a catalog document treats its editors without opening a text window. While
 * a CFakeEditorOpener lives, the hook it sets in CCatalogDoc answers each open request with a new
 * fake, which stays in the opener's list. The fake then logs store, save, activate and close
 * requests in the order they come.
 */
#pragma once
// An editor on a catalog entry that records what its catalog asks of it,
// standing in for the program editor.

#include "ui/catalog/CCatalogDoc.h"
#include "ui/catalog/ICatalogEditor.h"

#include <memory>
#include <string>
#include <vector>

class CFakeCatalogEditor : public ICatalogEditor {
public:
    CFakeCatalogEditor(CCatalogDoc* catalog, CTelvaObject* item, int entry) : catalog(catalog), item(item), entry(entry)
    {
    }
    CTelvaObject* EditedItem() const override { return item; }
    int EditedEntry() const override { return entry; }
    bool IsEditorModified() const override { return modified; }
    bool StoreIntoItem() override
    {
        calls.push_back("store");
        // Clears the flag as a real store would, so a test must set modified again before a second
        // round.
        modified = false;
        return true;
    }
    bool SaveEditorChanges() override
    {
        calls.push_back("save");
        // With refuse set, the save is still logged but reports failure; modified is left alone
        // either way.
        return !refuse;
    }
    void ActivateEditor() override { calls.push_back("activate"); }
    void CloseEditor() override
    {
        calls.push_back("close");
        // Only a mark: the object lives on in the opener's list, so its calls can be read after
        // the close.
        closed = true;
    }

    CCatalogDoc* catalog;
    CTelvaObject* item;
    int entry;
    bool modified = false;
    bool refuse = false;
    bool closed = false;
    std::vector<std::string> calls;
};

// Keeps the editors the catalog opens while it is installed.
class CFakeEditorOpener {
public:
    CFakeEditorOpener()
    {
        CCatalogDoc::SetEditorOpener([this](CCatalogDoc& catalog, CTelvaObject* item, int entry, const QString& name) {
            names << name;
            editors.push_back(std::make_unique<CFakeCatalogEditor>(&catalog, item, entry));
            // The catalog gets a bare pointer; ownership stays in editors, and the unique_ptr
            // keeps the address valid when the vector grows.
            return editors.back().get();
        });
    }
    // The hook captured this, so it must be emptied before the lists it writes to are destroyed.
    ~CFakeEditorOpener() { CCatalogDoc::SetEditorOpener({}); }
    CFakeEditorOpener(const CFakeEditorOpener&) = delete;
    CFakeEditorOpener& operator=(const CFakeEditorOpener&) = delete;

    QStringList names;
    std::vector<std::unique_ptr<CFakeCatalogEditor>> editors;
};
