/*
 * Turns command numbers into icons and paints the start-up picture. A table gives each command a
 * theme name, a drawing or both; the icon comes from the desktop's theme where that has the name,
 * else from the SVG drawing, and is empty when neither is there. Both sources end up in one icon
 * engine, which renders on demand, makes the disabled form itself and keeps the results. The
 * program icon goes the same way without a theme name, and the start-up picture sets it beside the
 * title. Pixmaps need the QApplication to exist first.
 */
#include "ui/app/Pictures.h"

#include "platform/StringTable.h"
#include "ui/docview/CommandIds.h"

#include <QFont>
#include <QFontMetrics>
#include <QIconEngine>
#include <QLinearGradient>
#include <QPainter>
#include <QSvgRenderer>

#include <map>
#include <memory>
#include <tuple>

// The resources live in a static library: pull them in by name.
static void LoadPictureResources()
{
    // The static runs the lambda on the first call only. Without Q_INIT_RESOURCE the linker may
    // drop the resource object from the static library, and the ":/icons" paths would find
    // nothing. The macro does not work inside a namespace, so this function stands outside the one
    // below.
    static const bool loaded = [] {
        Q_INIT_RESOURCE(vx380);
        return true;
    }();
    (void)loaded;
}

namespace {

// One row of the table. With both pointers set, the theme is tried first and the drawing is the
// fallback.
struct CommandPicture {
    int command;
    const char* themeName; // freedesktop icon naming; null: always our own
    const char* drawing;   // our own SVG in the resources; null: none
};

// The toolbar's commands have a drawing of their own, so they show on a
// desktop without an icon theme too; menu-only commands show the theme's
// icon or none.
const CommandPicture kPictures[] = {
    {kCmdFileOpen, "document-open", ":/icons/actions/document-open.svg"},
    {kCmdFileSave, "document-save", ":/icons/actions/document-save.svg"},
    {kCmdEditCopy, "edit-copy", ":/icons/actions/edit-copy.svg"},
    {kCmdEditPaste, "edit-paste", ":/icons/actions/edit-paste.svg"},
    {kCmdFilePrint, "document-print", ":/icons/actions/document-print.svg"},
    {kCmdAppAbout, "help-about", ":/icons/actions/help-about.svg"},
    {kCmdReceive, nullptr, ":/icons/actions/receive.svg"},
    {kCmdScreenCapture, nullptr, ":/icons/actions/capture.svg"},
    {kCmdSend, nullptr, ":/icons/actions/send.svg"},
    {kCmdCsvImport, nullptr, ":/icons/actions/csv-import.svg"},
    {kCmdCsvExport, nullptr, ":/icons/actions/csv-export.svg"},
    {kCmdNewRk3100, "document-new", nullptr},
    {kCmdNewSymbola, "document-new", nullptr},
    {kCmdFileClose, "window-close", nullptr},
    {kCmdFileSaveAs, "document-save-as", nullptr},
    {kCmdPrintSetup, "document-page-setup", nullptr},
    {kCmdPrintPreview, "document-print-preview", nullptr},
    {kCmdAppExit, "application-exit", nullptr},
    {kCmdEditCut, "edit-cut", nullptr},
    {kCmdEditClear, "edit-delete", nullptr},
    {kCmdEditSelectAll, "edit-select-all", nullptr},
    {kCmdEditReplace, "edit-find-replace", nullptr},
    {kCmdHelpIndex, "help-contents", nullptr},
    {kCmdHelpUsing, "help-faq", nullptr},
};

// Null means that the command has no row, which CommandIcon turns into an empty icon.
const CommandPicture* FindPicture(int command)
{
    for (const CommandPicture& picture : kPictures)
        if (picture.command == command)
            return &picture;
    return nullptr;
}

// An icon drawn from an SVG or taken from the theme, with a disabled form
// of our own: styles differ in how (and whether) they grey out a picture,
// and a disabled button must never look like an enabled one.
class CCommandIconEngine : public QIconEngine {
public:
    CCommandIconEngine(QIcon themed, std::shared_ptr<QSvgRenderer> drawing, QString name)
        : m_themed(std::move(themed)), m_drawing(std::move(drawing)), m_name(std::move(name))
    {
    }

    // Renders a picture once for each combination of width, height, greyed and on, then serves it
    // from the cache. Only the disabled mode is told apart; normal, active and selected share one
    // entry.
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        // A painter cannot work on an image without pixels, so an empty size stops here.
        if (size.isEmpty())
            return QPixmap();
        const bool greyed = mode == QIcon::Disabled;
        auto key = std::make_tuple(size.width(), size.height(), greyed, state == QIcon::On);
        auto cached = m_cache.find(key);
        if (cached != m_cache.end())
            return cached->second;
        // The picture is fetched in its normal form even for a disabled icon, so the grey below is
        // applied once and does not come on top of the theme's own.
        QImage image = Picture(size, state);
        if (greyed)
            image = GreyedOut(image);
        QPixmap pixmap = QPixmap::fromImage(image);
        m_cache.emplace(key, pixmap);
        return pixmap;
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        // The rectangle counts in logical units, the pixmap in device pixels. At a ratio of 2 a
        // rectangle of 16 by 16 asks for 32 by 32 pixels, which keeps the icon sharp on a scaled
        // display.
        const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
        QPixmap picture = pixmap(rect.size() * ratio, mode, state);
        // Pixmaps share their data until one is changed; this copy detaches here and the cached
        // one stays as it was.
        picture.setDevicePixelRatio(ratio);
        painter->drawPixmap(rect, picture);
    }

    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        if (!m_themed.isNull())
            return m_themed.actualSize(size, mode, state);
        // The drawings are square and scale to any size.
        const int side = qMin(size.width(), size.height());
        // A request for 40 by 24 is answered with 24 by 24.
        return QSize(side, side);
    }

    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        if (!m_themed.isNull())
            return m_themed.availableSizes(mode, state);
        // These are only sizes to offer; a drawing is rendered at other sizes just as well.
        return {QSize(16, 16), QSize(22, 22), QSize(24, 24), QSize(32, 32), QSize(48, 48),
                QSize(64, 64), QSize(128, 128), QSize(256, 256)};
    }

    QString iconName() override { return m_name; }
    bool isNull() override { return m_themed.isNull() && !m_drawing; }
    QString key() const override { return QStringLiteral("vx380command"); }
    QIconEngine* clone() const override
    {
        // The clone shares the parsed drawing and starts with an empty cache, which costs only
        // some rendering.
        return new CCommandIconEngine(m_themed, m_drawing, m_name);
    }

