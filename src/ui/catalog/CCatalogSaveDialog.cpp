/*
 * Adds a pair of radio buttons for the model line to the save dialog and keeps the choice in
 * m_family, where the caller reads it together with the chosen path.
 */
#include "ui/catalog/CCatalogSaveDialog.h"

#include "platform/StringTable.h"
#include "ui/docview/DialogColours.h"
#include "ui/docview/FileDialogFilters.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QRadioButton>

namespace {

QString Text(const char* key)
{
    return QString::fromUtf8(LoadText(key));
}

} // namespace

CCatalogSaveDialog::CCatalogSaveDialog(QWidget* parent, const QString& filterText, const QString& proposal,
                                       ItemFamily family)
    : QFileDialog(parent, Text("dlg.3097.caption")), m_family(family == ItemFamily::B ? ItemFamily::B : ItemFamily::C)
{
    setObjectName("3097");
    PrepareSaveDialog(*this, filterText, proposal, false);

    auto* group = new QGroupBox(Text("dlg.3097.group"), this);
    group->setObjectName("calculator");
    m_pFamilyB = new QRadioButton(Text("dlg.3097.family4"), group);
    m_pFamilyB->setObjectName("4016");
    m_pFamilyC = new QRadioButton(Text("dlg.3097.family5"), group);
    m_pFamilyC->setObjectName("4017");
    auto* row = new QHBoxLayout(group);
    row->addWidget(m_pFamilyB);
    row->addWidget(m_pFamilyC);
    row->addStretch();
    (m_family == ItemFamily::B ? m_pFamilyB : m_pFamilyC)->setChecked(true);
    // Connected after the first setChecked, as m_family already matches that button. A change of
    // choice toggles both buttons, and only the one going on sets the family.
    connect(m_pFamilyB, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            m_family = ItemFamily::B;
    });
    connect(m_pFamilyC, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            m_family = ItemFamily::C;
    });
    // Rows count from 0, so rowCount() is the first free row: in a grid of four rows the group
    // goes into row 4, across all columns.
    if (auto* grid = qobject_cast<QGridLayout*>(layout()))
        grid->addWidget(group, grid->rowCount(), 0, 1, grid->columnCount());

    ApplyDialogColours(this);
}

QString CCatalogSaveDialog::FilePath() const
{
    // value(0) yields an empty string when no file is selected.
    return selectedFiles().value(0);
}
