/*
 * Puts a MIME package, a desktop entry and an icon into the user's data folder, so that the
 * desktop can open the catalog files with this program. RegisterRunningProgram drives it: it finds
 * the data folder, chooses the program to start, turns the string resources into file contents and
 * hands these to Register. Register writes what differs and may start the refresh of the MIME
 * database. Up to that point nothing is written, and an empty data folder or empty Files makes
 * Register do nothing. No state is kept between calls.
 */
#include "ui/app/CShellRegistration.h"

#include "platform/StringTable.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSaveFile>
#include <QStandardPaths>

#include <cerrno>

#include <sys/stat.h>

namespace {

// Larger files are not ours; they are replaced without being read.
constexpr qint64 kMaxCompareSize = 64 * 1024;

bool HasControlCharacter(const QString& text)
{
    for (QChar c : text)
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            return true;
    return false;
}

// "*.cat" and the like; nothing that could name a folder or hold markup.
bool IsExtensionGlob(const QString& glob)
{
    // Three characters are the least that leaves something after "*.". A second dot fails the loop
    // below, so "*.cat" passes and "*.tar.gz" does not.
    if (glob.size() < 3 || !glob.startsWith("*."))
        return false;
    for (QChar c : glob.mid(2))
        if (!(c.isLetterOrNumber() && c.unicode() < 0x80))
            return false;
    return true;
}

// A string value of a desktop entry.
QString DesktopString(const QString& text)
{
    QString out;
    for (QChar c : text) {
        switch (c.unicode()) {
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\t': out += "\\t"; break;
        case '\r': out += "\\r"; break;
        default:
            if (c.unicode() >= 0x20)
                out += c;
        }
    }
    // Spaces after the equals sign of a desktop entry are skipped by readers, so a leading one
    // must be written as \s to survive.
    if (out.startsWith(' '))
        out.replace(0, 1, "\\s");
    return out;
}

QString XmlText(const QString& text)
{
    // Control characters are dropped, not escaped: XML 1.0 forbids most of them even as character
    // references.
    QString clean;
    for (QChar c : text)
        if (c.unicode() >= 0x20)
            clean += c;
    return clean.toHtmlEscaped();
}

// Every missing folder of path, made private to the user.
bool MakeDirectories(const QString& path)
{
    QFileInfo info(path);
    if (info.isDir())
        return true;
    if (info.exists() || info.isSymLink())
        return false;
    // The recursion climbs until it meets an existing folder, then creates the levels on the way
    // back down. At the root the parent equals the path, which ends it.
    QString parent = info.absolutePath();
    if (parent == path || !MakeDirectories(parent))
        return false;
    if (::mkdir(QFile::encodeName(path).constData(), 0700) == 0)
        return true;
    // Another process may have made the folder since the check above; that counts as success as
    // long as it really is a folder.
    return errno == EEXIST && QFileInfo(path).isDir();
}

enum class WriteOutcome { unchanged, written, failed };

WriteOutcome WriteIfDifferent(const QString& dir, const QString& name, const QByteArray& bytes)
{
    if (!MakeDirectories(dir))
        return WriteOutcome::failed;
    const QString path = dir + '/' + name;
    QFileInfo info(path);
    // exists() follows links and is false for one whose target is gone, hence the second test;
    // such a link then fails isFile below and is left alone.
    if (info.exists() || info.isSymLink()) {
        // A folder, pipe or device in its place is left alone (reading a pipe
        // would block start-up).
        if (!info.isFile())
            return WriteOutcome::failed;
        // Sizes are compared first, so a file of another length is replaced without being read.
        if (info.size() == bytes.size() && info.size() <= kMaxCompareSize) {
            QFile current(path);
            if (current.open(QIODevice::ReadOnly) && current.readAll() == bytes)
                return WriteOutcome::unchanged;
        }
    }
    // The old file stays in place until commit() renames the new one over it, so a failed write
    // leaves the old contents intact.
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly))
        return WriteOutcome::failed;
    if (out.write(bytes) != bytes.size()) {
        out.cancelWriting();
        return WriteOutcome::failed;
    }
    return out.commit() ? WriteOutcome::written : WriteOutcome::failed;
}

// The program on the search path, taking absolute folders only: a relative
// entry would run whatever lies in the current folder.
QString FindTool(const QString& name)
{
    QStringList folders;
    for (const QString& folder : qEnvironmentVariable("PATH").split(':', Qt::SkipEmptyParts))
        if (QDir::isAbsolutePath(folder))
            folders << folder;
    // findExecutable given an empty list searches PATH by itself, which would bring the relative
    // entries back in.
    if (folders.isEmpty())
        return {};
    return QStandardPaths::findExecutable(name, folders);
}

// The standard streams go to the null device, so the tool neither prints into the program's
// terminal nor waits for input from it.
bool StartDetached(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    return process.startDetached();
}

} // namespace

