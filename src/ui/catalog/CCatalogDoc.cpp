/*
 * Keeps one catalog open as a document: creates, loads, saves and deletes it, and looks after the
 * editors working on its items. The document observes its catalog, and each notice updates the
 * modified flag and the views. Editors are listed as plain pointers, and their texts reach the
 * catalog only when they are stored, so saving flushes them first. Loops that store or close
 * editors run over a copy or a swapped-out list, because those calls may change the list itself.
 */
#include "ui/catalog/CCatalogDoc.h"

#include "calctext/ModelLine.h"
#include "platform/MessageIds.h"
#include "platform/Messages.h"
#include "platform/StringTable.h"
#include "ui/catalog/CCatalogSaveDialog.h"
#include "ui/docview/CRkChildFrame.h"
#include "ui/docview/CRkMultiDocTemplate.h"
#include "ui/docview/CRkView.h"
#include "ui/docview/CWaitCursor.h"
#include "ui/docview/CommandIds.h"
#include "ui/docview/IDocViewHost.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMdiArea>
#include <QPointer>
#include <QTimer>

#include <algorithm>

namespace {

// A counter of untitled documents this high refuses new ones.
constexpr int kMaxUntitled = 255;

// Created at first use, so it exists however early an opener is set. Until then it is empty, and
// OpenInEditor answers with an error.
CCatalogDoc::EditorOpener& Opener()
{
    static CCatalogDoc::EditorOpener opener;
    return opener;
}

// The path as the file system takes it.
std::string FileName(const QString& path)
{
    return QFile::encodeName(path).toStdString();
}

// The same file whatever way it is named (links, "..", relative).
QString ComparablePath(const QString& path)
{
    QFileInfo info(path);
    QString canonical = info.canonicalFilePath();
    if (!canonical.isEmpty())
        return canonical;
    // Not there yet: the canonical directory and the file name.
    QString directory = QFileInfo(info.absolutePath()).canonicalFilePath();
    // With "/tmp/link" pointing to "/data", a new file "/tmp/link/x" becomes "/data/x". If the
    // directory does not exist either, the absolute path has to do.
    return directory.isEmpty() ? info.absoluteFilePath() : directory + '/' + info.fileName();
}

QByteArray Utf8(const QString& text)
{
    return text.toUtf8();
}

} // namespace

void CCatalogDoc::SetEditorOpener(EditorOpener opener)
{
    Opener() = std::move(opener);
}

CCatalogDoc::CCatalogDoc()
{
    m_catalog.AddObserver(this);
    RegisterCommands();
}

CCatalogDoc::~CCatalogDoc()
{
    // Comes first, so that nothing the closing editors do to the catalog calls back into a
    // document being destroyed.
    m_catalog.RemoveObserver(this);
    // Editors that are still open no longer have a catalog to store into.
    std::vector<ICatalogEditor*> editors;
    // An editor that takes itself out while closing finds an empty list and does not disturb the
    // loop.
    editors.swap(m_editors);
    for (ICatalogEditor* editor : editors)
        editor->CloseEditor();
}

void CCatalogDoc::RegisterCommands()
{
    // Save is also on offer when only an editor has changes, as the catalog does not know of them
    // yet.
    AddCommand(
        kCmdFileSave, [this](int) { DoFileSave(); },
        [this](CCmdUI& ui) { ui.Enable(IsModified() || AnyEditorModified()); });
    // The empty path makes DoSave ask for a name.
    AddCommand(kCmdFileSaveAs, [this](int) { DoSave(QString(), true); });
}

// ---------------------------------------------------------------------------
// New, open, save

bool CCatalogDoc::OnNewDocument()
{
    CRkMultiDocTemplate* docTemplate = GetDocTemplate();
    // With 254 untitled documents one more is let through; from 255 on the request is refused.
    if (docTemplate && docTemplate->GetUntitledCount() >= kMaxUntitled) {
        ShowError(kMsgNoMoreFiles);
        return false;
    }
    // A request left in the template may name the family. Without a usable one, the current
    // calculator line decides.
    ItemFamily family = docTemplate ? ItemFamilyFromCode(docTemplate->m_request.family) : ItemFamily::None;
    if (family != ItemFamily::B && family != ItemFamily::C)
        family = FamilyOfLine(GetCurrentModelLine());
    if (!CRkDocument::OnNewDocument())
        return false;
    ListPtr items;
    // Moving the list out of the request keeps it from serving a later document too. This function
    // holds it while the catalog reads it through a bare pointer.
    if (docTemplate)
        items = std::move(docTemplate->m_request.content.items);
    m_catalog.NewDocument(family, items.get());
    return true;
}

