/*
 * Sizes a new catalog window in characters and lines of the system's fixed-pitch font, so the
 * starting size follows the font and is no fixed pixel count.
 */
#include "ui/catalog/CCatalogFrame.h"

#include <QFontDatabase>
#include <QFontMetrics>

namespace {

constexpr int kWidthInCharacters = 32;
constexpr int kHeightInLines = 18;

} // namespace

CCatalogFrame::CCatalogFrame(QWidget* parent) : CRkChildFrame(parent)
{
    QFontMetrics metrics(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    resize(InitialWidth(), kHeightInLines * metrics.lineSpacing());
}

int CCatalogFrame::InitialWidth()
{
    QFontMetrics metrics(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    return kWidthInCharacters * metrics.averageCharWidth();
}
