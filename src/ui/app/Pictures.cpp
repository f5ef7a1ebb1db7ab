#include "ui/app/Pictures.h"

#include "platform/StringTable.h"
#include "ui/docview/CommandIds.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPolygon>

#include <algorithm>

namespace {

constexpr int kSize = 16;

const QColor kInk(0, 0, 0);
const QColor kPaper(255, 255, 255);
const QColor kBody(64, 72, 96);
const QColor kScreen(176, 196, 160);
const QColor kYellow(240, 208, 64);
const QColor kBlue(0, 64, 192);
const QColor kGreen(0, 128, 0);
const QColor kRed(192, 0, 0);

// A calculator: body, screen, a grid of keys that grows with the size.
void DrawCalculator(QPainter& p, QRect r)
{
    p.setPen(kInk);
    p.setBrush(kBody);
    p.drawRect(r.adjusted(0, 0, -1, -1));
    int margin = std::max(2, r.width() / 10);
    QRect screen(r.left() + margin, r.top() + margin, r.width() - 2 * margin - 1, r.height() / 3);
    p.setBrush(kScreen);
    p.drawRect(screen);
    p.setPen(Qt::NoPen);
    p.setBrush(kPaper);
    const int columns = r.width() >= 24 ? 4 : 2;
    int pitch = (r.width() - 2 * margin) / columns;
    int key = std::max(1, pitch * 2 / 3);
    int keyHeight = std::max(1, key * 2 / 3);
    int rowPitch = std::max(keyHeight + 1, pitch * 2 / 3 + 1);
    for (int y = screen.bottom() + margin + 1; y + keyHeight < r.bottom() - margin / 2 + 1;
         y += rowPitch)
        for (int c = 0; c < columns; ++c)
            p.drawRect(r.left() + margin + c * pitch + (pitch - key) / 2, y, key - 1,
                       keyHeight - 1);
}

void DrawArrow(QPainter& p, QPoint from, QPoint to, const QColor& color)
{
    p.setPen(QPen(color, 2));
    p.drawLine(from, to);
    QPoint d = to - from;
    int sx = d.x() > 0 ? 1 : (d.x() < 0 ? -1 : 0);
    int sy = d.y() > 0 ? 1 : (d.y() < 0 ? -1 : 0);
    QPolygon head;
    if (sy != 0)
        head << to + QPoint(0, sy) << to + QPoint(-3, -2 * sy) << to + QPoint(3, -2 * sy);
    else
        head << to + QPoint(sx, 0) << to + QPoint(-2 * sx, -3) << to + QPoint(-2 * sx, 3);
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    p.drawPolygon(head);
}

void DrawPage(QPainter& p, QRect r)
{
    p.setPen(kInk);
    p.setBrush(kPaper);
    QPolygon page;
    page << r.topLeft() << QPoint(r.right() - 3, r.top()) << QPoint(r.right(), r.top() + 3)
         << r.bottomRight() << r.bottomLeft();
    p.drawPolygon(page);
}

void DrawTable(QPainter& p, QRect r)
{
    DrawPage(p, r);
    p.setPen(kBlue);
    for (int y = r.top() + 3; y < r.bottom(); y += 3)
        p.drawLine(r.left() + 2, y, r.right() - 2, y);
    p.drawLine(r.center().x(), r.top() + 2, r.center().x(), r.bottom() - 2);
}

void Draw(int command, QPainter& p)
{
    switch (command) {
    case kCmdFileOpen: { // open: a folder
        p.setPen(kInk);
        p.setBrush(kYellow);
        QPolygon back;
        back << QPoint(1, 4) << QPoint(5, 4) << QPoint(6, 5) << QPoint(12, 5) << QPoint(12, 13)
             << QPoint(1, 13);
        p.drawPolygon(back);
        p.setBrush(QColor(255, 232, 128));
        QPolygon front;
        front << QPoint(3, 8) << QPoint(15, 8) << QPoint(12, 13) << QPoint(1, 13);
        p.drawPolygon(front);
        break;
    }
    case kCmdFileSave: // save: a diskette
        p.setPen(kInk);
        p.setBrush(kBlue);
        p.drawRect(1, 1, 13, 13);
        p.setBrush(kPaper);
        p.drawRect(4, 1, 7, 5);
        p.setBrush(QColor(192, 192, 192));
        p.drawRect(3, 9, 9, 5);
        break;
    case kCmdEditCopy: // copy: two pages
        DrawPage(p, QRect(1, 1, 8, 10));
        DrawPage(p, QRect(6, 5, 8, 10));
        break;
    case kCmdEditPaste: // paste: a clipboard with a page
        p.setPen(kInk);
        p.setBrush(QColor(160, 112, 48));
        p.drawRect(1, 2, 10, 12);
        p.setBrush(QColor(192, 192, 192));
        p.drawRect(4, 1, 4, 2);
        DrawPage(p, QRect(7, 6, 7, 9));
        break;
    case kCmdFilePrint: // print: a printer
        p.setPen(kInk);
        p.setBrush(kPaper);
        p.drawRect(4, 1, 7, 5);
        p.setBrush(QColor(160, 160, 160));
        p.drawRect(1, 6, 13, 6);
        p.setBrush(kPaper);
        p.drawRect(3, 10, 9, 4);
        p.setPen(kGreen);
        p.drawPoint(12, 8);
        break;
    case kCmdReceive: // receive: from the calculator
        DrawCalculator(p, QRect(0, 1, 8, 14));
        DrawArrow(p, QPoint(9, 8), QPoint(13, 8), kGreen);
        break;
    case kCmdScreenCapture: // screen capture: a screen with a picture
        p.setPen(kInk);
        p.setBrush(kScreen);
        p.drawRect(1, 2, 13, 10);
        p.setPen(QPen(kInk, 1));
        p.drawLine(3, 10, 6, 5);
        p.drawLine(6, 5, 9, 8);
        p.drawLine(9, 8, 12, 4);
        p.setBrush(kBody);
        p.drawRect(5, 12, 5, 2);
        break;
    case kCmdSend: // send: to the calculator
        DrawCalculator(p, QRect(8, 1, 8, 14));
        DrawArrow(p, QPoint(1, 8), QPoint(5, 8), kRed);
        break;
    case kCmdCsvImport: // CSV import: table with an arrow in
        DrawTable(p, QRect(5, 1, 10, 14));
        DrawArrow(p, QPoint(0, 8), QPoint(3, 8), kGreen);
        break;
    case kCmdCsvExport: // CSV export: table with an arrow out
        DrawTable(p, QRect(0, 1, 10, 14));
        DrawArrow(p, QPoint(11, 8), QPoint(13, 8), kRed);
        break;
    case kCmdAppAbout: { // about: a question mark
        p.setPen(QPen(kBlue, 2));
        p.setBrush(Qt::NoBrush);
        QPainterPath path;
        path.moveTo(4.5, 5);
        path.cubicTo(4.5, 1, 11.5, 1, 11.5, 5);
        path.cubicTo(11.5, 8, 8, 7.5, 8, 10.5);
        p.drawPath(path);
        p.setPen(Qt::NoPen);
        p.setBrush(kBlue);
        p.drawRect(7, 12, 2, 2);
        break;
    }
    default:
        break;
    }
}

} // namespace