bool CCatalogDoc::OnOpenDocument(const QString& path)
{
    CRkMultiDocTemplate* docTemplate = GetDocTemplate();
    if (docTemplate && docTemplate->GetUntitledCount() >= kMaxUntitled) {
        ShowError(kMsgNoMoreFiles);
        return false;
    }
    CWaitCursor wait;
    return m_catalog.Open(FileName(path));
}

bool CCatalogDoc::OnSaveDocument(const QString& path)
{
    // The catalog writes its items, so text still sitting in an editor has to be stored into them
    // first.
    FlushEditors();
    CWaitCursor wait;
    SaveOutcome outcome = m_catalog.Save(FileName(path));
    if (outcome == SaveOutcome::EmptyDeleted)
        PostClose();
    // An empty catalog whose file was deleted counts as saved; only a real failure gives false.
    return outcome != SaveOutcome::Failed;
}

void CCatalogDoc::DeleteContents()
{
    // The family survives; an already empty catalog is left alone.
    if (!m_catalog.IsEmpty())
        m_catalog.NewDocument(m_catalog.Family(), nullptr);
}

void CCatalogDoc::SetModifiedFlag(bool modified)
{
    CRkDocument::SetModifiedFlag(modified);
    // Document and catalog each keep a flag, and this sets both. CatalogChanged uses the base
    // version, so a notice from the catalog does not write back into it.
    m_catalog.SetModified(modified);
}

bool CCatalogDoc::DoFileSave()
{
    const QString path = GetPathName();
    QFileInfo file(path);
    // If the file has vanished or become read-only, the path is dropped and DoSave asks for a new
    // one.
    bool usable = !path.isEmpty() && file.exists() && file.isFile() && file.isWritable();
    return DoSave(usable ? path : QString(), true);
}

// With a path given, it writes there in the present family; without one, it asks for name and
// family. The replace flag decides whether the document takes over the new path. False means
// cancelled or failed, and a caller about to close must then stay open.
bool CCatalogDoc::DoSave(const QString& given, bool replace)
{
    QString name = given;
    ItemFamily family = m_catalog.Family();
    if (name.isEmpty()) {
        QString proposal = QString::fromStdString(
            CCatalog::ProposeSaveName(GetPathName().toStdString(), GetTitle().toStdString(), replace));
        QWidget* parent = Host() && Host()->MdiArea() ? Host()->MdiArea()->window() : nullptr;
        for (;;) {
            CCatalogSaveDialog dialog(parent, QString::fromUtf8(LoadString(5001)), proposal, family);
            if (dialog.exec() != QDialog::Accepted || dialog.FilePath().isEmpty())
                return false;
            name = dialog.FilePath();
            family = dialog.Family();
            // No name before the extension: the part of the path before
            // the file name's first ".".
            int fileStart = name.lastIndexOf('/') + 1;
            // In "/home/a/.txt" the file name starts at position 8 with a dot and is refused; the
            // dialog returns with that name as the proposal. Without a slash, lastIndexOf gives -1
            // and the check starts at 0.
            if (name.mid(fileStart).startsWith('.')) {
                ShowError(kMsgBadFormat, Utf8(name.left(fileStart)).constData());
                proposal = name;
                continue;
            }
            break;
        }
        // The file of another open document is never written, nor (for an
        // empty list) deleted.
        if (OtherDocumentShowing(name)) {
            ShowError(kMsgFileIsOpen, Utf8(QFileInfo(name).fileName()).constData());
            return false;
        }
        // An empty catalog has nothing to convert, so the question is left out.
        if (!m_catalog.IsEmpty() && family != m_catalog.Family()) {
            if (AskQuestion(kMsgConvertForSave, MB_OKCANCEL) != IDOK)
                return false;
            // The editors store their text and close, so none is still working on an item while
            // the catalog is converted.
            CloseEditors(true);
        }
    }

    // Does nothing after CloseEditors, which leaves the list empty; it matters for the ways that
    // did not convert.
    FlushEditors();
    const ItemFamily before = m_catalog.Family();
    SaveOutcome outcome;
    {
        CWaitCursor wait;
        outcome = m_catalog.SaveAs(FileName(name), family);
    }
    if (outcome == SaveOutcome::Failed)
        return false;
    // Asks the catalog itself, so the host hears of a new family only after it has really changed.
    if (m_catalog.Family() != before)
        if (IDocViewHost* host = Host())
            host->ShowModelLine(m_catalog.Family());
    // After a deletion there is no file to name, so the path stays and the window closes.
    if (outcome == SaveOutcome::EmptyDeleted)
        PostClose();
    else if (outcome == SaveOutcome::Written && replace)
        SetPathName(name);
    return true;
}

