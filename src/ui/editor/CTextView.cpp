/*
 * Shows an item's entry in an edit control and runs the edit, token, search and print commands on
 * it. OnInitialUpdate lets the item write its text through a CQtEditBuffer and settles
 * m_bReadOnly, which later insertions and stores obey. Tokens become display text that is offered
 * to the find dialog before the editor. Searches compare calculator bytes and map a hit back to
 * document positions, and both replace methods build on FindText. Changes in the control reach the
 * document's modified flag through a signal.
 */
#include "ui/editor/CTextView.h"

#include "calctext/CalcCharset.h"
#include "calctext/CalcCommandMenus.h"
#include "calctext/CalcTextSearch.h"
#include "calctext/TokenConvert.h"
#include "calctext/TokenTables.h"
#include "items/CTelvaObject.h"
#include "platform/MessageIds.h"
#include "platform/Messages.h"
#include "ui/docview/CRkChildFrame.h"
#include "ui/docview/CommandIds.h"
#include "ui/docview/IDocViewHost.h"
#include "ui/editor/CCalcTextEdit.h"
#include "ui/editor/CQtEditBuffer.h"
#include "ui/editor/CTextDoc.h"
#include "ui/editor/EditorFonts.h"
#include "ui/editor/FindReplace.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QTextBlock>
#include <QTextDocument>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// Texts at least this long say the editor has no room for more (6035).
constexpr int kRoomLeft = CCalcTextEdit::kTextLimit - 1;

// The index of the calculator byte at document position `position`.
size_t ByteIndex(const std::vector<int>& positions, int position)
{
    // The positions must be in ascending order. A position between two entries goes to the next
    // byte: with {0, 1, 3, 4}, position 2 gives index 2, and position 9 gives 4, the size.
    return static_cast<size_t>(std::lower_bound(positions.begin(), positions.end(), position) - positions.begin());
}

} // namespace

CTextView::CTextView(CTextDoc* document) : CRkView(document)
{
    m_pEdit = new CCalcTextEdit(ItemFamily::C, this);
    m_pEdit->setObjectName("textEdit");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_pEdit);
    setFocusProxy(m_pEdit);
    // Without a host the height keeps its default of -16.
    if (IDocViewHost* host = Host())
        m_nFontHeight = static_cast<int16_t>(host->GetEditorFontHeight());
    // Typing, undo and loading all reach the document's flag this way, so code that clears the
    // control's flag clears the document's too if it was set.
    connect(m_pEdit->document(), &QTextDocument::modificationChanged, this, [this](bool modified) {
        if (CTextDoc* doc = GetDocument())
            doc->SetModifiedFlag(modified);
    });
    RegisterCommands();
}

CTextView::~CTextView()
{
    // The edit control goes after this part of the view.
    disconnect(m_pEdit->document(), nullptr, this, nullptr);
}

CTextDoc* CTextView::GetDocument() const
{
    return static_cast<CTextDoc*>(CRkView::GetDocument());
}

ItemFamily CTextView::Family() const
{
    return m_pEdit->Family();
}

void CTextView::RegisterCommands()
{
    auto selection = [this] { return m_pEdit->textCursor().hasSelection(); };
    AddCommand(
        kCmdEditCut, [this](int) { m_pEdit->Cut(); }, [this](CCmdUI& ui) { ui.Enable(m_pEdit->CanDeleteSelection()); });
    AddCommand(
        kCmdEditCopy, [this](int) { m_pEdit->copy(); }, [selection](CCmdUI& ui) { ui.Enable(selection()); });
    AddCommand(
        kCmdEditPaste, [this](int) { m_pEdit->Paste(); }, [this](CCmdUI& ui) { ui.Enable(m_pEdit->CanPaste()); });
    AddCommand(
        kCmdEditClear, [this](int) { m_pEdit->DeleteSelection(); },
        [this](CCmdUI& ui) { ui.Enable(m_pEdit->CanDeleteSelection()); });
    AddCommand(
        kCmdEditSelectAll, [this](int) { m_pEdit->selectAll(); },
        [this](CCmdUI& ui) { ui.Enable(!m_pEdit->document()->isEmpty()); });
    AddCommand(
        kCmdEditUndo, [this](int) { m_pEdit->undo(); },
        [this](CCmdUI& ui) { ui.Enable(!m_bReadOnly && m_pEdit->document()->isUndoAvailable()); });
    AddCommand(kCmdEditFind, [this](int id) { OpenFindReplace(*this, id); });
    AddCommand(kCmdEditReplace, [this](int id) { OpenFindReplace(*this, id); });
    AddCommand(kCmdFindNext, [this](int) { SearchAgain(*this); });
    AddCommand(kCmdFilePrint, [this](int) { OnFilePrint(); });
    AddCommand(kCmdPrintPreview, [this](int) { OnFilePrintPreview(); });
    AddCommandRange(
        kCmdFontSizeFirst, kCmdFontSizeLast, [this](int id) { SetFontHeight(FontSizeHeight(id)); },
        [this](CCmdUI& ui) {
            ui.Enable();
            // Both sides are negative heights, so the fourth size command, with -16, is the one
            // checked at the default height.
            ui.SetCheck(FontSizeHeight(ui.m_nID) == m_nFontHeight);
        });
    // One look-up per token: the enabling pass asks for every token command
    // of the calculator menus after every key.
    AddCommandRange(
        kCmdTokenFirst, kCmdTokenLast, [this](int id) { OnTokenCommand(id); },
        [this](CCmdUI& ui) { ui.Enable(IsTokenEnabled(Family(), ui.m_nID - kCmdTokenFirst)); });
}

