#pragma once
// The directory chooser (3099): the directory's path in field 88, its
// ancestors and subdirectories in list 1121, the mounted filesystems in
// list 1137 ("&Disk:") and the free space of the shown directory's
// filesystem in 2091.
//
// Paths are Linux paths: the field takes a full path beginning with "/";
// a directory that does not exist is made, outer components first, once
// the user agrees. On OK the program changes to the chosen directory, which
// is then what later choices start from.

#include <QDialog>
#include <QString>

#include <cstdint>

class QComboBox;
class QLabel;
class QLineEdit;
class QTreeWidget;
class QTreeWidgetItem;

// "%ldMB Free" for `available` blocks of `blockSize` bytes, counted in 64
// bits, so filesystems beyond 4 GB show what they hold.
QString FreeSpaceText(uint64_t available, uint64_t blockSize);

class CSelectDirectoryDialog : public QDialog {
    Q_OBJECT
public:
    // Starts in `start` (a trailing "/" dropped); `title` is the caption.
    CSelectDirectoryDialog(QWidget* parent, const QString& start, const QString& title);

    // The directory shown in the list.
    const QString& ShownDirectory() const { return m_shown; }
    // After OK: the directory chosen (the program's current directory now).
    const QString& ChosenDirectory() const { return m_chosen; }

    // The chosen directory, or an empty text when the user cancelled.
    static QString Ask(QWidget* parent, const QString& start, const QString& title);

    void accept() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Show(const QString& directory);
    void FillDrives();
    void OnEntryActivated(QTreeWidgetItem* entry);
    void OnDriveChosen(int index);
    // The path in the field made the current directory (made first when
    // the user agrees); false keeps the dialog open.
    bool ChangeToField();
    bool MakeDirectories(const QString& path);
    void Complain(const char* key, const QString& more = QString());

    QLineEdit* m_pPath;
    QTreeWidget* m_pList;
    QComboBox* m_pDrives;
    QLabel* m_pFree;
    QString m_shown;
    QString m_chosen;
};
