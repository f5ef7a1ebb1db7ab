#pragma once
// The layout of the program's small dialogs: their fields, and beside them
// a column with "OK" (1, the default: accept) and "Storno" (2: reject),
// the dialog as small as its contents.

#include <initializer_list>

class QDialog;
class QLayout;
class QPushButton;

// The fields, and the buttons in a column beside them.
void LayOutWithButtons(QDialog* dialog, QLayout* fields, std::initializer_list<QPushButton*> buttons);
// The same with "OK" and "Storno"; their texts are string table keys.
void LayOutWithOkCancel(QDialog* dialog, QLayout* fields, const char* okKey, const char* cancelKey);
