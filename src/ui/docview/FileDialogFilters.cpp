/*
 * Turns filter strings into Qt name filters and sets up a save dialog with them. PrepareSaveDialog
 * installs the filters, picks the starting name and type, and connects a handler for later changes
 * of type. That handler goes through SwitchTypedExtension, which takes the new ending from
 * FirstFilterExtension.
 */
#include "ui/docview/FileDialogFilters.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>

namespace {

void SwitchTypedExtension(QFileDialog& dialog, const QString& filter, bool starWhenEmpty)
{
    const QString extension = FirstFilterExtension(filter);
    if (extension.isEmpty())
        return;
    dialog.setDefaultSuffix(extension);
    // The name field inside Qt's own dialog; a native dialog has no such child, and the typed name
    // would stay unchanged.
    auto* edit = dialog.findChild<QLineEdit*>("fileNameEdit");
    if (!edit)
        return;
    QString name = edit->text();
    if (name.isEmpty()) {
        if (starWhenEmpty)
            edit->setText("*." + extension);
        return;
    }
    // The file part only: a dot in a directory name is no extension.
    int slash = name.lastIndexOf('/');
    int dot = name.lastIndexOf('.');
    if (dot > slash)
        name.truncate(dot);
    // With "tlv", "prog.txt" becomes "prog.tlv" and "v1.2/prog" becomes "v1.2/prog.tlv".
    edit->setText(name + '.' + extension);
}

} // namespace

QStringList FileDialogFilters(const QString& text)
{
    QStringList filters;
    const QStringList parts = text.split('|');
    // "Text (*.txt)|*.txt;*.asc||" gives the single filter "Text (*.txt *.asc)": the old
    // parentheses go, and the empty third part ends the loop.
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
    // "*.*" yields "*", which is no extension, so such a filter leaves the typed name alone.
    return extension.contains('*') ? QString() : extension;
}

void PrepareSaveDialog(QFileDialog& dialog, const QString& filterText, const QString& proposal, bool starWhenEmpty)
{
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters(FileDialogFilters(filterText));
    dialog.setDefaultSuffix(FirstFilterExtension(dialog.nameFilters().value(0)));

    QFileInfo start(proposal);
    // A bare name leaves the dialog in the directory it already has.
    if (proposal.contains('/'))
        dialog.setDirectory(start.absolutePath());
    if (!start.fileName().isEmpty())
        dialog.selectFile(start.fileName());
    // The type of the proposed name, when it is one of the filters.
    for (const QString& filter : dialog.nameFilters())
        if (!start.suffix().isEmpty() && FirstFilterExtension(filter).compare(start.suffix(), Qt::CaseInsensitive) == 0) {
            dialog.selectNameFilter(filter);
            dialog.setDefaultSuffix(FirstFilterExtension(filter));
        }
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog, starWhenEmpty](const QString& filter) {
        SwitchTypedExtension(dialog, filter, starWhenEmpty);
    });
}
