/*
 * Adds a row of three radio buttons, each paired with a drop-down list, to Qt's file dialog, so
 * one dialog yields both the CSV file and the place its data goes. The constructor fills the lists
 * and puts the row under the dialog's own widgets; from then on, toggling a button runs Enable.
 * FilePath and Target read the widgets directly and keep no copy, so they have to be called while
 * the dialog object still exists.
 */
#include "ui/catalog/CCsvImportDialog.h"

#include "platform/StringTable.h"
#include "ui/docview/DialogColours.h"
#include "ui/docview/FileDialogFilters.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QRadioButton>

namespace {

QString Text(const char* key)
{
    return QString::fromUtf8(LoadText(key));
}

constexpr int kLists = 20;
constexpr int kListFiles = 6;
constexpr int kMatrices = 26;

} // namespace

CCsvImportDialog::CCsvImportDialog(QWidget* parent, const QString& title, const QString& filterText)
    : QFileDialog(parent, title.isEmpty() ? Text("dlg.3098.caption") : title)
{
    setObjectName("3098");
    // The row added below needs a dialog built from Qt widgets with a layout; a native one offers
    // none. It is set ahead of the other properties, as Qt requires.
    setOption(QFileDialog::DontUseNativeDialog);
    setAcceptMode(QFileDialog::AcceptOpen);
    setFileMode(QFileDialog::ExistingFile);
    setNameFilters(FileDialogFilters(filterText));

    auto* group = new QGroupBox(this);
    group->setObjectName("target");
    m_pList = new QRadioButton(Text("dlg.3098.list"), group);
    m_pList->setObjectName("4011");
    m_pListFile = new QRadioButton(Text("dlg.3098.listfile"), group);
    m_pListFile->setObjectName("4012");
    m_pMatrix = new QRadioButton(Text("dlg.3098.matrix"), group);
    m_pMatrix->setObjectName("4010");
    m_pLists = new QComboBox(group);
    m_pLists->setObjectName("4014");
    for (int n = 1; n <= kLists; ++n)
        m_pLists->addItem(QString::asprintf(LoadText("dlg.3098.list.entry"), n));
    m_pListFiles = new QComboBox(group);
    m_pListFiles->setObjectName("4015");
    for (int n = 1; n <= kListFiles; ++n)
        m_pListFiles->addItem(QString::asprintf(LoadText("dlg.3098.listfile.entry"), n));
    m_pMatrices = new QComboBox(group);
    m_pMatrices->setObjectName("4013");
    // Here the entry's number is a character code: n = 0 gives 'A' and n = 25 gives 'Z'.
    for (int n = 0; n < kMatrices; ++n)
        m_pMatrices->addItem(QString::asprintf(LoadText("dlg.3098.matrix.entry"), 'A' + n));

    auto* row = new QHBoxLayout(group);
    for (auto [button, list] : {std::pair<QRadioButton*, QComboBox*>{m_pList, m_pLists},
                                {m_pListFile, m_pListFiles},
                                {m_pMatrix, m_pMatrices}}) {
        row->addWidget(button);
        row->addWidget(list);
        row->addSpacing(12);
        // The buttons share one parent, so checking one unchecks another and both emit toggled;
        // Enable therefore reads all three states instead of relying on the signal's argument.
        connect(button, &QRadioButton::toggled, this, &CCsvImportDialog::Enable);
    }
    row->addStretch();
    m_pList->setChecked(true);
    Enable();
    if (auto* grid = qobject_cast<QGridLayout*>(layout()))
        grid->addWidget(group, grid->rowCount(), 0, 1, grid->columnCount());
    ApplyDialogColours(this);
}

void CCsvImportDialog::Enable()
{
    m_pLists->setEnabled(m_pList->isChecked());
    m_pListFiles->setEnabled(m_pListFile->isChecked());
    m_pMatrices->setEnabled(m_pMatrix->isChecked());
}

QString CCsvImportDialog::FilePath() const
{
    return selectedFiles().value(0);
}

CsvImportTarget CCsvImportDialog::Target() const
{
    CsvImportTarget target;
    if (m_pMatrix->isChecked()) {
        target.kind = CsvImportTarget::matrix;
        // Entries count from 0 and the targets from 1: the third matrix has index 2 and becomes
        // number 3.
        target.matrixNumber = m_pMatrices->currentIndex() + 1;
    } else if (m_pListFile->isChecked()) {
        target.kind = CsvImportTarget::listFile;
        target.listFileNumber = m_pListFiles->currentIndex() + 1;
    } else {
        target.kind = CsvImportTarget::list;
        target.listNumber = m_pLists->currentIndex() + 1;
        target.listFileNumber = 1;
    }
    return target;
}
