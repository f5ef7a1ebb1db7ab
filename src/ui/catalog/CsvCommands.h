#pragma once
// CSV export and import in the desktop program: the dialogs around the
// core's exporter and importer.

#include "csv/CsvExport.h"

class CRkDocument;
class CRkMultiDocTemplate;
class QWidget;

// What the exporter asks the user: dialog 3096 for a file that exists, the
// warning sound for a write that failed.
class CCsvExportPrompts : public ICsvExportHost {
public:
    explicit CCsvExportPrompts(QWidget* parent) : m_pParent(parent) {}
    Answer AskExistingFile(std::string& name) override;
    void Beep() override;

private:
    QWidget* m_pParent;
};

// Export of `items` (of the SYMBOLA RK line): the directory chooser
// (3099, starting at the current directory), then the exporter, which
// shows its own messages. False when the user cancelled the chooser.
bool ExportCsvItems(QWidget* parent, CItemList* items);

// Import CSV (40103): dialog 3098, the core's import, and a new catalog of
// the SYMBOLA RK line holding what it made. Null when nothing was made
// (cancelled, or the import has shown why).
CRkDocument* ImportCsvDocument(QWidget* parent, CRkMultiDocTemplate& catalogs);
