/*
 * Gives access to a program editor in calculator bytes: text is converted to screen characters and
 * inserted at the caret, and lines are read back as bytes. Inserting stops at the editor's length
 * limit and records the cut in m_bCut.
 */
#include "ui/editor/CQtEditBuffer.h"

#include "calctext/CalcCharset.h"
#include "ui/editor/CCalcTextEdit.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

void CQtEditBuffer::InsertAtCaret(const std::string& text)
{
    // Whole characters up to the limit; a line break (CR LF) counts two.
    int room = CCalcTextEdit::kTextLimit - m_edit.CalcLength();
    size_t end = 0;
    while (end < text.size()) {
        size_t next = end + 1;
        int cost = 1;
        // CR LF, a lone CR and a lone LF are each one break. With room for 3, "A\r\nB" keeps
        // "A\r\n" and drops the B.
        if (text[end] == '\r' || text[end] == '\n') {
            cost = 2;
            if (text[end] == '\r' && next < text.size() && text[next] == '\n')
                ++next;
        }
        if (cost > room) {
            m_bCut = true;
            break;
        }
        room -= cost;
        end = next;
    }
    QTextCursor cursor = m_edit.textCursor();
    cursor.insertText(m_edit.ToScreen(text.substr(0, end)));
    // textCursor() returned a copy; setting it puts the caret behind the insert.
    m_edit.setTextCursor(cursor);
}

int CQtEditBuffer::GetLineCount() const
{
    return m_edit.document()->blockCount();
}

std::string CQtEditBuffer::GetLine(int index, size_t maxLength) const
{
    QTextBlock block = m_edit.document()->findBlockByNumber(index);
    // An index past the end reads like a blank line.
    if (!block.isValid())
        return std::string();
    std::string bytes;
    for (char32_t c : block.text().toStdU32String()) {
        // The limit counts bytes stored; characters without a calculator code are skipped and use
        // none of it.
        if (bytes.size() >= maxLength)
            break;
        int b = UnicodeToCalcChar(c, m_edit.Line());
        if (b >= 0)
            bytes.push_back(static_cast<char>(b));
    }
    return bytes;
}

void CQtEditBuffer::SetReadOnly(bool readOnly)
{
    m_edit.setReadOnly(readOnly);
}

void CQtEditBuffer::SetModified(bool modified)
{
    m_edit.document()->setModified(modified);
}
