// The port dialog (3005): its choices, a stored port or speed outside them
// kept, the choice taken over on OK and written to the settings file.

#include "ModalDriver.h"
#include "UiTestSupport.h"

#include "link/PortSettings.h"
#include "ui/docview/CommandIds.h"
#include "ui/link/CPortDialog.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

#include <filesystem>
#include <fstream>

namespace {

QString Q(const std::string& text)
{
    return QString::fromStdString(text);
}

QStringList Entries(const QComboBox* list)
{
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts << list->itemText(i);
    return texts;
}

// Steps through the list with the arrow keys to the entry, as a user
// does on a closed drop-down list.
void ChooseEntry(QComboBox* list, const QString& text)
{
    ASSERT_GE(list->findText(text), 0) << text.toStdString();
    list->setFocus();
    for (int i = 0; i < list->count(); ++i)
        QTest::keyClick(list, Qt::Key_Up);
    for (int i = 0; i < list->count() && list->currentText() != text; ++i)
        QTest::keyClick(list, Qt::Key_Down);
    EXPECT_EQ(list->currentText(), text);
}

int CheckedParity(QWidget* dialog)
{
    for (int i = 0; i < 3; ++i)
        if (auto* button = dialog->findChild<QRadioButton*>(QString::number(10510 + i)); button && button->isChecked())
            return i;
    return -1;
}

class PortDialogTest : public CStartedAppTest {
protected:
    // A stable name of a serial adapter, as udev makes it, and its device.
    void MakeDevices()
    {
        namespace fs = std::filesystem;
        dev = dir.File("dev");
        fs::create_directories(dev + "/serial/by-id");
        std::ofstream(dev + "/ttyUSB7").put('x');
        cable = dev + "/serial/by-id/usb-Telva_Cable_42-if00-port0";
        fs::create_symlink("../../ttyUSB7", cable);
        behind = fs::canonical(dev + "/ttyUSB7").string();
    }
    void StartWith(const std::string& commOption)
    {
        CProfile profile(dir.File("VX380.INI"));
        ASSERT_TRUE(profile.WriteString("Option", "CommOption", commOption));
        ASSERT_TRUE(profile.WriteString("Serial", "COM3", "/dev/ttyACM5"));
        ASSERT_TRUE(profile.Save());
        Start();
    }
    std::string StoredCommOption() const
    {
        CProfile profile(dir.File("VX380.INI"));
        profile.Load();
        return profile.GetString("Option", "CommOption", "");
    }

    std::string dev, cable, behind;
};

} // namespace

TEST_F(PortDialogTest, StoredDeviceIsListedAndKeptAndTheChoiceIsStored)
{
    MakeDevices();
    StartWith(cable + ",19200,1");
    ASSERT_EQ(CPortSettings::Application().PortName(), cable);

    // The dialog shows what is stored, also where the lists lack it.
    QStringList ports, speeds;
    QString port, speed, portTip;
    int parity = -1;
    QString caption;
    CModalDriver driver;
    driver.Then(CModalDriver::Inspect([&](QWidget* dialog) {
        caption = dialog->windowTitle();
        auto* portList = dialog->findChild<QComboBox*>("10500");
        auto* baudList = dialog->findChild<QComboBox*>("10501");
        ASSERT_TRUE(portList && baudList);
        ports = Entries(portList);
        port = portList->currentText();
        portTip = portList->itemData(2, Qt::ToolTipRole).toString();
        speeds = Entries(baudList);
        speed = baudList->currentText();
        parity = CheckedParity(dialog);
    }));
    ASSERT_TRUE(frame->RouteCommand(kCmdPort));
    ASSERT_TRUE(WaitUntil([&] { return driver.Done(); }));
    EXPECT_EQ(caption, "Volba portu");
    ASSERT_GE(ports.size(), 5);
    EXPECT_EQ(ports.mid(0, 4), (QStringList{"COM1", "COM2", "COM3", "COM4"}));
    const QString shown = Q(cable) + " → " + Q(behind);
    EXPECT_EQ(ports.count(shown), 1) << ports.join("|").toStdString();
    EXPECT_EQ(port, shown);
    EXPECT_EQ(portTip, "/dev/ttyACM5"); // what COM3 stands for here
    EXPECT_EQ(speeds, (QStringList{"1200", "2400", "4800", "9600", "38400", "19200"}));
    EXPECT_EQ(speed, "19200");
    EXPECT_EQ(parity, 1);
    // Storno (Escape) leaves the settings as they were.
    EXPECT_EQ(CPortSettings::Application().CommOption(), cable + ",19200,1");

    // OK with the stored values keeps them as they are.
    CModalDriver keep;
    keep.Then(CModalDriver::Click("1"));
    ASSERT_TRUE(frame->RouteCommand(kCmdPort));
    ASSERT_TRUE(WaitUntil([&] { return keep.Done(); }));
    EXPECT_EQ(CPortSettings::Application().CommOption(), cable + ",19200,1");

    // Another port, speed and parity chosen with the mouse.
    CModalDriver choose;
    choose.Then([](QWidget* dialog) {
        ChooseEntry(dialog->findChild<QComboBox*>("10500"), "COM3");
        ChooseEntry(dialog->findChild<QComboBox*>("10501"), "9600");
        QTest::mouseClick(dialog->findChild<QRadioButton*>("10510"), Qt::LeftButton);
        QTest::mouseClick(dialog->findChild<QWidget*>("1"), Qt::LeftButton);
    });
    ASSERT_TRUE(frame->RouteCommand(kCmdPort));
    ASSERT_TRUE(WaitUntil([&] { return choose.Done(); }));
    EXPECT_EQ(CPortSettings::Application().CommOption(), "COM3,9600,0");
    // Nothing is written until the program ends.
    EXPECT_EQ(StoredCommOption(), cable + ",19200,1");
    app->Exit();
    EXPECT_EQ(StoredCommOption(), "COM3,9600,0");
}

