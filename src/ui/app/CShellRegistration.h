#pragma once
// Makes the user's desktop know the catalog file type: a shared-mime-info
// package, a desktop entry for this program and the program icon under the
// user's data folder ($XDG_DATA_HOME, else ~/.local/share). Files are written
// only when they are missing or differ, each through a temporary file renamed
// into place. The desktop entry starts the installed program whenever there
// is one, so it never points into a build tree once the program is
// installed. It is a convenience: every failure is silent and start-up goes
// on.

#include <QByteArray>
#include <QString>
#include <QStringList>

class CShellRegistration {
public:
    // The texts the files are made of (program title, registered type id and
    // name, name patterns of the catalog files, the desktop entry's generic
    // name and comment).
    struct Texts {
        QString programName;
        QString typeId;
        QString typeName;
        QStringList globs;
        QString genericName;
        QString comment;
    };
    struct Files {
        QByteArray mimePackage;
        QByteArray desktopEntry;
        QByteArray icon; // SVG; none is written when empty
        bool IsEmpty() const { return mimePackage.isEmpty() || desktopEntry.isEmpty(); }
    };
    struct Result {
        bool mimeWritten = false;
        bool desktopWritten = false;
        bool iconWritten = false;
        bool refreshStarted = false;
    };

    static constexpr const char* kMimeFileName = "vx380-telva.xml";
    static constexpr const char* kDesktopFileName = "vx380.desktop";
    static constexpr const char* kProgramFileName = "vx380";
    // The icon's name in the icon theme, its file under the data folder, and
    // the program's own copy.
    static constexpr const char* kIconName = "vx380";
    static constexpr const char* kIconFile = "icons/hicolor/scalable/apps/vx380.svg";
    static constexpr const char* kIconResource = ":/icons/vx380.svg";
    // Set (non-empty) to leave the user's desktop alone (tests, packages that
    // install their own desktop entry).
    static constexpr const char* kOptOutVariable = "VX380_NO_SHELL_REGISTRATION";

    // From strings 1000 (title), 1002 (catalog document strings) and
    // desktop.* in the current language.
    static Texts TextsFromStrings();
    // The program icon (SVG) the program carries.
    static QByteArray IconSvg();
    // The MIME type name made from the type id ("TELVA.object.file" gives
    // "application/x-telva-object-file"); empty when the id gives none.
    static QString MimeTypeName(const QString& typeId);
    // The Exec value that starts programPath with the selected files: the
    // path quoted and escaped for a desktop entry, then "%F". Empty when the
    // path is not absolute or holds control characters.
    static QString ExecValue(const QString& programPath);
    // Contents of both files; both empty when they cannot be made.
    static Files BuildFiles(const Texts& texts, const QString& programPath);
    // The user's data folder: xdgDataHome when it is absolute, else
    // home/.local/share; empty when home is not absolute either.
    static QString DataHome(const QString& xdgDataHome, const QString& home);
    // Where installed copies are looked for: the user's data folder, then
    // the absolute folders of xdgDataDirs (default /usr/local/share and
    // /usr/share).
    static QStringList SearchDataDirs(const QString& dataHome, const QString& xdgDataDirs);
    // The installed program the desktop should start. An installed copy is
    // <prefix>/bin/vx380 beside <prefix>/share/applications/vx380.desktop:
    // the running program when it is one, else the first one found for a
    // data folder <prefix>/share of dataDirs; empty when there is none (the
    // program runs from a build tree and was never installed).
    static QString InstalledProgram(const QString& runningProgram, const QStringList& dataDirs);

    // Writes what is missing or different under dataHome; when the MIME
    // package was written, starts "update-mime-database <dataHome>/mime"
    // (if it is installed) without waiting for it.
    static Result Register(const QString& dataHome, const Files& files);
    // Start-up: the above for the installed program (else the running one)
    // and the user's data folder, unless kOptOutVariable is set.
    static Result RegisterRunningProgram();
};
