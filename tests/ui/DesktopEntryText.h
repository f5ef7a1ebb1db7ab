/*
 * Turns the raw text of a desktop entry into values that tests can compare. DesktopValue finds the
 * line of a key, and ReadExec takes such a value apart in separate passes, since the escapes are
 * nested. Errors come back as marker texts in angle brackets, so a failed comparison shows the
 * cause.
 */
#pragma once
// Reading a desktop entry the way a desktop does: its values, and the
// arguments of an Exec value.

#include <QByteArray>
#include <QString>
#include <QStringList>

// Splits an Exec value the way a desktop reads it: string escapes first,
// then quoting, then field codes ("%%" is "%").
inline QStringList ReadExec(const QString& value)
{
    QString unescaped;
    for (int i = 0; i < value.size(); ++i) {
        // For example, a\\\\b within quotes becomes a\\b here and a\b in the quoting pass. A
        // single backslash at the very end is kept as it is.
        if (value[i] == '\\' && i + 1 < value.size()) {
            QChar next = value[++i];
            unescaped += next == 's' ? QChar(' ') : next == 'n' ? QChar('\n')
                       : next == 't' ? QChar('\t') : next == 'r' ? QChar('\r') : next;
            if (next != '\\' && next != 's' && next != 'n' && next != 't' && next != 'r')
                return {"<bad string escape>"};
            continue;
        }
        unescaped += value[i];
    }
    QStringList arguments;
    QString current;
    bool quoted = false, any = false;
    for (int i = 0; i < unescaped.size(); ++i) {
        QChar c = unescaped[i];
        if (quoted) {
            if (c == '"') {
                quoted = false;
            } else if (c == '\\' && i + 1 < unescaped.size()) {
                QChar next = unescaped[++i];
                if (QString("\"`$\\").contains(next))
                    current += next;
                else
                    return {"<bad quote escape>"};
            } else {
                current += c;
            }
        } else if (c == '"') {
            // Setting any here makes "" count as an empty argument, while repeated spaces outside
            // quotes add none.
            quoted = any = true;
        } else if (c == ' ') {
            if (any)
                arguments << current;
            current.clear();
            any = false;
        } else {
            current += c;
            any = true;
        }
    }
    if (any)
        arguments << current;
    // Runs after the splitting and leaves a lone %F as it is for the caller to check.
    for (QString& argument : arguments)
        if (argument != "%F")
            argument.replace("%%", "%");
    return arguments;
}

inline QString DesktopValue(const QByteArray& entry, const QString& key)
{
    // The '=' in the comparison keeps Name from matching Name[cs]. The first matching line wins,
    // whatever its section.
    for (const QString& line : QString::fromUtf8(entry).split('\n'))
        if (line.startsWith(key + '='))
            return line.mid(key.size() + 1);
    return "<missing>";
}
