#pragma once
// A program editor opened on one entry of a catalog document's item. The
// catalog keeps a list of its editors (not owning them): before it is
// saved it has them store their text into their items, and before it
// closes (or converts its items) it closes them. An editor tells its
// catalog when it goes (CCatalogDoc::RemoveEditor) and when it stored its
// text (CCatalog::ItemChanged on the document's catalog).

class CTelvaObject;

class ICatalogEditor {
public:
    virtual ~ICatalogEditor() = default;

    // The entry it shows: the item and its entry (header) index.
    virtual CTelvaObject* EditedItem() const = 0;
    virtual int EditedEntry() const = 0;
    // Its text changed since it was last stored into the item.
    virtual bool IsEditorModified() const = 0;
    // Stores its text into the item; false when the item could not take
    // it (the editor has said why and keeps the text).
    virtual bool StoreIntoItem() = 0;
    // Before the catalog closes: the editor deals with its own changes as
    // its document does when it closes; false when the user refused.
    virtual bool SaveEditorChanges() = 0;
    // Brings its window to the front.
    virtual void ActivateEditor() = 0;
    // Closes it without a question (whatever it has not stored is lost).
    virtual void CloseEditor() = 0;
};
