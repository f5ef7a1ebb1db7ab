#pragma once
// What the program editors share of find and replace while the program
// runs: the last search, the one find or replace dialog that may be open
// with the command that opened it, and the calculator font of the dialog's
// fields (made once, kept until exit). The application keeps it; the
// editors reach it through their host.

#include <QDialog>
#include <QFont>
#include <QPointer>
#include <QString>

#include <memory>

struct CFindState {
    QString text; // the last search text
    bool matchCase = false;
    bool searchDown = true;
    QPointer<QDialog> dialog;
    int command = 0; // the command that opened the dialog
    std::unique_ptr<QFont> fieldFont;
};
