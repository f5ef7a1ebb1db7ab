/*
 * Paints a keypad layout into an image, and a small keypad icon in the same colours.
 * DrawKeypadPicture works from back to front: the body, the plate behind the cursor keys, then the
 * keys grid by grid, since later strokes cover earlier ones. For each key LookOf picks the
 * colours, DrawKey paints face and legend, and DrawPlaneLegends adds the texts of planes 1 and 2
 * above it. Legends on and above the keys get their size from FittingFont.
 */
#include "ui/editor/KeypadPicture.h"

#include "calctext/KeypadLayouts.h"
#include "platform/StringTable.h"

#include <QFont>
#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace {

// The program icon's colours: the slate body, the light keys and the
// orange key.
const QColor kBodyTop(0x4a, 0x5d, 0x69);
const QColor kBodyBottom(0x23, 0x2f, 0x36);
const QColor kLightKey(0xec, 0xef, 0xf1);
const QColor kGreyKey(0xb0, 0xbe, 0xc5);
const QColor kDarkKey(0x26, 0x32, 0x38);
const QColor kCursorKey(0x54, 0x6e, 0x7a);
const QColor kOrangeKey(0xff, 0x98, 0x00);
const QColor kShiftColour(0xff, 0xc1, 0x07);
const QColor kAlphaColour(0xef, 0x53, 0x50);

// The face is only the base colour; DrawKey derives the gradient and the outline from it.
struct KeyLook {
    QColor face;
    QColor text;
};

// How a key looks, by what its plane-0 code is and where it is.
KeyLook LookOf(const KeypadLayout& layout, size_t grid, uint16_t code, const std::string& legend)
{
    // The first match wins, so special keys come before the rules by position. A DEL key in a
    // first grid of big keys would turn grey if the size rule ran before the legend test.
    if (code == kKeyShift)
        return {kShiftColour, kDarkKey};
    if (code == kKeyAlpha)
        return {kAlphaColour, Qt::white};
    if (KindOfKeyCode(code) == KeyKind::KeyPress)
        return {kCursorKey, Qt::white};
    if (legend == "DEL" || legend == "AC/ON")
        return {kOrangeKey, Qt::white};
    // Big keys are those of the first grid from a height of 18: at height 20 a Character code is
    // light and another code grey, while at height 17 the key falls through to the rules below.
    const KeyGrid& keys = layout.grids[grid];
    // The big keys at the bottom: digits light, operators grey.
    if (keys.keyHeight >= 18 && grid == 0)
        return {KindOfKeyCode(code) == KeyKind::Character ? kLightKey : kGreyKey, kDarkKey};
    // The function keys under the screen.
    if (keys.rows == 1 && KindOfKeyCode(code) == KeyKind::None)
        return {kLightKey, kDarkKey};
    return {kDarkKey, Qt::white};
}

// A font of at most `pixels` pixels in which `text` fits `width`.
QFont FittingFont(const QString& text, double pixels, double width, bool bold)
{
    QFont font;
    font.setStyleHint(QFont::SansSerif);
    font.setBold(bold);
    // The size is cut to whole pixels, so from 8.5 the loop tries 8, 8, 7, 7 and so on; the last
    // step, 5.5, gives 5. `pixels` has to be above 5, otherwise no size is set and the font keeps
    // its default.
    for (double size = pixels; size > 5; size -= 0.5) {
        font.setPixelSize(static_cast<int>(size));
        if (QFontMetricsF(font).horizontalAdvance(text) <= width)
            break;
    }
    // A text still too wide at 5 pixels is returned at that size, so callers cannot count on a
    // fit.
    return font;
}

