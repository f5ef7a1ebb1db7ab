#include "ui/app/CMainFrame.h"
#include "ui/app/CVx380App.h"

#include "ui/catalog/CatalogKind.h"
#include "ui/docview/CRkMultiDocTemplate.h"
#include "ui/editor/CKeypadWnd.h"
#include "ui/editor/TextKind.h"
#include "ui/image/ImageKind.h"

// The one place where the program learns its document kinds. Each window
// folder offers one registration call for the template of its kind, which
// gives the template the kind's classes (and, for program texts, its menus).
void RegisterDocumentKinds(CVx380App& app)
{
    RegisterCatalogKind(*app.CatalogTemplate());
    RegisterTextKind(*app.TextTemplate());
    RegisterImageKind(*app.ImageTemplate(), &app.Settings(), [&app] { return app.Printer(); });
    // The keypad types into the editors.
    CMainFrame::SetKeypadFactory(&CKeypadWnd::Create);
}
