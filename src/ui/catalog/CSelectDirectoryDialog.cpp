/*
 * Lets the user pick a directory by walking a list, choosing a mounted filesystem or typing a
 * path. Show is the centre: it rebuilds the list, the path field, the free space and the drive
 * selection for one directory, and list and drive choices lead back to it. OK and activating the
 * directory already shown both go through accept, which takes the path from the field, creates it
 * if agreed, and changes the process's working directory. Only when that succeeds does the dialog
 * close with m_chosen set.
 */
#include "ui/catalog/CSelectDirectoryDialog.h"

#include "platform/FileErrors.h"
#include "platform/StringTable.h"
#include "ui/catalog/WarningSound.h"
#include "ui/docview/DialogColours.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QStorageInfo>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <cerrno>
#include <climits>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace {

QString Text(const char* key)
{
    return QString::fromUtf8(LoadText(key));
}

// Entries display just the last component of their path; the full path is stored under this role.
constexpr int kPathRole = Qt::UserRole;

// Without the trailing "/" ("/" itself stays).
QString WithoutTrailingSlash(QString path)
{
    while (path.size() > 1 && path.endsWith('/'))
        path.chop(1);
    return path;
}

QString Child(const QString& directory, const QString& name)
{
    // The root already ends in a slash, so "usr" below it gives "/usr", not "//usr".
    return directory == "/" ? "/" + name : directory + "/" + name;
}

std::string Local(const QString& path)
{
    // System calls need the name in the encoding Qt uses for file names, not as UTF-16.
    return QFile::encodeName(path).toStdString();
}

// The way down to a directory is one indented list of open folders, not
// a tree to fold: no branch lines or arrows.
class CDirectoryList : public QTreeWidget {
public:
    using QTreeWidget::QTreeWidget;

protected:
    void drawBranches(QPainter*, const QRect&, const QModelIndex&) const override {}
};

} // namespace

QString FreeSpaceText(uint64_t available, uint64_t blockSize)
{
    // Whole megabytes of available x blockSize, without the product, which
    // could pass 64 bits only on a filesystem no one has.
    constexpr uint64_t kMega = uint64_t(1) << 20;
    // Splitting the block count keeps the fraction. For 3000000 blocks of 4096 bytes: 2 x 4096 =
    // 8192, the remaining 902848 blocks add 3526, and the result is 11718 MB.
    uint64_t megabytes = available / kMega * blockSize + available % kMega * blockSize / kMega;
    // The text's format takes a long, so larger values are held at its maximum instead of turning
    // negative.
    long shown = megabytes > static_cast<uint64_t>(LONG_MAX) ? LONG_MAX : static_cast<long>(megabytes);
    return QString::asprintf(LoadText("dlg.3099.free"), shown);
}

CSelectDirectoryDialog::CSelectDirectoryDialog(QWidget* parent, const QString& start, const QString& title)
    : QDialog(parent)
{
    setObjectName("3099");
    setWindowTitle(title.isEmpty() ? Text("dlg.3099.caption") : title);

    auto* pathLabel = new QLabel(Text("dlg.3099.dir"), this);
    m_pPath = new QLineEdit(this);
    m_pPath->setObjectName("88");
    pathLabel->setBuddy(m_pPath);

    m_pList = new CDirectoryList(this);
    m_pList->setObjectName("1121");
    m_pList->setHeaderHidden(true);
    m_pList->setRootIsDecorated(false);
    m_pList->setItemsExpandable(false);
    // A double click is left to OnEntryActivated; folding on it would hide the entries Show has
    // laid out.
    m_pList->setExpandsOnDoubleClick(false);
    m_pList->setIndentation(m_pList->fontMetrics().averageCharWidth() * 2);
    m_pList->setMinimumSize(m_pList->fontMetrics().averageCharWidth() * 40, m_pList->fontMetrics().height() * 12);
    m_pList->installEventFilter(this);
    connect(m_pList, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem* entry, int) { OnEntryActivated(entry); });

    auto* driveLabel = new QLabel(Text("dlg.3099.drive"), this);
    m_pDrives = new QComboBox(this);
    m_pDrives->setObjectName("1137");
    driveLabel->setBuddy(m_pDrives);
    // activated fires only for a choice by the user. Show can therefore set the current drive
    // without being called again through OnDriveChosen.
    connect(m_pDrives, &QComboBox::activated, this, &CSelectDirectoryDialog::OnDriveChosen);

    m_pFree = new QLabel(Text("dlg.3099.free.initial"), this);
    m_pFree->setObjectName("2091");

    auto* ok = new QPushButton(Text("dlg.3099.ok"), this);
    ok->setObjectName("1");
    ok->setDefault(true);
    auto* cancel = new QPushButton(Text("dlg.3099.cancel"), this);
    cancel->setObjectName("2");
    connect(ok, &QPushButton::clicked, this, &CSelectDirectoryDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* fields = new QVBoxLayout;
    fields->addWidget(pathLabel);
    fields->addWidget(m_pPath);
    fields->addWidget(m_pList, 1);
    fields->addWidget(driveLabel);
    fields->addWidget(m_pDrives);
    auto* buttons = new QVBoxLayout;
    buttons->addSpacing(pathLabel->sizeHint().height());
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    buttons->addStretch();
    buttons->addWidget(m_pFree);
    // The free space stands level with the drive list.
    buttons->addSpacing(m_pDrives->sizeHint().height() - m_pFree->sizeHint().height());
    auto* all = new QHBoxLayout(this);
    all->addLayout(fields, 1);
    all->addSpacing(12);
    all->addLayout(buttons);

    // The drives go in before the first Show, which looks up the directory's root among them and
    // appends it if absent; the other order could list that root twice.
    FillDrives();
    QString first = WithoutTrailingSlash(start);
    if (first.isEmpty() || !QFileInfo(first).isDir())
        first = QDir::currentPath();
    // The program's directory may have gone meanwhile.
    if (first.isEmpty() || !QFileInfo(first).isDir())
        first = QDir::homePath();
    Show(QDir::cleanPath(QDir(first).absolutePath()));

    ApplyDialogColours(this);
    m_pPath->setFocus();
    m_pPath->selectAll();
}