QIcon ToolbarIcon(int command)
{
    QPixmap pixmap(kSize, kSize);
    pixmap.fill(Qt::transparent);
    {
        QPainter p(&pixmap);
        Draw(command, p);
    }
    return QIcon(pixmap);
}

QIcon ProgramIcon()
{
    QIcon icon;
    for (int size : {16, 32, 48}) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter p(&pixmap);
        int w = size * 5 / 8;
        DrawCalculator(p, QRect((size - w) / 2, 0, w, size));
        icon.addPixmap(pixmap);
    }
    return icon;
}

QPixmap StartupPicture()
{
    const int width = 360;
    const int height = 200;
    QPixmap pixmap(width, height);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, height);
    sky.setColorAt(0, QColor(0, 40, 120));
    sky.setColorAt(1, QColor(0, 120, 200));
    p.fillRect(pixmap.rect(), sky);

    DrawCalculator(p, QRect(24, 24, 88, 152));

    p.setPen(kPaper);
    QFont title("DejaVu Sans", 22, QFont::Bold);
    p.setFont(title);
    p.drawText(QRect(128, 50, width - 140, 50), Qt::AlignLeft | Qt::AlignVCenter,
               QString::fromUtf8(LoadString(1000)));
    QFont version("DejaVu Sans", 11);
    p.setFont(version);
    p.drawText(QRect(128, 104, width - 140, 30), Qt::AlignLeft | Qt::AlignVCenter,
               QString::fromUtf8(LoadText("dlg.3000.version")));
    p.setPen(QColor(255, 255, 255, 160));
    p.drawLine(128, 100, width - 24, 100);
    return pixmap;
}
