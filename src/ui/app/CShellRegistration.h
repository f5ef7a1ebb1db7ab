#pragma once
// Makes the user's desktop know the catalog file type: a shared-mime-info
// package and a desktop entry for this program under the user's data folder
// ($XDG_DATA_HOME, else ~/.local/share). Files are written only when they are
// missing or differ, each through a temporary file renamed into place.
// It is a convenience: every failure is silent and start-up goes on.

#include <QByteArray>
#include <QString>
#include <QStringList>

class CShellRegistration {
public:
    // The texts the files are made of (program title, registered type id and
    // name, name patterns of the catalog files).
    struct Texts {
        QString programName;
        QString typeId;
        QString typeName;
        QStringList globs;
    };
    struct Files {
        QByteArray mimePackage;
        QByteArray desktopEntry;
        bool IsEmpty() const { return mimePackage.isEmpty() || desktopEntry.isEmpty(); }
    };
    struct Result {
        bool mimeWritten = false;
        bool desktopWritten = false;
        bool refreshStarted = false;
    };

    static constexpr const char* kMimeFileName = "vx380-telva.xml";
    static constexpr const char* kDesktopFileName = "vx380.desktop";
    // Set (non-empty) to leave the user's desktop alone (tests, packages that
    // install their own desktop entry).
    static constexpr const char* kOptOutVariable = "VX380_NO_SHELL_REGISTRATION";

    // From strings 1000 (title) and 1002 (catalog document strings).
    static Texts TextsFromStrings();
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

    // Writes what is missing or different under dataHome; when the MIME
    // package was written, starts "update-mime-database <dataHome>/mime"
    // (if it is installed) without waiting for it.
    static Result Register(const QString& dataHome, const Files& files);
    // Start-up: the above for the running program and the user's data folder,
    // unless kOptOutVariable is set.
    static Result RegisterRunningProgram();
};
