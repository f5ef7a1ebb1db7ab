#pragma once
// The look of the small dialogs that ask for a name: the fields on the
// left, a column of buttons on the right, the dialog as small as its
// contents, the program's colours, the name field focused and selected.

#include <initializer_list>

class QDialog;
class QLayout;
class QLineEdit;
class QPushButton;

void LayOutNameDialog(QDialog* dialog, QLayout* fields, std::initializer_list<QPushButton*> buttons,
                      QLineEdit* name);
