/*
 * Makes the fonts for calculator text and translates font size commands into heights. Both font
 * makers register the substitutions before they name a face, so that the name leads to a real
 * font.
 */
#include "ui/editor/EditorFonts.h"

#include "ui/docview/CommandIds.h"

#include <QStringList>

#include <cstdlib>
#include <iterator>

namespace {

// Indexed by the command's distance from kCmdFontSizeFirst: the first gives -10, the fourth -16. A
// new size needs a new command too, or the assertion fails.
constexpr int kHeights[] = {-10, -11, -14, -16, -19, -20, -28, -42};
static_assert(std::size(kHeights) == kCmdFontSizeLast - kCmdFontSizeFirst + 1);

// The faces are names of our own: the font system is told once what they
// stand for. DejaVu Sans covers the few glyphs the monospace face lacks.
void InstallSubstitutions()
{
    // The initializer of a static local runs once, on the first call.
    static const bool installed = [] {
        const QStringList faces{"DejaVu Sans Mono", "DejaVu Sans"};
        QFont::insertSubstitutions("VX380GRF", faces);
        QFont::insertSubstitutions("VX380ALG", faces);
        return true;
    }();
    (void)installed;
}

} // namespace

QString CalcFontFace(ItemFamily family)
{
    return family == ItemFamily::B ? QStringLiteral("VX380GRF") : QStringLiteral("VX380ALG");
}

QFont MakeEditorFont(ItemFamily family, int height)
{
    InstallSubstitutions();
    QFont font(CalcFontFace(family));
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    // The sign is dropped, so -14 gives 14 pixels; 0 is no valid pixel size and becomes 16.
    int pixels = std::abs(height);
    font.setPixelSize(pixels > 0 ? pixels : 16);
    return font;
}

QFont MakeCalcFieldFont(const QFont& base, ItemFamily family)
{
    InstallSubstitutions();
    // The copy keeps the base font's size and weight.
    QFont font(base);
    font.setFamily(CalcFontFace(family));
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    return font;
}

int FontSizeHeight(int command)
{
    if (command < kCmdFontSizeFirst || command > kCmdFontSizeLast)
        return 0;
    return kHeights[command - kCmdFontSizeFirst];
}
