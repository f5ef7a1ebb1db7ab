/*
 * Brings up the QApplication and ends with a readable line when there is no display. DisplayNamed
 * checks the environment and arguments beforehand; while the application is built, a temporary
 * message handler catches Qt's fatal message and holds back the others, which are replayed
 * afterwards. The translations come last, as they are installed into the finished application.
 */
#include "ui/app/Startup.h"

#include "platform/Language.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// Owns copies of the texts, because the pointers in a message context need not outlive the
// handler's call.
struct HeldMessage {
    QtMsgType type;
    QByteArray file, function, category;
    int line;
    QString text;
};
// Qt's handler is a plain function and cannot carry the list, so MakeApplication lends it through
// this pointer.
std::vector<HeldMessage>* g_held = nullptr;

bool IsSet(const char* name)
{
    const char* value = std::getenv(name);
    // A variable set to an empty text counts as not set.
    return value && *value;
}

void HoldMessage(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    // The only fatal message while the QApplication is made is the platform
    // plugin's: it found no display it could use.
    if (type == QtFatalMsg) {
        SayNoDisplay();
        // Leaves without running destructors or exit handlers over a half-built QApplication.
        std::_Exit(1);
    }
    if (g_held)
        g_held->push_back({type, context.file, context.function, context.category, context.line,
                           text});
}

} // namespace

bool DisplayNamed(int argc, char** argv)
{
    if (IsSet("QT_QPA_PLATFORM") || IsSet("DISPLAY") || IsSet("WAYLAND_DISPLAY"))
        return true;
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "-platform") == 0 || std::strcmp(argv[i], "--platform") == 0)
            return true;
    return false;
}

void SayNoDisplay()
{
    std::fprintf(stderr, "%s\n", LoadText("app.nodisplay"));
    std::fflush(stderr);
}

std::unique_ptr<QApplication> MakeApplication(int& argc, char** argv)
{
    std::vector<HeldMessage> held;
    g_held = &held;
    QtMessageHandler previous = qInstallMessageHandler(HoldMessage);
    auto app = std::make_unique<QApplication>(argc, argv);
    // The earlier handler returns before the list goes, and the replay below reaches that handler.
    qInstallMessageHandler(previous);
    g_held = nullptr;
    for (const HeldMessage& m : held) {
        // A null pointer was stored as a null array and goes back as null, not as an empty text.
        QMessageLogContext context(m.file.isNull() ? nullptr : m.file.constData(), m.line,
                                   m.function.isNull() ? nullptr : m.function.constData(),
                                   m.category.isNull() ? nullptr : m.category.constData());
        qt_message_output(m.type, context, m.text);
    }
    return app;
}

QTranslator* InstallQtTranslations(Language language)
{
    const QLocale locale(language == Language::czech ? QLocale::Czech : QLocale::English);
    // Dates and numbers in Qt's dialogs follow the chosen language where the
    // system locale speaks another.
    if (QLocale::system().language() != locale.language())
        QLocale::setDefault(locale);
    if (language == Language::english)
        return nullptr; // Qt's own texts are English
    // The application is its parent and deletes it at the end, unless the caller does so earlier.
    auto* translator = new QTranslator(QCoreApplication::instance());
    if (!translator->load(locale, "qtbase", "_", QLibraryInfo::path(QLibraryInfo::TranslationsPath)) ||
        !QCoreApplication::installTranslator(translator)) {
        delete translator;
        return nullptr;
    }
    return translator;
}
