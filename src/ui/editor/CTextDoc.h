#pragma once
// A program text document: one entry of an item of a catalog document,
// shown and edited by a CTextView. It has no file of its own: saving
// stores the text into the item, which makes the catalog modified and
// shows it in the catalog's views; the catalog writes the file. Its title
// is the catalog's file name followed by the entry's name in parentheses,
// "file(name)". It keeps the model line of its item whatever the program's
// current model line becomes. The catalog keeps it in its list of editors
// (ICatalogEditor) and closes it before it closes itself.

#include "platform/ModelLineTypes.h"
#include "ui/catalog/ICatalogEditor.h"
#include "ui/docview/CRkDocument.h"

#include <QString>

#include <cstdint>

class CCatalogDoc;
class CRkMultiDocTemplate;
class CTextView;

class CTextDoc : public CRkDocument, public ICatalogEditor {
public:
    CTextDoc();
    ~CTextDoc() override;

    // Opens an editor of `entry` of `item` in `catalog` through the text
    // template. `name` is the catalog's path (or title while unsaved), a
    // line feed and the entry's name. Null when none was opened.
    static CTextDoc* OpenEntry(CRkMultiDocTemplate& textTemplate, CCatalogDoc& catalog, CTelvaObject* item,
                               int entry, const QString& name);

    CTelvaObject* Item() const { return m_pItem; }
    int Entry() const { return m_nEntry; }
    CCatalogDoc* CatalogDocument() const { return m_pCatalog; }
    // The model line of the item (B or C).
    ItemFamily Family() const { return m_family; }
    const QString& CatalogPath() const { return m_strCatalogPath; }
    const QString& ItemName() const { return m_strItemName; }
    CTextView* View() const;

    // The framework's side. New and open both take the entry the opener
    // asked for; no file is read. SetPathName splits the name into the
    // catalog's path and the entry's name and makes the title; the text
    // document itself has no path (no file of its own to find or reopen).
    bool OnNewDocument() override;
    bool OnOpenDocument(const QString& path) override;
    void SetPathName(const QString& path, bool addToRecent = true) override;
    // Save: stores the text into the item when it changed.
    bool DoFileSave() override;
    void OnCloseDocument() override;

    // What the catalog asks of its editors.
    CTelvaObject* EditedItem() const override { return m_pItem; }
    int EditedEntry() const override { return m_nEntry; }
    bool IsEditorModified() const override { return IsModified(); }
    bool StoreIntoItem() override;
    bool SaveEditorChanges() override { return SaveModified(); }
    void ActivateEditor() override;
    void CloseEditor() override;

private:
    bool TakeRequest();

    struct Request {
        CCatalogDoc* catalog;
        CTelvaObject* item;
        int entry;
    };
    static inline const Request* s_pRequest = nullptr;

    CTelvaObject* m_pItem = nullptr;
    int16_t m_nEntry = 0;
    CCatalogDoc* m_pCatalog = nullptr;
    ItemFamily m_family = ItemFamily::C;
    QString m_strCatalogPath;
    QString m_strItemName;
};
