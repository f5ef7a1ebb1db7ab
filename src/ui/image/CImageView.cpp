/*
 * Draws a document's picture in a scrolled area, copies it to the clipboard and prints it on one
 * page. The inner canvas owns the scroll bars: its paint event shifts the painter by the scroll
 * offset and calls back into the view, which draws in unscrolled coordinates. Keys go from the
 * canvas to the view, which moves the canvas's bars through a table. Print and preview both pass
 * through PrintTo to DrawPage, which reads m_scale as it draws. A scale command changes m_scale
 * and writes it to the settings, from which a later view starts.
 */
#include "ui/image/CImageView.h"

#include "image/ImagePrintLayout.h"
#include "platform/AppSettings.h"
#include "platform/MessageIds.h"
#include "platform/Messages.h"
#include "ui/docview/CommandIds.h"
#include "ui/docview/IDocViewHost.h"
#include "ui/image/CImageDoc.h"
#include "ui/image/CImageFrame.h"

#include <QAbstractScrollArea>
#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMimeData>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

struct CScaleCommand {
    int command;
    CImageView::CPrintScale scale;
};

// "&100%", "&400%", "1&600%": the printed area doubles its width and height
// with each step.
const CScaleCommand kScaleCommands[] = {
    {kCmdPrintScale100, {1, 4}},
    {kCmdPrintScale400, {1, 2}},
    {kCmdPrintScale1600, {1, 1}},
};

// One press of an arrow key.
constexpr int kLineStep = 16;

// One key's effect on the scroll bars. The two flags are independent: Home and End set both, so
// one press moves both bars.
struct CScrollKey {
    int key;
    bool horizontal;
    bool vertical;
    QAbstractSlider::SliderAction action;
};

// A page up or down, to the top left or the bottom right, a line in the
// arrow's direction.
const CScrollKey kScrollKeys[] = {
    {Qt::Key_PageUp, false, true, QAbstractSlider::SliderPageStepSub},
    {Qt::Key_PageDown, false, true, QAbstractSlider::SliderPageStepAdd},
    {Qt::Key_Home, true, true, QAbstractSlider::SliderToMinimum},
    {Qt::Key_End, true, true, QAbstractSlider::SliderToMaximum},
    {Qt::Key_Up, false, true, QAbstractSlider::SliderSingleStepSub},
    {Qt::Key_Down, false, true, QAbstractSlider::SliderSingleStepAdd},
    {Qt::Key_Left, true, false, QAbstractSlider::SliderSingleStepSub},
    {Qt::Key_Right, true, false, QAbstractSlider::SliderSingleStepAdd},
};

} // namespace

// The scrolled area: paints the picture at the scroll position and passes
// the view's keys to it.
class CImageCanvas : public QAbstractScrollArea {
public:
    explicit CImageCanvas(CImageView* view) : QAbstractScrollArea(view), m_pView(view)
    {
        setFrameShape(QFrame::NoFrame);
        setFocusPolicy(Qt::StrongFocus);
        // paintEvent fills the whole viewport itself, so a fill by Qt beforehand would be wasted.
        viewport()->setAutoFillBackground(false);
    }

