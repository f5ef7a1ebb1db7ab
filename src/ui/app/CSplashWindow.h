#pragma once
// Dialog 3001: the start-up picture (bitmap 2000), centred on the main
// frame. Its 500 ms timer lets the application remove it once the time is up.

#include <QDialog>

class QTimer;

class CSplashWindow : public QDialog {
    Q_OBJECT
public:
    explicit CSplashWindow(QWidget* frame);
    // Places the window on the centre of the frame.
    void CentreOn(QWidget* frame);
    QTimer* Timer() const { return m_pTimer; }

signals:
    void tick();

private:
    QTimer* m_pTimer;
};
