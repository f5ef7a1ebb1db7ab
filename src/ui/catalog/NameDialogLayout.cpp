#include "ui/catalog/NameDialogLayout.h"

#include "ui/docview/DialogColours.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

void LayOutNameDialog(QDialog* dialog, QLayout* fields, std::initializer_list<QPushButton*> buttons, QLineEdit* name)
{
    auto* column = new QVBoxLayout;
    for (QPushButton* button : buttons)
        column->addWidget(button);
    column->addStretch();

    auto* all = new QHBoxLayout(dialog);
    all->addLayout(fields);
    all->addSpacing(12);
    all->addLayout(column);
    all->setSizeConstraint(QLayout::SetFixedSize);

    ApplyDialogColours(dialog);
    name->setFocus();
    name->selectAll();
}
