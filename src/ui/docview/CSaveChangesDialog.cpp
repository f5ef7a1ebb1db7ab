/*
 * Builds a modal question with one button per answer and places its parts by hand, without a
 * layout. Ask makes the dialog on the stack and runs it. The constructor creates icon, prompt and
 * buttons before it calls Arrange, which measures their texts and fixes the size and place of the
 * window. A click ends the dialog with the number of its button, and that number is what exec
 * hands back.
 */
#include "ui/docview/CSaveChangesDialog.h"

#include "platform/StringTable.h"
#include "ui/docview/DialogColours.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>

#include <algorithm>

namespace {

struct ButtonEntry {
    int answer;
    const char* key;
};

// The order here is the order on screen, from left to right, and the first entry becomes the
// default button.
const ButtonEntry kButtons[] = {
    {CSaveChangesDialog::Yes, "dlg.3007.yes"},         {CSaveChangesDialog::No, "dlg.3007.no"},
    {CSaveChangesDialog::SaveAll, "dlg.3007.saveall"}, {CSaveChangesDialog::CloseAll, "dlg.3007.closeall"},
    {CSaveChangesDialog::Cancel, "dlg.3007.cancel"},
};

constexpr int kIconSize = 32;

} // namespace

CSaveChangesDialog::CSaveChangesDialog(const QString& prompt, QWidget* parent) : QDialog(parent)
{
    setObjectName("3007");
    setWindowTitle(QString::fromUtf8(LoadText("dlg.3007.caption")));
    m_pIcon = new QLabel(this);
    m_pIcon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxQuestion).pixmap(kIconSize, kIconSize));
    m_pText = new QLabel(prompt, this);
    m_pText->setObjectName("prompt");
    m_pText->setWordWrap(true);
    // Characters such as "<" in the prompt are shown as they are and not read as markup.
    m_pText->setTextFormat(Qt::PlainText);
    for (const ButtonEntry& entry : kButtons) {
        auto* button = new QPushButton(QString::fromUtf8(LoadText(entry.key)), this);
        button->setObjectName(QString::number(entry.answer));
        // An auto-default button would become the default as soon as it got the focus.
        button->setAutoDefault(false);
        int answer = entry.answer;
        connect(button, &QPushButton::clicked, this, [this, answer] { done(answer); });
        m_buttons.push_back(button);
    }
    m_buttons.front()->setDefault(true);
    ApplyDialogColours(this);
    Arrange();
}

void CSaveChangesDialog::Arrange()
{
    // Dialog base units of the dialog's font: a quarter of the average
    // character width across, an eighth of the character height down.
    const QFontMetrics metrics(font());
    auto across = [&metrics](int units) { return units * metrics.averageCharWidth() / 4; };
    auto down = [&metrics](int units) { return units * metrics.height() / 8; };

    QScreen* screen = parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen();
    const QRect available = screen ? screen->availableGeometry() : QRect(0, 0, 800, 600);
    // On a screen 1920 pixels wide the text wraps at 1536.
    const int wrapAt = std::max(1, available.width() * 4 / 5);
    const QRect text = metrics.boundingRect(QRect(0, 0, wrapAt, 1 << 20), Qt::TextWordWrap, m_pText->text());

    // The area of icon and text, then one row of buttons under it.
    const int areaWidth = std::max(text.width() + across(5) + kIconSize, across(58));
    const int areaHeight = std::max(text.height() + down(5) + 10, down(6));
    const int margin = across(7);
    const int gap = across(11);
    int buttonWidth = across(50);
    int buttonHeight = down(14);
    for (QPushButton* button : m_buttons) {
        // All buttons share one size, that of the largest, so a long caption widens the whole row.
        buttonWidth = std::max(buttonWidth, button->sizeHint().width());
        buttonHeight = std::max(buttonHeight, button->sizeHint().height());
    }
    const int count = static_cast<int>(m_buttons.size());
    // Five buttons of 80 pixels with gaps of 11 take 5 * 80 + 4 * 11 = 444.
    const int rowWidth = count * buttonWidth + (count - 1) * gap;
    const int width = 2 * margin + std::max(areaWidth, rowWidth);
    const int height = down(7) + areaHeight + buttonHeight + down(7);

    m_pIcon->setGeometry(margin, down(7), kIconSize, kIconSize);
    m_pText->setGeometry(margin + kIconSize + across(5), down(7), std::max(text.width(), 1) + 2,
                         std::max(text.height(), kIconSize));
    int x = (width - rowWidth) / 2;
    const int y = down(7) + areaHeight;
    for (QPushButton* button : m_buttons) {
        button->setGeometry(x, y, buttonWidth, buttonHeight);
        x += buttonWidth + gap;
    }
    setFixedSize(width, height);

    // Centred on the parent, kept on the screen.
    QRect placed(QPoint(0, 0), QSize(width, height));
    placed.moveCenter(parentWidget() ? parentWidget()->window()->frameGeometry().center() : available.center());
    // The upper bound is never below the lower one, which std::clamp requires; a dialog wider than
    // the screen therefore starts at the left edge. The next line does the same for the height.
    placed.moveLeft(std::clamp(placed.left(), available.left(), std::max(available.left(), available.right() - width)));
    placed.moveTop(std::clamp(placed.top(), available.top(), std::max(available.top(), available.bottom() - height)));
    move(placed.topLeft());
}

int CSaveChangesDialog::Ask(const QString& prompt, QWidget* parent)
{
    CSaveChangesDialog dialog(prompt, parent);
    return dialog.exec();
}
