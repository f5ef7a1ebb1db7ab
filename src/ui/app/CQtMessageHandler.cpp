/*
 * Shows a message as a modal Qt box and returns the code of the button that ended it. Show chooses
 * the icon and the button set, makes the buttons from small specs of result code, text key and
 * role, runs the box, and looks the clicked button up in the list it built. Nothing is kept
 * between calls.
 */
#include "ui/app/CQtMessageHandler.h"

#include "platform/StringTable.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace {

struct ButtonSpec {
    int result;
    const char* key;
    QMessageBox::ButtonRole role;
};

const ButtonSpec kOk{IDOK, "msgbox.ok", QMessageBox::AcceptRole};
const ButtonSpec kCancel{IDCANCEL, "msgbox.cancel", QMessageBox::RejectRole};
const ButtonSpec kYes{IDYES, "msgbox.yes", QMessageBox::YesRole};
const ButtonSpec kNo{IDNO, "msgbox.no", QMessageBox::NoRole};

} // namespace

int CQtMessageHandler::Show(MessageKind kind, long, const std::string& text, int buttons)
{
    QMessageBox box(QApplication::activeWindow());
    box.setWindowTitle(QString::fromUtf8(LoadString(1000)));
    box.setText(QString::fromUtf8(text.c_str()));
    switch (kind) {
    case MessageKind::Error:
        box.setIcon(QMessageBox::Warning);
        // An error offers OK alone, whatever the caller asked for; the switch below and the escape
        // rule read this changed value.
        buttons = MB_OK;
        break;
    case MessageKind::Question:
        box.setIcon(QMessageBox::Question);
        break;
    case MessageKind::Info:
        box.setIcon(QMessageBox::Information);
        // Task-modal: no other window of the program takes input meanwhile.
        box.setWindowModality(Qt::ApplicationModal);
        break;
    }

    std::vector<ButtonSpec> specs;
    switch (buttons) {
    case MB_OKCANCEL:
        specs = {kOk, kCancel};
        break;
    case MB_YESNOCANCEL:
        specs = {kYes, kNo, kCancel};
        break;
    case MB_YESNO:
        specs = {kYes, kNo};
        break;
    default:
        specs = {kOk};
        break;
    }
    // Order matters: the first button becomes the default, and the last is taken as Cancel where
    // the set has one.
    std::vector<std::pair<QAbstractButton*, int>> made;
    for (const ButtonSpec& choice : specs) {
        QPushButton* button = box.addButton(QString::fromUtf8(LoadText(choice.key)), choice.role);
        made.emplace_back(button, choice.result);
    }
    box.setDefaultButton(static_cast<QPushButton*>(made.front().first));
    // Escape gives Cancel where there is one, else the only (OK) button.
    bool hasCancel = buttons == MB_OKCANCEL || buttons == MB_YESNOCANCEL;
    // For Yes/No no button is named, so Qt's own search settles on the one with the No role.
    box.setEscapeButton(hasCancel ? made.back().first
                                  : (buttons == MB_YESNO ? nullptr : made.front().first));
    box.exec();
    QAbstractButton* clicked = box.clickedButton();
    for (const auto& [button, result] : made)
        if (button == clicked)
            return result;
    // Reached when no made button was clicked; the answer is then the most cautious one of the
    // set.
    return hasCancel ? IDCANCEL : (buttons == MB_YESNO ? IDNO : IDOK);
}
