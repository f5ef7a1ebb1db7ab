#pragma once
// The new-item dialog: the kind (a program) and the name of the item to
// make, at most 8 characters.

#include <QDialog>

class QLineEdit;

class CNewItemDialog : public QDialog {
    Q_OBJECT
public:
    explicit CNewItemDialog(QWidget* parent = nullptr);

    QString Name() const;
    QLineEdit* NameField() const { return m_pName; }

    // The name confirmed with OK, or an empty text.
    static QString Ask(QWidget* parent);

private:
    QLineEdit* m_pName;
};