QString CSelectDirectoryDialog::Ask(QWidget* parent, const QString& start, const QString& title)
{
    CSelectDirectoryDialog dialog(parent, start, title);
    if (dialog.exec() != QDialog::Accepted)
        return QString();
    return dialog.ChosenDirectory();
}

void CSelectDirectoryDialog::FillDrives()
{
    QStringList roots;
    // A mount point can also be a single file, which could not be shown as a directory, so such
    // volumes are left out.
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes())
        if (volume.isValid() && volume.isReady() && QFileInfo(volume.rootPath()).isDir())
            roots << volume.rootPath();
    roots.sort();
    roots.removeDuplicates();
    const QIcon icon = style()->standardIcon(QStyle::SP_DriveHDIcon);
    for (const QString& root : roots)
        m_pDrives->addItem(icon, root);
}

void CSelectDirectoryDialog::Show(const QString& directory)
{
    m_shown = directory;
    m_pList->clear();
    const QIcon open = style()->standardIcon(QStyle::SP_DirOpenIcon);
    const QIcon closed = style()->standardIcon(QStyle::SP_DirClosedIcon);
    // The way down from "/", then what the directory holds.
    auto* entry = new QTreeWidgetItem(m_pList, QStringList{"/"});
    entry->setIcon(0, open);
    entry->setData(0, kPathRole, QString("/"));
    QString path = "/";
    // For "/usr/lib" this nests "usr" (path "/usr") under "/", then "lib" (path "/usr/lib") under
    // that. For "/" the loop does not run and the root entry is the one shown.
    for (const QString& part : directory.split('/', Qt::SkipEmptyParts)) {
        path = Child(path, part);
        entry = new QTreeWidgetItem(entry, QStringList{part});
        entry->setIcon(0, open);
        entry->setData(0, kPathRole, path);
    }
    QTreeWidgetItem* shown = entry;
    // Hidden directories are not listed, though their path can still be typed. A directory that
    // cannot be read simply yields no children.
    const QStringList children =
        QDir(directory).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase | QDir::LocaleAware);
    for (const QString& name : children) {
        auto* child = new QTreeWidgetItem(shown, QStringList{name});
        child->setIcon(0, closed);
        child->setData(0, kPathRole, Child(directory, name));
    }
    // Expanding waits until the entries exist, since the user has no means of unfolding them.
    m_pList->expandAll();
    m_pList->setCurrentItem(shown);
    m_pList->scrollToItem(shown);

    m_pPath->setText(directory);

    struct statvfs fs;
    // f_bavail counts what unprivileged users may still use, in units of f_frsize. If the call
    // fails, the label goes back to its initial text, so the previous directory's figure does not
    // linger.
    if (::statvfs(Local(directory).c_str(), &fs) == 0)
        m_pFree->setText(FreeSpaceText(fs.f_bavail, fs.f_frsize));
    else
        m_pFree->setText(Text("dlg.3099.free.initial"));

    const QString root = QStorageInfo(directory).rootPath();
    int index = m_pDrives->findText(root);
    // A filesystem mounted after the list was filled is added here. With no root known, index
    // stays -1 and the drive list shows no selection.
    if (index < 0 && !root.isEmpty()) {
        m_pDrives->addItem(style()->standardIcon(QStyle::SP_DriveHDIcon), root);
        index = m_pDrives->count() - 1;
    }
    m_pDrives->setCurrentIndex(index);
}

