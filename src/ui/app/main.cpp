#include "platform/Messages.h"
#include "ui/app/CQtMessageHandler.h"
#include "ui/app/CVx380App.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication qapp(argc, argv);
    QApplication::setApplicationName("VX380");

    CQtMessageHandler messages;
    SetMessageHandler(&messages);

    QStringList arguments = QApplication::arguments();
    arguments.removeFirst(); // the program itself

    int result = 0;
    {
        CVx380App app;
        if (!app.InitInstance(arguments))
            return 0;
        result = qapp.exec();
        app.ExitInstance();
    }
    SetMessageHandler(nullptr);
    return result;
}
