#include "ui/app/CVx380App.h"

#include "ui/app/CRkMultiDocTemplate.h"

// The document kinds tell the templates which classes they are made of:
//
//   app.CatalogTemplate()->SetFactories(
//       [] { return new CCatalogDoc; },
//       [](CRkDocument* d) { return new CCatalogView(static_cast<CCatalogDoc*>(d)); },
//       [] { return new CCatalogFrame; });
//
// and likewise TextTemplate() (CTextDoc, CTextView, CTextFrame) and
// ImageTemplate() (CImageDoc, CImageView, CImageFrame). A template without
// classes makes no documents, and the commands that need them stay disabled.
void RegisterDocumentKinds(CVx380App& app)
{
    (void)app;
}
