#include "ui/app/CMainFrame.h"
#include "ui/app/CVx380App.h"

#include "ui/catalog/CatalogKind.h"
#include "ui/docview/CRkMultiDocTemplate.h"
#include "ui/editor/CKeypadWnd.h"
#include "ui/editor/TextKind.h"

// The one place where the program learns its document kinds. Each window
// folder offers one registration call for the template of its kind, made
// here, for example
//
//   RegisterDocumentKind<CCatalogDoc, CCatalogView, CCatalogFrame>(*app.CatalogTemplate());
//
// or a function of the folder's own (e.g. RegisterTextKind(*app.TextTemplate())) that
// also gives the template the kind's menus (SetMenuExtension). Likewise
// TextTemplate() (CTextDoc, CTextView, CTextFrame) and ImageTemplate()
// (CImageDoc, CImageView, CImageFrame). A template without classes makes no
// documents, and the commands that need them stay disabled.
void RegisterDocumentKinds(CVx380App& app)
{
    RegisterCatalogKind(*app.CatalogTemplate());
    RegisterTextKind(*app.TextTemplate());
    // The keypad types into the editors.
    CMainFrame::SetKeypadFactory(&CKeypadWnd::Create);
}
