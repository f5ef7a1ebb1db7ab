/*
 * Shows a catalog as lines of text and carries out the commands on them. The outline holds the
 * lines, the selection and the top line, and the list box mirrors it: FillList and ShowSelection
 * write to the list, TakeSelectionFromList reads the user's selection back. Edits go to the
 * document's catalog, and OnUpdate then rebuilds outline and list from the reported change.
 * Copying, export, sending and dragging work on copies of the selected records, so the catalog's
 * own items never leave it.
 */
#include "ui/catalog/CCatalogView.h"

#include "platform/MessageIds.h"
#include "platform/Messages.h"
#include "ui/catalog/CCatalogDoc.h"
#include "ui/catalog/CCatalogListBox.h"
#include "ui/catalog/CNewItemDialog.h"
#include "ui/catalog/CsvCommands.h"
#include "ui/docview/CRkMultiDocTemplate.h"
#include "ui/docview/CommandIds.h"
#include "ui/docview/IDocViewHost.h"
#include "ui/link/CTransferRunner.h"

#include <QFontDatabase>
#include <QItemSelection>
#include <QMdiArea>
#include <QResizeEvent>
#include <QScrollBar>
#include <QSignalBlocker>

#include <algorithm>

// The template is remembered here so that the destructor can look through the other documents
// without going through its own. The list box stays empty until OnInitialUpdate fills it.
CCatalogView::CCatalogView(CCatalogDoc* document)
    : CRkView(document), m_pTemplate(document ? document->GetDocTemplate() : nullptr)
{
    m_pList = new CCatalogListBox(this, this);
    m_pList->setObjectName("11000");
    m_pList->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    setFocusProxy(m_pList);
    connect(m_pList, &QListWidget::itemSelectionChanged, this, &CCatalogView::TakeSelectionFromList);
    if (document)
        m_outline.SetList(document->Catalog().Items());
    RegisterCommands();
}

CCatalogView::~CCatalogView()
{
    // The last catalog window gone: untitled documents count from 1 again,
    // and no model line is shown.
    if (!m_pTemplate)
        return;
    // One other catalog view, in any document of the template, is enough to leave the count and
    // the shown model line alone. This view is skipped because it may still be listed.
    for (CRkDocument* document : m_pTemplate->Documents())
        for (CRkView* view : document->Views())
            if (view != this && dynamic_cast<CCatalogView*>(view))
                return;
    m_pTemplate->ResetUntitledCount();
    if (IDocViewHost* host = Host())
        host->ShowModelLine(ItemFamily::None);
}

CCatalogDoc* CCatalogView::GetDocument() const
{
    // The constructor accepts only a CCatalogDoc, which makes the unchecked cast valid; null stays
    // null.
    return static_cast<CCatalogDoc*>(CRkView::GetDocument());
}

void CCatalogView::RegisterCommands()
{
    // NoEditor looks at the whole document, so a single open editor disables cut, copy, clear and
    // paste even when it shows an entry that is not selected.
    auto editing = [this](CCmdUI& ui) { ui.Enable(NoEditor() && HasSelection()); };
    AddCommand(kCmdEditCut, [this](int) { OnEditCut(); }, editing);
    AddCommand(kCmdEditCopy, [this](int) { OnEditCopy(); }, editing);
    AddCommand(kCmdEditClear, [this](int) { OnEditClear(); }, editing);
    AddCommand(
        kCmdEditPaste, [this](int) { OnEditPaste(); },
        [this](CCmdUI& ui) {
            CCatalogDoc* document = GetDocument();
            ui.Enable(document && NoEditor() && Host() && document->Catalog().CanTake(Host()->CopyList()));
        });
    AddCommand(
        kCmdEditSelectAll, [this](int) { OnEditSelectAll(); },
        [this](CCmdUI& ui) { ui.Enable(m_outline.Size() > 0); });
    AddCommand(kCmdDeleteFile, [this](int) {
        if (CCatalogDoc* document = GetDocument())
            document->DeleteFile(); // may close this window
    });
    AddCommand(
        kCmdItemNew, [this](int) { OnItemNew(); },
        [this](CCmdUI& ui) { ui.Enable(GetDocument() && GetDocument()->Catalog().CanCreateItem()); });
    AddCommand(
        kCmdItemOpen, [this](int) { OnItemOpen(); }, [this](CCmdUI& ui) { ui.Enable(HasSelection()); });
    AddCommand(kCmdCsvExport, [this](int) { OnFileExportCsv(); });
    AddCommand(
        kCmdSend, [this](int) { OnSend(); },
        [this](CCmdUI& ui) { ui.Enable(HasSelection() && !CTransferRunner::IsRunning()); });
}

