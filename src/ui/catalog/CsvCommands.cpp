/*
 * Leads CSV export and import from their dialogs to the core's functions and, for import, on to a
 * new catalog document. Export passes a CCsvExportPrompts along, through which the exporter can
 * put questions to the user while it runs. Paths reach the core as bytes encoded by
 * QFile::encodeName.
 */
#include "ui/catalog/CsvCommands.h"

#include "csv/CsvImport.h"
#include "platform/StringTable.h"
#include "ui/catalog/CCsvImportDialog.h"
#include "ui/catalog/CFileExistsDialog.h"
#include "ui/catalog/CSelectDirectoryDialog.h"
#include "ui/catalog/WarningSound.h"
#include "ui/docview/CRkMultiDocTemplate.h"

#include <QDir>
#include <QFile>

namespace {

QString Text(const char* key)
{
    return QString::fromUtf8(LoadText(key));
}

} // namespace

ICsvExportHost::Answer CCsvExportPrompts::AskExistingFile(std::string& name)
{
    switch (CFileExistsDialog::Ask(m_pParent, name)) {
    case CFileExistsDialog::save:
        return answerSave;
    case CFileExistsDialog::skip:
        return answerSkip;
    case CFileExistsDialog::cancel:
        break;
    }
    return answerCancel;
}

void CCsvExportPrompts::Beep()
{
    WarningSound();
}

bool ExportCsvItems(QWidget* parent, CItemList* items)
{
    const QString directory = CSelectDirectoryDialog::Ask(parent, QDir::currentPath(), Text("csv.export.title"));
    if (directory.isEmpty())
        return false;
    CCsvExportPrompts prompts(parent);
    // Whatever the exporter meets it has said itself.
    ExportCsv(items, QFile::encodeName(directory).toStdString(), prompts);
    // True means that a directory was chosen, not that anything was written.
    return true;
}

CRkDocument* ImportCsvDocument(QWidget* parent, CRkMultiDocTemplate& catalogs)
{
    CCsvImportDialog dialog(parent, Text("csv.import.title"), Text("csv.import.filter"));
    if (dialog.exec() != QDialog::Accepted || dialog.FilePath().isEmpty())
        return nullptr;
    ListPtr items(ImportCsvFile(QFile::encodeName(dialog.FilePath()).toStdString(), dialog.Target()));
    // An empty list counts as nothing made, so no empty catalog is opened.
    if (!items || items->empty())
        return nullptr;
    // NewDocument hands back whatever the document did not take, so the content needs a named
    // object here; leftovers go with it on return.
    CDocumentContent content;
    content.items = std::move(items);
    return catalogs.NewDocument(5, content);
}
