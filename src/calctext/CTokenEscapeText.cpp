#include "calctext/CTokenEscapeText.h"

#include "calctext/ModelLine.h"
#include "calctext/TokenConvert.h"

void CTokenEscapeText::BytesToText(int line)
{
    // Only the explicit codes select a table here; 2 and 3 are current-line codes.
    int table = (line == kLineFamilyB || line == kLineFamilyC) ? line : 0;
    m_held = TokenBytesToText(m_held, table, false);
}

void CTokenEscapeText::BytesToText()
{
    int line = GetCurrentModelLine();
    BytesToText((line == kModelLineRk || line == kModelLineSymbola) ? ExplicitLineOf(line) : 0);
}

void CTokenEscapeText::TextToBytes(int line)
{
    int table = (line == kLineFamilyB || line == kLineFamilyC) ? line : 0;
    m_held = TokenTextToBytes(m_held, table, false);
}

void CTokenEscapeText::TextToBytes()
{
    int line = GetCurrentModelLine();
    TextToBytes((line == kModelLineRk || line == kModelLineSymbola) ? ExplicitLineOf(line) : 0);
}