int CCatalogView::LineCode() const
{
    CCatalogDoc* document = GetDocument();
    return document ? CodeOf(document->Family()) : 0;
}

QString CCatalogView::LineText(size_t index) const
{
    if (index >= m_outline.Size())
        return QString();
    return QString::fromStdString(m_outline.ShownText(index, LineCode()));
}

bool CCatalogView::HasSelection() const
{
    return !m_outline.SelectedLines().empty();
}

bool CCatalogView::NoEditor() const
{
    // Without a document the answer is false too, which keeps the editing commands disabled.
    CCatalogDoc* document = GetDocument();
    return document && !document->HasEditors();
}

// ---------------------------------------------------------------------------
// Lines

void CCatalogView::FillList()
{
    // Clearing the list drops its selection. Taken for the user's doing, that would wipe the
    // selection in the outline, which ShowSelection is about to put back.
    m_bFilling = true;
    {
        QSignalBlocker block(m_pList);
        m_pList->clear();
        for (size_t i = 0; i < m_outline.Size(); ++i)
            m_pList->addItem(LineText(i));
    }
    ShowSelection();
    // The list scrolls per item, so the scroll bar's value is a line index. It is set last because
    // making a line current can scroll the list.
    m_pList->verticalScrollBar()->setValue(static_cast<int>(m_outline.TopLine()));
    m_bFilling = false;
}

void CCatalogView::ShowSelection()
{
    m_bFilling = true;
    {
        QSignalBlocker block(m_pList);
        QItemSelection selection;
        std::vector<size_t> selected = m_outline.SelectedLines();
        for (size_t index : selected) {
            QModelIndex at = m_pList->model()->index(static_cast<int>(index), 0);
            selection.select(at, at);
        }
        m_pList->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
        // The first selected line becomes the current one, where the keyboard goes on; NoUpdate
        // keeps the other lines selected.
        if (!selected.empty())
            m_pList->selectionModel()->setCurrentIndex(m_pList->model()->index(static_cast<int>(selected.front()), 0),
                                                       QItemSelectionModel::NoUpdate);
    }
    m_pList->viewport()->update();
    m_bFilling = false;
}

void CCatalogView::TakeSelectionFromList()
{
    if (m_bFilling)
        return;
    // Row n of the list is line n of the outline. Both sizes bound the loop, so neither side is
    // indexed past its end.
    for (int row = 0; row < m_pList->count() && static_cast<size_t>(row) < m_outline.Size(); ++row)
        m_outline.Select(static_cast<size_t>(row), m_pList->item(row)->isSelected());
}

void CCatalogView::OnInitialUpdate()
{
    // Taken again, since the document may have loaded its contents after the constructor ran.
    if (CCatalogDoc* document = GetDocument())
        m_outline.SetList(document->Catalog().Items());
    FillList();
}

void CCatalogView::OnUpdate(CRkView*, long, void* hintObject)
{
    // The cast is unchecked: whoever updates this view with a hint object must pass a
    // CCatalogChange or null. Null counts as a change of unknown kind and leads to a full refill
    // of the list.
    const auto* change = static_cast<const CCatalogChange*>(hintObject);
    if (change && (change->kind == CCatalogChange::Kind::Saved || change->kind == CCatalogChange::Kind::Modified))
        return; // the lines stay as they are
    // Saved before the refill, because FillList empties the list and then scrolls back to the
    // outline's top line.
    m_outline.SetTopLine(static_cast<size_t>(std::max(0, m_pList->verticalScrollBar()->value())));
    m_outline.Rebuild(change);
    FillList();
    // Only the active window takes the focus: an editor that stored into
    // this catalog keeps it (and stays the active window).
    IDocViewHost* host = Host();
    if (!host || host->GetActiveView() == this)
        m_pList->setFocus();
}

