#include "calctext/ModelLine.h"

namespace {
int g_currentModelLine = kModelLineSymbola;
}

void SetCurrentModelLine(int line) { g_currentModelLine = line; }

int GetCurrentModelLine() { return g_currentModelLine; }

int ExplicitLineOf(int line)
{
    switch (line) {
    case kModelLineRk:
    case kLineFamilyB:
        return kLineFamilyB;
    case kModelLineSymbola:
    case kLineFamilyC:
        return kLineFamilyC;
    default:
        return 0;
    }
}

int TableOfExplicitLine(int line)
{
    return (line == kLineFamilyB || line == kLineFamilyC) ? line : 0;
}

int TableOfCurrentLine()
{
    int line = GetCurrentModelLine();
    return (line == kModelLineRk || line == kModelLineSymbola) ? ExplicitLineOf(line) : 0;
}
