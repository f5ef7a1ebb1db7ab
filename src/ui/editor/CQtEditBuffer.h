#pragma once
// The items' view of the program editor (the core's edit-buffer seam): the
// items write their display text into it and read it back line by line,
// in calculator bytes; the edit control shows them through the character
// map of its line. What goes in beyond the editor's limit is cut (and
// WasCut says so).

#include "platform/EditBuffer.h"

class CCalcTextEdit;

class CQtEditBuffer : public IEditBuffer {
public:
    explicit CQtEditBuffer(CCalcTextEdit& edit) : m_edit(edit) {}

    void InsertAtCaret(const std::string& text) override;
    int GetLineCount() const override;
    std::string GetLine(int index, size_t maxLength) const override;
    void SetReadOnly(bool readOnly) override;
    void SetModified(bool modified) override;

    bool WasCut() const { return m_bCut; }

private:
    CCalcTextEdit& m_edit;
    bool m_bCut = false;
};
