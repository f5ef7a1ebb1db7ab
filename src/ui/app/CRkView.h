#pragma once
// Base of the program's views: a widget inside a child frame, showing one
// document. Handles the window arrangement commands for every view kind.

#include "ui/app/CCommandTarget.h"

#include <QWidget>

class CRkDocument;
class CRkChildFrame;

class CRkView : public QWidget, public CCommandTarget {
    Q_OBJECT
public:
    explicit CRkView(CRkDocument* document, QWidget* parent = nullptr);
    ~CRkView() override;

    CRkDocument* GetDocument() const { return m_pDocument; }
    CRkChildFrame* GetParentFrame() const;

    // After the frame is made: shows the document for the first time.
    virtual void OnInitialUpdate();
    // The document changed (sender is the view that changed it, or null).
    virtual void OnUpdate(CRkView* sender, long hint, void* hintObject);
    // The view became the active one (or stopped being it).
    virtual void OnActivateView(bool activate);

private:
    friend class CRkDocument;
    CRkDocument* m_pDocument;
};