    // The ranges are set before the repaint is asked for: setRange clamps the old bar values, so
    // the paint works with an offset that is valid for the new size.
    void SetContentSize(const QSize& size)
    {
        m_content = size;
        UpdateBars();
        viewport()->update();
    }
    QPoint Offset() const { return {horizontalScrollBar()->value(), verticalScrollBar()->value()}; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(viewport());
        painter.fillRect(viewport()->rect(), m_pView->Background());
        // Moves the content's origin by the scroll offset: with the vertical bar at 100, content
        // row 100 lands on viewport row 0. The background is filled before this shift because it
        // covers the viewport, not the content.
        painter.translate(-Offset());
        m_pView->DrawOnScreen(painter);
    }
    void resizeEvent(QResizeEvent* event) override
    {
        QAbstractScrollArea::resizeEvent(event);
        UpdateBars();
    }
    // Repaints everything instead of moving the old pixels. The deltas are not needed, since
    // paintEvent reads the bars' new values.
    void scrollContentsBy(int, int) override { viewport()->update(); }
    void keyPressEvent(QKeyEvent* event) override
    {
        // Only bare keys scroll. With a modifier held, or for a key outside the table, the event
        // goes on to the base class.
        if (event->modifiers() == Qt::NoModifier && m_pView->ScrollByKey(event->key()))
            return;
        QAbstractScrollArea::keyPressEvent(event);
    }

private:
    void UpdateBars()
    {
        QSize page = viewport()->size();
        // Without scroll bars when the picture fits the whole area: bars
        // shown once would otherwise keep themselves.
        const QSize whole = maximumViewportSize();
        if (m_content.width() <= whole.width() && m_content.height() <= whole.height())
            page = whole;
        // Content 300 wide on a page 200 wide gives the range 0 to 100, so the last position shows
        // the right edge flush. Content that fits gives 0 to 0, which hides the bar under Qt's
        // default policy. Showing or hiding a bar resizes the viewport, and resizeEvent then
        // brings control back here with the new page size.
        horizontalScrollBar()->setRange(0, std::max(0, m_content.width() - page.width()));
        horizontalScrollBar()->setPageStep(page.width());
        horizontalScrollBar()->setSingleStep(kLineStep);
        verticalScrollBar()->setRange(0, std::max(0, m_content.height() - page.height()));
        verticalScrollBar()->setPageStep(page.height());
        verticalScrollBar()->setSingleStep(kLineStep);
    }

    CImageView* m_pView;
    QSize m_content;
};

CImageView::CImageView(CImageDoc* document, CImageViewContext context, QWidget* parent)
    : CRkView(document, parent), m_context(std::move(context))
{
    if (m_context.settings)
        m_scale = {m_context.settings->imageNumerator, m_context.settings->imageDenominator};
    // Both parts must be positive for a stored scale to count: 0/4 or 1/0 falls back to the
    // default 1/1 and never reaches the page layout.
    if (m_scale.numerator <= 0 || m_scale.denominator <= 0)
        m_scale = {};

    m_pCanvas = new CImageCanvas(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_pCanvas);
    // Focus given to the view lands on the canvas, whose keyPressEvent does the scrolling.
    setFocusProxy(m_pCanvas);

    auto hasPicture = [this](CCmdUI& ui) { ui.Enable(GetDocument() && !GetDocument()->Picture().isNull()); };
    // Tests only that a printer callback exists. The callback may still return null, which the
    // print handlers check for themselves.
    auto canPrint = [this](CCmdUI& ui) {
        ui.Enable(GetDocument() && !GetDocument()->Picture().isNull() && m_context.printer);
    };
    AddCommand(kCmdEditCopy, [this](int) { OnEditCopy(); }, hasPicture);
    AddCommand(kCmdFilePrint, [this](int) { OnFilePrint(); }, canPrint);
    AddCommand(kCmdPrintPreview, [this](int) { OnFilePrintPreview(); }, canPrint);
    // Registered as one range, so the ids must stay consecutive and in kScaleCommands: an id in
    // between without an entry would select 1/1.
    AddCommandRange(
        kCmdPrintScale100, kCmdPrintScale1600, [this](int id) { OnPrintScale(id); },
        [this](CCmdUI& ui) {
            ui.Enable();
            // Compared member by member: a stored 2/4 checks no item, although it is the same
            // fraction as 1/2.
            ui.SetCheck(ScaleOfCommand(ui.m_nID) == m_scale);
        });
}

CImageView::~CImageView() = default;

CImageDoc* CImageView::GetDocument() const
{
    // The constructor accepts only a CImageDoc, which is what makes the unchecked cast hold.
    return static_cast<CImageDoc*>(CRkView::GetDocument());
}

// A picture of 100 by 50 gives 112 by 62, the margin counted on both sides. Without a picture the
// result is a default QSize of -1 by -1, which sizeHint sees as empty and UpdateBars turns into
// ranges of 0.
QSize CImageView::ScrollSize() const
{
    CImageDoc* document = GetDocument();
    if (!document || document->Picture().isNull())
        return {};
    return document->PictureSize() + QSize(2 * kMargin, 2 * kMargin);
}

