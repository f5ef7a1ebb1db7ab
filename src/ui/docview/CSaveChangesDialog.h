#pragma once
// The question whether to save a document while all documents are closed
// together: "&Ano", "&Ne", "Ulož&Vše", "&ZavřiVše", "&Storno" beside the
// prompt. It sizes itself to the text (wrapped to four fifths of the
// screen width) and answers with the number of the button.

#include <QDialog>

#include <vector>

class QLabel;
class QPushButton;

class CSaveChangesDialog : public QDialog {
    Q_OBJECT
public:
    // The answers; the buttons' object names are these numbers.
    enum Answer { Yes = 6, No = 7, SaveAll = 4005, CloseAll = 4006, Cancel = 2 };

    CSaveChangesDialog(const QString& prompt, QWidget* parent = nullptr);

    // Shows the dialog modally and returns the button pressed.
    static int Ask(const QString& prompt, QWidget* parent = nullptr);

    QLabel* PromptLabel() const { return m_pText; }

public slots:
    void reject() override { done(Cancel); }

private:
    void Arrange();

    QLabel* m_pIcon;
    QLabel* m_pText;
    std::vector<QPushButton*> m_buttons;
};
