#pragma once
// Base of the program's views: a widget inside a child frame, showing one
// document. Handles the window arrangement commands for every view kind.

#include "ui/docview/CCommandTarget.h"

#include <QWidget>

class CRkDocument;
class CRkChildFrame;
class IDocViewHost;

class CRkView : public QWidget, public CCommandTarget {
    Q_OBJECT
public:
    explicit CRkView(CRkDocument* document, QWidget* parent = nullptr);
    ~CRkView() override;

    CRkDocument* GetDocument() const { return m_pDocument; }
    // The host of the document's template, kept for the view's lifetime
    // (the document may go first).
    IDocViewHost* Host() const { return m_pHost; }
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
    IDocViewHost* m_pHost;
};
