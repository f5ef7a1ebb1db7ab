/*
 * Opens an editor on one entry of an item and carries the edited text back into it. OpenEntry
 * leaves its request in a static pointer, which TakeRequest picks up when the template creates the
 * document; with no request pending, both the new and the open path fail. Saving runs from
 * DoFileSave through StoreIntoItem to the item, and only a successful store clears the modified
 * flags and tells the catalog. Closing drops the link to the catalog first, whichever side starts
 * it.
 */
#include "ui/editor/CTextDoc.h"

#include "calctext/ModelLine.h"
#include "items/CTelvaObject.h"
#include "platform/MessageIds.h"
#include "platform/Messages.h"
#include "ui/catalog/CCatalogDoc.h"
#include "ui/docview/CRkChildFrame.h"
#include "ui/docview/CRkMultiDocTemplate.h"
#include "ui/docview/CommandIds.h"
#include "ui/docview/IDocViewHost.h"
#include "ui/editor/CCalcTextEdit.h"
#include "ui/editor/CQtEditBuffer.h"
#include "ui/editor/CTextView.h"

#include <QMdiArea>

CTextDoc::CTextDoc()
{
    AddCommand(
        kCmdFileSave, [this](int) { DoFileSave(); }, [this](CCmdUI& ui) { ui.Enable(IsModified()); });
}

CTextDoc::~CTextDoc() = default;

CTextDoc* CTextDoc::OpenEntry(CRkMultiDocTemplate& textTemplate, CCatalogDoc& catalog, CTelvaObject* item,
                              int entry, const QString& name)
{
    if (!item)
        return nullptr;
    const Request request{&catalog, item, entry};
    s_pRequest = &request;
    CRkDocument* document = textTemplate.OpenDocumentFile(name);
    // The request lives on this stack frame, so the pointer must not outlast the call, even when
    // no document took it.
    s_pRequest = nullptr;
    return dynamic_cast<CTextDoc*>(document);
}

bool CTextDoc::TakeRequest()
{
    if (!s_pRequest || !s_pRequest->item)
        return false;
    m_pCatalog = s_pRequest->catalog;
    m_pItem = s_pRequest->item;
    m_nEntry = static_cast<int16_t>(s_pRequest->entry);
    m_family = ItemFamilyFromCode(m_pItem->GetFamily()) == ItemFamily::B ? ItemFamily::B : ItemFamily::C;
    // A request serves one document; another one created during the same call finds none and fails
    // to open.
    s_pRequest = nullptr;
    return true;
}

bool CTextDoc::OnNewDocument()
{
    return TakeRequest() && CRkDocument::OnNewDocument();
}

bool CTextDoc::OnOpenDocument(const QString& path)
{
    return TakeRequest() && CRkDocument::OnOpenDocument(path);
}

void CTextDoc::SetPathName(const QString& path, bool)
{
    // "/a/progs\nMAIN" gives the path "/a/progs", the name "MAIN" and the title "progs(MAIN)".
    // Without a slash lastIndexOf gives -1, so the whole path is used.
    const int split = path.indexOf('\n');
    m_strCatalogPath = split < 0 ? path : path.left(split);
    m_strItemName = split < 0 ? QString() : path.mid(split + 1);
    const QString file = m_strCatalogPath.mid(m_strCatalogPath.lastIndexOf('/') + 1);
    SetTitle(file + '(' + m_strItemName + ')');
}

CTextView* CTextDoc::View() const
{
    return Views().empty() ? nullptr : dynamic_cast<CTextView*>(Views().front());
}

bool CTextDoc::DoFileSave()
{
    // An unchanged text is not stored: reading display text back is not
    // always the same bytes (the letters "Ans" become the Ans token).
    if (!IsModified())
        return true;
    return StoreIntoItem();
}

bool CTextDoc::StoreIntoItem()
{
    CTextView* view = View();
    if (!view || !m_pItem || view->IsReadOnly())
        return false;
    CQtEditBuffer buffer(*view->Editor());
    if (!m_pItem->StoreFromEditor(&buffer, m_nEntry)) {
        // The item stayed as it was; the text stays unsaved.
        ShowError(kMsgSaveFailed);
        return false;
    }
    view->Editor()->document()->setModified(false);
    // The control signals only a change of its flag, so the document's own flag is cleared as
    // well.
    SetModifiedFlag(false);
    if (m_pCatalog)
        m_pCatalog->Catalog().ItemChanged(m_pItem);
    return true;
}

void CTextDoc::ActivateEditor()
{
    CTextView* view = View();
    CRkChildFrame* frame = view ? view->GetParentFrame() : nullptr;
    IDocViewHost* host = Host();
    if (frame && host && host->MdiArea())
        host->MdiArea()->setActiveSubWindow(frame);
}

void CTextDoc::CloseEditor()
{
    // The catalog has let go of this editor already.
    m_pCatalog = nullptr;
    OnCloseDocument();
}

void CTextDoc::OnCloseDocument()
{
    if (CCatalogDoc* catalog = m_pCatalog) {
        // Cleared before the call, so a nested close finds null and does not ask for the removal
        // twice.
        m_pCatalog = nullptr;
        catalog->RemoveEditor(this);
    }
    CRkDocument::OnCloseDocument();
}
