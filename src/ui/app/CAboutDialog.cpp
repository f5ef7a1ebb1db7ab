/*
 * Lays out the about box in one row, picture, name over version and OK button, and takes its texts
 * from the string tables as UTF-8.
 */
#include "ui/app/CAboutDialog.h"

#include "platform/StringTable.h"
#include "ui/app/Pictures.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

CAboutDialog::CAboutDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName("dialog3000");
    setWindowTitle(QString::fromUtf8(LoadText("dlg.3000.caption")));

    auto* icon = new QLabel(this);
    icon->setPixmap(ProgramIcon().pixmap(64, 64));
    auto* name = new QLabel(QString::fromUtf8(LoadString(1000)), this);
    name->setObjectName("name");
    auto* version = new QLabel(QString::fromUtf8(LoadText("dlg.3000.version")), this);
    version->setObjectName("version");
    auto* ok = new QPushButton(QString::fromUtf8(LoadText("dlg.3000.ok")), this);
    ok->setObjectName("ok");
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    auto* texts = new QVBoxLayout;
    texts->addWidget(name);
    texts->addWidget(version);
    auto* row = new QHBoxLayout;
    row->addWidget(icon, 0, Qt::AlignTop);
    row->addSpacing(12);
    row->addLayout(texts, 1);
    row->addSpacing(12);
    row->addWidget(ok, 0, Qt::AlignTop);
    setLayout(row);
    // Frozen last, because the size hint counts only what the layout already holds. A longer name
    // or version makes the dialog wider instead of being cut off.
    setFixedSize(sizeHint());
}
