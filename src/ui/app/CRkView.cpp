/*
 * Keeps a view registered with its document from construction to destruction, and passes the
 * window arrangement commands on to the main frame. The main frame is looked up at each use and
 * may be null.
 */
#include "ui/app/CRkView.h"

#include "ui/app/CMainFrame.h"
#include "ui/app/CRkChildFrame.h"
#include "ui/app/CRkDocument.h"
#include "ui/app/CRkMultiDocTemplate.h"

CRkView::CRkView(CRkDocument* document, QWidget* parent) : QWidget(parent), m_pDocument(document)
{
    if (m_pDocument)
        m_pDocument->AddView(this);
    // Cascade and tiling are view commands for every kind of document.
    AddCommandRange(57650, 57652, [](int id) {
        if (CMainFrame* frame = CRkMultiDocTemplate::GetMainFrame())
            frame->ArrangeWindows(id);
    });
}

CRkView::~CRkView()
{
    if (CRkDocument* document = m_pDocument) {
        // Cleared before RemoveView, so a call back into this view during removal finds no
        // document.
        m_pDocument = nullptr;
        document->RemoveView(this);
    }
    if (CMainFrame* frame = CRkMultiDocTemplate::GetMainFrame())
        frame->OnViewDestroyed();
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
    OnUpdate(nullptr, 0, nullptr);
}

// The default ignores sender and hint and repaints the whole widget.
void CRkView::OnUpdate(CRkView*, long, void*)
{
    update();
}

void CRkView::OnActivateView(bool)
{
}
