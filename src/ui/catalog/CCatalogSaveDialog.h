#pragma once
// The catalog save dialog: the program's save-file dialog with the
// choice of the model line the file is written for ("kalkulačka": "série
// rk-3100/RKC-5600" or "SYMBOLA RK"). Choosing another file type changes
// the extension of the name typed so far. Overwriting asks first.

#include "platform/ModelLineTypes.h"

#include <QFileDialog>

class QRadioButton;

class CCatalogSaveDialog : public QFileDialog {
    Q_OBJECT
public:
    // `filterText` is a filter string ("description|patterns|...||"); the
    // dialog starts with `proposal` (a name, with or without directory)
    // and the model line of `family` (B, else C).
    CCatalogSaveDialog(QWidget* parent, const QString& filterText, const QString& proposal, ItemFamily family);

    ItemFamily Family() const { return m_family; }
    QString FilePath() const;

private:
    ItemFamily m_family;
    QRadioButton* m_pFamilyB;
    QRadioButton* m_pFamilyC;
};
