#pragma once
// The program's dialog colours: light grey behind labels and buttons, edit
// fields blue text on white.

class QWidget;

// Colours the dialog and every edit field it holds now.
void ApplyDialogColours(QWidget* dialog);
