/*
 * Implements the life of a document: its title and path, the question about unsaved changes, and
 * its closing. Closing has two halves: SaveModified and CanCloseFrame only decide, while
 * OnCloseDocument destroys the views and then the document itself without asking. The document
 * also closes when its last view is removed. The host, reached through the template, holds the
 * close-all state that AskToSaveChanges reads and updates, so one answer can serve the documents
 * that follow.
 */
#include "ui/docview/CRkDocument.h"

#include "platform/Messages.h"
#include "platform/StringTable.h"
#include "ui/docview/CRkChildFrame.h"
#include "ui/docview/CRkMultiDocTemplate.h"
#include "ui/docview/CRkView.h"
#include "ui/docview/CSaveChangesDialog.h"
#include "ui/docview/CommandIds.h"
#include "ui/docview/IDocViewHost.h"
#include "ui/docview/MessageText.h"

#include <QFileInfo>
#include <QMdiArea>

#include <algorithm>

CRkDocument::CRkDocument()
{
    AddCommand(kCmdFileClose, [this](int) { OnFileClose(); });
}

CRkDocument::~CRkDocument()
{
    // Views still pointing here would call back into a dead document.
    for (CRkView* view : m_views)
        view->m_pDocument = nullptr;
    if (m_pDocTemplate)
        m_pDocTemplate->RemoveDocument(this);
}

void CRkDocument::SetTitle(const QString& title)
{
    m_strTitle = title;
    for (CRkView* view : m_views)
        if (CRkChildFrame* frame = view->GetParentFrame())
            frame->UpdateFrameTitle();
    if (IDocViewHost* host = Host())
        host->OnDocumentTitleChanged(this);
}

void CRkDocument::SetPathName(const QString& path, bool addToRecent)
{
    // Stored as an absolute path, so a later change of the current directory does not redirect a
    // save.
    m_strPathName = QFileInfo(path).absoluteFilePath();
    SetTitle(QFileInfo(path).fileName());
    if (addToRecent)
        if (IDocViewHost* host = Host())
            host->AddToRecentFileList(m_strPathName);
}

IDocViewHost* CRkDocument::Host() const
{
    return m_pDocTemplate ? m_pDocTemplate->Host() : nullptr;
}

void CRkDocument::SetModifiedFlag(bool modified)
{
    m_bModified = modified;
}

bool CRkDocument::OnNewDocument()
{
    DeleteContents();
    m_bModified = false;
    return true;
}

bool CRkDocument::OnOpenDocument(const QString&)
{
    DeleteContents();
    m_bModified = false;
    return true;
}

bool CRkDocument::OnSaveDocument(const QString&)
{
    // The document kinds write their own files.
    return false;
}

void CRkDocument::DeleteContents()
{
}

bool CRkDocument::DoFileSave()
{
    // An untitled document is not written here; the false result makes AskToSaveChanges refuse the
    // close.
    if (m_strPathName.isEmpty())
        return false;
    if (!OnSaveDocument(m_strPathName))
        return false;
    // Cleared only after a successful write, so a failed save leaves the document marked as
    // modified.
    m_bModified = false;
    return true;
}

bool CRkDocument::SaveModified()
{
    if (!m_bModified)
        return true;
    return AskToSaveChanges(m_strTitle);
}

// An earlier "save all" or "close all" answer settles the matter without a question. Otherwise the
// close-all dialog is used only in state Closing, which implies a host, and the plain message box
// in the remaining case.
bool CRkDocument::AskToSaveChanges(const QString& name)
{
    IDocViewHost* host = Host();
    const CloseAllState state = host ? host->GetCloseAllState() : CloseAllState::None;
    if (state == CloseAllState::SaveRest)
        return DoFileSave();
    if (state == CloseAllState::DiscardRest)
        return true;
    QString prompt = QString::fromUtf8(LoadString(61699)).replace("%1", name);
    int answer = IDCANCEL;
    if (state == CloseAllState::Closing) {
        QWidget* parent = host && host->MdiArea() ? host->MdiArea()->window() : nullptr;
        answer = CSaveChangesDialog::Ask(prompt, parent);
        if (answer == CSaveChangesDialog::SaveAll) {
            host->SetCloseAllState(CloseAllState::SaveRest);
            return DoFileSave();
        }
        if (answer == CSaveChangesDialog::CloseAll) {
            host->SetCloseAllState(CloseAllState::DiscardRest);
            return true;
        }
    } else {
        answer = ShowMessageText(MessageKind::Question, 61699, prompt, MB_YESNOCANCEL);
    }
    if (answer == IDYES)
        return DoFileSave();
    // Only No lets the document close unsaved; Cancel and any other answer keep it open.
    return answer == IDNO;
}

void CRkDocument::OnFileClose()
{
    if (!SaveModified())
        return;
    OnCloseDocument();
}

// With two windows on one document, closing the first asks nothing; closing the second, now the
// last, goes through SaveModified.
bool CRkDocument::CanCloseFrame(CRkChildFrame* frame)
{
    for (CRkView* view : m_views)
        if (view->GetParentFrame() && view->GetParentFrame() != frame)
            return true; // another window still shows the document
    return SaveModified();
}

void CRkDocument::OnCloseDocument()
{
    if (m_bClosing)
        return;
    // Set before any view is destroyed, so that a RemoveView or a second close arriving meanwhile
    // cannot start this again.
    m_bClosing = true;
    std::vector<CRkView*> views;
    // The list is emptied and each view loses its document pointer before deletion, so a dying
    // view no longer finds the document.
    views.swap(m_views);
    for (CRkView* view : views) {
        view->m_pDocument = nullptr;
        if (CRkChildFrame* frame = view->GetParentFrame())
            delete frame; // and its view
        else
            delete view;
    }
    // Called here because a virtual call from the base destructor would no longer reach a derived
    // class's version.
    DeleteContents();
    if (m_pDocTemplate)
        m_pDocTemplate->RemoveDocument(this);
    // With the pointer cleared, the destructor skips a second removal. The document must come from
    // new, and callers must not touch it after this call.
    m_pDocTemplate = nullptr;
    delete this;
}

void CRkDocument::AddView(CRkView* view)
{
    // Duplicates are refused, so the single erase in RemoveView is enough.
    if (view && std::find(m_views.begin(), m_views.end(), view) == m_views.end())
        m_views.push_back(view);
}

void CRkDocument::RemoveView(CRkView* view)
{
    auto it = std::find(m_views.begin(), m_views.end(), view);
    if (it == m_views.end())
        return;
    m_views.erase(it);
    // The document lives as long as something shows it.
    if (m_views.empty() && !m_bClosing)
        OnCloseDocument();
}

void CRkDocument::UpdateAllViews(CRkView* sender, long hint, void* hintObject)
{
    // A copy keeps the loop valid if a view is added during an update; a null sender means that
    // every view is told.
    std::vector<CRkView*> views = m_views;
    for (CRkView* view : views)
        if (view != sender)
            view->OnUpdate(sender, hint, hintObject);
}
