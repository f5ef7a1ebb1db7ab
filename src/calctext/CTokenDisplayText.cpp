#include "calctext/CTokenDisplayText.h"

#include "calctext/ModelLine.h"
#include "calctext/TokenConvert.h"

void CTokenDisplayText::BytesToText(int line)
{
    // Only the explicit codes select a table here; 2 and 3 are current-line codes.
    m_held = TokenBytesToText(m_held, TableOfExplicitLine(line), true);
}

void CTokenDisplayText::BytesToText()
{
    BytesToText(TableOfCurrentLine());
}

void CTokenDisplayText::TextToBytes(int line)
{
    m_held = TokenTextToBytes(m_held, TableOfExplicitLine(line), true);
}

void CTokenDisplayText::TextToBytes()
{
    TextToBytes(TableOfCurrentLine());
}