// ---------------------------------------------------------------------------
// Showing the item

void CTextView::OnInitialUpdate()
{
    CTextDoc* doc = GetDocument();
    CTelvaObject* item = doc ? doc->Item() : nullptr;
    m_pEdit->clear();
    // The family goes in before the text, because the control shows the bytes through the
    // character map of its line.
    m_pEdit->SetFamily(doc ? doc->Family() : ItemFamily::C);
    ApplyFont();
    // Loading is not an edit the user can undo.
    m_pEdit->setUndoRedoEnabled(false);
    CQtEditBuffer buffer(*m_pEdit);
    uint32_t blockSize = 0;
    if (item) {
        item->ShowInEditor(&buffer, doc->Entry());
        // Only the size is wanted here; the returned data is not used.
        item->GetDataBlock(item->GetFirstBlock(doc->Entry(), 0), &blockSize);
    }
    // The stored block counts as well as the shown text, since the text may have been cut. More
    // than kTextLimit - 1 means that the message appears from exactly kTextLimit upwards.
    if (blockSize > static_cast<uint32_t>(kRoomLeft) || m_pEdit->CalcLength() > kRoomLeft)
        ShowError(kMsgEditorMemory);
    QTextCursor caret(m_pEdit->document());
    // Blocks count from 0, so number 1 is the second line. A text of one line has no such block,
    // and the caret goes to position 0.
    QTextBlock second = m_pEdit->document()->findBlockByNumber(1);
    caret.setPosition(second.isValid() ? second.position() : 0);
    m_pEdit->setTextCursor(caret);
    // A text cut at the limit is not the item's text: storing it would
    // lose the rest, so it is only shown.
    m_bReadOnly = !item || !item->IsProgramText() || buffer.WasCut();
    // This call sets interaction flags of its own, so the wider set for read-only texts has to
    // follow it.
    m_pEdit->setReadOnly(m_bReadOnly);
    if (m_bReadOnly) // the caret and the keys still move and select
        m_pEdit->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    m_pEdit->setUndoRedoEnabled(true);
    // Filling the control can mark it as modified, so both flags are cleared last; otherwise a
    // freshly opened entry would count as changed.
    m_pEdit->document()->setModified(false);
    if (doc)
        doc->SetModifiedFlag(false);
}

void CTextView::ApplyFont()
{
    m_font = MakeEditorFont(m_pEdit->Family(), m_nFontHeight);
    m_pEdit->setFont(m_font);
}

void CTextView::SetFontHeight(int height)
{
    // FontSizeHeight gives 0 for a command outside its range; the present font then stays.
    if (height == 0)
        return;
    m_nFontHeight = static_cast<int16_t>(height);
    ApplyFont();
    // The constructor of a new view asks the host for its starting height.
    if (IDocViewHost* host = Host())
        host->SetEditorFontHeight(height);
}

void CTextView::OnActivateView(bool activate)
{
    if (!activate)
        return;
    if (IDocViewHost* host = Host())
        host->ShowModelLine(Family());
    m_pEdit->setFocus();
}

CTextView* CTextView::ActiveTextView(IDocViewHost* host)
{
    // The cast gives null for an active view of another kind, and also when there is no active
    // view.
    return host ? dynamic_cast<CTextView*>(host->GetActiveView()) : nullptr;
}

