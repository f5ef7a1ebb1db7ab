/*
 * Ties an MDI child window to one view and, through it, to the document that supplies the title
 * and decides whether the window may close.
 */
#include "ui/app/CRkChildFrame.h"

#include "ui/app/CRkDocument.h"
#include "ui/app/CRkView.h"
#include "ui/app/Pictures.h"

#include <QCloseEvent>

CRkChildFrame::CRkChildFrame(QWidget* parent) : QMdiSubWindow(parent)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowIcon(ProgramIcon());
}

CRkChildFrame::~CRkChildFrame() = default;

void CRkChildFrame::SetView(CRkView* view)
{
    m_pView = view;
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
    // Ignoring the event keeps the window open; with no document it closes, and WA_DeleteOnClose
    // then deletes it.
    if (document && !document->CanCloseFrame(this)) {
        event->ignore();
        return;
    }
    QMdiSubWindow::closeEvent(event);
}