void CCatalogView::OnActivateView(bool activate)
{
    if (!activate)
        return;
    m_pList->setFocus();
    if (IDocViewHost* host = Host())
        if (CCatalogDoc* document = GetDocument())
            host->ShowModelLine(document->Family());
}

QSize CCatalogView::sizeHint() const
{
    QFontMetrics metrics(m_pList->font());
    return QSize(32 * metrics.averageCharWidth(), 16 * metrics.lineSpacing());
}

void CCatalogView::resizeEvent(QResizeEvent* event)
{
    CRkView::resizeEvent(event);
    // One border width beyond the view on each side: the list's own border
    // does not show inside the window's.
    const int border = m_pList->frameWidth();
    // With a border of 2, a view of 200 by 100 gets a list of 204 by 104 placed at (-2, -2).
    m_pList->setGeometry(rect().adjusted(-border, -border, border, border));
}

// ---------------------------------------------------------------------------
// Commands

bool CCatalogView::CopySelectionToCopyList()
{
    IDocViewHost* host = Host();
    if (!host || !host->CopyList())
        return false;
    ListPtr copies(m_outline.Copy());
    if (!copies)
        return false; // the copy list keeps what it had
    // The old contents go with `copies`.
    host->CopyList()->swap(*copies);
    return true;
}

void CCatalogView::OnEditCopy()
{
    CopySelectionToCopyList();
}

void CCatalogView::OnEditCut()
{
    // Nothing is deleted that was not copied.
    if (CopySelectionToCopyList())
        OnEditClear();
}

void CCatalogView::OnEditPaste()
{
    CCatalogDoc* document = GetDocument();
    IDocViewHost* host = Host();
    if (!document || !host || !host->CopyList())
        return;
    // The two nulls decline the reports on outcomes and left-out entries, which TakeDrop does ask
    // for. Closing the editors is handed over as a callback, so that they store their text first
    // if Paste calls for it.
    document->Catalog().Paste(host->CopyList(), nullptr, nullptr, [document] { document->CloseEditors(true); });
}

void CCatalogView::OnEditClear()
{
    // Neither outline nor list is touched here; they follow when the catalog's change arrives in
    // OnUpdate. Cut and the end of a moving drag come through here as well.
    if (CCatalogDoc* document = GetDocument())
        document->Catalog().Delete(m_outline.SelectionRecords());
}

void CCatalogView::OnEditSelectAll()
{
    // The outline is changed first, then shown in the list.
    m_outline.SelectAll();
    ShowSelection();
}

void CCatalogView::OnItemNew()
{
    CCatalogDoc* document = GetDocument();
    if (!document)
        return;
    QString name = CNewItemDialog::Ask(window());
    if (!name.isEmpty())
        document->Catalog().NewProgram(name.toStdString());
}

void CCatalogView::OnItemOpen()
{
    CCatalogDoc* document = GetDocument();
    if (!document)
        return;
    // Open works on the outline and returns the lines to edit, so the scroll position is saved
    // before it and the list refilled after it.
    m_outline.SetTopLine(static_cast<size_t>(std::max(0, m_pList->verticalScrollBar()->value())));
    std::vector<CCatalogOutline::Line> leaves = m_outline.Open();
    FillList();
    for (const CCatalogOutline::Line& leaf : leaves)
        document->OpenInEditor(leaf.item, leaf.entry, QString::fromStdString(ShownName(leaf.name, LineCode())));
}

