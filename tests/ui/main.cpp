// Widget tests need a QApplication before anything else; CTest runs them
// on the offscreen platform.
#include <QApplication>

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

QtMessageHandler g_previous = nullptr;

// The offscreen platform says for every window what it cannot do.
void QuietOffscreen(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (type == QtWarningMsg && text.startsWith("This plugin does not support"))
        return;
    if (g_previous)
        g_previous(type, context, text);
}

} // namespace

int main(int argc, char** argv)
{
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    g_previous = qInstallMessageHandler(QuietOffscreen);
    QApplication app(argc, argv);
    // Closing a test's main window must not end anything.
    QApplication::setQuitOnLastWindowClosed(false);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
