#include "ui/image/CImageFrame.h"

#include <QMdiArea>
#include <QTimer>

CImageFrame::CImageFrame(QWidget* parent) : CRkChildFrame(parent)
{
    connect(this, &QMdiSubWindow::aboutToActivate, this, &CImageFrame::OnAboutToActivate);
}

void CImageFrame::SetMaximumContentSize(const QSize& content)
{
    // The borders and the caption, as the window draws them when it is not
    // maximised.
    const QMargins frame = contentsMargins();
    setMaximumSize(content.width() + frame.left() + frame.right(), content.height() + frame.top() + frame.bottom());
}

void CImageFrame::OnAboutToActivate()
{
    if (QMdiArea* area = mdiArea())
        for (QMdiSubWindow* window : area->subWindowList())
            if (window != this && window->isMaximized())
                window->showNormal();
    // The area may still maximise the window while it activates it (as it
    // does when the window before was maximised): restored once it is done.
    QTimer::singleShot(0, this, [this] {
        if (isMaximized()) {
            showNormal();
            update();
        }
    });
}
