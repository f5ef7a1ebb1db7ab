/*
 * Shows the message and progress of a transfer in a modal window that the running transfer drives.
 * The setters record new state and redraw only what changed, and Pump lets Qt paint and take
 * clicks between steps of the work. The button, Escape and the window's close box merely set
 * m_cancelled; Pump then returns false, and it is up to the caller to stop and remove the window.
 * No method here clears the flag, so a cancelled dialog stays cancelled.
 */
#include "ui/link/CProgressDialog.h"

#include "calctext/CalcCharset.h"
#include "calctext/ModelLine.h"
#include "platform/StringTable.h"
#include "ui/docview/DialogColours.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

QString TextOf(const char* key)
{
    return QString::fromUtf8(LoadText(key));
}

} // namespace

// Area 10200: a framed bar, the part done in the caption colour with the
// figure in the window colour, the rest the other way round, so the
// figure's colours turn where the bar ends. A bare count stands alone.
class CProgressDialog::CBar : public QWidget {
public:
    explicit CBar(QWidget* parent) : QWidget(parent)
    {
        setObjectName("10200");
        setMinimumSize(260, fontMetrics().height() + 8);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

    void Show(const Figure& figure)
    {
        m_figure = figure;
        update();
    }
    QString FigureText() const
    {
        // A negative value means no figure yet, and the bar stays empty.
        if (m_figure.value < 0)
            return QString();
        return m_figure.count ? QString::number(m_figure.value) : QString::number(m_figure.value) + '%';
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        const QPalette& colours = palette();
        // The active colours are asked for by name, so the bar looks the same when its window is
        // not the active one.
        const QColor caption = colours.color(QPalette::Active, QPalette::Highlight);
        const QColor window = colours.color(QPalette::Active, QPalette::Base);
        QRect frame = rect().adjusted(0, 0, -1, -1);
        painter.setPen(colours.color(QPalette::WindowText));
        painter.drawRect(frame);
        QRect inside = rect().adjusted(1, 1, -1, -1);
        const QString text = FigureText();
        if (m_figure.count || m_figure.value < 0) {
            painter.fillRect(inside, window);
            painter.setPen(caption);
            painter.drawText(inside, Qt::AlignCenter, text);
            return;
        }
        // With 258 pixels inside the frame, 50 percent fills 129. The clamp keeps the filled part
        // within the frame.
        const int done = static_cast<int>(inside.width() * std::clamp<int64_t>(m_figure.value, 0, 100) / 100);
        QRect left(inside.left(), inside.top(), done, inside.height());
        QRect right(inside.left() + done, inside.top(), inside.width() - done, inside.height());
        // The same text is drawn twice at the same place, each time clipped to one part, so a
        // digit lying across the boundary changes colour in its middle.
        painter.save();
        painter.setClipRect(left);
        painter.fillRect(left, caption);
        painter.setPen(window);
        painter.drawText(inside, Qt::AlignCenter, text);
        painter.restore();
        painter.setClipRect(right);
        painter.fillRect(right, window);
        painter.setPen(caption);
        painter.drawText(inside, Qt::AlignCenter, text);
    }

private:
    Figure m_figure {false, -1};
};

CProgressDialog::Figure CProgressDialog::FigureOf(int64_t low, int64_t high, int64_t position)
{
    // An empty or reversed range has no total to take a percentage of: position 512 is shown as
    // the bare count 512, and position 0 as 0%.
    if (high <= low)
        return position != 0 ? Figure {true, position} : Figure {false, 0};
    // The clamp treats a position past the end as the end. It also keeps the position within 32
    // bits whenever both limits are, as those from SetRange are.
    return Figure {false, ProgressPercent(static_cast<uint32_t>(low), static_cast<uint32_t>(high),
                                          static_cast<uint32_t>(std::clamp(position, low, high)))};
}

CProgressDialog::CProgressDialog(QWidget* owner) : QDialog(owner ? owner->window() : nullptr)
{
    setObjectName("3002");
    setWindowTitle(TextOf("dlg.3002.caption"));
    setWindowModality(Qt::ApplicationModal);

    m_pMessage = new QLabel(this);
    m_pMessage->setObjectName("10201");
    m_pMessage->setTextFormat(Qt::PlainText);
    m_pMessage->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Two lines always: the window keeps its size as the texts change.
    m_pMessage->setMinimumHeight(m_pMessage->fontMetrics().lineSpacing() * 2 + 2);
    // The label's text width is ignored, so a long item name cannot widen the window.
    m_pMessage->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    m_pBar = new CBar(this);
    m_pCancel = new QPushButton(TextOf("dlg.3002.cancel"), this);
    m_pCancel->setObjectName("2");
    // Keeps Enter from pressing Cancel by way of the automatic default button.
    m_pCancel->setAutoDefault(false);
    connect(m_pCancel, &QPushButton::clicked, this, &CProgressDialog::Cancel);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_pCancel);
    buttons->addStretch();
    auto* all = new QVBoxLayout(this);
    all->addWidget(m_pMessage);
    all->addWidget(m_pBar);
    all->addSpacing(4);
    all->addLayout(buttons);
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    ApplyDialogColours(this);
    SetNameFamily(FamilyOfLine(GetCurrentModelLine()));
    // The window's own two lines, until the transfer gives its text.
    m_pMessage->setText(TextOf("dlg.3002.message"));
    // Forced, so the bar gets its first figure even if that equals what m_shown starts with.
    DrawProgress(true);

