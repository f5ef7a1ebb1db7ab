#pragma once
// The layout of the program's small dialogs: their fields, and beside them
// a column with "OK" (1, the default: accept) and "Storno" (2: reject),
// the dialog as small as its contents.

class QDialog;
class QLayout;

// The texts of the buttons are string table keys.
void LayOutWithOkCancel(QDialog* dialog, QLayout* fields, const char* okKey, const char* cancelKey);