void CCatalogView::OnFileExportCsv()
{
    CCatalogDoc* document = GetDocument();
    if (!document)
        return;
    // The values as the open editors show them.
    document->FlushEditors();
    ListPtr items(CopySelection(m_outline.SelectionRecords()));
    if (!items)
        return;
    // CSV holds the SYMBOLA RK line's numbers: the other line's items go
    // over without a question; what has no counterpart stays behind.
    if (!items->empty() && FamilyOfList(items.get(), ItemFamily::C) == ItemFamily::B) {
        // The old list stays alive until the conversion has returned, because reset destroys it
        // only after its argument has been evaluated.
        items.reset(ConvertItems(items.get(), ItemFamily::C, nullptr, false));
        if (!items)
            return; // the conversion has said why
    }
    // Also reached when the conversion succeeded but nothing had a counterpart.
    if (items->empty()) {
        ShowInfo(kMsgCsvIncompatible, MB_OK);
        return;
    }
    ExportCsvItems(window(), items.get());
}

void CCatalogView::OnSend()
{
    CCatalogDoc* document = GetDocument();
    if (!document || AskQuestion(kMsgPrepareCalculator, MB_OKCANCEL) != IDOK)
        return;
    // The editors store their text before the records are read: storing can bring a change through
    // OnUpdate, which rebuilds the outline, and the copies must hold the new text.
    document->FlushEditors();
    std::vector<CSelectionRecord> records = m_outline.SelectionRecords();
    if (records.empty())
        return;
    ListPtr items(CopySelection(records));
    if (!items)
        return;
    // The calculator of the current line takes its own family; the
    // rk-3100G keypad is an rk-3100/RKC-5600 calculator.
    const ItemFamily target = FamilyOfLine(GetCurrentModelLine());
    // Only the copies are converted. For a document of family C and a calculator of family B the
    // user is asked first, and the document keeps its C items.
    if (target != document->Family()) {
        if (AskQuestion(kMsgConvertForSend, MB_OKCANCEL) != IDOK)
            return;
        document->CloseEditors(true);
        // Nothing kept has shown 6301.
        ListPtr converted(ConvertItems(items.get(), target));
        if (!converted)
            return;
        items = std::move(converted);
    }
    // Send gets a bare pointer; the list itself goes with `items` at the end of this method.
    CTransferRunner::Send(window(), items.get());
}

// ---------------------------------------------------------------------------
// Drag and drop

size_t CCatalogView::StartDrag()
{
    IDocViewHost* host = Host();
    CItemList* drag = host ? host->DragList() : nullptr;
    if (!drag)
        return 0;
    std::vector<CSelectionRecord> records = m_outline.SelectionRecords();
    ListPtr copies(CopySelection(records));
    // Emptied even when the copying failed, so nothing of an earlier drag can be dropped. The
    // returned count helps choose the cursor, and 0 keeps the list box from starting the drag.
    DestroyItems(drag);
    if (!copies)
        return 0;
    drag->swap(*copies);
    return records.size();
}

bool CCatalogView::CanTakeDrop(const CCatalogView* source) const
{
    // The own window counts as a taker, so the cursor does not refuse it, but TakeDrop takes
    // nothing from itself.
    if (source == this)
        return true;
    CCatalogDoc* document = GetDocument();
    IDocViewHost* host = Host();
    return document && host && NoEditor() && document->Catalog().CanTake(host->DragList());
}

// The result decides whether the source deletes its lines after a move. If three items are dropped
// and only two end as Added or Merged, it is false and the source keeps all three, although two
// are now in both catalogs.
bool CCatalogView::TakeDrop(CCatalogView* source)
{
    if (source == this)
        return false;
    CCatalogDoc* document = GetDocument();
    IDocViewHost* host = Host();
    CItemList* drag = host ? host->DragList() : nullptr;
    if (!document || !drag)
        return false;
    // The outcomes must not be empty for success, because all_of is true for an empty range.
    std::vector<CAddOutcome> outcomes;
    std::vector<std::string> leftOut;
    bool ok = document->Catalog().Paste(drag, &outcomes, &leftOut, [document] { document->CloseEditors(true); });
    // Emptied whatever the result, so the same drag cannot be dropped twice.
    DestroyItems(drag);
    // Done only when everything went in: a declined overwrite, a cancelled
    // conversion or entries the conversion left out keep the source's lines.
    return ok && !outcomes.empty() && leftOut.empty() &&
           std::all_of(outcomes.begin(), outcomes.end(), [](const CAddOutcome& outcome) {
               return outcome.result == AddResult::Added || outcome.result == AddResult::Merged;
           });
}