CShellRegistration::Texts CShellRegistration::TextsFromStrings()
{
    // 1002: title, document name, new-file name, filter name, filter
    // extension, type id, type name.
    const QStringList fields = QString::fromUtf8(LoadString(1002)).split('\n');
    Texts texts;
    texts.programName = QString::fromUtf8(LoadString(1000));
    texts.genericName = QString::fromUtf8(LoadText("desktop.genericname"));
    texts.comment = QString::fromUtf8(LoadText("desktop.comment"));
    texts.typeId = fields.value(5);
    texts.typeName = fields.value(6);
    const QString filter = fields.value(3);
    // The patterns are read from the last bracket pair of the filter name: "Files (*.cat;*.CTL)"
    // gives "*.cat" and "*.ctl". Without an opening bracket open is -1 and the test below skips
    // the loop.
    const int open = filter.lastIndexOf('(');
    const int close = filter.indexOf(')', open);
    if (open >= 0 && close > open)
        for (const QString& glob : filter.mid(open + 1, close - open - 1).split(';'))
            if (IsExtensionGlob(glob.trimmed()))
                texts.globs << glob.trimmed().toLower();
    // Fallback when the filter name gave no usable pattern: the extension field, so ".cat" becomes
    // "*.cat".
    if (texts.globs.isEmpty() && fields.value(4).startsWith('.'))
        if (IsExtensionGlob('*' + fields.value(4)))
            texts.globs << '*' + fields.value(4).toLower();
    return texts;
}

QString CShellRegistration::MimeTypeName(const QString& typeId)
{
    QString subtype = typeId.toLower();
    subtype.replace('.', '-');
    if (subtype.isEmpty())
        return {};
    // One character outside this set, such as a space or underscore, rejects the whole id;
    // BuildFiles then makes no files at all.
    for (QChar c : subtype)
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '+'))
            return {};
    return "application/x-" + subtype;
}

QString CShellRegistration::ExecValue(const QString& programPath)
{
    if (!QDir::isAbsolutePath(programPath) || HasControlCharacter(programPath))
        return {};
    // Inside the quotes '"', '`', '$' and '\' take a backslash; '%' is
    // doubled; then the whole value gets the string escapes, which double
    // every backslash once more.
    QString quoted = "\"";
    for (QChar c : programPath) {
        if (c == '"' || c == '`' || c == '$' || c == '\\')
            quoted += '\\';
        if (c == '%')
            quoted += '%';
        quoted += c;
    }
    quoted += '"';
    // Example: /opt/5%$x is first quoted as "/opt/5%%\$x" and the string escapes turn that into
    // "/opt/5%%\\$x". The %F is added last, outside the quotes, so that its percent sign is not
    // doubled and stays a field code.
    return DesktopString(quoted) + " %F";
}

CShellRegistration::Files CShellRegistration::BuildFiles(const Texts& texts,
                                                         const QString& programPath)
{
    const QString mimeType = MimeTypeName(texts.typeId);
    const QString exec = ExecValue(programPath);
    // Both files are made or neither: the desktop entry names the MIME type that the package
    // defines, and a type without patterns would match no file by name.
    if (mimeType.isEmpty() || exec.isEmpty() || texts.globs.isEmpty())
        return {};

    QString mime;
    mime += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    mime += "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n";
    mime += "  <mime-type type=\"" + mimeType + "\">\n";
    if (!texts.typeName.isEmpty())
        mime += "    <comment>" + XmlText(texts.typeName) + "</comment>\n";
    for (const QString& glob : texts.globs)
        mime += "    <glob pattern=\"" + XmlText(glob) + "\"/>\n";
    mime += "  </mime-type>\n";
    mime += "</mime-info>\n";

    QString desktop;
    desktop += "[Desktop Entry]\n";
    desktop += "Type=Application\n";
    desktop += "Name=" + DesktopString(texts.programName.trimmed()) + "\n";
    if (!texts.genericName.trimmed().isEmpty())
        desktop += "GenericName=" + DesktopString(texts.genericName.trimmed()) + "\n";
    if (!texts.comment.trimmed().isEmpty())
        desktop += "Comment=" + DesktopString(texts.comment.trimmed()) + "\n";
    desktop += "Exec=" + exec + "\n";
    desktop += QString("Icon=") + kIconName + "\n";
    desktop += "MimeType=" + mimeType + ";\n";
    desktop += "Terminal=false\n";
    desktop += "Categories=Utility;\n";

    // The icon is left empty here; the caller fills it in.
    return {mime.toUtf8(), desktop.toUtf8(), {}};
}

QString CShellRegistration::DataHome(const QString& xdgDataHome, const QString& home)
{
    // A relative XDG_DATA_HOME is invalid and is ignored.
    if (QDir::isAbsolutePath(xdgDataHome))
        return QDir::cleanPath(xdgDataHome);
    // An unset XDG_DATA_HOME also ends up here, since an empty string is not an absolute path.
    if (QDir::isAbsolutePath(home))
        return QDir::cleanPath(home + "/.local/share");
    return {};
}

