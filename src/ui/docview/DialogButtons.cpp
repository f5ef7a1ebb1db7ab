/*
 * Sets a dialog's fields and a column of buttons side by side; the OK and cancel form makes and
 * connects its two buttons, then leaves the placing to the general one.
 */
#include "ui/docview/DialogButtons.h"

#include "platform/StringTable.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

void LayOutWithButtons(QDialog* dialog, QLayout* fields, std::initializer_list<QPushButton*> buttons)
{
    auto* column = new QVBoxLayout;
    for (QPushButton* button : buttons)
        column->addWidget(button);
    // Takes up the spare height, so the buttons stay at the top beside taller fields.
    column->addStretch();

    auto* all = new QHBoxLayout(dialog);
    all->addLayout(fields);
    all->addSpacing(12);
    all->addLayout(column);
    // The user can't resize the dialog; it follows its layout's size hint.
    all->setSizeConstraint(QLayout::SetFixedSize);
}

void LayOutWithOkCancel(QDialog* dialog, QLayout* fields, const char* okKey, const char* cancelKey)
{
    auto* ok = new QPushButton(QString::fromUtf8(LoadText(okKey)), dialog);
    ok->setObjectName("1");
    ok->setDefault(true);
    auto* cancel = new QPushButton(QString::fromUtf8(LoadText(cancelKey)), dialog);
    cancel->setObjectName("2");
    QObject::connect(ok, &QPushButton::clicked, dialog, &QDialog::accept);
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    LayOutWithButtons(dialog, fields, {ok, cancel});
}
