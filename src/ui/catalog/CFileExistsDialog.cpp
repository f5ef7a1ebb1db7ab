/*
 * Asks what to do about a file name that is already taken, and hands the answer back as one of
 * three results. Each way of closing the dialog ends exec with its own code, which Ask turns into
 * a Result, changing the caller's name only on save.
 */
#include "ui/catalog/CFileExistsDialog.h"

#include "platform/StringTable.h"
#include "ui/catalog/NameDialogLayout.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QString Text(const char* key)
{
    return QString::fromUtf8(LoadText(key));
}

} // namespace

CFileExistsDialog::CFileExistsDialog(QWidget* parent, const QString& name) : QDialog(parent)
{
    setObjectName("3096");
    setWindowTitle(Text("dlg.3096.caption"));

    auto* label = new QLabel(Text("dlg.3096.name"), this);
    m_pName = new QLineEdit(name, this);
    m_pName->setObjectName("4008");
    m_pName->setMinimumWidth(m_pName->fontMetrics().averageCharWidth() * 28);
    label->setBuddy(m_pName);
    auto* fields = new QVBoxLayout;
    fields->addWidget(label);
    fields->addWidget(m_pName);
    fields->addStretch();

    auto* saveButton = new QPushButton(Text("dlg.3096.save"), this);
    saveButton->setObjectName("1");
    saveButton->setDefault(true);
    auto* skipButton = new QPushButton(Text("dlg.3096.skip"), this);
    skipButton->setObjectName("4009");
    auto* cancelButton = new QPushButton(Text("dlg.3096.cancel"), this);
    cancelButton->setObjectName("2");
    // done makes its argument the return value of exec, so Ask can tell save from skip without a
    // member to remember the button.
    connect(saveButton, &QPushButton::clicked, this, [this] { done(save); });
    connect(skipButton, &QPushButton::clicked, this, [this] { done(skip); });
    // Escape and the close box are Storno too.
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    LayOutNameDialog(this, fields, {saveButton, skipButton, cancelButton}, m_pName);
}

CFileExistsDialog::Result CFileExistsDialog::Ask(QWidget* parent, std::string& name)
{
    const QString shown = QString::fromStdString(name);
    CFileExistsDialog dialog(parent, shown);
    int result = dialog.exec();
    if (result == save) {
        // Bytes that are not UTF-8 were replaced when the name was decoded, so converting the text
        // back would alter them. Comparing with the decoded form shows whether the user edited
        // anything.
        if (dialog.m_pName->text() != shown)
            name = dialog.m_pName->text().toStdString();
        return save;
    }
    // reject ends exec with 0, not with cancel's 2, so whatever is neither save nor skip counts as
    // cancel.
    return result == skip ? skip : cancel;
}
