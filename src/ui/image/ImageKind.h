#pragma once
// The image document kind: CImageDoc, CImageView, CImageFrame for the
// image template (resource 1004), and the screen capture that makes its
// new documents.

#include "platform/DibBlock.h"

#include <functional>

class CAppSettings;
class CRkDocument;
class CRkMultiDocTemplate;
class QPrinter;
class QWidget;

// The views keep the current print scale in `settings` (the "Image"
// values) and print on `printer` (the printer the printer set-up changes).
void RegisterImageKind(CRkMultiDocTemplate& imageTemplate, CAppSettings* settings,
                       std::function<QPrinter*()> printer);

// Screen capture (40202): the calculator's screen through the progress
// window over `owner`, then a new, unsaved image document holding it. Null
// when the capture failed (its message shown) or was cancelled (silently).
CRkDocument* CaptureImageDocument(QWidget* owner, CRkMultiDocTemplate& imageTemplate);

// A new image document holding the bitmap of a capture. A bitmap that is
// no picture (a screen item that gave none) shows the receive failure text
// (6021) and makes no document.
CRkDocument* OpenCapturedImage(CRkMultiDocTemplate& imageTemplate, CDibBlock bitmap);
