#pragma once
// "Tento soubor už existuje": the CSV export met a file of the name it
// wanted. The user saves under the name in field 4008 (preset with the
// wanted one), skips the file ("&Přeskoč") or ends the export ("Storno").

#include <QDialog>

#include <string>

class QLineEdit;

class CFileExistsDialog : public QDialog {
    Q_OBJECT
public:
    enum Result { save = 1, skip = 4009, cancel = 2 };

    CFileExistsDialog(QWidget* parent, const QString& name);

    QLineEdit* NameField() const { return m_pName; }

    // Shows the dialog for `name`; with save, `name` becomes the name given.
    // A name left as it was keeps its bytes, even those that are no UTF-8.
    static Result Ask(QWidget* parent, std::string& name);

private:
    QLineEdit* m_pName;
};