    // The size must be settled before the move, which centres the window by its width and height.
    adjustSize();
    if (QWidget* over = parentWidget()) {
        QPoint centre = over->frameGeometry().center();
        move(centre - QPoint(width() / 2, height() / 2));
    }
}

CProgressDialog::~CProgressDialog() = default;

void CProgressDialog::SetRange(uint32_t low, uint32_t high)
{
    m_low = low;
    m_high = high;
    // A new range begins at its low end; a position left from the previous range would give a
    // false figure.
    m_position = low;
    DrawProgress(false);
}

void CProgressDialog::SetPosition(uint32_t position)
{
    m_position = position;
    DrawProgress(false);
}

void CProgressDialog::SetText(const std::string& text)
{
    // The text is kept in its raw form, so that SetNameFamily can convert it again for another
    // family.
    m_text = text;
    m_hasText = true;
    ShowText();
}

void CProgressDialog::SetNameFamily(ItemFamily family)
{
    // Any family other than B is treated as C.
    m_nameFamily = family == ItemFamily::B ? ItemFamily::B : ItemFamily::C;
    // The calculator fonts by their names where they are installed; the
    // look-alike glyphs of the character maps show in any font otherwise.
    QFont font = this->font();
    font.setFamilies({m_nameFamily == ItemFamily::B ? "VX380GRF" : "VX380ALG", font.family()});
    m_pMessage->setFont(font);
    // Before the first SetText m_text is empty, and showing it would wipe the window's own
    // message.
    if (m_hasText)
        ShowText();
}

QString CProgressDialog::Text() const
{
    return m_pMessage->text();
}

QString CProgressDialog::BarText() const
{
    return m_pBar->FigureText();
}

void CProgressDialog::ShowText()
{
    // The first line is the program's own; the others name items in the
    // calculator's characters of their line.
    QStringList lines;
    size_t start = 0;
    for (bool first = true;; first = false) {
        size_t end = m_text.find('\n', start);
        std::string line = m_text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        // Lines may end in "\r\n"; the split at '\n' leaves the '\r' behind.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines << QString::fromStdString(first ? line : CalcToUnicode(line, CodeOf(m_nameFamily)));
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    m_pMessage->setText(lines.join('\n'));
}

void CProgressDialog::DrawProgress(bool forced)
{
    Figure figure = FigureOf(m_low, m_high, m_position);
    // Positions that come to the same figure cause no repaint, so a transfer may report each small
    // step.
    if (!forced && figure.count == m_shown.count && figure.value == m_shown.value)
        return;
    m_shown = figure;
    m_pBar->Show(figure);
}

bool CProgressDialog::Pump()
{
    if (!m_cancelled)
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    // Tested a second time because processEvents may have run Cancel. After a cancel no more
    // events are handled here, and the last figure stays.
    if (!m_cancelled)
        DrawProgress(false);
    return !m_cancelled;
}

void CProgressDialog::Cancel()
{
    m_cancelled = true;
}

void CProgressDialog::reject()
{
    // Escape is "Storno": the window goes with the transfer, not before.
    Cancel();
}

void CProgressDialog::closeEvent(QCloseEvent* event)
{
    Cancel();
    // An accepted close event would hide the window while the transfer is still running.
    event->ignore();
}