QByteArray CShellRegistration::IconSvg()
{
    // The resources live in a static library: pull them in by name.
    Q_INIT_RESOURCE(vx380);
    QFile icon(kIconResource);
    // An empty result is allowed: Register then leaves the icon out and still writes the other two
    // files.
    return icon.open(QIODevice::ReadOnly) ? icon.readAll() : QByteArray();
}

QStringList CShellRegistration::SearchDataDirs(const QString& dataHome,
                                               const QString& xdgDataDirs)
{
    QStringList dirs;
    // The user's folder comes first because InstalledProgram takes the first hit. As DataHome
    // returns a cleaned path, the duplicate test below also recognises it among the system
    // folders.
    if (!dataHome.isEmpty())
        dirs << dataHome;
    QStringList system = xdgDataDirs.split(':', Qt::SkipEmptyParts);
    if (system.isEmpty())
        system = {"/usr/local/share", "/usr/share"};
    // Relative entries are invalid and are ignored.
    for (const QString& dir : system)
        if (QDir::isAbsolutePath(dir) && !dirs.contains(QDir::cleanPath(dir)))
            dirs << QDir::cleanPath(dir);
    return dirs;
}

QString CShellRegistration::InstalledProgram(const QString& runningProgram,
                                             const QStringList& dataDirs)
{
    // Gives the program under prefix only when the desktop entry and an executable file are both
    // there; a lone binary does not count as installed.
    auto installedIn = [](const QString& prefix) -> QString {
        const QString program = prefix + "/bin/" + kProgramFileName;
        const QFileInfo entry(prefix + "/share/applications/" + kDesktopFileName);
        const QFileInfo binary(program);
        if (entry.isFile() && binary.isFile() && binary.isExecutable())
            return QDir::cleanPath(program);
        return {};
    };
    const QFileInfo running(runningProgram);
    // Example: /opt/v/bin/vx380 gives the prefix /opt/v, which must then hold
    // share/applications/vx380.desktop. A copy under another file name or outside a bin folder
    // goes straight to the search below.
    if (running.isAbsolute() && running.fileName() == kProgramFileName &&
        running.absoluteDir().dirName() == "bin") {
        const QString self = installedIn(QDir::cleanPath(running.absolutePath() + "/.."));
        if (!self.isEmpty())
            return self;
    }
    for (const QString& dir : dataDirs) {
        const QString clean = QDir::cleanPath(dir);
        // The prefix is the parent of the data folder, which only fits when that folder is called
        // share: /usr/local/share leads to /usr/local/bin/vx380.
        if (!QDir::isAbsolutePath(clean) || QFileInfo(clean).fileName() != "share")
            continue;
        const QString found = installedIn(QDir::cleanPath(clean + "/.."));
        if (!found.isEmpty())
            return found;
    }
    return {};
}

CShellRegistration::Result CShellRegistration::Register(const QString& dataHome,
                                                        const Files& files)
{
    Result result;
    if (dataHome.isEmpty() || files.IsEmpty())
        return result;
    const QString mimeDir = dataHome + "/mime";
    // Only a real write sets the flag; unchanged and failed both leave it false. Each file is
    // tried on its own, so one failure does not stop the others.
    result.mimeWritten = WriteIfDifferent(mimeDir + "/packages", kMimeFileName,
                                          files.mimePackage) == WriteOutcome::written;
    result.desktopWritten = WriteIfDifferent(dataHome + "/applications", kDesktopFileName,
                                             files.desktopEntry) == WriteOutcome::written;
    if (!files.icon.isEmpty()) {
        // kIconFile contains subfolders, so it is split into folder and file name for
        // WriteIfDifferent, which creates the missing folders.
        const QFileInfo icon(dataHome + '/' + kIconFile);
        result.iconWritten = WriteIfDifferent(icon.absolutePath(), icon.fileName(), files.icon) ==
                             WriteOutcome::written;
    }
    // The database is built from the MIME packages, so a new desktop entry or icon alone needs no
    // refresh.
    if (result.mimeWritten) {
        const QString tool = FindTool("update-mime-database");
        if (!tool.isEmpty())
            result.refreshStarted = StartDetached(tool, {mimeDir});
    }
    return result;
}

CShellRegistration::Result CShellRegistration::RegisterRunningProgram()
{
    if (!qEnvironmentVariableIsEmpty(kOptOutVariable))
        return {};
    const QString running = QCoreApplication::applicationFilePath();
    // The running file is the fallback for the Exec line, so it has to exist before anything else
    // is worked out.
    if (!QFileInfo(running).isFile())
        return {};
    const QString dataHome =
        DataHome(qEnvironmentVariable("XDG_DATA_HOME"), qEnvironmentVariable("HOME"));
    QString program =
        InstalledProgram(running, SearchDataDirs(dataHome, qEnvironmentVariable("XDG_DATA_DIRS")));
    // No installed copy was found, so the entry starts the file that is running now.
    if (program.isEmpty())
        program = running;
    Files files = BuildFiles(TextsFromStrings(), program);
    // IsEmpty looks at the package and the desktop entry only, so when BuildFiles gave nothing,
    // Register does not write the icon by itself either.
    files.icon = IconSvg();
    return Register(dataHome, files);
}
