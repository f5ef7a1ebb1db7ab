/*
 * Sizes a new child window from the editor font's metrics: 44 average characters wide and 20 line
 * spacings high.
 */
#include "ui/editor/CTextFrame.h"

#include "ui/editor/EditorFonts.h"

#include <QFontMetrics>

namespace {

constexpr int kWidthInCharacters = 44;
constexpr int kHeightInLines = 20;

} // namespace

CTextFrame::CTextFrame(QWidget* parent) : CRkChildFrame(parent)
{
    QFontMetrics metrics(MakeEditorFont(ItemFamily::C, -16));
    resize(kWidthInCharacters * metrics.averageCharWidth(), kHeightInLines * metrics.lineSpacing());
}
