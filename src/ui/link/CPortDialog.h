#pragma once
// The port dialog (3005, "Volba portu"): the port (10500: "COM1" to
// "COM4", then the serial devices present on the machine, stable names
// shown with the device they point to), the speed (10501) and the parity
// (10510 "Even", 10511 "Odd", 10512 "None"). A device path may be typed as
// the port. A stored port or speed that is not among the choices is offered
// as it stands, so OK keeps it. OK gives
// the choice to the port settings, which the next transfer uses and the
// program writes to its settings file at exit.

#include <QDialog>

#include <string>
#include <vector>

class CPortSettings;
class QButtonGroup;
class QComboBox;

class CPortDialog : public QDialog {
    Q_OBJECT
public:
    // Shows `settings` with the devices given (by default those present).
    CPortDialog(QWidget* parent, CPortSettings& settings, const std::vector<std::string>& devices);
    explicit CPortDialog(QWidget* parent = nullptr);

    // The port command: runs the dialog on the application's port settings.
    // True when it was confirmed.
    static bool Ask(QWidget* parent);

    QComboBox* PortList() const { return m_pPort; }
    QComboBox* BaudList() const { return m_pBaud; }
    // The values as chosen now.
    // The port: the entry chosen, or what was typed.
    std::string ChosenPort() const;
    // "COM1" ... "COM9" or a device path the settings can keep.
    bool IsUsablePort(const std::string& name) const;
    std::string ChosenBaud() const;
    int ChosenParity() const;

    void accept() override;

private:
    void FillPorts(const std::vector<std::string>& devices);
    void FillSpeeds();

    CPortSettings& m_settings;
    QComboBox* m_pPort;
    QComboBox* m_pBaud;
    QButtonGroup* m_pParity;
};
