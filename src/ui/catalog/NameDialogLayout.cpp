/*
 * Lays out the dialog and applies its colours, then selects the name's text so that typing
 * replaces it.
 */
#include "ui/catalog/NameDialogLayout.h"

#include "ui/docview/DialogButtons.h"
#include "ui/docview/DialogColours.h"

#include <QDialog>
#include <QLineEdit>

void LayOutNameDialog(QDialog* dialog, QLayout* fields, std::initializer_list<QPushButton*> buttons, QLineEdit* name)
{
    LayOutWithButtons(dialog, fields, buttons);
    ApplyDialogColours(dialog);
    name->setFocus();
    name->selectAll();
}
