#pragma once
// The image document: one picture (a screen capture, or a bitmap file
// opened again), saved as a bitmap, TIFF, PCX or PNG file by the name's
// extension. A capture starts unsaved and Save stays enabled until it has
// been saved once; an opened file starts saved. Only bitmap files (the
// only kind that opens again) go into the recent-file list.

#include "image/CDibImage.h"
#include "ui/docview/CRkDocument.h"

#include <QImage>

#include <memory>

class CImageDoc : public CRkDocument {
public:
    CImageDoc();
    ~CImageDoc() override;

    // The picture the capture command left in the template's request; a
    // request without a usable one makes no document.
    bool OnNewDocument() override;
    // Reads a ".bmp" or ".dib" file; anything else fails with the core's
    // message and makes no document.
    bool OnOpenDocument(const QString& path) override;
    // Writes the picture in the format of the path's extension; on success
    // the image counts as saved.
    bool OnSaveDocument(const QString& path) override;
    void DeleteContents() override;
    void SetPathName(const QString& path, bool addToRecent = true) override;
    // Save: under the path when the file is there and may be written, else
    // as Save As.
    bool DoFileSave() override;
    // Saves to `path`, or with an empty one to the name the user chooses in
    // the save dialog; the document takes the name. A failed save keeps the
    // previous file at that name and the document as it was.
    bool DoSave(const QString& path);

    bool IsUnsaved() const { return IsModified(); }
    // Null while there is none (only before the document has its picture).
    const CDibImage* Image() const { return m_pImage.get(); }
    // The picture as Qt draws it (DibToQImage), made once.
    const QImage& Picture() const { return m_picture; }
    QSize PictureSize() const { return m_picture.size(); }

private:
    bool TakeImage(std::unique_ptr<CDibImage> image);

    std::unique_ptr<CDibImage> m_pImage;
    QImage m_picture;
};
