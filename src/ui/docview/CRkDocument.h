#pragma once
// Base of the program's documents (catalog, program text, image). Holds
// title, path name, modified flag, its template and its views; documents
// of the later kinds derive from it and replace the virtual operations.

#include "ui/docview/CCommandTarget.h"

#include <QString>

#include <vector>

class CRkMultiDocTemplate;
class CRkView;
class IDocViewHost;

class CRkDocument : public CCommandTarget {
public:
    CRkDocument();
    ~CRkDocument() override;
    CRkDocument(const CRkDocument&) = delete;
    CRkDocument& operator=(const CRkDocument&) = delete;

    CRkMultiDocTemplate* GetDocTemplate() const { return m_pDocTemplate; }
    // The host of the template (null without one).
    IDocViewHost* Host() const;
    const QString& GetTitle() const { return m_strTitle; }
    virtual void SetTitle(const QString& title);
    const QString& GetPathName() const { return m_strPathName; }
    // Sets the path and takes the file name as title; optionally records
    // the file in the recent-file list.
    virtual void SetPathName(const QString& path, bool addToRecent = true);
    bool IsModified() const { return m_bModified; }
    virtual void SetModifiedFlag(bool modified = true);

    // Called for a new document; the template's request fields tell the
    // model line and the initial content.
    virtual bool OnNewDocument();
    virtual bool OnOpenDocument(const QString& path);
    virtual bool OnSaveDocument(const QString& path);
    // Drops the contents (before the document goes or is refilled).
    virtual void DeleteContents();
    // Asks about unsaved changes: true when the document may close.
    virtual bool SaveModified();
    // The question itself, for a modified document named `name`: the
    // standard question (Yes, No, Cancel), or while all documents are closed
    // together the save-changes dialog with its save-all and close-all
    // answers, after which the rest are saved or closed without asking.
    // Saving is DoFileSave; true when the document may close.
    bool AskToSaveChanges(const QString& name);
    // True when the frame may close (only the last frame asks about changes).
    virtual bool CanCloseFrame(class CRkChildFrame* frame);
    // Closes every view and destroys the document.
    virtual void OnCloseDocument();
    // Saves under the current path (save as when there is none).
    virtual bool DoFileSave();
    // Close (57602): asks about unsaved changes, then closes every window
    // of the document.
    void OnFileClose();

    const std::vector<CRkView*>& Views() const { return m_views; }
    void AddView(CRkView* view);
    void RemoveView(CRkView* view);
    void UpdateAllViews(CRkView* sender, long hint = 0, void* hintObject = nullptr);

private:
    friend class CRkMultiDocTemplate;
    CRkMultiDocTemplate* m_pDocTemplate = nullptr;
    QString m_strTitle;
    QString m_strPathName;
    bool m_bModified = false;
    bool m_bClosing = false;
    std::vector<CRkView*> m_views;
};