CCatalogDoc* CCatalogDoc::OtherDocumentShowing(const QString& path) const
{
    CRkMultiDocTemplate* docTemplate = GetDocTemplate();
    if (!docTemplate)
        return nullptr;
    // Both sides go through ComparablePath, so a link to an open file is recognised. Untitled
    // documents and this one are passed over.
    const QString wanted = ComparablePath(path);
    for (CRkDocument* document : docTemplate->Documents()) {
        auto* other = dynamic_cast<CCatalogDoc*>(document);
        if (other && other != this && !other->GetPathName().isEmpty() &&
            ComparablePath(other->GetPathName()) == wanted)
            return other;
    }
    return nullptr;
}

CRkChildFrame* CCatalogDoc::Frame() const
{
    for (CRkView* view : Views())
        if (CRkChildFrame* frame = view->GetParentFrame())
            return frame;
    return nullptr;
}

void CCatalogDoc::PostClose()
{
    // The frame closes from the event loop, after the running save has returned, since closing may
    // destroy this document. The timer is bound to the frame and lapses if the frame goes first.
    QPointer<CRkChildFrame> frame = Frame();
    if (frame)
        QTimer::singleShot(0, frame, [frame] {
            if (frame)
                frame->close();
        });
}

// ---------------------------------------------------------------------------
// Closing

QString CCatalogDoc::MessageName() const
{
    if (!GetPathName().isEmpty())
        return GetPathName();
    if (!GetTitle().isEmpty())
        return GetTitle();
    return QString::fromUtf8(LoadText("doc.untitled"));
}

bool CCatalogDoc::SaveModified()
{
    // Saving one editor may close others, so the loop runs over a copy.
    std::vector<ICatalogEditor*> editors = m_editors;
    for (ICatalogEditor* editor : editors) {
        // Compares only the pointer; an editor missing from the list may be destroyed and must not
        // be called.
        if (std::find(m_editors.begin(), m_editors.end(), editor) == m_editors.end())
            continue; // went with an earlier one
        // A refusal keeps the document open, though editors handled before it are already closed.
        if (!editor->SaveEditorChanges())
            return false;
        RemoveEditor(editor);
        editor->CloseEditor();
    }
    // Asked only now, because storing the editors' text can itself modify the catalog.
    if (m_bDiscarding || !IsModified())
        return true;
    const QString name = MessageName();
    if (m_catalog.IsEmpty()) {
        int answer = AskQuestion(kMsgNoItems, MB_YESNOCANCEL, Utf8(name).constData());
        if (answer == IDCANCEL)
            return false;
        // Yes deletes the file, unless there is none or another document shows it. No leaves it
        // alone, and both let the document close.
        if (answer == IDYES && !GetPathName().isEmpty() && !OtherDocumentShowing(GetPathName()))
            QFile::remove(GetPathName());
        return true;
    }
    return AskToSaveChanges(name);
}

