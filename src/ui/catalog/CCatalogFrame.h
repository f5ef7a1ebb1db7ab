#pragma once
// The child window of a catalog: 32 average characters of the fixed-pitch
// font wide when it is made.

#include "ui/docview/CRkChildFrame.h"

class CCatalogFrame : public CRkChildFrame {
    Q_OBJECT
public:
    explicit CCatalogFrame(QWidget* parent = nullptr);

    // The width it is made with.
    static int InitialWidth();
};
