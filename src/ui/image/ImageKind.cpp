/*
 * Connects the image classes to their document template and turns a captured bitmap into a new
 * document. A capture fills a block, which is wrapped in a CDibImage and handed to the template as
 * content.
 */
#include "ui/image/ImageKind.h"

#include "image/CDibImage.h"
#include "platform/MessageIds.h"
#include "platform/Messages.h"
#include "ui/docview/CRkMultiDocTemplate.h"
#include "ui/image/CImageDoc.h"
#include "ui/image/CImageFrame.h"
#include "ui/image/CImageView.h"
#include "ui/link/CTransferRunner.h"

#include <memory>

void RegisterImageKind(CRkMultiDocTemplate& imageTemplate, CAppSettings* settings,
                       std::function<QPrinter*()> printer)
{
    CImageViewContext context {settings, std::move(printer)};
    imageTemplate.SetFactories(
        [] { return new CImageDoc; },
        [context](CRkDocument* document) { return new CImageView(static_cast<CImageDoc*>(document), context); },
        [] { return new CImageFrame; });
}

CRkDocument* CaptureImageDocument(QWidget* owner, CRkMultiDocTemplate& imageTemplate)
{
    CDibBlock bitmap;
    if (!CTransferRunner::Capture(owner, &bitmap))
        return nullptr;
    return OpenCapturedImage(imageTemplate, std::move(bitmap));
}

CRkDocument* OpenCapturedImage(CRkMultiDocTemplate& imageTemplate, CDibBlock bitmap)
{
    auto picture = std::make_unique<CDibImage>(std::move(bitmap));
    // Checked before NewDocument, so a bitmap without pixels never gets as far as a document.
    if (picture->IsEmpty() || picture->GetSize().width <= 0 || picture->GetSize().height <= 0) {
        ShowError(kMsgReceiveFailed);
        return nullptr;
    }
    CDocumentContent content;
    content.picture = std::move(picture);
    return imageTemplate.NewDocument(0, content);
}