QAbstractScrollArea* CImageView::ScrollArea() const
{
    return m_pCanvas;
}

QSize CImageView::sizeHint() const
{
    QSize size = ScrollSize();
    return size.isEmpty() ? CRkView::sizeHint() : size;
}

void CImageView::OnInitialUpdate()
{
    const QSize size = ScrollSize();
    m_pCanvas->SetContentSize(size);
    if (auto* frame = qobject_cast<CImageFrame*>(GetParentFrame())) {
        // Comes first, because the start size worked out next is bounded by the frame's
        // maximumSize.
        frame->SetMaximumContentSize(size);
        // As large as the picture lets it, as far as the window area shows it.
        QSize start = frame->maximumSize().boundedTo(frame->sizeHint().expandedTo(frame->minimumSizeHint()));
        // A window area that has no size yet is left out, as bounding by it would shrink the frame
        // to nothing.
        if (IDocViewHost* host = Host())
            if (QMdiArea* area = host->MdiArea(); area && !area->viewport()->size().isEmpty())
                start = start.boundedTo(area->viewport()->size());
        frame->resize(start);
    }
    CRkView::OnInitialUpdate();
}

void CImageView::OnActivateView(bool activate)
{
    if (!activate)
        return;
    m_pCanvas->setFocus();
    // An image has no model line.
    if (IDocViewHost* host = Host())
        host->ShowModelLine(ItemFamily::None);
    // Nothing to realise: the palette of an indexed picture is part of its
    // pixels on a true-colour display, so the view never redraws for one.
}

QBrush CImageView::Background() const
{
    // Asked again at each paint, so a changed brush of the window area shows with the next
    // repaint. Without a host or an area the palette's dark colour stands in.
    if (IDocViewHost* host = Host())
        if (QMdiArea* area = host->MdiArea())
            return area->background();
    return palette().brush(QPalette::Dark);
}

void CImageView::DrawOnScreen(QPainter& painter) const
{
    CImageDoc* document = GetDocument();
    if (!document || document->Picture().isNull())
        return;
    const QImage& picture = document->Picture();
    const QRect inner(QPoint(kMargin, kMargin), picture.size());
    // For a picture 100 wide, inner covers columns 6 to 105 and frame 4 to 107. The outline takes
    // columns 4 and 107, which leaves one white column on each side of the picture.
    const QRect frame = inner.adjusted(-kFrame, -kFrame, kFrame, kFrame);
    painter.fillRect(frame, Qt::white);
    // With a one-pixel pen drawRect paints one pixel more than the rectangle's width and height,
    // hence the rectangle made smaller by 1 below.
    painter.setPen(QPen(Qt::black, 0)); // one pixel
    painter.setBrush(Qt::NoBrush);
    // An outline on the frame's outermost pixels.
    painter.drawRect(frame.adjusted(0, 0, -1, -1));
    painter.drawImage(inner.topLeft(), picture);
}

bool CImageView::ScrollByKey(int key)
{
    for (const CScrollKey& k : kScrollKeys) {
        if (k.key != key)
            continue;
        if (k.horizontal)
            m_pCanvas->horizontalScrollBar()->triggerAction(k.action);
        if (k.vertical)
            m_pCanvas->verticalScrollBar()->triggerAction(k.action);
        // A listed key counts as handled even when the bars are already at their end and nothing
        // moves.
        return true;
    }
    return false;
}

// ---------------------------------------------------------------------------
// Print scale, clipboard, printing

CImageView::CPrintScale CImageView::ScaleOfCommand(int command)
{
    for (const CScaleCommand& c : kScaleCommands)
        if (c.command == command)
            return c.scale;
    // An id outside the table gives 1/1, the same as the largest print size.
    return {};
}

void CImageView::OnPrintScale(int command)
{
    m_scale = ScaleOfCommand(command);
    // The next view starts with it, and the settings keep it.
    if (m_context.settings) {
        m_context.settings->imageNumerator = m_scale.numerator;
        m_context.settings->imageDenominator = m_scale.denominator;
    }
}

