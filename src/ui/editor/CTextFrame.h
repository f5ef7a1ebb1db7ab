#pragma once
// The child window of a program text document: a plain frame, made large
// enough for a few dozen program lines.

#include "ui/docview/CRkChildFrame.h"

class CTextFrame : public CRkChildFrame {
    Q_OBJECT
public:
    explicit CTextFrame(QWidget* parent = nullptr);
};
