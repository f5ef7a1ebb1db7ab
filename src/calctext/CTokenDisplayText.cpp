#include "calctext/CTokenDisplayText.h"

#include "calctext/ModelLine.h"
#include "calctext/TokenConvert.h"

void CTokenDisplayText::BytesToText(int line)
{
    // Only the explicit codes select a table here; 2 and 3 are current-line codes.
    int table = (line == kLineFamilyB || line == kLineFamilyC) ? line : 0;
    m_held = TokenBytesToText(m_held, table, true);
}

void CTokenDisplayText::BytesToText()
{
    int line = GetCurrentModelLine();
    BytesToText((line == kModelLineRk || line == kModelLineSymbola) ? ExplicitLineOf(line) : 0);
}

void CTokenDisplayText::TextToBytes(int line)
{
    int table = (line == kLineFamilyB || line == kLineFamilyC) ? line : 0;
    m_held = TokenTextToBytes(m_held, table, true);
}

void CTokenDisplayText::TextToBytes()
{
    int line = GetCurrentModelLine();
    TextToBytes((line == kModelLineRk || line == kModelLineSymbola) ? ExplicitLineOf(line) : 0);
}
