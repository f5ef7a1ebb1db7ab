/*
 * Ties one view to an MDI window and takes its title and its permission to close from the view's
 * document. An accepted close deletes the window, because of WA_DeleteOnClose.
 */
#include "ui/docview/CRkChildFrame.h"

#include "ui/docview/CRkDocument.h"
#include "ui/docview/CRkView.h"

#include <QCloseEvent>
#include <QMdiArea>

CRkChildFrame::CRkChildFrame(QWidget* parent) : QMdiSubWindow(parent)
{
    // The icon is the program's (the application icon).
    setAttribute(Qt::WA_DeleteOnClose);
}

CRkChildFrame* CRkChildFrame::ActiveIn(const QMdiArea* area)
{
    // The current window even while the main window itself is not active.
    return area ? qobject_cast<CRkChildFrame*>(area->currentSubWindow()) : nullptr;
}

CRkChildFrame::~CRkChildFrame() = default;

void CRkChildFrame::SetView(CRkView* view)
{
    m_pView = view;
    // The subwindow becomes the view's parent, so deleting the frame deletes the view too.
    setWidget(view);
    UpdateFrameTitle();
}

CRkDocument* CRkChildFrame::GetDocument() const
{
    return m_pView ? m_pView->GetDocument() : nullptr;
}

void CRkChildFrame::UpdateFrameTitle()
{
    if (CRkDocument* document = GetDocument())
        setWindowTitle(document->GetTitle());
}

void CRkChildFrame::closeEvent(QCloseEvent* event)
{
    CRkDocument* document = GetDocument();
    // Ignoring the event keeps the window open when the document refuses; a frame without a
    // document closes unasked.
    if (document && !document->CanCloseFrame(this)) {
        event->ignore();
        return;
    }
    QMdiSubWindow::closeEvent(event);
}
