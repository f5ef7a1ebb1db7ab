/*
 * Ties a view to its document and host: construction registers it with the document and hooks up
 * the arrangement commands, destruction takes it off again and then tells the host, and either may
 * be null.
 */
#include "ui/docview/CRkView.h"

#include "ui/docview/CRkChildFrame.h"
#include "ui/docview/CRkDocument.h"
#include "ui/docview/CRkMultiDocTemplate.h"
#include "ui/docview/CommandIds.h"
#include "ui/docview/IDocViewHost.h"

CRkView::CRkView(CRkDocument* document, QWidget* parent)
    : QWidget(parent), m_pDocument(document), m_pHost(document ? document->Host() : nullptr)
{
    if (m_pDocument)
        m_pDocument->AddView(this);
    // Cascade and tiling are view commands for every kind of document.
    AddCommandRange(kCmdWindowCascade, kCmdWindowTileVert, [this](int id) {
        if (m_pHost)
            m_pHost->ArrangeWindows(id);
    });
}

CRkView::~CRkView()
{
    if (CRkDocument* document = m_pDocument) {
        // Cleared before the call, so whatever RemoveView sets off already sees a view without a
        // document.
        m_pDocument = nullptr;
        document->RemoveView(this);
    }
    if (m_pHost)
        m_pHost->OnViewDestroyed(this);
}

CRkChildFrame* CRkView::GetParentFrame() const
{
    for (QWidget* w = parentWidget(); w; w = w->parentWidget())
        if (auto* frame = qobject_cast<CRkChildFrame*>(w))
            return frame;
    return nullptr;
}

void CRkView::OnInitialUpdate()
{
    // The first display is an ordinary update with no sender and no hint.
    OnUpdate(nullptr, 0, nullptr);
}

void CRkView::OnUpdate(CRkView*, long, void*)
{
    update();
}

void CRkView::OnActivateView(bool)
{
}
