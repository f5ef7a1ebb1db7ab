/*
 * Asks for the name of a new item in a small form with a fixed kind and one text field. Callers
 * normally use Ask, which runs the dialog modally and returns the text of the field once OK is
 * pressed.
 */
#include "ui/catalog/CNewItemDialog.h"

#include "platform/StringTable.h"
#include "ui/docview/DialogButtons.h"
#include "ui/docview/DialogColours.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

namespace {

QString Text(const char* key)
{
    return QString::fromUtf8(LoadText(key));
}

constexpr int kMaxNameLength = 8;

} // namespace

CNewItemDialog::CNewItemDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName("3006");
    setWindowTitle(Text("dlg.3006.caption"));

    auto* fields = new QGridLayout;
    fields->addWidget(new QLabel(Text("dlg.3006.type"), this), 0, 0);
    fields->addWidget(new QLabel(Text("dlg.3006.program"), this), 0, 1);
    auto* nameLabel = new QLabel(Text("dlg.3006.name"), this);
    fields->addWidget(nameLabel, 1, 0);
    m_pName = new QLineEdit(this);
    m_pName->setObjectName("10600");
    // The field itself enforces the limit: further typing is refused and a longer pasted text is
    // cut, so Name needs no length check.
    m_pName->setMaxLength(kMaxNameLength);
    m_pName->setMinimumWidth(m_pName->fontMetrics().averageCharWidth() * 14);
    nameLabel->setBuddy(m_pName);
    fields->addWidget(m_pName, 1, 1);

    LayOutWithOkCancel(this, fields, "dlg.3006.ok", "dlg.3006.cancel");

    ApplyDialogColours(this);
    m_pName->setFocus();
    m_pName->selectAll();
}

QString CNewItemDialog::Name() const
{
    return m_pName->text();
}

QString CNewItemDialog::Ask(QWidget* parent)
{
    CNewItemDialog dialog(parent);
    if (dialog.exec() != QDialog::Accepted)
        return QString();
    // An empty field confirmed with OK gives an empty text as well, so the caller sees no
    // difference from cancelling.
    return dialog.Name();
}