void CImageView::OnEditCopy()
{
    CImageDoc* document = GetDocument();
    // All checks come before the clipboard is touched, so a copy that cannot be made leaves its
    // old contents in place.
    if (!document || !document->Image() || document->Picture().isNull())
        return;
    const std::vector<uint8_t> file = document->Image()->GetBitmapFileBytes();
    auto* data = new QMimeData;
    data->setImageData(document->Picture());
    // QByteArray copies the bytes here, so the data does not depend on the local vector.
    data->setData("image/bmp", QByteArray(reinterpret_cast<const char*>(file.data()), static_cast<qsizetype>(file.size())));
    // The clipboard takes ownership of the mime data, so it must not be deleted here.
    QGuiApplication::clipboard()->setMimeData(data);
}

// Calls the callback for each command instead of keeping the pointer. Null means either no
// callback or one that gave no printer.
QPrinter* CImageView::Printer() const
{
    return m_context.printer ? m_context.printer() : nullptr;
}

void CImageView::OnFilePrint()
{
    QPrinter* printer = Printer();
    if (!printer || !GetDocument() || GetDocument()->Picture().isNull())
        return;
    // The dialog works on the shared printer itself, so settings accepted in it remain there for
    // later printing.
    QPrintDialog dialog(printer, window());
    dialog.setObjectName("print");
    // One page: there is nothing to choose a range of.
    dialog.setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintShowPageSize);
    if (dialog.exec() != QDialog::Accepted)
        return;
    PrintTo(*printer);
}

void CImageView::OnFilePrintPreview()
{
    QPrinter* printer = Printer();
    if (!printer || !GetDocument() || GetDocument()->Picture().isNull())
        return;
    QPrintPreviewDialog preview(printer, window());
    preview.setObjectName("preview");
    // The preview may ask for the page several times while exec() runs, for instance after a
    // change of orientation, so PrintTo must be repeatable and leave nothing behind.
    connect(&preview, &QPrintPreviewDialog::paintRequested, this, [this](QPrinter* target) { PrintTo(*target); });
    preview.exec();
}

bool CImageView::PrintTo(QPrinter& printer)
{
    QPainter painter;
    if (!painter.begin(&printer)) {
        // The message names the output file when printing to one, otherwise the printer.
        const QString name = printer.outputFileName().isEmpty() ? printer.printerName() : printer.outputFileName();
        ShowError(kMsgCannotOpen, QFile::encodeName(name).constData());
        return false;
    }
    DrawPage(painter, printer);
    // Ended explicitly, not by the destructor, so that the outcome can be returned.
    return painter.end();
}

void CImageView::DrawPage(QPainter& painter, const QPaintDevice& device) const
{
    CImageDoc* document = GetDocument();
    if (!document || document->Picture().isNull())
        return;
    const QImage& picture = document->Picture();
    CImagePrintLayout layout;
    // Never for an empty picture: the arithmetic divides by its sides.
    if (!ComputeImagePrintLayout(device.width(), device.logicalDpiX(), device.logicalDpiY(), picture.width(),
                                 picture.height(), m_scale.numerator, m_scale.denominator, layout))
        return;
    // Stretched pixel for pixel, never smoothed nor stored lossy (a PDF
    // would take a colour picture as JPEG): the calculator's pixels stay
    // sharp squares of their own colours.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.setRenderHint(QPainter::LosslessImageRendering, true);
    painter.setRenderHint(QPainter::Antialiasing, false);
    const CPrintRect& r = layout.image;
    // At a small scale a side may come out as 0 device pixels. The picture is then skipped, but
    // the outline is still drawn.
    if (r.Width() > 0 && r.Height() > 0)
        painter.drawImage(QRect(r.left, r.top, r.Width(), r.Height()), picture);
    // The mitred joins keep the corners of an outline several pixels thick square.
    painter.setPen(QPen(Qt::black, layout.penWidth, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    painter.setBrush(Qt::NoBrush);
    const CPrintRect& f = layout.frame;
    painter.drawRect(QRectF(f.left, f.top, f.Width(), f.Height()));
}
