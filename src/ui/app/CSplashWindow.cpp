/*
 * Sizes a titleless dialog to its picture and passes the timer's timeout on as tick. The owner
 * starts the timer and decides when the window goes.
 */
#include "ui/app/CSplashWindow.h"

#include "ui/app/Pictures.h"

#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

CSplashWindow::CSplashWindow(QWidget* frame)
    : QDialog(frame, Qt::Dialog | Qt::CustomizeWindowHint), m_pTimer(new QTimer(this))
{
    setObjectName("dialog3001");
    setAttribute(Qt::WA_ShowWithoutActivating);
    auto* picture = new QLabel(this);
    picture->setPixmap(StartupPicture());
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->addWidget(picture);
    setFixedSize(sizeHint());
    m_pTimer->setInterval(500);
    connect(m_pTimer, &QTimer::timeout, this, &CSplashWindow::tick);
    CentreOn(frame);
}

void CSplashWindow::CentreOn(QWidget* frame)
{
    if (!frame)
        return;
    QRect area = frame->frameGeometry();
    // An invalid or empty frame size gives way to the size hint. A 300 by 200 window starts 150
    // left of and 100 above the frame's centre.
    QSize size = frameSize().isValid() && !frameSize().isEmpty() ? frameSize() : sizeHint();
    move(area.center() - QPoint(size.width() / 2, size.height() / 2));
}
