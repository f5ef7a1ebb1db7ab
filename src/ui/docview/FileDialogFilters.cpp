#include "ui/docview/FileDialogFilters.h"

QStringList FileDialogFilters(const QString& text)
{
    QStringList filters;
    const QStringList parts = text.split('|');
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        if (parts[i].isEmpty())
            break;
        QString description = parts[i];
        QString patterns = QString(parts[i + 1]).replace(';', ' ');
        int open = description.lastIndexOf('(');
        if (open >= 0 && description.endsWith(')'))
            description = description.left(open).trimmed();
        filters << description + " (" + patterns + ")";
    }
    return filters;
}

QString FirstFilterExtension(const QString& filter)
{
    // The text between the first "." and the next blank, ";" or ")".
    int open = filter.lastIndexOf('(');
    int dot = filter.indexOf('.', open < 0 ? 0 : open);
    if (dot < 0)
        return QString();
    int end = dot + 1;
    while (end < filter.size() && filter[end] != ' ' && filter[end] != ';' && filter[end] != ')')
        ++end;
    QString extension = filter.mid(dot + 1, end - dot - 1);
    return extension.contains('*') ? QString() : extension;
}
