/*
 * Keeps the current model line in one file-local variable and translates between model line codes,
 * item families and the explicit lines that pick a token table. Unknown codes are no error: they
 * give 0, None or the caller's fallback. Apart from the getter, only TableOfCurrentLine depends on
 * the stored line; the other conversions work from their arguments alone.
 */
#include "calctext/ModelLine.h"

namespace {
ModelLine g_currentModelLine = ModelLine::Symbola;
}

void SetCurrentModelLine(ModelLine line) { g_currentModelLine = line; }

ModelLine GetCurrentModelLine() { return g_currentModelLine; }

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
    int line = CodeOf(GetCurrentModelLine());
    // Only 2 and 3 may pass, since ExplicitLineOf would also let 4 and 5 through.
    return (line == kModelLineRk || line == kModelLineSymbola) ? ExplicitLineOf(line) : 0;
}

ModelLine ModelLineFromCode(int code, ModelLine fallback)
{
    switch (code) {
    case 1:
        return ModelLine::Rk3100G;
    case 2:
        return ModelLine::Rk;
    case 3:
        return ModelLine::Symbola;
    default:
        return fallback;
    }
}

ItemFamily ItemFamilyFromCode(int code)
{
    switch (code) {
    case 3:
        return ItemFamily::A;
    case 4:
        return ItemFamily::B;
    case 5:
        return ItemFamily::C;
    default:
        return ItemFamily::None;
    }
}

ItemFamily FamilyOfLine(ModelLine line)
{
    return line == ModelLine::Symbola ? ItemFamily::C : ItemFamily::B;
}

ItemFamily OtherFamily(ItemFamily family)
{
    switch (family) {
    case ItemFamily::B:
        return ItemFamily::C;
    case ItemFamily::C:
        return ItemFamily::B;
    default:
        return family;
    }
}

ModelLine LineForFamily(ItemFamily family, ModelLine current)
{
    if (family == ItemFamily::None || FamilyOfLine(current) == family)
        return current;
    // Reached only when the current line does not take the family; A, which no line takes, ends at
    // Rk.
    return family == ItemFamily::C ? ModelLine::Symbola : ModelLine::Rk;
}