TEST_F(PortDialogTest, DevicesPresentAreOfferedWithWhatTheyPointTo)
{
    MakeDevices();
    Start();
    CPortSettings settings;
    settings.SetCommOption("com2,4800,2");
    CPortDialog dialog(frame, settings, {cable, dev + "/ttyUSB7"});
    EXPECT_EQ(dialog.objectName(), "3005");
    EXPECT_EQ(Entries(dialog.PortList()),
              (QStringList{"COM1", "COM2", "COM3", "COM4", Q(cable) + " → " + Q(behind), Q(dev + "/ttyUSB7")}));
    // A COM name in small letters is that port.
    EXPECT_EQ(dialog.PortList()->currentText(), "COM2");
    EXPECT_EQ(dialog.PortList()->itemData(0, Qt::ToolTipRole).toString(), "/dev/ttyUSB0");
    EXPECT_EQ(Entries(dialog.BaudList()), (QStringList{"1200", "2400", "4800", "9600", "38400"}));
    EXPECT_EQ(dialog.BaudList()->currentText(), "4800");
    EXPECT_EQ(CheckedParity(&dialog), 2);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    EXPECT_TRUE(SaveScreenshot(&dialog, "port-dialog"));
    // The open list shows every entry in full.
    dialog.PortList()->showPopup();
    QWidget* popup = dialog.PortList()->view()->window();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(popup));
    EXPECT_GE(popup->width(), dialog.PortList()->view()->sizeHintForColumn(0));
    EXPECT_TRUE(SaveScreenshot(popup, "port-dialog-list"));
    dialog.PortList()->hidePopup();
    // The stable name is what a choice stores.
    ChooseEntry(dialog.PortList(), Q(cable) + " → " + Q(behind));
    QTest::mouseClick(dialog.findChild<QWidget*>("1"), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(settings.CommOption(), cable + ",4800,2");

    // A device path may be typed; OK only takes a port a transfer can use.
    struct Typed {
        const char* text;
        bool usable;
    } typed[] = {
        {"/dev/rfcomm3", true}, {"com7", true}, {"ttyUSB0", false}, {"/dev/a,b", false},
        {"/dev/serial/by-path/pci-0000:00:14.0-usb-0:1:1.0-port0", false}, {"", false}, {"COM4", true},
    };
    CPortDialog typing(frame, settings, {cable});
    auto* ok = typing.findChild<QWidget*>("1");
    for (const Typed& t : typed) {
        QLineEdit* edit = typing.PortList()->lineEdit();
        ASSERT_NE(edit, nullptr);
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClicks(edit, t.text);
        EXPECT_EQ(ok->isEnabled(), t.usable) << t.text;
        EXPECT_EQ(typing.ChosenPort(), t.text);
    }
    typing.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&typing));
    QTest::mouseClick(ok, Qt::LeftButton);
    EXPECT_EQ(settings.PortName(), "COM4");
    // A listed device shown with its target stands for its stable name.
    CPortDialog listed(frame, settings, {cable});
    ChooseEntry(listed.PortList(), Q(cable) + " → " + Q(behind));
    EXPECT_EQ(listed.ChosenPort(), cable);
    EXPECT_TRUE(listed.findChild<QWidget*>("1")->isEnabled());

    // In English too.
    SetLanguage(Language::english);
    CPortDialog english(frame, settings, {});
    EXPECT_EQ(english.windowTitle(), "Choose Port");
    EXPECT_EQ(english.findChild<QWidget*>("2")->property("text").toString(), "Cancel");
}
