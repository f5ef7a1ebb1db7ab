#pragma once
// The catalog document of the desktop program: a thin adapter over a core
// CCatalog (the items of one model line, read from and written to catalog
// and raw item files). It observes the catalog and tells its views about
// each change, asks for file names and model lines with the save dialog,
// answers whether it may close, and keeps the program editors opened on
// its entries.

#include "catalog/CCatalog.h"
#include "ui/docview/CRkDocument.h"
#include "ui/catalog/ICatalogEditor.h"

#include <QString>

#include <functional>
#include <vector>

class CRkChildFrame;

class CCatalogDoc : public CRkDocument, public ICatalogObserver {
public:
    // Opens an editor on an entry: the catalog, the item, its entry and the
    // editor's name (the catalog's path or title, a line feed, the entry's
    // name). Null when none was opened. The editor issue registers one;
    // without it every entry counts as one without a text form.
    using EditorOpener =
        std::function<ICatalogEditor*(CCatalogDoc& catalog, CTelvaObject* item, int entry, const QString& name)>;
    static void SetEditorOpener(EditorOpener opener);

    CCatalogDoc();
    ~CCatalogDoc() override;

    CCatalog& Catalog() { return m_catalog; }
    const CCatalog& Catalog() const { return m_catalog; }
    ItemFamily Family() const { return m_catalog.Family(); }

    // The document's side of the framework.
    bool OnNewDocument() override;
    bool OnOpenDocument(const QString& path) override;
    bool OnSaveDocument(const QString& path) override;
    void DeleteContents() override;
    void SetModifiedFlag(bool modified = true) override;
    // CanClose: the editors first, then the question about the changes (an
    // empty list asks whether its file goes).
    bool SaveModified() override;
    bool CanClose() { return SaveModified(); }
    // Save: under the path when the file exists and may be written, else
    // through the save dialog.
    bool DoFileSave() override;

    // Saves to `path`, or with an empty path to the file and model line the
    // user chooses in the save dialog. With `replace` the document takes
    // the name. False when nothing was saved (cancelled, refused, failed).
    bool DoSave(const QString& path, bool replace);

    // Editors opened on the entries.
    const std::vector<ICatalogEditor*>& Editors() const { return m_editors; }
    bool HasEditors() const { return !m_editors.empty(); }
    bool AnyEditorModified() const;
    // True when an editor of this entry is open; it comes to the front.
    bool FindEditor(CTelvaObject* item, int entry);
    void AddEditor(ICatalogEditor* editor);
    void RemoveEditor(ICatalogEditor* editor);
    // Every modified editor stores its text into its item.
    void FlushEditors();
    // Closes every editor; with `store` each first stores its text.
    void CloseEditors(bool store);
    // Opens the entry in the editor (6040 when it has no text form); an
    // open editor of it comes to the front instead. `lineName` as shown.
    void OpenInEditor(CTelvaObject* item, int entry, const QString& lineName);

    // Delete file (40000): asks (6103), closes the windows without the save
    // question, then deletes the file; 6043 when there is none.
    void DeleteFile();

    // The name the messages give the document: path, title, or "untitled".
    QString MessageName() const;

    void CatalogChanged(CCatalog& catalog, const CCatalogChange& change) override;

private:
    void RegisterCommands();
    // Another open catalog document showing this file (full canonical path).
    CCatalogDoc* OtherDocumentShowing(const QString& path) const;
    // Asks the frame to close once the current command is done.
    void PostClose();
    CRkChildFrame* Frame() const;

    CCatalog m_catalog;
    std::vector<ICatalogEditor*> m_editors;
    // Set by Delete file: the windows close without the save question.
    bool m_bDiscarding = false;
};
