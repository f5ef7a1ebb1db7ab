#pragma once
// The file dialog strings hold "description|patterns|...||"; Qt wants the
// patterns inside the description's parentheses, separated by blanks.

#include <QString>
#include <QStringList>

class QFileDialog;

QStringList FileDialogFilters(const QString& text);

// The first extension of a filter ("TELVA file (*.tlv)" -> "tlv"), or "".
QString FirstFilterExtension(const QString& filter);

// Makes `dialog` the program's save dialog (non-native, asking before it
// overwrites) with the filters of `filterText`, starting with `proposal`
// (a name, with or without directory) and its type when it is one of the
// filters. Choosing another type replaces the extension of the name typed
// so far with the type's first one; an empty name becomes "*" with it when
// `starWhenEmpty`.
void PrepareSaveDialog(QFileDialog& dialog, const QString& filterText, const QString& proposal, bool starWhenEmpty);
