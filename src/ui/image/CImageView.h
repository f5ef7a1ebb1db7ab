#pragma once
// The view of an image: the picture one to one, 6 pixels in from the top
// left inside a 2-pixel white frame with a black outline, on the workspace
// colour, scrolled with the scroll bars and the keys. Copies the picture
// to the clipboard, and prints it at one of three sizes (its print scale).

#include "ui/docview/CRkView.h"

#include <functional>

class CAppSettings;
class CImageCanvas;
class CImageDoc;
class QAbstractScrollArea;
class QPaintDevice;
class QPainter;
class QPrinter;

// What the views of the program share: the settings, where the current
// print scale is kept (the "Image" values), and the printer of the print
// commands and the printer set-up. Either may be missing (a scale of this
// run only; no printing).
struct CImageViewContext {
    CAppSettings* settings = nullptr;
    std::function<QPrinter*()> printer;
};

class CImageView : public CRkView {
    Q_OBJECT
public:
    CImageView(CImageDoc* document, CImageViewContext context = {}, QWidget* parent = nullptr);
    ~CImageView() override;

    CImageDoc* GetDocument() const;

    // The picture's rectangle on screen, the scroll size: the margin around
    // the picture and the frame in it.
    static constexpr int kMargin = 6;
    static constexpr int kFrame = 2;
    QSize ScrollSize() const;
    QAbstractScrollArea* ScrollArea() const;

    struct CPrintScale {
        int numerator = 1;
        int denominator = 1;
        bool operator==(const CPrintScale&) const = default;
    };
    CPrintScale PrintScale() const { return m_scale; }
    // Print size commands 40420-40422: the view's scale and the program's
    // current one.
    void OnPrintScale(int command);
    static CPrintScale ScaleOfCommand(int command);

    // Copy (57634): the picture on the clipboard, as an image and as the
    // bytes of a bitmap file.
    void OnEditCopy();
    // Print (57607): the print dialog, then the page.
    void OnFilePrint();
    // Print preview (57608).
    void OnFilePrintPreview();
    // Prints the page on `printer`; false when the printer could not start.
    bool PrintTo(QPrinter& printer);
    // Draws the page on a printer's device: the picture at the print scale
    // with its margin and outline in device pixels.
    void DrawPage(QPainter& painter, const QPaintDevice& device) const;
    // Draws the picture, its frame and outline at their place in the scroll
    // area (before the scrolling).
    void DrawOnScreen(QPainter& painter) const;
    // The colour around the picture: that of the window area.
    QBrush Background() const;

    // Page Up / Down, Home, End and the arrows; false for other keys.
    bool ScrollByKey(int key);

    void OnInitialUpdate() override;
    void OnActivateView(bool activate) override;
    QSize sizeHint() const override;

private:
    QPrinter* Printer() const;

    CImageViewContext m_context;
    CPrintScale m_scale;
    CImageCanvas* m_pCanvas = nullptr;
};
