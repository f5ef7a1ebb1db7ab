/*
 * Keeps one picture in two forms, the CDibImage that is written to files and the QImage that is
 * drawn. TakeImage sets both together for new and opened documents, and DeleteContents clears
 * both, so they stay in step. The Save commands end in DoSave, which asks for a name if it has
 * none, writes through OnSaveDocument and only then takes over the path.
 */
#include "ui/image/CImageDoc.h"

#include "image/ImageFormat.h"
#include "platform/MessageIds.h"
#include "platform/Messages.h"
#include "platform/SaveFile.h"
#include "ui/docview/CRkMultiDocTemplate.h"
#include "ui/docview/CWaitCursor.h"
#include "ui/docview/CommandIds.h"
#include "ui/docview/IDocViewHost.h"
#include "ui/image/CImageSaveDialog.h"
#include "ui/image/DibToQImage.h"

#include <QFile>
#include <QFileInfo>
#include <QMdiArea>

namespace {

// The path as the file system takes it.
std::string FileName(const QString& path)
{
    return QFile::encodeName(path).toStdString();
}

} // namespace

CImageDoc::CImageDoc()
{
    AddCommand(
        kCmdFileSave, [this](int) { DoFileSave(); }, [this](CCmdUI& ui) { ui.Enable(IsUnsaved()); });
    AddCommand(kCmdFileSaveAs, [this](int) { DoSave(QString()); });
}

CImageDoc::~CImageDoc() = default;

bool CImageDoc::TakeImage(std::unique_ptr<CDibImage> image)
{
    if (!image || image->IsEmpty())
        return false;
    // The conversion comes before either member changes, so a failure leaves both as they were.
    // The image passed in is used up in any case.
    QImage picture = DibToQImage(image->GetBitmap());
    if (picture.isNull())
        return false;
    m_pImage = std::move(image);
    m_picture = std::move(picture);
    return true;
}

bool CImageDoc::OnNewDocument()
{
    if (!CRkDocument::OnNewDocument())
        return false;
    CRkMultiDocTemplate* docTemplate = GetDocTemplate();
    // The picture is moved out of the request, so one request serves one document.
    if (!docTemplate || !TakeImage(std::move(docTemplate->m_request.content.picture)))
        return false;
    SetModifiedFlag(true); // a capture is not saved anywhere yet
    return true;
}

bool CImageDoc::OnOpenDocument(const QString& path)
{
    if (!CRkDocument::OnOpenDocument(path))
        return false;
    CWaitCursor wait;
    // The reader has shown why when it makes nothing.
    std::unique_ptr<CDibImage> image = ReadImage(FileName(path));
    if (!image)
        return false;
    // Here the file was read but gave no usable picture; the reader has reported nothing, so this
    // branch shows its own message.
    if (!TakeImage(std::move(image))) {
        ShowError(kMsgCannotLoad, FileName(path).c_str());
        return false;
    }
    return true;
}

bool CImageDoc::OnSaveDocument(const QString& path)
{
    if (!m_pImage)
        return false;
    CWaitCursor wait;
    // The file at path is replaced only once the new one is complete.
    if (!WriteImage(*m_pImage, FileName(path)))
        return false;
    SetModifiedFlag(false);
    return true;
}

void CImageDoc::DeleteContents()
{
    m_pImage.reset();
    m_picture = QImage();
}

void CImageDoc::SetPathName(const QString& path, bool addToRecent)
{
    // Only what can be opened again.
    CRkDocument::SetPathName(path, addToRecent && GetImageFormat(FileName(path)) == EImageFormat::Bitmap);
}

bool CImageDoc::DoFileSave()
{
    const QString path = GetPathName();
    // The file is checked anew at each save, so one deleted or made read-only since it was opened
    // leads to the dialog.
    QFileInfo file(path);
    bool usable = !path.isEmpty() && file.exists() && file.isFile() && file.isWritable();
    return DoSave(usable ? path : QString());
}

bool CImageDoc::DoSave(const QString& given)
{
    if (!m_pImage)
        return false;
    QString name = given;
    if (name.isEmpty()) {
        const QString extension = GetDocTemplate() ? GetDocTemplate()->GetDocString(CRkMultiDocTemplate::filterExt)
                                                   : QString(".bmp");
        const QString proposal = QString::fromStdString(
            ProposeFileName(GetPathName().toStdString(), GetTitle().toStdString(), extension.toStdString()));
        QWidget* parent = Host() && Host()->MdiArea() ? Host()->MdiArea()->window() : nullptr;
        CImageSaveDialog dialog(parent, proposal);
        // Cancelling changes nothing: path and modified flag stay.
        if (dialog.exec() != QDialog::Accepted || dialog.FilePath().isEmpty())
            return false;
        name = dialog.FilePath();
    }
    // The path is adopted only after a successful write; otherwise the document would carry the
    // name of a file it never wrote.
    if (!OnSaveDocument(name))
        return false;
    SetPathName(name);
    return true;
}
