#pragma once
// Child window of one view inside the main frame's window area.

#include <QMdiSubWindow>

class CRkView;
class CRkDocument;
class QMdiArea;

class CRkChildFrame : public QMdiSubWindow {
    Q_OBJECT
public:
    explicit CRkChildFrame(QWidget* parent = nullptr);
    ~CRkChildFrame() override;

    // The current child frame of an area, or null.
    static CRkChildFrame* ActiveIn(const QMdiArea* area);

    void SetView(CRkView* view);
    CRkView* GetView() const { return m_pView; }
    CRkDocument* GetDocument() const;
    // Title from the document (document title, "*" while modified).
    virtual void UpdateFrameTitle();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    CRkView* m_pView = nullptr;
};
