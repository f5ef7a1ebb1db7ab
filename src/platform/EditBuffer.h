#pragma once
// What items need of a multi-line edit control to show their contents
// (ShowInEditor) and to take edited program text back (StoreFromEditor,
// which answers whether it stored: a text beyond the block limit or a
// failed allocation leaves the item as it was, and the editor must keep
// its text as unsaved). Text is display text in calculator character
// codes (bytes); lines end with CR LF when inserted. The Qt editor maps
// the bytes to Unicode.

#include <string>
#include <vector>

class IEditBuffer {
public:
    virtual ~IEditBuffer() = default;
    // Inserts text at the caret and moves the caret behind it.
    virtual void InsertAtCaret(const std::string& text) = 0;
    virtual int GetLineCount() const = 0;
    // Line `index` without its line end, at most maxLength bytes.
    virtual std::string GetLine(int index, size_t maxLength) const = 0;
    virtual void SetReadOnly(bool) {}
    virtual void SetModified(bool) {}
};

// A plain in-memory edit buffer (for the command line and tests). Lines are
// separated by CR LF, a lone CR or a lone LF.
class CStringEditBuffer : public IEditBuffer {
public:
    CStringEditBuffer() = default;
    explicit CStringEditBuffer(std::string text) : m_text(std::move(text)), m_caret(m_text.size()) {}

    void InsertAtCaret(const std::string& text) override;
    int GetLineCount() const override;
    std::string GetLine(int index, size_t maxLength) const override;

    const std::string& Text() const { return m_text; }
    void SetText(std::string text)
    {
        m_text = std::move(text);
        m_caret = m_text.size();
    }
    void SetCaret(size_t pos) { m_caret = pos > m_text.size() ? m_text.size() : pos; }

private:
    std::vector<std::string> Lines() const;
    std::string m_text;
    size_t m_caret = 0;
};