void CSelectDirectoryDialog::OnEntryActivated(QTreeWidgetItem* entry)
{
    if (!entry)
        return;
    // The path is copied out first because Show clears the list, which deletes the entry.
    const QString path = entry->data(0, kPathRole).toString();
    if (path == m_shown) {
        // The directory shown already: that is the choice.
        m_pPath->setText(m_shown);
        accept();
        return;
    }
    Show(path);
}

void CSelectDirectoryDialog::OnDriveChosen(int index)
{
    const QString root = m_pDrives->itemText(index);
    // Choosing the drive whose root is already shown changes nothing, and anything typed in the
    // field stays.
    if (!root.isEmpty() && root != m_shown)
        Show(root);
}

bool CSelectDirectoryDialog::eventFilter(QObject* watched, QEvent* event)
{
    // Enter in the list opens the entry as a double click does, instead of
    // pressing OK.
    if (watched == m_pList && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            OnEntryActivated(m_pList->currentItem());
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Closing depends on ChangeToField: when it fails or the user declines, the dialog stays open with
// the typed text intact for correction.
void CSelectDirectoryDialog::accept()
{
    if (!ChangeToField())
        return;
    QDialog::accept();
}

void CSelectDirectoryDialog::Complain(const char* key, const QString& more)
{
    QMessageBox box(QMessageBox::Information, Text("dlg.3099.msg.caption"), Text(key), QMessageBox::Ok, this);
    box.setObjectName("3099.message");
    box.button(QMessageBox::Ok)->setText(Text("msgbox.ok"));
    if (!more.isEmpty())
        box.setInformativeText(more);
    box.exec();
    WarningSound();
}

bool CSelectDirectoryDialog::ChangeToField()
{
    const QString typed = WithoutTrailingSlash(m_pPath->text());
    if (typed.isEmpty()) {
        Complain("dlg.3099.msg.empty");
        return false;
    }
    // A full path: what a relative one meant would depend on where the
    // program happens to be.
    if (!typed.startsWith('/')) {
        Complain("dlg.3099.msg.nodrive");
        return false;
    }
    // "." and ".." are resolved in the text alone, so "/a/../b" becomes "/b" even if "/a" does not
    // exist.
    const QString path = QDir::cleanPath(typed);
    // An existing file passes this test too; chdir then refuses it and the error is reported
    // below.
    if (!QFileInfo::exists(path)) {
        QMessageBox ask(QMessageBox::Question, windowTitle(), Text("dlg.3099.ask.create"),
                        QMessageBox::Yes | QMessageBox::No, this);
        ask.setObjectName("3099.create");
        ask.button(QMessageBox::Yes)->setText(Text("msgbox.yes"));
        ask.button(QMessageBox::No)->setText(Text("msgbox.no"));
        ask.setDefaultButton(QMessageBox::Yes);
        ask.setEscapeButton(QMessageBox::No);
        if (ask.exec() != QMessageBox::Yes)
            return false;
        if (!MakeDirectories(path))
            return false;
    }
    const std::string local = Local(path);
    // This is both the test that the directory can be entered and the change itself. It affects
    // the whole process, including how relative paths are resolved afterwards.
    if (::chdir(local.c_str()) != 0) {
        // errno is saved at once, before the calls that build the message can overwrite it.
        const int error = errno;
        Complain("dlg.3099.msg.error", QString::fromStdString(FileMessageDetail(local, error)));
        return false;
    }
    m_chosen = path;
    return true;
}

// Walks down from the root and creates what is missing: with only "/a" present, "/a/b/c" makes
// "/a/b" and then "/a/b/c". A failure stops the walk, and directories made up to then remain.
bool CSelectDirectoryDialog::MakeDirectories(const QString& path)
{
    QString made = "/";
    for (const QString& part : path.split('/', Qt::SkipEmptyParts)) {
        made = Child(made, part);
        const std::string local = Local(made);
        struct stat st;
        if (::stat(local.c_str(), &st) == 0) {
            if (S_ISDIR(st.st_mode))
                continue;
            // stat succeeded and so left no error to report; ENOTDIR is supplied to say that a
            // component is not a directory.
            Complain("dlg.3099.msg.failed", QString::fromStdString(FileMessageDetail(local, ENOTDIR)));
            return false;
        }
        // The process's umask reduces these permissions, as is usual for new directories.
        if (::mkdir(local.c_str(), 0777) != 0) {
            const int error = errno;
            Complain("dlg.3099.msg.failed", QString::fromStdString(FileMessageDetail(local, error)));
            return false;
        }
    }
    return true;
}
