#pragma once
// The file dialog strings hold "description|patterns|...||"; Qt wants the
// patterns inside the description's parentheses, separated by blanks.

#include <QString>
#include <QStringList>

QStringList FileDialogFilters(const QString& text);

// The first extension of a filter ("TELVA file (*.tlv)" -> "tlv"), or "".
QString FirstFilterExtension(const QString& filter);