void CCatalogDoc::DeleteFile()
{
    // A copy, since the path is still needed when the document may be gone.
    const QString path = GetPathName();
    if (path.isEmpty()) {
        ShowError(kMsgUnsavedFile);
        return;
    }
    if (AskQuestion(kMsgDeleteFile, MB_OKCANCEL, Utf8(path).constData()) != IDOK)
        return;
    // Unsaved text is dropped here, as its file is to be deleted.
    CloseEditors(false);
    // The windows close without asking to save: a save would write the
    // file that goes next. The file goes only once they have closed.
    m_bDiscarding = true;
    IDocViewHost* host = Host();
    CRkMultiDocTemplate* docTemplate = GetDocTemplate();
    bool closed = true;
    // Collected before the first close, which changes the list of views. QPointer turns null when
    // a frame is destroyed.
    std::vector<QPointer<CRkChildFrame>> frames;
    for (CRkView* view : Views())
        if (CRkChildFrame* frame = view->GetParentFrame())
            frames.emplace_back(frame);
    for (QPointer<CRkChildFrame>& frame : frames)
        if (frame && !frame->close())
            closed = false;
    if (!closed) {
        // A frame refused to close, so the file stays. The template tells by the pointer whether
        // this document still exists, and only then is the flag put back so that later closes ask
        // again.
        if (docTemplate && docTemplate->HasDocument(this))
            m_bDiscarding = false;
        return;
    }
    // This document may be gone now: only the locals are used.
    QFile::remove(path);
    if (host)
        host->RemoveFromRecentFileList(path);
}

// ---------------------------------------------------------------------------
// Editors

bool CCatalogDoc::AnyEditorModified() const
{
    return std::any_of(m_editors.begin(), m_editors.end(),
                       [](ICatalogEditor* editor) { return editor->IsEditorModified(); });
}

bool CCatalogDoc::FindEditor(CTelvaObject* item, int entry)
{
    // Item and entry together identify an editor, so two entries of one item can be open side by
    // side.
    for (ICatalogEditor* editor : m_editors)
        if (editor->EditedItem() == item && editor->EditedEntry() == entry) {
            editor->ActivateEditor();
            return true;
        }
    return false;
}

void CCatalogDoc::AddEditor(ICatalogEditor* editor)
{
    // Null and repeated entries are ignored; a second entry would have the editor stored and
    // closed twice.
    if (editor && std::find(m_editors.begin(), m_editors.end(), editor) == m_editors.end())
        m_editors.push_back(editor);
}

void CCatalogDoc::RemoveEditor(ICatalogEditor* editor)
{
    m_editors.erase(std::remove(m_editors.begin(), m_editors.end(), editor), m_editors.end());
}

void CCatalogDoc::FlushEditors()
{
    std::vector<ICatalogEditor*> editors = m_editors;
    for (ICatalogEditor* editor : editors)
        if (editor->IsEditorModified())
            editor->StoreIntoItem();
}

void CCatalogDoc::CloseEditors(bool store)
{
    std::vector<ICatalogEditor*> editors;
    // The list is empty before the first editor closes, so each is handled once.
    editors.swap(m_editors);
    for (ICatalogEditor* editor : editors) {
        if (store && editor->IsEditorModified())
            editor->StoreIntoItem();
        editor->CloseEditor();
    }
}

void CCatalogDoc::OpenInEditor(CTelvaObject* item, int entry, const QString& lineName)
{
    if (!item)
        return;
    // Without an opener, or with an entry that cannot be opened, the user gets an error that names
    // the line.
    if (!Opener() || !item->CanOpenEntry(0, 0, entry)) {
        ShowError(kMsgNoTextForm, Utf8(lineName).constData());
        return;
    }
    // An editor already open for this entry comes to the front, so no two editors store into the
    // same place.
    if (FindEditor(item, entry))
        return;
    // The document's path or title and the line's name, with a line break between them.
    QString name = (GetPathName().isEmpty() ? GetTitle() : GetPathName()) + '\n' + lineName;
    if (ICatalogEditor* editor = Opener()(*this, item, entry, name))
        AddEditor(editor);
}

// ---------------------------------------------------------------------------
// What the catalog says

void CCatalogDoc::CatalogChanged(CCatalog& catalog, const CCatalogChange& change)
{
    // Passes the flag to the base class only; the override would set it in the catalog again.
    CRkDocument::SetModifiedFlag(catalog.IsModified());
    // The cast is there because the hint parameter is not const; the views get the caller's own
    // object, valid only during this call.
    UpdateAllViews(nullptr, static_cast<long>(change.kind), const_cast<CCatalogChange*>(&change));
}
