/*
 * Lets the user choose serial port, speed and parity, and writes the choice to a CPortSettings on
 * OK. The constructor builds the widgets, connects the port check and only then fills the lists.
 * Each list entry carries its plain value as item data beside the shown text; FindValue compares
 * that data, and the chosen port and speed are read from it. The settings stay untouched until
 * accept, so Cancel has nothing to undo.
 */
#include "ui/link/CPortDialog.h"

#include "link/PortSettings.h"
#include "platform/StringTable.h"
#include "ui/docview/DialogButtons.h"
#include "ui/docview/DialogColours.h"

#include <QAbstractItemView>
#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>
#include <strings.h>

namespace {

QString Text(const char* key)
{
    return QString::fromUtf8(LoadText(key));
}

QString Q(const std::string& text)
{
    return QString::fromStdString(text);
}

// A device as the list shows it: a stable name with the device behind it.
QString DeviceText(const std::string& path)
{
    std::string behind = CPortSettings::DeviceBehind(path);
    // A path that leads to nothing else, or to itself, is shown alone.
    if (behind.empty() || behind == path)
        return Q(path);
    // The loaded text is a printf format and must take exactly two strings, the stable name first.
    return QString::asprintf(LoadText("dlg.3005.device"), path.c_str(), behind.c_str());
}

// The entry holding `value`: COM names in any letter case, paths exactly.
int FindValue(const QComboBox* list, const std::string& value)
{
    for (int i = 0; i < list->count(); ++i) {
        std::string entry = list->itemData(i).toString().toStdString();
        // "com1" finds the entry "COM1", while a path must match to the letter, as file names
        // distinguish case. An entry "COM10" has five characters and is compared exactly too.
        bool com = entry.size() == 4 && strncasecmp(entry.c_str(), "COM", 3) == 0;
        if (com ? strcasecmp(entry.c_str(), value.c_str()) == 0 : entry == value)
            return i;
    }
    return -1;
}

} // namespace

CPortDialog::CPortDialog(QWidget* parent) : CPortDialog(parent, CPortSettings::Application(), CPortSettings::EnumerateDevices())
{
}

CPortDialog::CPortDialog(QWidget* parent, CPortSettings& settings, const std::vector<std::string>& devices)
    : QDialog(parent), m_settings(settings)
{
    setObjectName("3005");
    setWindowTitle(Text("dlg.3005.caption"));

    m_pPort = new QComboBox(this);
    m_pPort->setObjectName("10500");
    // A device path may also be typed (one not plugged in yet).
    m_pPort->setEditable(true);
    // Enter would otherwise add typed text to the list. It stays in the edit field, where
    // ChosenPort reads it.
    m_pPort->setInsertPolicy(QComboBox::NoInsert);
    // Stable device names are long: the list opens as wide as they are.
    m_pPort->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_pPort->setMinimumContentsLength(30);
    m_pBaud = new QComboBox(this);
    m_pBaud->setObjectName("10501");
    auto* portLabel = new QLabel(Text("dlg.3005.port"), this);
    portLabel->setBuddy(m_pPort);
    auto* baudLabel = new QLabel(Text("dlg.3005.baud"), this);
    baudLabel->setBuddy(m_pBaud);

    auto* parityBox = new QGroupBox(Text("dlg.3005.parity"), this);
    auto* parityLines = new QVBoxLayout(parityBox);
    m_pParity = new QButtonGroup(this);
    // The order is the parity index of the settings: 0 even, 1 odd, 2 none. It also numbers the
    // object names from 10510.
    const char* const parityKeys[] = {"dlg.3005.even", "dlg.3005.odd", "dlg.3005.none"};
    for (int i = 0; i < 3; ++i) {
        auto* button = new QRadioButton(Text(parityKeys[i]), parityBox);
        button->setObjectName(QString::number(10510 + i));
        m_pParity->addButton(button, i);
        parityLines->addWidget(button);
    }

    auto* fields = new QGridLayout;
    fields->addWidget(portLabel, 0, 0);
    fields->addWidget(m_pPort, 0, 1);
    fields->addWidget(baudLabel, 1, 0);
    fields->addWidget(m_pBaud, 1, 1, Qt::AlignLeft);
    fields->addWidget(parityBox, 2, 0, 1, 2, Qt::AlignLeft);
    fields->setColumnStretch(1, 1);

    LayOutWithOkCancel(this, fields, "dlg.3005.ok", "dlg.3005.cancel");
    // OK only for a port name a transfer can use and the settings can keep.
    auto* ok = findChild<QWidget*>("1");
    // Connected before FillPorts, so the port selected there already decides whether OK is
    // enabled. The button is found by its object name, so LayOutWithOkCancel has to run before the
    // search.
    connect(m_pPort, &QComboBox::editTextChanged, this, [this, ok] { ok->setEnabled(IsUsablePort(ChosenPort())); });

    FillPorts(devices);
    FillSpeeds();
    // Measured after FillPorts, because the width depends on the entries.
    m_pPort->view()->setMinimumWidth(m_pPort->view()->sizeHintForColumn(0) + 24);
    // A stored index without a button leaves all three unchecked; ChosenParity then hands the
    // stored index back.
    if (QAbstractButton* parity = m_pParity->button(m_settings.ParityIndex()))
        parity->setChecked(true);
    ApplyDialogColours(this);
    m_pPort->setFocus();
}

