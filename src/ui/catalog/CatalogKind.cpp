/*
 * Binds the catalog's document, view and frame classes to a template, which cannot create
 * documents until its factories are set.
 */
#include "ui/catalog/CatalogKind.h"

#include "ui/catalog/CCatalogDoc.h"
#include "ui/catalog/CCatalogFrame.h"
#include "ui/catalog/CCatalogView.h"
#include "ui/docview/CRkMultiDocTemplate.h"

void RegisterCatalogKind(CRkMultiDocTemplate& catalogTemplate)
{
    RegisterDocumentKind<CCatalogDoc, CCatalogView, CCatalogFrame>(catalogTemplate);
}
