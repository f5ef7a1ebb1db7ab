/*
 * Sets the dialog's palette first and then one for each line edit found in it, so it has to run
 * after the fields are made.
 */
#include "ui/docview/DialogColours.h"

#include <QLineEdit>
#include <QPalette>
#include <QWidget>

void ApplyDialogColours(QWidget* dialog)
{
    if (!dialog)
        return;
    const QColor grey(192, 192, 192);
    // Starts from the present palette, so roles not set here stay as they were.
    QPalette palette = dialog->palette();
    palette.setColor(QPalette::Window, grey);
    palette.setColor(QPalette::WindowText, Qt::black);
    palette.setColor(QPalette::Button, grey);
    palette.setColor(QPalette::ButtonText, Qt::black);
    dialog->setPalette(palette);
    for (QLineEdit* edit : dialog->findChildren<QLineEdit*>()) {
        QPalette field = edit->palette();
        field.setColor(QPalette::Base, Qt::white);
        field.setColor(QPalette::Text, Qt::blue);
        edit->setPalette(field);
    }
}
