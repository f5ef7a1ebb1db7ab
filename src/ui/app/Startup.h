#pragma once
// Start-up of the desktop program around the QApplication: the display it
// needs, and Qt's own translations for the language the program speaks.

#include "platform/StringTable.h"

#include <memory>

class QApplication;
class QTranslator;

// False when Qt would certainly find no display: no platform is named
// (QT_QPA_PLATFORM, "-platform") and neither DISPLAY nor WAYLAND_DISPLAY
// is set.
bool DisplayNamed(int argc, char** argv);
// The one line on standard error that says so, and that vx380cli works
// without a display.
void SayNoDisplay();

// The QApplication. Where Qt cannot reach the display it would abort; this
// says so in the line above instead and ends the program with status 1.
// Qt's messages while it starts are passed on once it has started.
std::unique_ptr<QApplication> MakeApplication(int& argc, char** argv);

// Loads Qt's translations of its own dialogs (file, print, colour ...) for
// the language and installs them; null when the language needs none or
// they are not installed (Qt then speaks English). Deleting the translator
// takes it out again.
QTranslator* InstallQtTranslations(Language language);