void DrawKey(QPainter& painter, const KeyRect& r, const KeyLook& look, const QString& legend)
{
    const QRectF key(r.x, r.y, r.width, r.height);
    // Low keys get smaller corners: height 12 gives 3, and from height 16 the radius stays at 4.
    const double radius = std::min(4.0, r.height / 4.0);
    // The key's edge below it, then its face.
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0, 110));
    painter.drawRoundedRect(key.translated(0, 1.5), radius, radius);
    QLinearGradient face(key.topLeft(), key.bottomLeft());
    face.setColorAt(0, look.face.lighter(112));
    face.setColorAt(1, look.face.darker(108));
    painter.setBrush(face);
    painter.setPen(QPen(look.face.darker(150), 1));
    // The half-pixel inset keeps the one-pixel outline, which is centred on its path, inside the
    // key's rectangle.
    painter.drawRoundedRect(key.adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
    if (legend.isEmpty())
        return;
    painter.setPen(look.text);
    // A key 16 high starts at 9.92, so 9 pixels; one 20 high would give 12.4 and is capped at 12.
    // The 4 taken off the width leave 2 pixels free on each side.
    painter.setFont(FittingFont(legend, std::min(12.0, r.height * 0.62), r.width - 4, true));
    painter.drawText(key, Qt::AlignCenter, legend);
}

// The SHIFT plane's legend above a key on its left, the ALPHA plane's on
// its right, as printed on the calculator.
void DrawPlaneLegends(QPainter& painter, const KeypadLayout& layout, const KeyGrid& grid, int row, int column)
{
    const KeyRect r = grid.KeyAt(row, column);
    const std::string normal = KeyLegend(layout, grid, 0, row, column);
    const QString shift = QString::fromStdString(KeyLegend(layout, grid, 1, row, column));
    const QString alpha = QString::fromStdString(KeyLegend(layout, grid, 2, row, column));
    // A plane's legend is left out when it only repeats the key's own. An ALPHA legend equal to
    // the SHIFT one is left out too, so the text appears once, in the SHIFT colour.
    const bool showShift = !shift.isEmpty() && shift.toStdString() != normal;
    const bool showAlpha = !alpha.isEmpty() && alpha.toStdString() != normal && alpha != shift;
    // With a key 30 wide and a gap of 5, two legends may take 19.8 pixels each, while a single one
    // may take 34 and is centred.
    const double width = showShift && showAlpha ? r.width * 0.66 : r.width + grid.gapX * 0.8;
    const QRectF above(r.x - 1, r.y - 10, r.width + 2, 10);
    if (showShift) {
        painter.setPen(kShiftColour);
        painter.setFont(FittingFont(shift, 8.5, width, false));
        painter.drawText(above, (showAlpha ? Qt::AlignLeft : Qt::AlignHCenter) | Qt::AlignBottom, shift);
    }
    if (showAlpha) {
        painter.setPen(kAlphaColour.lighter(125));
        painter.setFont(FittingFont(alpha, 8.5, width, false));
        painter.drawText(above, (showShift ? Qt::AlignRight : Qt::AlignHCenter) | Qt::AlignBottom, alpha);
    }
}

} // namespace

QString KeypadTitle(int keypad)
{
    // Keypad 2 looks up "dlg.3003.title.2".
    const QByteArray key = QString("dlg.3003.title.%1").arg(keypad).toUtf8();
    return QString::fromUtf8(LoadText(key.constData()));
}

