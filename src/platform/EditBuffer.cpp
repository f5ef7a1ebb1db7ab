/*
 * Keeps the editor text as one string with a caret and splits it into lines anew for each count or
 * line request.
 */
#include "platform/EditBuffer.h"

void CStringEditBuffer::InsertAtCaret(const std::string& text)
{
    // m_caret must not exceed the text size, or insert throws; SetCaret and SetText keep to that.
    m_text.insert(m_caret, text);
    m_caret += text.size();
}

std::vector<std::string> CStringEditBuffer::Lines() const
{
    // An edit control always has at least one line, the last one possibly empty.
    std::vector<std::string> lines;
    std::string current;
    for (size_t i = 0; i < m_text.size(); ++i) {
        char c = m_text[i];
        if (c == '\r' || c == '\n') {
            lines.push_back(current);
            current.clear();
            // CR LF counts as one line end: "a\r\nb\n" gives "a", "b" and an empty last line.
            if (c == '\r' && i + 1 < m_text.size() && m_text[i + 1] == '\n')
                ++i;
        } else {
            current.push_back(c);
        }
    }
    lines.push_back(current);
    return lines;
}

int CStringEditBuffer::GetLineCount() const
{
    return static_cast<int>(Lines().size());
}

std::string CStringEditBuffer::GetLine(int index, size_t maxLength) const
{
    auto lines = Lines();
    if (index < 0 || static_cast<size_t>(index) >= lines.size())
        return std::string();
    std::string line = lines[static_cast<size_t>(index)];
    if (line.size() > maxLength)
        line.resize(maxLength);
    return line;
}
