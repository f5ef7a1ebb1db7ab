/*
 * Answers two lookups from what the application implements: the active document by way of the
 * active view, and a template by its resource number, where the first match wins.
 */
#include "ui/docview/IDocViewHost.h"

#include "ui/docview/CRkMultiDocTemplate.h"
#include "ui/docview/CRkView.h"

CRkDocument* IDocViewHost::GetActiveDocument() const
{
    CRkView* view = GetActiveView();
    return view ? view->GetDocument() : nullptr;
}

CRkMultiDocTemplate* IDocViewHost::FindTemplate(int resourceId) const
{
    for (CRkMultiDocTemplate* docTemplate : Templates())
        if (docTemplate->GetResourceId() == resourceId)
            return docTemplate;
    return nullptr;
}