QImage DrawKeypadPicture(const KeypadLayout& layout)
{
    if (!layout.hasPicture)
        return QImage();
    // A new QImage has undefined pixels, so the body has to fill the whole rectangle before
    // anything else is drawn.
    QImage picture(layout.width, layout.height, QImage::Format_RGB32);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);

    QLinearGradient body(0, 0, 0, layout.height);
    body.setColorAt(0, kBodyTop);
    body.setColorAt(1, kBodyBottom);
    painter.fillRect(picture.rect(), body);
    // The lower edge of the screen's frame, with the model's name.
    painter.fillRect(QRectF(0, 0, layout.width, 5), QColor(0x1a, 0x23, 0x28));
    QFont brand;
    brand.setPixelSize(9);
    brand.setBold(true);
    brand.setLetterSpacing(QFont::AbsoluteSpacing, 1);
    painter.setFont(brand);
    painter.setPen(kShiftColour);
    painter.drawText(QRectF(8, 5, layout.width - 16, 12), Qt::AlignRight | Qt::AlignVCenter,
                     KeypadTitle(layout.number).toUpper());

    // The cursor pad's round plate behind the four cursor keys.
    KeyRect pad;
    for (size_t g = 0; g < layout.gridCount; ++g) {
        const KeyGrid& grid = layout.grids[g];
        // A grid counts as part of the cursor pad when its top left key is a KeyPress on plane 0;
        // the other keys are not looked at.
        if (KindOfKeyCode(grid.CodeAt(0, 0, 0)) != KeyKind::KeyPress)
            continue;
        const KeyRect area = grid.Area();
        if (pad.IsEmpty()) {
            pad = area;
            continue;
        }
        // The far edges are taken before x and y move. Joining an area at x 80, width 20, to a pad
        // at x 100, width 20, gives right 120, then x 80 and width 40; with x changed first, right
        // would come out as 100.
        const int right = std::max(pad.x + pad.width, area.x + area.width);
        const int bottom = std::max(pad.y + pad.height, area.y + area.height);
        pad.x = std::min(pad.x, area.x);
        pad.y = std::min(pad.y, area.y);
        pad.width = right - pad.x;
        pad.height = bottom - pad.y;
    }
    // The pad stays empty when no grid qualified, and then there is no plate.
    if (!pad.IsEmpty()) {
        painter.setPen(QPen(QColor(0x1a, 0x23, 0x28), 1.5));
        painter.setBrush(QColor(0x37, 0x47, 0x4f));
        painter.drawEllipse(QRectF(pad.x - 3, pad.y - 3, pad.width + 6, pad.height + 6));
    }

    for (size_t g = 0; g < layout.gridCount; ++g) {
        const KeyGrid& grid = layout.grids[g];
        for (int row = 0; row < grid.rows; ++row)
            for (int column = 0; column < grid.columns; ++column) {
                const std::string legend = KeyLegend(layout, grid, 0, row, column);
                DrawKey(painter, grid.KeyAt(row, column), LookOf(layout, g, grid.CodeAt(0, row, column), legend),
                        QString::fromStdString(legend));
                // The legends reach above the key's rectangle. Drawn straight after their key,
                // they stay visible over keys painted earlier.
                DrawPlaneLegends(painter, layout, grid, row, column);
            }
    }
    return picture;
}

QIcon KeypadIcon()
{
    QIcon icon;
    for (int size : {16, 32, 48}) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        // All shapes are given on a 16-unit grid, so unit is 1, 2 or 3 and each size is drawn
        // afresh instead of being scaled.
        const double unit = size / 16.0;
        QLinearGradient body(0, 0, 0, size);
        body.setColorAt(0, kBodyTop);
        body.setColorAt(1, kBodyBottom);
        painter.setPen(QPen(QColor(0x1a, 0x23, 0x28), unit * 0.6));
        painter.setBrush(body);
        painter.drawRoundedRect(QRectF(2 * unit, 0.5 * unit, 12 * unit, 15 * unit), 2 * unit, 2 * unit);
        painter.setPen(Qt::NoPen);
        for (int row = 0; row < 4; ++row)
            for (int column = 0; column < 3; ++column) {
                // The last key starts at 3.5 + 2 * 3.2 = 9.9 and ends at 12.3 units, inside the
                // body, which spans 2 to 14.
                const bool orange = row == 3 && column == 2;
                const bool shift = row == 0 && column == 0;
                painter.setBrush(orange ? kOrangeKey : shift ? kShiftColour : kGreyKey);
                painter.drawRoundedRect(QRectF((3.5 + column * 3.2) * unit, (2.5 + row * 3.2) * unit, 2.4 * unit,
                                               2.2 * unit),
                                        0.6 * unit, 0.6 * unit);
            }
        // Painting has to end before the icon takes the pixmap.
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}
