#include "ui/editor/TextKind.h"

#include "ui/catalog/CCatalogDoc.h"
#include "ui/docview/CRkMultiDocTemplate.h"
#include "ui/docview/IDocViewHost.h"
#include "ui/editor/CTextDoc.h"
#include "ui/editor/CTextFrame.h"
#include "ui/editor/CTextView.h"
#include "ui/editor/CalcMenus.h"

namespace {

constexpr int kTextTemplate = 1003;

} // namespace

void RegisterTextKind(CRkMultiDocTemplate& textTemplate)
{
    RegisterDocumentKind<CTextDoc, CTextView, CTextFrame>(textTemplate);
    textTemplate.SetMenuExtension(&AddCalcMenus);
    // The template is found when an entry opens, through the catalog's host:
    // nothing here outlives the program's templates.
    CCatalogDoc::SetEditorOpener(
        [](CCatalogDoc& catalog, CTelvaObject* item, int entry, const QString& name) -> ICatalogEditor* {
            IDocViewHost* host = catalog.Host();
            CRkMultiDocTemplate* texts = host ? host->FindTemplate(kTextTemplate) : nullptr;
            return texts ? CTextDoc::OpenEntry(*texts, catalog, item, entry, name) : nullptr;
        });
}
