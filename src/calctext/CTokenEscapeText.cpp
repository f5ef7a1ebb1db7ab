#include "calctext/CTokenEscapeText.h"

#include "calctext/ModelLine.h"
#include "calctext/TokenConvert.h"

void CTokenEscapeText::BytesToText(int line)
{
    // Only the explicit codes select a table here; 2 and 3 are current-line codes.
    m_held = TokenBytesToText(m_held, TableOfExplicitLine(line), false);
}

void CTokenEscapeText::BytesToText()
{
    BytesToText(TableOfCurrentLine());
}

void CTokenEscapeText::TextToBytes(int line)
{
    m_held = TokenTextToBytes(m_held, TableOfExplicitLine(line), false);
}

void CTokenEscapeText::TextToBytes()
{
    TextToBytes(TableOfCurrentLine());
}