private:
    QImage Picture(const QSize& size, QIcon::State state) const
    {
        if (!m_themed.isNull())
            return m_themed.pixmap(size, QIcon::Normal, state).toImage();
        QImage image(size, QImage::Format_ARGB32_Premultiplied);
        // A new QImage holds undefined pixels, so it is cleared before the drawing goes on top.
        image.fill(Qt::transparent);
        if (m_drawing) {
            // Square, centred in what was asked for.
            const int side = qMin(size.width(), size.height());
            // For 40 by 24 the side is 24, the left edge (40 - 24) / 2 = 8 and the top 0.
            QRect target((size.width() - side) / 2, (size.height() - side) / 2, side, side);
            QPainter painter(&image);
            m_drawing->render(&painter, target);
        }
        return image;
    }

    QIcon m_themed;
    std::shared_ptr<QSvgRenderer> m_drawing;
    QString m_name;
    std::map<std::tuple<int, int, bool, bool>, QPixmap> m_cache;
};

QIcon MakeIcon(const char* themeName, const char* drawing)
{
    LoadPictureResources();
    QIcon themed;
    // Asking first keeps the icon null when the theme lacks the name, so that the drawing gets its
    // turn.
    if (themeName && QIcon::hasThemeIcon(QString::fromLatin1(themeName)))
        themed = QIcon::fromTheme(QString::fromLatin1(themeName));
    std::shared_ptr<QSvgRenderer> renderer;
    if (themed.isNull() && drawing) {
        // A drawing that does not load counts as none, and the caller gets a null icon instead of
        // a blank one.
        renderer = std::make_shared<QSvgRenderer>(QString::fromLatin1(drawing));
        if (!renderer->isValid())
            renderer.reset();
    }
    if (themed.isNull() && !renderer)
        return QIcon();
    // QIcon takes ownership of the engine.
    return QIcon(new CCommandIconEngine(themed, renderer,
                                        QString::fromLatin1(themeName ? themeName : "")));
}

} // namespace

QImage GreyedOut(const QImage& picture)
{
    // In this format colour is not multiplied by alpha, so the two can be changed apart. scanLine
    // detaches the copy, and the caller's picture stays untouched.
    QImage image = picture.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            QRgb pixel = line[x];
            // Grey of the same lightness, pulled towards the middle and
            // half transparent, so it reads as "not now" on light and dark
            // backgrounds alike.
            int grey = qGray(pixel);
            // Black goes to 96, 128 to 144 and white to 191, so the contrast shrinks to the range
            // 96 to 191.
            grey = 96 + grey * 3 / 8;
            // An opaque pixel gets alpha 255 * 9 / 20 = 114; a fully transparent one stays at 0.
            line[x] = qRgba(grey, grey, grey, qAlpha(pixel) * 9 / 20);
        }
    }
    return image;
}

const char* CommandIconThemeName(int command)
{
    const CommandPicture* picture = FindPicture(command);
    return picture && picture->themeName ? picture->themeName : "";
}

QIcon CommandIcon(int command)
{
    const CommandPicture* picture = FindPicture(command);
    return picture ? MakeIcon(picture->themeName, picture->drawing) : QIcon();
}

QIcon ProgramIcon()
{
    return MakeIcon(nullptr, ":/icons/vx380.svg");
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
    // The gradient covers the whole pixmap, whose pixels are undefined until now.
    p.fillRect(pixmap.rect(), sky);

    // The icon takes x from 8 to 160 and is centred with (200 - 152) / 2 = 24 pixels above it; the
    // texts start at 168.
    const int iconSide = 152;
    p.drawPixmap(QRect(8, (height - iconSide) / 2, iconSide, iconSide),
                 ProgramIcon().pixmap(iconSide, iconSide));

    // The title as large as it fits beside the icon.
    const QString name = QString::fromUtf8(LoadString(1000));
    const QRect titleRect(168, 50, width - 180, 50);
    QFont title("DejaVu Sans", 20, QFont::Bold);
    // Goes down from 20 points one at a time until the name fits the 180 pixels. At 8 points it
    // stops, even if the name is still too wide.
    while (title.pointSize() > 8 && QFontMetrics(title).horizontalAdvance(name) > titleRect.width())
        title.setPointSize(title.pointSize() - 1);
    p.setPen(Qt::white);
    p.setFont(title);
    p.drawText(titleRect, Qt::AlignLeft | Qt::AlignVCenter, name);
    QFont version("DejaVu Sans", 11);
    p.setFont(version);
    p.drawText(QRect(168, 104, width - 176, 30), Qt::AlignLeft | Qt::AlignVCenter,
               QString::fromUtf8(LoadText("dlg.3000.version")));
    p.setPen(QColor(255, 255, 255, 160));
    p.drawLine(168, 100, width - 16, 100);
    return pixmap;
}