void CPortDialog::FillPorts(const std::vector<std::string>& devices)
{
    m_pPort->clear();
    for (const std::string& choice : CPortSettings::PortChoices(devices)) {
        // A choice that is already listed is skipped, so each port appears once.
        if (FindValue(m_pPort, choice) >= 0)
            continue;
        m_pPort->addItem(choice[0] == '/' ? DeviceText(choice) : Q(choice), Q(choice));
        // What a COM name stands for on this machine; a device in full.
        QString tip = choice[0] == '/' ? DeviceText(choice) : Q(m_settings.ResolvePortName(choice));
        if (!tip.isEmpty())
            m_pPort->setItemData(m_pPort->count() - 1, tip, Qt::ToolTipRole);
    }
    const std::string& stored = m_settings.PortName();
    int at = FindValue(m_pPort, stored);
    if (at < 0 && !stored.empty()) {
        m_pPort->addItem(stored[0] == '/' ? DeviceText(stored) : Q(stored), Q(stored));
        at = m_pPort->count() - 1;
    }
    // With nothing stored, at is -1 and the first choice is selected.
    m_pPort->setCurrentIndex(std::max(at, 0));
}

void CPortDialog::FillSpeeds()
{
    m_pBaud->clear();
    for (const std::string& choice : CPortSettings::BaudChoices())
        m_pBaud->addItem(Q(choice), Q(choice));
    const std::string& stored = m_settings.BaudText();
    int at = FindValue(m_pBaud, stored);
    if (at < 0 && !stored.empty()) {
        m_pBaud->addItem(Q(stored), Q(stored));
        at = m_pBaud->count() - 1;
    }
    m_pBaud->setCurrentIndex(std::max(at, 0));
}

std::string CPortDialog::ChosenPort() const
{
    // A listed entry stands for its port; typed text for itself.
    const QString text = m_pPort->currentText();
    // An entry's text may show a device behind the path and so is no port name itself; the item
    // data is. Text that matches no entry exactly, such as a typed "com1", is returned as typed,
    // without surrounding blanks.
    int listed = m_pPort->findText(text);
    if (listed >= 0)
        return m_pPort->itemData(listed).toString().toStdString();
    return text.trimmed().toStdString();
}

bool CPortDialog::IsUsablePort(const std::string& name) const
{
    // Both tests are needed: a name the settings can store may still resolve to nothing on this
    // machine.
    return CPortSettings::IsStorablePortName(name) && !m_settings.ResolvePortName(name).empty();
}

std::string CPortDialog::ChosenBaud() const
{
    // Empty when the list has no entry; accept then leaves the stored speed alone.
    return m_pBaud->currentData().toString().toStdString();
}

int CPortDialog::ChosenParity() const
{
    int chosen = m_pParity->checkedId();
    return chosen >= 0 ? chosen : m_settings.ParityIndex();
}

void CPortDialog::accept()
{
    // Tested again because accept() can be reached without the OK button. An unusable port leaves
    // the dialog open and the settings unchanged.
    if (!IsUsablePort(ChosenPort()))
        return;
    m_settings.SetPortName(ChosenPort());
    if (!ChosenBaud().empty())
        m_settings.SetBaudText(ChosenBaud());
    // The cast loses nothing: the value is a button id from 0 to 2 or the index the settings
    // already held.
    m_settings.SetParityIndex(static_cast<int16_t>(ChosenParity()));
    QDialog::accept();
}

bool CPortDialog::Ask(QWidget* parent)
{
    CPortDialog dialog(parent);
    return dialog.exec() == QDialog::Accepted;
}
