/*
 * Starts the program: picks the language, makes sure of a display, builds the QApplication, then
 * runs the application object until the event loop ends.
 */
#include "platform/Language.h"
#include "platform/Messages.h"
#include "platform/Profile.h"
#include "ui/app/CQtMessageHandler.h"
#include "ui/app/CVx380App.h"
#include "ui/app/Startup.h"

#include <QApplication>

int main(int argc, char** argv)
{
    // The language first: everything below, the line about a missing
    // display too, speaks it.
    const Language language = SelectLanguage(CProfile::DefaultPath());
    if (!DisplayNamed(argc, argv)) {
        SayNoDisplay();
        return 1;
    }
    std::unique_ptr<QApplication> qapp = MakeApplication(argc, argv);
    QApplication::setApplicationName("VX380");
    InstallQtTranslations(language);

    CQtMessageHandler messages;
    SetMessageHandler(&messages);

    QStringList arguments = QApplication::arguments();
    arguments.removeFirst(); // the program itself

    // The inner block destroys the application object while the message handler and the
    // QApplication still exist, since its shutdown may need both.
    int result = 0;
    {
        CVx380App app;
        if (!app.InitInstance(arguments))
            return 0;
        result = qapp->exec();
        app.ExitInstance();
    }
    SetMessageHandler(nullptr);
    return result;
}
