#pragma once
// The CSV import file dialog (3098): the program's open-file dialog (the
// file must exist) with the target of the import: "&List" (list 1-20 of
// list file 1), "&Svazek Listů" (list file 1-6) or "&Matice" (MAT_A to
// MAT_Z), each with its drop-down list; only the chosen kind's list is
// enabled.

#include "csv/CsvImport.h"

#include <QFileDialog>

class QComboBox;
class QRadioButton;

class CCsvImportDialog : public QFileDialog {
    Q_OBJECT
public:
    // `title` is the caption, `filterText` a filter string
    // ("description|patterns|...||").
    CCsvImportDialog(QWidget* parent, const QString& title, const QString& filterText);

    QString FilePath() const;
    CsvImportTarget Target() const;

private:
    void Enable();

    QRadioButton* m_pList;
    QRadioButton* m_pListFile;
    QRadioButton* m_pMatrix;
    QComboBox* m_pLists;
    QComboBox* m_pListFiles;
    QComboBox* m_pMatrices;
};