// ---------------------------------------------------------------------------
// Tokens and keys

void CTextView::OnTokenCommand(int command)
{
    const int token = command - kCmdTokenFirst;
    if (token < 0 || command > kCmdTokenLast)
        return;
    // Token 0x1A5 (421) splits into page 1 and code 0xA5 (165). For family B the exchange then
    // makes the code 0xA6.
    int page = token / 256;
    int code = token % 256;
    // The rk-3100/RKC-5600 line's menus have these two the other way round.
    if (Family() == ItemFamily::B && page == 1 && (code == 0xA5 || code == 0xA6))
        code = code == 0xA5 ? 0xA6 : 0xA5;
    InsertToken(page, code);
}

bool CTextView::InsertToken(int page, int code)
{
    std::string bytes;
    // A token on page 0 is the code byte alone; on other pages the prefix byte of the page must
    // come first.
    if (page > 0)
        bytes.push_back(static_cast<char>(TokenPagePrefix(page)));
    bytes.push_back(static_cast<char>(code));
    return InsertDisplayText(TokenBytesToText(bytes, m_pEdit->Line(), true));
}

bool CTextView::InsertDisplayText(const std::string& displayText)
{
    // Checked before the find dialog is tried, so a read-only editor keeps the text out of the
    // find field too.
    if (m_bReadOnly || displayText.empty())
        return false;
    const QString text = m_pEdit->ToScreen(displayText);
    // True means that the dialog's field took the text, and the editor must then stay untouched.
    if (InsertIntoFindField(Host(), text))
        return true;
    return m_pEdit->ReplaceSelection(text);
}

void CTextView::SendKey(int key, Qt::KeyboardModifiers modifiers, const QString& text)
{
    // sendEvent delivers before it returns, so the events can live on the stack.
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QCoreApplication::sendEvent(m_pEdit, &press);
    QCoreApplication::sendEvent(m_pEdit, &release);
}

// ---------------------------------------------------------------------------
// Find and replace

QString CTextView::SelectedSearchText() const
{
    // selectedText puts a paragraph separator, not a line feed, between lines, so that is the
    // character to test for.
    const QString selected = m_pEdit->textCursor().selectedText();
    return selected.contains(QChar::ParagraphSeparator) ? QString() : selected;
}

bool CTextView::FindText(const QString& text, bool down, bool matchCase, bool report)
{
    std::vector<int> positions;
    // Fills positions with the document position of each byte, which the steps below need in both
    // directions.
    const std::string haystack = m_pEdit->CalcText(positions);
    std::string needle;
    size_t at = kCalcTextNoMatch;
    // A search text with a character the line has no code for matches
    // nothing.
    if (UnicodeToCalc(text.toStdString(), m_pEdit->Line(), needle)) {
        const QTextCursor cursor = m_pEdit->textCursor();
        // A downward search starts behind the selection, so a repeat moves on from the match just
        // selected; an upward one starts from its front.
        const size_t from = ByteIndex(positions, down ? cursor.selectionEnd() : cursor.selectionStart());
        at = FindCalcText(haystack, needle, from, down, matchCase);
    }
    if (at == kCalcTextNoMatch) {
        if (report)
            ShowInfo(kMsgFindFailed, MB_OK, text.toUtf8().constData());
        return false;
    }
    QTextCursor match(m_pEdit->document());
    match.setPosition(positions[at]);
    // A match at the very end of the text reads the entry after the last byte, so positions must
    // hold one for the end of the text.
    match.setPosition(positions[at + needle.size()], QTextCursor::KeepAnchor);
    m_pEdit->setTextCursor(match);
    return true;
}

bool CTextView::ReplaceNext(const QString& text, const QString& replacement, bool matchCase, bool report)
{
    if (!FindText(text, true, matchCase, report))
        return false;
    // Noted before the replacement; afterwards the cursor's position serves as the end of the new
    // text.
    const int start = m_pEdit->textCursor().selectionStart();
    if (m_pEdit->ReplaceSelection(replacement)) {
        QTextCursor inserted = m_pEdit->textCursor();
        const int end = inserted.position();
        inserted.setPosition(start);
        inserted.setPosition(end, QTextCursor::KeepAnchor);
        // Selecting the replacement makes the next search start behind it, so new text is not
        // searched again: replacing "A" by "AA" in "ABA" takes two steps and gives "AABAA".
        m_pEdit->setTextCursor(inserted);
    }
    // True stands for the match, also when ReplaceSelection refused the new text.
    return true;
}

