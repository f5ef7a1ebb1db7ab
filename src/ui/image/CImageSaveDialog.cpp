/*
 * Fills the image save dialog from the newline-separated fields of one string; value() gives an
 * empty text for a field that is absent.
 */
#include "ui/image/CImageSaveDialog.h"

#include "platform/StringTable.h"
#include "ui/docview/DialogColours.h"
#include "ui/docview/FileDialogFilters.h"

CImageSaveDialog::CImageSaveDialog(QWidget* parent, const QString& proposal)
    : QFileDialog(parent, QString::fromUtf8(LoadString(61441)))
{
    setObjectName("saveImage");
    // Default extension, name pattern, filter.
    const QStringList fields = QString::fromUtf8(LoadString(5002)).split('\n');
    PrepareSaveDialog(*this, fields.value(2), proposal.isEmpty() ? fields.value(1) : proposal, true);
    ApplyDialogColours(this);
}

QString CImageSaveDialog::FilePath() const
{
    // Without a selection this is empty, which DoSave treats like a cancelled dialog.
    return selectedFiles().value(0);
}
