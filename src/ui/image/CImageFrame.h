#pragma once
// The child window of an image. It never opens maximised: when it becomes
// the active window, a maximised window beside it is restored first, and
// so is the image window itself. It cannot be made larger than the
// picture with its margin.

#include "ui/docview/CRkChildFrame.h"

class CImageFrame : public CRkChildFrame {
    Q_OBJECT
public:
    explicit CImageFrame(QWidget* parent = nullptr);

    // The largest size of the window: a view of `content` (the picture
    // with its margin) inside the window's borders and caption.
    void SetMaximumContentSize(const QSize& content);

private:
    void OnAboutToActivate();
};