void CTextView::ReplaceAll(const QString& text, const QString& replacement, bool matchCase)
{
    if (m_bReadOnly) {
        QApplication::beep();
        return;
    }
    // A new cursor stands at position 0 with nothing selected, so the first search covers the
    // whole text.
    m_pEdit->setTextCursor(QTextCursor(m_pEdit->document()));
    // One step for undo.
    QTextCursor group(m_pEdit->document());
    // The edit block belongs to the document, so it also takes in edits made through the control's
    // own cursor. It must be closed on the way out.
    group.beginEditBlock();
    // Reporting is off in the loop, so the message comes once, after the last search.
    while (ReplaceNext(text, replacement, matchCase, false)) {
    }
    group.endEditBlock();
    ShowInfo(kMsgFindFailed, MB_OK, text.toUtf8().constData());
}

// ---------------------------------------------------------------------------
// Printing

bool CTextView::PrintDocument(QPrinter& printer)
{
    // A copy of the text with the space printing appends; the editor's
    // text and its modified flag stay as they are.
    std::unique_ptr<QTextDocument> copy(m_pEdit->document()->clone());
    QTextCursor end(copy.get());
    end.movePosition(QTextCursor::End);
    end.insertText(" ");
    // The editor's size in points, so the printer's resolution keeps it.
    QFont font = m_font;
    // A font of 16 pixels at 96 dpi becomes 16 * 72 / 96 = 12 points. The fallback avoids a
    // division by zero. m_font must have come from ApplyFont, which gives it a pixel size.
    const qreal dpi = m_pEdit->logicalDpiY() > 0 ? m_pEdit->logicalDpiY() : 96;
    font.setPointSizeF(m_font.pixelSize() * 72.0 / dpi);
    copy->setDefaultFont(font);

    const QString target = printer.outputFileName().isEmpty() ? printer.printerName() : printer.outputFileName();
    // Kept in a variable because the messages below use a pointer into it.
    const QByteArray name = target.toUtf8();
    QPainter painter;
    if (!painter.begin(&printer)) {
        ShowError(kMsgPrintFailed, name.constData());
        return false;
    }
    // The layout must know the printer's resolution before the page size, given in printer pixels,
    // is set; the page count depends on both.
    copy->documentLayout()->setPaintDevice(&printer);
    const QSizeF page = printer.pageLayout().paintRectPixels(printer.resolution()).size();
    copy->setPageSize(page);
    const int pages = copy->pageCount();
    for (int i = 0; i < pages; ++i) {
        // The painter starts on the first page, so a new page is asked for only before the later
        // ones.
        if (i > 0 && !printer.newPage()) {
            painter.end();
            ShowError(kMsgPrintFailed, name.constData());
            return false;
        }
        painter.save();
        // The copy is one tall strip of pages. With a page height of 1000, the page at index 2
        // covers 2000 to 3000 and is moved up by 2000. Save and restore keep the shifts from
        // adding up.
        painter.translate(0, -i * page.height());
        copy->drawContents(&painter, QRectF(QPointF(0, i * page.height()), page));
        painter.restore();
    }
    // Ending the painter can fail as well, so success is reported only after it.
    if (!painter.end()) {
        ShowError(kMsgPrintFailed, name.constData());
        return false;
    }
    return true;
}

void CTextView::OnFilePrint()
{
    QPrinter* printer = Host() ? Host()->Printer() : nullptr;
    if (!printer)
        return;
    // All of the text: the dialog offers no page range.
    printer->setPrintRange(QPrinter::AllPages);
    QPrintDialog dialog(printer, window());
    dialog.setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintShowPageSize |
                      QAbstractPrintDialog::PrintCollateCopies);
    if (dialog.exec() != QDialog::Accepted)
        return;
    PrintDocument(*printer);
}

void CTextView::OnFilePrintPreview()
{
    QPrinter* printer = Host() ? Host()->Printer() : nullptr;
    if (!printer)
        return;
    printer->setPrintRange(QPrinter::AllPages);
    QPrintPreviewDialog preview(printer, window());
    preview.setObjectName("printPreview");
    // The preview asks again when its page settings change, and PrintDocument lays out a new copy
    // for the given printer each time.
    connect(&preview, &QPrintPreviewDialog::paintRequested, this, [this](QPrinter* target) {
        PrintDocument(*target);
    });
    preview.exec();
}
