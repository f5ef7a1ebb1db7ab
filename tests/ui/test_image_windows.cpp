// Image windows: the calculator's screen captured from the simulator into
// a new image, shown one to one in its frame, saved through the save
// dialog, opened again, copied to the clipboard and printed; broken files
// and failed saves.

#include "CatalogWindowSupport.h"
#include "support/LinkTestHelpers.h"

#include "familya/ScreenBitmap.h"
#include "image/CDibImage.h"
#include "image/DibFormat.h"
#include "image/ImagePrintLayout.h"
#include "platform/AppSettings.h"
#include "platform/ByteOrder.h"
#include "platform/MessageIds.h"
#include "platform/Profile.h"
#include "platform/SaveFile.h"
#include "sim/CCalcSimulator.h"
#include "sim/SimulatorScripts.h"
#include "ui/docview/CommandIds.h"
#include "ui/image/CImageDoc.h"
#include "ui/image/CImageFrame.h"
#include "ui/image/CImageView.h"
#include "ui/image/DibToQImage.h"
#include "ui/image/ImageKind.h"
#include "ui/link/CProgressDialog.h"
#include "ui/link/CTransferRunner.h"

#include <QAbstractScrollArea>
#include <QBuffer>
#include <QClipboard>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMimeData>
#include <QPageLayout>
#include <QPageSize>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QScrollBar>
#include <QStandardPaths>

#include <cerrno>

namespace {

// Pixels compared as colours, whatever the format holds them as.
QImage Rgb(const QImage& image)
{
    // RGB32 drops the colour table and sets alpha to opaque, so an indexed picture and a 32-bit
    // one that show the same colours give equal pixel() values.
    return image.convertToFormat(QImage::Format_RGB32);
}

// The first pixel where two pictures differ, or "" when they are equal.
std::string FirstDifference(const QImage& a, const QImage& b)
{
    // Sizes come first because the loops below read both pictures within x's bounds. Two null
    // images have equal sizes and no pixels, so they count as equal; a caller that needs a real
    // picture has to check for null itself.
    if (a.size() != b.size())
        return "sizes differ";
    const QImage x = Rgb(a), y = Rgb(b);
    for (int row = 0; row < x.height(); ++row)
        for (int column = 0; column < x.width(); ++column)
            if (x.pixel(column, row) != y.pixel(column, row))
                return "pixel " + std::to_string(column) + "," + std::to_string(row);
    return "";
}

// Finds the button by its role rather than its text, so it works whatever the dialog's language
// is. A Yes button has another role and is not found.
QAbstractButton* AcceptButton(QWidget* dialog)
{
    for (auto* box : dialog->findChildren<QDialogButtonBox*>())
        for (QAbstractButton* button : box->buttons())
            if (box->buttonRole(button) == QDialogButtonBox::AcceptRole)
                return button;
    return nullptr;
}

// A save dialog step: types `name`, moves the file type `down` entries on
// with the keyboard, notes what the name field shows then and accepts.
CModalDriver::Step TypeSwitchAndSave(const QString& name, int down, QString* shown)
{
    // `name` and `down` are copied into the step, but `shown` is a plain pointer: the string it
    // points to must live until the dialog has been driven.
    return [name, down, shown](QWidget* dialog) {
        auto* edit = dialog->findChild<QLineEdit*>("fileNameEdit");
        auto* types = dialog->findChild<QComboBox*>("fileTypeCombo");
        // ADD_FAILURE records the failure without leaving the function, so the return is what
        // keeps the null pointers from being used.
        if (!edit || !types) {
            ADD_FAILURE() << "no save dialog";
            return;
        }
        // The proposed name is selected and deleted with keys, then the new one is typed, so the
        // field sees the edits a user would make and not a setText().
        edit->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClicks(edit, name);
        // One key press moves the type one entry on: 0 leaves the proposed type, 1 goes from the
        // bitmap to TIFF. The text is noted before the click below, since accepting may close the
        // dialog.
        for (int i = 0; i < down; ++i)
            QTest::keyClick(types, Qt::Key_Down);
        *shown = edit->text();
        if (QAbstractButton* save = AcceptButton(dialog))
            QTest::mouseClick(save, Qt::LeftButton);
    };
}

// Adds to the catalog fixture what the image tests share: a link redirected to a simulated
// calculator, captures from it, and access to the image template, its views and the program's
// printer.
class ImageWindowTest : public CatalogWindowTest {
protected:
    void SetUp() override
    {
        CatalogWindowTest::SetUp();
        // The hook reads `calculator` when a transfer starts, not now, so one hook serves each
        // simulator a test creates later. With no simulator set, the port name stays as it was.
        CTransferRunner::SetHooks({[this](CLinkSetup& setup) {
                                       if (calculator)
                                           setup.portName = calculator->DevicePath();
                                       setup.bytePause = 0;
                                   },
                                   [](CLinkChannel& link) { FastTimings(link); }});
    }
    void TearDown() override
    {
        // The hook holds `this`, so it has to go before the fixture does. The save fault is
        // cleared here too, because a failed ASSERT leaves a test before its own reset, and the
        // fault would carry over into the next test.
        CTransferRunner::SetHooks({});
        SetSaveFault(0);
        CatalogWindowTest::TearDown();
    }

    // The screen of the simulated calculator through the menu command.
    CImageDoc* Capture(bool colour)
    {
        // The simulator lives on this stack frame, so `calculator` points to it just for the
        // length of the transfer and is cleared again before the function returns.
        CCalcSimulator sim;
        // The ASSERT macros return without a value and so cannot be used in a function that
        // returns a pointer; ADD_FAILURE with an explicit return does the same job.
        if (!sim.OpenPty()) {
            ADD_FAILURE() << "no pseudo-terminal";
            return nullptr;
        }
        calculator = &sim;
        // The script is set up before Start(), so the simulated calculator already has its answers
        // when the program opens the port.
        ScriptCalculatorScreen(sim, colour);
        EXPECT_TRUE(sim.Start());
        // Counted beforehand because images from earlier captures may still be open. With one
        // open, a good capture must leave two; otherwise the active document would be an old one,
        // and null is returned instead of it.
        const size_t before = Images()->Documents().size();
        EXPECT_TRUE(Run(kCmdScreenCapture));
        EXPECT_TRUE(sim.Finish(30000)) << sim.Failure();
        calculator = nullptr;
        if (Images()->Documents().size() != before + 1)
            return nullptr;
        return ActiveDoc();
    }

    CRkMultiDocTemplate* Images() const { return app->app->ImageTemplate(); }
    static CImageView* ImageViewOf(CRkDocument* document)
    {
        // A null document is accepted, so OpenImage can pass on the result of a failed open and
        // return null too.
        if (!document || document->Views().empty())
            return nullptr;
        return dynamic_cast<CImageView*>(document->Views().front());
    }
    // The program's printer, writing a PDF file at 600 dpi.
    QPrinter* PdfPrinter(const QString& file) const
    {
        // This is the program's own printer object, so what is set here also holds for the print
        // and preview commands that run later in the test. At 600 dpi its units match the pages
        // rendered by RenderPdfPage pixel for pixel.
        QPrinter* printer = app->app->Printer();
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(file);
        printer->setResolution(600);
        return printer;
    }
    CImageView* ActiveImage() const { return dynamic_cast<CImageView*>(frame->GetActiveView()); }
    // Null when no window is active or when the active one is not an image, for example a catalog.
    CImageDoc* ActiveDoc() const { return ActiveImage() ? ActiveImage()->GetDocument() : nullptr; }
    CImageView* OpenImage(const QString& path)
    {
        CImageView* view = ImageViewOf(app->app->OpenDocumentFile(path));
        Settle();
        return view;
    }
    // The picture of the view as the screen shows it.
    static QImage Shown(CImageView* view)
    {
        // grab() paints the viewport itself, so windows lying over it do not matter, and
        // coordinates count from the viewport's top left corner.
        return view->ScrollArea()->viewport()->grab().toImage();
    }

    CCalcSimulator* calculator = nullptr;
};

} // namespace

TEST_F(ImageWindowTest, CaptureSaveAsTiffThroughTheDialogAndOpenTheBitmapAgain)
{
    // Both passes run in the same program, so the second one also meets the images left open by
    // the first. That is why the title counter reaches Image2 in the colour pass.
    for (bool colour : {false, true}) {
        SCOPED_TRACE(colour ? "colour" : "monochrome");
        const std::string stem = colour ? "colour" : "mono";
        CImageDoc* doc = Capture(colour);
        ASSERT_NE(doc, nullptr);
        EXPECT_EQ(doc->PictureSize(), QSize(128, 64));
        EXPECT_EQ(doc->Image()->GetBitCount(), colour ? 4 : 1);
        EXPECT_TRUE(doc->IsUnsaved());
        EXPECT_TRUE(doc->GetPathName().isEmpty());
        EXPECT_EQ(doc->GetTitle(), colour ? "Image2" : "Image1");
        EXPECT_EQ(frame->CurrentMenuId(), 1004);
        EXPECT_TRUE(Enabled(kCmdFileSave));
        EXPECT_TRUE(Enabled(kCmdFileSaveAs));
        // Taken before the first save, as the reference that the reopened files are compared with
        // below.
        const QImage captured = doc->Picture();

        // Save: the dialog proposes the title with the bitmap extension and
        // offers the four formats; the name is typed, the type left.
        QStringList filters;
        QString proposed;
        QString typed;
        CModalDriver first;
        // The step runs inside the dialog's modal loop while Run() is still waiting, so capturing
        // locals by reference works. A failing ASSERT in it leaves just the lambda, not the test.
        first.Then([&](QWidget* dialog) {
            auto* file = qobject_cast<QFileDialog*>(dialog);
            ASSERT_NE(file, nullptr);
            filters = file->nameFilters();
            // The proposal has to be read before TypeSwitchAndSave deletes it. That function
            // returns a step, which is called at once with the same dialog.
            proposed = dialog->findChild<QLineEdit*>("fileNameEdit")->text();
            EXPECT_EQ(dialog->windowTitle(), "Uložit jako...");
            TypeSwitchAndSave(Path(stem + ".bmp"), 0, &typed)(dialog);
        });
        ASSERT_TRUE(Run(kCmdFileSave));
        EXPECT_TRUE(first.Done());
        EXPECT_EQ(first.Seen(), QStringList{"saveImage"});
        EXPECT_EQ(proposed, colour ? "Image2.bmp" : "Image1.bmp");
        EXPECT_EQ(filters, (QStringList{"Bitmap file (*.bmp *.dib)", "TIFF file (*.tif)", "PCX file (*.pcx)",
                                        "PNG file (*.png)"}));
        EXPECT_FALSE(doc->IsUnsaved());
        // With nothing left to save, Save is disabled, while Save As stays available for a saved
        // image, as the reopened files show below.
        EXPECT_FALSE(Enabled(kCmdFileSave)) << "saved";
        EXPECT_EQ(doc->GetPathName(), Path(stem + ".bmp"));
        EXPECT_EQ(doc->GetTitle(), Q(stem + ".bmp"));
        EXPECT_EQ(app->app->RecentFiles().value(0), Path(stem + ".bmp"));

        // Save As with the type switched to TIFF: the typed name follows.
        CModalDriver second;
        // One step is enough although the typed ".bmp" file exists: the type switch has turned the
        // name into ".tif" before accepting, and no such file is there to ask about.
        second.Then(TypeSwitchAndSave(Path(stem + ".bmp"), 1, &typed));
        ASSERT_TRUE(Run(kCmdFileSaveAs));
        EXPECT_TRUE(second.Done());
        EXPECT_EQ(typed, Path(stem + ".tif"));
        const std::string tiff = ReadFileBytes(File(stem + ".tif"));
        // A row of 128 pixels takes 64 bytes at 4 bits and 16 bytes at 1 bit, and there are 64
        // rows: 294 + 4096 = 4390 bytes for colour and 186 + 1024 = 1210 for monochrome.
        EXPECT_EQ(tiff.size(), colour ? 294u + 64 * 64 : 186u + 16 * 64);
        // The length 4 is given because the signature ends in a zero byte, which would otherwise
        // end the literal after three characters.
        EXPECT_EQ(tiff.substr(0, 4), std::string("II*\0", 4));
        EXPECT_EQ(doc->GetPathName(), Path(stem + ".tif"));
        // Not one that opens again: the list keeps the bitmap in front.
        EXPECT_EQ(app->app->RecentFiles().value(0), Path(stem + ".bmp"));

        // The bitmap and a ".dib" copy open with the same pixels.
        ASSERT_TRUE(QFile::copy(Path(stem + ".bmp"), Path(stem + ".dib")));
        for (const std::string& name : {stem + ".bmp", stem + ".dib"}) {
            CImageView* view = OpenImage(Path(name));
            ASSERT_NE(view, nullptr) << name;
            EXPECT_EQ(view->GetDocument()->GetDocTemplate(), Images());
            // The formats store the pixels without loss, so the reopened picture must equal the
            // captured one exactly, with no tolerance.
            EXPECT_EQ(FirstDifference(view->GetDocument()->Picture(), captured), "") << name;
            EXPECT_FALSE(view->GetDocument()->IsUnsaved()) << name;
            EXPECT_FALSE(Enabled(kCmdFileSave)) << name;
            EXPECT_TRUE(Enabled(kCmdFileSaveAs)) << name;
            EXPECT_EQ(app->app->RecentFiles().value(0), Path(name));
        }
    }
    // The text after << is evaluated only when the check fails, so front() is not called on an
    // empty list here.
    EXPECT_TRUE(messages.Records().empty()) << messages.Ids().front();
}

TEST_F(ImageWindowTest, TheViewShowsThePictureOneToOneInItsFrameOnTheWorkspace)
{
    CImageDoc* doc = Capture(true);
    ASSERT_NE(doc, nullptr);
    CImageView* view = ActiveImage();
    ASSERT_NE(view, nullptr);
    // The margin is 6 pixels on each side: 4 of workspace, 1 of outline and 1 of white. That makes
    // 128 + 12 = 140 by 64 + 12 = 76.
    EXPECT_EQ(view->ScrollSize(), QSize(128 + 12, 64 + 12));
    auto* window = qobject_cast<CImageFrame*>(view->GetParentFrame());
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(window->isMaximized());
    // As large as it may be: the picture and its margin, no scroll bars.
    EXPECT_EQ(view->ScrollArea()->viewport()->size(), QSize(140, 76));
    EXPECT_EQ(window->size(), window->maximumSize());

    // Across the 140 columns, 0 to 3 are workspace, 4 is outline, 5 is white, 6 to 133 are
    // picture, 134 is white, 135 is outline and 136 to 139 are workspace. Down the 76 rows the
    // outline lies at 4 and 71. The points below sit on both sides of these borders.
    const QImage shown = Shown(view);
    const QRgb workspace = frame->MdiArea()->background().color().rgb();
    const QImage picture = Rgb(doc->Picture());
    for (QPoint p : {QPoint(0, 0), QPoint(3, 3), QPoint(139, 75), QPoint(136, 40), QPoint(60, 72)})
        EXPECT_EQ(shown.pixel(p), workspace) << p.x() << "," << p.y();
    // The outline on the frame's outer pixels, white inside it.
    for (QPoint p : {QPoint(4, 4), QPoint(135, 4), QPoint(4, 71), QPoint(135, 71), QPoint(70, 4), QPoint(4, 30)})
        EXPECT_EQ(shown.pixel(p), qRgb(0, 0, 0)) << p.x() << "," << p.y();
    for (QPoint p : {QPoint(5, 5), QPoint(134, 70), QPoint(70, 5), QPoint(5, 30)})
        EXPECT_EQ(shown.pixel(p), qRgb(255, 255, 255)) << p.x() << "," << p.y();
    // The picture at (6, 6), one screen pixel per image pixel.
    std::string differs;
    // Both loops stop at the first difference, so a shifted picture gives one readable failure
    // instead of up to 8192.
    for (int y = 0; y < 64 && differs.empty(); ++y)
        for (int x = 0; x < 128 && differs.empty(); ++x)
            if (shown.pixel(x + 6, y + 6) != picture.pixel(x, y))
                differs = std::to_string(x) + "," + std::to_string(y);
    EXPECT_EQ(differs, "");

    // Beside a monochrome screen, side by side.
    ASSERT_NE(Capture(false), nullptr);
    // The new monochrome capture is now the active window. After the screenshot the colour window
    // is made active again, because the keys below are meant for it.
    ASSERT_TRUE(Run(kCmdWindowTileVert));
    EXPECT_TRUE(SaveScreenshot(frame, "image"));
    frame->MdiArea()->setActiveSubWindow(window);
    Settle();

    // Smaller than the picture: the keys scroll it.
    window->resize(window->size() - QSize(60, 40));
    Settle();
    QScrollBar* h = view->ScrollArea()->horizontalScrollBar();
    QScrollBar* v = view->ScrollArea()->verticalScrollBar();
    // With a range of zero, value and maximum would both be 0 and the key checks below would pass
    // without any scrolling, so the test stops here in that case.
    ASSERT_GT(h->maximum(), 0);
    ASSERT_GT(v->maximum(), 0);
    QWidget* keys = view->ScrollArea();
    frame->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame));
    // keyClick delivers to the widget it is given, focused or not. This check shows that keys from
    // a real keyboard would arrive at the same widget; focusWidget() needs an active window, hence
    // the wait before it.
    EXPECT_EQ(QApplication::focusWidget(), keys);
    QTest::keyClick(keys, Qt::Key_End);
    EXPECT_EQ(h->value(), h->maximum());
    EXPECT_EQ(v->value(), v->maximum());
    // After the scroll the picture's last pixel is at the bottom right.
    const QImage end = Shown(view);
    const QSize page = view->ScrollArea()->viewport()->size();
    // The last picture pixel has 6 pixels of margin after it, so it lies at width - 1 - 6 = width
    // - 7. In a viewport 80 wide, scrolled to 60, pixel 127 appears at 6 + 127 - 60 = 73, which is
    // 80 - 7.
    EXPECT_EQ(end.pixel(page.width() - 7, page.height() - 7), picture.pixel(127, 63));
    QTest::keyClick(keys, Qt::Key_Home);
    EXPECT_EQ(h->value(), 0);
    EXPECT_EQ(v->value(), 0);
    QTest::keyClick(keys, Qt::Key_Down);
    // A scroll bar stops at its maximum, so a range shorter than one step moves just as far as it
    // reaches. The same holds for the page step below.
    EXPECT_EQ(v->value(), std::min(v->singleStep(), v->maximum()));
    QTest::keyClick(keys, Qt::Key_Up);
    EXPECT_EQ(v->value(), 0);
    QTest::keyClick(keys, Qt::Key_Right);
    EXPECT_EQ(h->value(), std::min(h->singleStep(), h->maximum()));
    QTest::keyClick(keys, Qt::Key_Left);
    EXPECT_EQ(h->value(), 0);
    QTest::keyClick(keys, Qt::Key_PageDown);
    EXPECT_EQ(v->value(), std::min(v->pageStep(), v->maximum()));
    QTest::keyClick(keys, Qt::Key_PageUp);
    EXPECT_EQ(v->value(), 0);
    EXPECT_EQ(h->value(), 0);
}

TEST_F(ImageWindowTest, ImageFramesNeverOpenMaximisedAndRestoreAMaximisedWindow)
{
    CCatalogView* catalog = New(4);
    ASSERT_NE(catalog, nullptr);
    QMdiSubWindow* catalogWindow = catalog->GetParentFrame();
    // By default the MDI area maximises the next window activated while the current one is
    // maximised. Image frames have to break that habit, so the test starts from a maximised
    // catalog.
    catalogWindow->showMaximized();
    Settle();
    ASSERT_TRUE(catalogWindow->isMaximized());

    CImageDoc* doc = Capture(false);
    ASSERT_NE(doc, nullptr);
    Settle();
    QMdiSubWindow* imageWindow = ActiveImage()->GetParentFrame();
    EXPECT_FALSE(catalogWindow->isMaximized());
    EXPECT_FALSE(imageWindow->isMaximized());

    // Back to the catalog, maximised; then the image window again: it is
    // shown restored, and the catalog is too.
    frame->MdiArea()->setActiveSubWindow(catalogWindow);
    // Checked a second time because activating an existing image window is a different path from
    // creating one.
    catalogWindow->showMaximized();
    Settle();
    ASSERT_TRUE(catalogWindow->isMaximized());
    frame->MdiArea()->setActiveSubWindow(imageWindow);
    Settle();
    EXPECT_EQ(frame->MdiArea()->activeSubWindow(), imageWindow);
    EXPECT_FALSE(imageWindow->isMaximized());
    EXPECT_FALSE(catalogWindow->isMaximized());

    // Never larger than the picture with its margin.
    imageWindow->resize(2000, 2000);
    Settle();
    // The frame's maximum size cuts the request for 2000 x 2000 down, which leaves the viewport at
    // 128 + 12 by 64 + 12.
    EXPECT_EQ(imageWindow->size(), imageWindow->maximumSize());
    EXPECT_EQ(ActiveImage()->ScrollArea()->viewport()->size(), QSize(140, 76));
}

TEST_F(ImageWindowTest, CopyPutsThePictureOnTheClipboardAsAnImageAndAsBitmapData)
{
    CImageDoc* doc = Capture(true);
    ASSERT_NE(doc, nullptr);
    // Emptied first, so that a picture left by something else cannot make the checks pass.
    QGuiApplication::clipboard()->clear();
    ASSERT_TRUE(Enabled(kCmdEditCopy));
    // The key the user presses.
    frame->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame));
    // The key goes through the shortcut instead of Run(), so its binding to the copy command is
    // tested as well; that needs the main window to be active.
    QTest::keyClick(ActiveImage()->ScrollArea(), Qt::Key_C, Qt::ControlModifier);
    Settle();
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    ASSERT_TRUE(data->hasImage());
    EXPECT_EQ(FirstDifference(qvariant_cast<QImage>(data->imageData()), doc->Picture()), "");
    const QByteArray bmp = data->data("image/bmp");
    const std::vector<uint8_t> file = doc->Image()->GetBitmapFileBytes();
    // The clipboard bytes equal a complete bitmap file, file header included. That is what allows
    // a reader that knows only files to load them below.
    EXPECT_EQ(bmp, QByteArray(reinterpret_cast<const char*>(file.data()), static_cast<qsizetype>(file.size())));
    // Another program reads the bitmap data as the same picture.
    QImage other;
    ASSERT_TRUE(other.loadFromData(bmp, "BMP"));
    EXPECT_EQ(FirstDifference(other, doc->Picture()), "");
}

TEST(DibToQImage, AgreesWithQtsOwnBitmapReaderForEveryDepth)
{
    CTempDir dir;
    CMessageRecorder messages;
    // Screen bitmaps of 1 and 4 bits as captures make them.
    std::vector<uint8_t> plane(16 * 24);
    // 16 bytes for each of 24 rows, with values that wrap at 256: byte 8 is 8 * 37 + 1 = 297,
    // stored as 41. Neighbouring rows and bytes differ, so a flipped or shifted row shows up.
    for (size_t i = 0; i < plane.size(); ++i)
        plane[i] = static_cast<uint8_t>(i * 37 + (i >> 3));
    std::vector<CScreenPlane> planes = {{1, plane}, {2, std::vector<uint8_t>(plane.rbegin(), plane.rend())},
                                        {4, std::vector<uint8_t>(plane.size(), 0x0F)}};
    std::vector<CDibBlock> blocks = {MakeMonochromeBitmap(24, 128, plane), MakeColourBitmap(24, 128, planes)};
    // 8 and 24 bits from files Qt writes, read by the program.
    QImage indexed(37, 11, QImage::Format_Indexed8);
    QList<QRgb> table;
    // The red part alone makes the 256 entries distinct, so a wrong index gives a wrong colour.
    // Entry 200 is (200, 55, 120), as 1400 & 0xFF is 120.
    for (int i = 0; i < 256; ++i)
        table << qRgb(i, 255 - i, (i * 7) & 0xFF);
    indexed.setColorTable(table);
    // Bitmap rows are padded to a multiple of 4 bytes. At width 37 that matters for both depths:
    // 37 bytes become 40 at 8 bits, and 111 become 112 at 24 bits.
    QImage rgb(37, 11, QImage::Format_RGB32);
    for (int y = 0; y < 11; ++y)
        for (int x = 0; x < 37; ++x) {
            indexed.setPixel(x, y, static_cast<uint>((x * 11 + y * 5) & 0xFF));
            rgb.setPixel(x, y, qRgb(x * 6, y * 20, (x * y) & 0xFF));
        }
    // Both pictures go through the same file name; the first has been read into `blocks` by the
    // time the second overwrites it.
    for (const QImage& source : {indexed, rgb}) {
        const std::string path = dir.File("qt.bmp");
        ASSERT_TRUE(source.save(QString::fromStdString(path), "BMP"));
        CDibImage read;
        ASSERT_TRUE(read.ReadFromFile(path));
        blocks.push_back(read.GetBitmap());
    }
    // Runs parallel to `blocks`: the monochrome and colour bitmaps, then the two files in the
    // order they were read. The bit count check in the loop stops the test if the two lists no
    // longer match.
    const int depths[] = {1, 4, 8, 24};
    for (size_t i = 0; i < blocks.size(); ++i) {
        SCOPED_TRACE(depths[i]);
        CDibImage image(blocks[i]);
        ASSERT_EQ(image.GetBitCount(), depths[i]);
        const std::vector<uint8_t> file = image.GetBitmapFileBytes();
        QImage reference;
        // Qt needs the whole file with its file header, while DibToQImage gets the bare bitmap.
        // Both start from the same block, so a difference lies in the conversion or in the file
        // header.
        ASSERT_TRUE(reference.loadFromData(file.data(), static_cast<int>(file.size()), "BMP"));
        const QImage converted = DibToQImage(image.GetBitmap());
        ASSERT_FALSE(converted.isNull());
        EXPECT_EQ(FirstDifference(converted, reference), "");
        // Asked of the unconverted result, since Rgb() would drop the table. An 8-bit picture must
        // have 1 << 8 = 256 entries; 24-bit pixels hold their colours themselves.
        if (depths[i] <= 8) {
            EXPECT_EQ(converted.colorCount(), 1 << depths[i]) << "the picture's own colour table";
        }
    }
    // What is not a bitmap of the program's form gives nothing.
    CDibBlock core(12 + 6, 0);
    // The header's size field is little-endian, so this byte makes it 12, the size of the older
    // core header. The other two cases are an empty block and a header whose size field is 0.
    core[0] = 12;
    for (const CDibBlock& bad : {CDibBlock {}, CDibBlock(40, 0), core})
        EXPECT_TRUE(DibToQImage(bad).isNull());
    EXPECT_TRUE(messages.Records().empty());
}

TEST_F(ImageWindowTest, ThePrintScaleIsCheckedRememberedAndWrittenToTheSettings)
{
    ASSERT_NE(Capture(false), nullptr);
    CImageView* first = ActiveImage();
    // The settings' default, 1,1: "1&600%".
    EXPECT_EQ(first->PrintScale(), (CImageView::CPrintScale {1, 1}));
    EXPECT_TRUE(A(kCmdPrintScale1600)->isChecked());
    EXPECT_FALSE(A(kCmdPrintScale100)->isChecked());
    EXPECT_FALSE(A(kCmdPrintScale400)->isChecked());
    ASSERT_TRUE(Run(kCmdPrintScale100));
    EXPECT_EQ(first->PrintScale(), (CImageView::CPrintScale {1, 4}));
    EXPECT_TRUE(A(kCmdPrintScale100)->isChecked());
    EXPECT_FALSE(A(kCmdPrintScale1600)->isChecked());

    // The next view starts with it; a scale of its own leaves the first.
    ASSERT_NE(Capture(true), nullptr);
    CImageView* second = ActiveImage();
    ASSERT_NE(second, first);
    EXPECT_EQ(second->PrintScale(), (CImageView::CPrintScale {1, 4}));
    EXPECT_TRUE(A(kCmdPrintScale100)->isChecked());
    ASSERT_TRUE(Run(kCmdPrintScale400));
    EXPECT_TRUE(A(kCmdPrintScale400)->isChecked());
    EXPECT_EQ(first->PrintScale(), (CImageView::CPrintScale {1, 4}));
    // No scale is chosen here; the check marks must follow the active view, which still has the
    // 1,4 of its own.
    frame->MdiArea()->setActiveSubWindow(first->GetParentFrame());
    Settle();
    EXPECT_TRUE(A(kCmdPrintScale100)->isChecked());
    EXPECT_FALSE(A(kCmdPrintScale400)->isChecked());

    // The last one chosen is the program's, written at the end.
    app->app->CloseAllDocuments();
    // The settings are read back after Exit(), because that is when they are written.
    app->Exit();
    CProfile ini(dir.File("VX380.INI"));
    ASSERT_TRUE(ini.Load());
    // The second view's 1,2 is expected although the first view, with 1,4, was active last: what
    // counts is the last scale chosen, not the last window used.
    EXPECT_EQ(ini.GetString("Option", "Image", ""), "1,2");
}

namespace {

// The top left of a PDF's first page at 600 dpi as pdftoppm renders it
// (the region a picture printed at "&100%" or "&400%" lies in); false when
// the tool is missing or fails.
bool RenderPdfPage(const QString& pdf, const QString& stem, QImage* page)
{
    const QString tool = QStandardPaths::findExecutable("pdftoppm");
    if (tool.isEmpty())
        return false;
    QProcess render;
    // The crop is given in pixels at 600 dpi, so a pixel of the result is a device pixel of the
    // printer. -singlefile keeps the page number out of the name, so the output is stem + ".png".
    render.start(tool, {"-r", "600", "-x", "0", "-y", "0", "-W", "2600", "-H", "1400", "-png", "-singlefile", pdf, stem});
    // Waits up to two minutes. The exit status is tested before the exit code because the code
    // means nothing after a crash.
    if (!render.waitForFinished(120000) || render.exitStatus() != QProcess::NormalExit || render.exitCode() != 0)
        return false;
    return page->load(stem + ".png") && !page->isNull();
}

bool Dark(const QImage& page, int x, int y)
{
    // Dark ends below 100 and Light starts above 200; a grey between them is neither, so a smeared
    // edge fails whichever of the two is asked.
    return qGray(page.pixel(x, y)) < 100;
}

bool Light(const QImage& page, int x, int y)
{
    return qGray(page.pixel(x, y)) > 200;
}

// What a printed page must show for `layout`: the outline, kx device pixels
// wide, centred on the frame's edges; white beside it inside and outside;
// the picture stretched into its rectangle, each image pixel visible at
// its middle. The number of places that are wrong.
int PrintedFaults(const QImage& page, const CImagePrintLayout& layout, const QImage& picture)
{
    // Takes page coordinates as they are: the caller must have moved `layout` to where the picture
    // lies on the rendered page, and the page must reach 20 pixels past the printed size. Faults
    // are counted on instead of stopping, so one run reports them together.
    int faults = 0;
    const CPrintRect& f = layout.frame;
    const CPrintRect& r = layout.image;
    // For a pen of 9 this is 4: an edge at 36 has ink from 32 to 40, sampled at 33, 36 and 39, one
    // pixel short of both rims.
    const int half = layout.penWidth / 2;
    auto dark = [&](int x, int y) {
        if (!Dark(page, x, y)) {
            ADD_FAILURE() << "no ink at " << x << "," << y;
            ++faults;
        }
    };
    auto light = [&](int x, int y) {
        if (!Light(page, x, y)) {
            ADD_FAILURE() << "ink at " << x << "," << y;
            ++faults;
        }
    };
    // Three rows, near the top, in the middle and near the bottom of the picture, cross the left
    // and right outline; the next loop does the same with columns for the upper and lower one.
    for (int y : {r.top + 4, (r.top + r.bottom) / 2, r.bottom - 4}) {
        for (int edge : {f.left, f.right})
            for (int d : {-(half - 1), 0, half - 1})
                dark(edge + d, y);
        // The rectangle's right side is one past its last pixel, so left - 4 and right + 3 are
        // both the fourth pixel outside. With the picture from 54 to 1146 these are 50 and 1149.
        for (int x : {f.left - half - 4, r.left - 4, r.right + 3, f.right + half + 4, layout.printedWidth + 20})
            light(x, y);
    }
    for (int x : {r.left + 4, (r.left + r.right) / 2, r.right - 4}) {
        for (int edge : {f.top, f.bottom})
            for (int d : {-(half - 1), 0, half - 1})
                dark(x, edge + d);
        for (int y : {f.top - half - 4, r.top - 4, r.bottom + 3, f.bottom + half + 4, layout.printedHeight + 20})
            light(x, y);
    }
    const QImage pixels = Rgb(picture);
    int wrong = 0;
    for (int y = 0; y < pixels.height(); ++y)
        for (int x = 0; x < pixels.width(); ++x) {
            // The middle of pixel x is (2x + 1) / 2n of the width, multiplied before dividing to
            // stay exact in integers. For a picture 1092 wide starting at 54, pixel 0 is sampled
            // at 54 + 4 = 58 and pixel 127 at 54 + 1087 = 1141.
            const int cx = r.left + (2 * x + 1) * r.Width() / (2 * pixels.width());
            const int cy = r.top + (2 * y + 1) * r.Height() / (2 * pixels.height());
            const QRgb want = pixels.pixel(x, y);
            const QRgb got = page.pixel(cx, cy);
            // The page has been scaled and rendered by another program, so colours may be off by
            // up to 40 per channel. Black and white are 255 apart and cannot be mistaken for each
            // other.
            if (std::abs(qRed(want) - qRed(got)) > 40 || std::abs(qGreen(want) - qGreen(got)) > 40 ||
                std::abs(qBlue(want) - qBlue(got)) > 40)
                ++wrong;
        }
    EXPECT_EQ(wrong, 0) << "image pixels printed wrong";
    return faults + wrong;
}

// Clicks the accepting button of a dialog (the print dialog's "Print").
void Accept(QWidget* dialog)
{
    if (QAbstractButton* button = AcceptButton(dialog))
        QTest::mouseClick(button, Qt::LeftButton);
    else
        ADD_FAILURE() << "no accepting button";
}

} // namespace

TEST_F(ImageWindowTest, PrintsOnAPdfPrinterAt600DpiWithItsFrameInDevicePixels)
{
    // Without the tool the page cannot be looked at, so the test is skipped rather than failed.
    if (QStandardPaths::findExecutable("pdftoppm").isEmpty())
        GTEST_SKIP() << "pdftoppm (poppler-utils) is not installed";
    CImageDoc* doc = Capture(false);
    ASSERT_NE(doc, nullptr);
    ASSERT_TRUE(Run(kCmdPrintScale100));

    // A page 8 inches wide without margins: 4800 printable pixels (A4 would
    // give 4792). The print dialog of a PDF printer offers no custom sizes,
    // so the page is printed the way the command does once it has closed.
    const QString pdf = Path("page.pdf");
    QPrinter* printer = PdfPrinter(pdf);
    // 8 inches at 600 dpi are 4800 pixels. With no margins the printable area starts at the corner
    // of the sheet, so the layout's coordinates are page coordinates and need no shift.
    ASSERT_TRUE(printer->setPageLayout(
        QPageLayout(QPageSize(QSizeF(8, 6), QPageSize::Inch, "8 x 6 in"), QPageLayout::Portrait, QMarginsF())));
    ASSERT_EQ(printer->width(), 4800);
    ASSERT_TRUE(ActiveImage()->PrintTo(*printer));

    QImage page;
    ASSERT_TRUE(RenderPdfPage(pdf, Path("page"), &page));
    // pixel() has no valid result outside the image, so the size is settled before the comparison
    // reads from the page.
    ASSERT_EQ(page.size(), QSize(2600, 1400));
    // Printed 1200 x 600; one image pixel is 9 device pixels, so the
    // picture lies 54 in from each side and the outline, 9 wide, runs
    // around (36, 36)-(1164, 564).
    CImagePrintLayout layout;
    // The arguments repeat the view's scale of 1,4: a quarter of 4800 is 1200 wide, and the 128 x
    // 64 shape makes it 600 high. The expected numbers are fixed first, so a changed layout is
    // told apart from a changed drawing.
    ASSERT_TRUE(ComputeImagePrintLayout(4800, 600, 600, 128, 64, 1, 4, layout));
    ASSERT_EQ(layout.image, (CPrintRect {54, 54, 1146, 546}));
    ASSERT_EQ(layout.frame, (CPrintRect {36, 36, 1164, 564}));
    ASSERT_EQ(layout.penWidth, 9);
    EXPECT_EQ(PrintedFaults(page, layout, doc->Picture()), 0);
    EXPECT_TRUE(messages.Records().empty()) << messages.Ids().front();

    // A printer that cannot start says so.
    printer->setOutputFileName(Path("missing/page.pdf"));
    // The folder "missing" does not exist, so the PDF cannot be created. PrintTo must return false
    // with exactly one message; none had been recorded up to here.
    EXPECT_FALSE(ActiveImage()->PrintTo(*printer));
    EXPECT_EQ(messages.Ids(), std::vector<long>{6000});
}

TEST_F(ImageWindowTest, ThePrintCommandPrintsWhatItsDialogChose)
{
    if (QStandardPaths::findExecutable("pdftoppm").isEmpty())
        GTEST_SKIP() << "pdftoppm (poppler-utils) is not installed";
    CImageDoc* doc = Capture(true);
    ASSERT_NE(doc, nullptr);
    ASSERT_TRUE(Run(kCmdPrintScale400));
    const QString pdf = Path("dialog.pdf");
    // The output file is set before the command runs, so the dialog just has to be accepted.
    QPrinter* printer = PdfPrinter(pdf);
    CModalDriver print;
    print.Then(Accept);
    ASSERT_TRUE(Run(kCmdFilePrint));
    EXPECT_TRUE(print.Done());
    EXPECT_EQ(print.Seen(), QStringList{"print"});
    ASSERT_TRUE(QFileInfo::exists(pdf));

    // Whatever page the dialog settled on, the picture fills half of its
    // printable width.
    CImagePrintLayout layout;
    // The width is read after the dialog has closed, because the dialog may have changed the page.
    ASSERT_TRUE(ComputeImagePrintLayout(printer->width(), 600, 600, 128, 64, 1, 2, layout));
    // PrintedFaults needs some width to sample. At 3 its half is 1 and the three samples fall on
    // the edge itself; at 1 the half would be 0 and the samples would lie beside the line.
    ASSERT_GE(layout.penWidth, 3);
    // The layout counts from the printable area, the rendered page from the corner of the sheet.
    // Rectangles and printed sizes are therefore moved by the margin before they are compared.
    const QPointF origin = printer->pageLayout().paintRectPixels(600).topLeft();
    layout.image = {layout.image.left + int(origin.x()), layout.image.top + int(origin.y()),
                    layout.image.right + int(origin.x()), layout.image.bottom + int(origin.y())};
    layout.frame = {layout.frame.left + int(origin.x()), layout.frame.top + int(origin.y()),
                    layout.frame.right + int(origin.x()), layout.frame.bottom + int(origin.y())};
    layout.printedWidth += int(origin.x());
    layout.printedHeight += int(origin.y());
    QImage page;
    ASSERT_TRUE(RenderPdfPage(pdf, Path("dialog"), &page));
    // PrintedFaults looks 20 pixels beyond the printed size, which must still be inside the
    // rendered part. With 4792 printable pixels the picture is 2396 wide, so a left margin of up
    // to 183 fits into 2600.
    ASSERT_LT(layout.printedHeight + 20, page.height());
    ASSERT_LT(layout.printedWidth + 20, page.width());
    EXPECT_EQ(PrintedFaults(page, layout, doc->Picture()), 0);
    EXPECT_TRUE(messages.Records().empty());
}

TEST_F(ImageWindowTest, PrintPreviewShowsTheOnePage)
{
    ASSERT_NE(Capture(true), nullptr);
    // A file as output gives the test something to look for: if the preview printed for real, the
    // PDF would exist afterwards.
    PdfPrinter(Path("unused.pdf"));
    ASSERT_TRUE(Enabled(kCmdPrintPreview));
    // Starts at -1, so a preview dialog without its widget is told apart from one that has zero
    // pages.
    int pages = -1;
    CModalDriver preview;
    preview.Then(CModalDriver::Inspect([&](QWidget* dialog) {
        EXPECT_NE(qobject_cast<QPrintPreviewDialog*>(dialog), nullptr);
        if (auto* widget = dialog->findChild<QPrintPreviewWidget*>())
            pages = widget->pageCount();
    }));
    ASSERT_TRUE(Run(kCmdPrintPreview));
    EXPECT_TRUE(preview.Done());
    EXPECT_EQ(preview.Seen(), QStringList{"preview"});
    EXPECT_EQ(pages, 1);
    EXPECT_FALSE(QFileInfo::exists(Path("unused.pdf"))) << "a preview prints nothing";
    EXPECT_TRUE(messages.Records().empty());
}

TEST_F(ImageWindowTest, BrokenOrHostileFilesShowTheirMessageAndOpenNothing)
{
    // A bitmap file header and a 40-byte information header.
    auto bitmap = [](int32_t width, int32_t height, uint16_t bits, uint32_t colours, size_t pixelBytes) {
        // The helper fills in a complete header for a tiny picture, then the fields under test are
        // overwritten: width at 4, height at 8, bits at 14 and number of colours at 32. No colour
        // table follows, just filler as pixels.
        uint8_t info[40];
        PutDibInfoHeader(info, 1, 1, 1, 0);
        PutLE32(info + 4, static_cast<uint32_t>(width));
        PutLE32(info + 8, static_cast<uint32_t>(height));
        PutLE16(info + 14, bits);
        PutLE32(info + 32, colours);
        return "BM" + std::string(12, '\0') + std::string(info, info + 40) + std::string(pixelBytes, '\x55');
    };
    ASSERT_TRUE(QDir().mkpath(Path("folder.bmp")));
    // Some sizes contradict the data: 128 x 64 at 1 bit needs 1024 bytes of rows but gets 100, and
    // 1000000 x 1000000 at 24 bits needs 3 * 10^12, far beyond 32 bits. Message 0 marks the
    // folder, for which no particular number is expected.
    struct {
        const char* name;
        std::string bytes;
        long message;
    } cases[] = {
        {"empty.bmp", "", 6001},
        {"short.bmp", "BM\x10\x00", 6001},
        {"text.dib", "This is no picture at all, only some text.", 6001},
        {"rows-cut.bmp", bitmap(128, 64, 1, 0, 100), 6001},
        {"huge.bmp", bitmap(1000000, 1000000, 24, 0, 64), 6001},
        {"negative-width.bmp", bitmap(-128, 64, 1, 0, 1024), 6001},
        {"colours.bmp", bitmap(8, 8, 8, 0xFFFFFFFF, 64), 6001},
        {"depth.bmp", bitmap(8, 8, 7, 0, 64), 6001},
        {"picture.tif", "II*\0", 6004},
        {"picture.pcx", "\x0A\x05\x01", 6004},
        {"folder.bmp", "", 0},
    };
    const int windows = static_cast<int>(frame->MdiArea()->subWindowList().size());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The folder already exists under its name and cannot be written as a file.
        if (c.message != 0) {
            ASSERT_TRUE(WriteFileBytes(File(c.name), c.bytes));
        }
        messages.Clear();
        EXPECT_EQ(app->app->OpenDocumentFile(Path(c.name)), nullptr);
        Settle();
        // ASSERT and not EXPECT, because the lines below take the first record, which an empty
        // list does not have.
        ASSERT_EQ(messages.Records().size(), 1u);
        if (c.message != 0) {
            EXPECT_EQ(messages.Ids().front(), c.message);
        }
        EXPECT_NE(Q(messages.Records().front().text).indexOf(QString(c.name)), -1) << "names the file";
        EXPECT_EQ(static_cast<int>(frame->MdiArea()->subWindowList().size()), windows);
        EXPECT_TRUE(Images()->Documents().empty());
        EXPECT_TRUE(app->app->RecentFiles().isEmpty());
    }
    messages.Clear();
    // Through the open dialog the same.
    CModalDriver open;
    open.Then(CModalDriver::ChooseFile(Path("short.bmp")));
    ASSERT_TRUE(Run(kCmdFileOpen));
    EXPECT_TRUE(open.Done());
    EXPECT_EQ(messages.Ids(), std::vector<long>{6001});
    EXPECT_EQ(Q(messages.Records().front().text), "Nejde zavést ± " + Path("short.bmp"));
    EXPECT_TRUE(Images()->Documents().empty());
}

TEST_F(ImageWindowTest, AFailedSaveKeepsThePreviousFileAndTheImageUnsaved)
{
    CImageDoc* doc = Capture(false);
    ASSERT_NE(doc, nullptr);
    // Known contents, so that the end of the test can tell whether the file was replaced or
    // damaged on the way.
    ASSERT_TRUE(WriteFileBytes(File("old.bmp"), "the previous picture"));
    struct {
        const char* name;
        bool exists;
        int fault;
        long message;
    } cases[] = {
        {"old.bmp", true, ENOSPC, 6002}, // the disk is full
        {"new.pcx", false, ENOSPC, 6002},
        {"picture.jpg", false, 0, 6004}, // no format of ours
        {"missing/picture.bmp", false, 0, 6000},
    };
    // The same document goes through the four cases. That works because a failed save must leave
    // its path, title and unsaved state as they were, so each case starts from the same position.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        messages.Clear();
        SetSaveFault(c.fault);
        CModalDriver save;
        save.Then(CModalDriver::ChooseFile(Path(c.name)));
        // Only an existing file brings up the overwrite question, so the second step is added just
        // for that case; elsewhere it would wait for a dialog that does not come.
        if (c.exists)
            save.Then(CModalDriver::Answer(QMessageBox::Yes));
        ASSERT_TRUE(Run(kCmdFileSaveAs));
        EXPECT_TRUE(save.Done());
        // The fault is switched on for the command alone, so it cannot affect the checks or the
        // next case.
        SetSaveFault(0);
        EXPECT_EQ(messages.Ids(), std::vector<long> {c.message});
        EXPECT_TRUE(doc->IsUnsaved());
        EXPECT_TRUE(doc->GetPathName().isEmpty());
        EXPECT_EQ(doc->GetTitle(), "Image1");
        EXPECT_TRUE(Enabled(kCmdFileSave));
        EXPECT_TRUE(app->app->RecentFiles().isEmpty());
        if (!c.exists) {
            EXPECT_FALSE(QFileInfo::exists(Path(c.name)));
        }
    }
    // Never removed: the file there is the user's previous one, and no
    // temporary file is left beside it.
    EXPECT_EQ(ReadFileBytes(File("old.bmp")), "the previous picture");
    EXPECT_EQ(QDir(Path("")).entryList(QDir::Files), QStringList{"old.bmp"});
}

TEST_F(ImageWindowTest, ACaptureThatGaveNoPictureSaysSoAndOpensNothing)
{
    // Filled with 0x33, the block is long enough for a 40-byte header, but its size field reads
    // 0x33333333. It must be refused for its contents, as the empty block is for its length.
    CDibBlock garbage(60, 0x33);
    for (const CDibBlock& none : {CDibBlock {}, garbage}) {
        messages.Clear();
        EXPECT_EQ(OpenCapturedImage(*Images(), none), nullptr);
        EXPECT_EQ(messages.Ids(), std::vector<long>{6021});
        EXPECT_TRUE(Images()->Documents().empty());
    }
    // The template asked without a picture makes nothing either.
    EXPECT_EQ(Images()->NewDocument(0), nullptr);
    EXPECT_TRUE(Images()->Documents().empty());
    EXPECT_TRUE(frame->MdiArea()->subWindowList().isEmpty());
}

TEST_F(ImageWindowTest, ClosingAnUnsavedCaptureAsksAndYesSavesThroughTheDialog)
{
    CImageDoc* doc = Capture(true);
    ASSERT_NE(doc, nullptr);
    // The answer is queued first, because close() asks its question before it returns.
    messages.Answer(IDCANCEL);
    ActiveImage()->GetParentFrame()->close();
    Settle();
    EXPECT_EQ(messages.Ids(), std::vector<long>{61699});
    EXPECT_EQ(Q(messages.Records().front().text), "Uložit změny v souboru Image1?");
    // The second half closes the same window again, so the test stops if cancelling did not keep
    // the document.
    ASSERT_EQ(Images()->Documents().size(), 1u) << "cancelled";

    messages.Clear();
    messages.Answer(IDYES);
    CModalDriver save;
    // Answering Yes for an image without a path leads on to the save dialog, so the driver must be
    // in place before close() is called.
    save.Then(CModalDriver::ChooseFile(Path("kept")));
    ActiveImage()->GetParentFrame()->close();
    Settle();
    EXPECT_TRUE(save.Done());
    EXPECT_EQ(messages.Ids(), std::vector<long>{61699});
    EXPECT_TRUE(Images()->Documents().empty());
    // The type's extension goes to a name typed without one.
    EXPECT_TRUE(QFileInfo::exists(Path("kept.bmp")));
}

TEST_F(ImageWindowTest, TheTemplateTakesEveryExtensionOfItsFilter)
{
    // None of these files exists: the match goes by the name alone, and "b.DIB" shows that upper
    // and lower case are treated alike.
    for (const char* name : {"a.bmp", "b.DIB", "c.tif", "d.pcx"}) {
        CRkDocument* match = nullptr;
        EXPECT_EQ(Images()->MatchDocType(Path(name), &match), CRkMultiDocTemplate::yesAttemptNative) << name;
    }
    EXPECT_EQ(Images()->MatchDocType(Path("e.cat"), nullptr), CRkMultiDocTemplate::yesAttemptForeign);
    // PNG is offered when saving but is not one of the template's own extensions, so it comes out
    // foreign like the catalog's file.
    EXPECT_EQ(Images()->MatchDocType(Path("f.png"), nullptr), CRkMultiDocTemplate::yesAttemptForeign);
    EXPECT_EQ(Catalogs()->MatchDocType(Path("g.tlv"), nullptr), CRkMultiDocTemplate::yesAttemptNative);

    // With an empty name the type switch writes the pattern of the type.
    ASSERT_NE(Capture(false), nullptr);
    QString shown;
    CModalDriver look;
    look.Then(CModalDriver::Inspect([&](QWidget* dialog) {
        auto* edit = dialog->findChild<QLineEdit*>("fileNameEdit");
        auto* types = dialog->findChild<QComboBox*>("fileTypeCombo");
        ASSERT_TRUE(edit && types);
        // With the field cleared there is no name to give an extension to. Two steps down lead
        // from the bitmap past TIFF to PCX.
        edit->clear();
        QTest::keyClick(types, Qt::Key_Down);
        QTest::keyClick(types, Qt::Key_Down);
        shown = edit->text();
    }));
    ASSERT_TRUE(Run(kCmdFileSaveAs));
    EXPECT_TRUE(look.Done());
    EXPECT_EQ(shown, "*.pcx");
}

TEST_F(ImageWindowTest, StornoDuringACaptureEndsItSilentlyWithoutAnImage)
{
    CCalcSimulator sim;
    ASSERT_TRUE(sim.OpenPty());
    calculator = &sim;
    // The calculator never sends its screen: only the user ends the wait.
    sim.AwaitOpen();
    ASSERT_TRUE(sim.Start());
    QString text;
    CModalDriver driver;
    driver.Then([&](QWidget* window) {
        auto* progress = qobject_cast<CProgressDialog*>(window);
        ASSERT_NE(progress, nullptr);
        text = progress->Text();
        // Checked from inside the modal loop, while the transfer is running. After the command has
        // returned, the test checks that capture is enabled again.
        EXPECT_FALSE(Enabled(kCmdScreenCapture)) << "one transfer at a time";
        EXPECT_FALSE(Enabled(kCmdReceive));
        // "2" is the button's object name, not its text.
        QTest::mouseClick(window->findChild<QPushButton*>("2"), Qt::LeftButton);
    });
    ASSERT_TRUE(Run(kCmdScreenCapture));
    EXPECT_TRUE(driver.Done());
    EXPECT_EQ(driver.Seen(), QStringList{"3002"});
    EXPECT_EQ(text, "Prenasim display ...");
    // The simulator must have ended before `sim` goes out of scope, and the pointer used by the
    // hook is cleared right after.
    EXPECT_TRUE(sim.Finish(30000)) << sim.Failure();
    calculator = nullptr;
    EXPECT_TRUE(Images()->Documents().empty());
    EXPECT_TRUE(frame->MdiArea()->subWindowList().isEmpty());
    EXPECT_TRUE(messages.Records().empty());
    EXPECT_TRUE(Enabled(kCmdScreenCapture));
}

TEST_F(ImageWindowTest, APictureLargerThanTheWindowAreaOpensInsideItWithScrollBars)
{
    QImage large(1500, 1100, QImage::Format_RGB32);
    large.fill(qRgb(10, 200, 30));
    ASSERT_TRUE(large.save(Path("large.bmp"), "BMP"));
    CImageView* view = OpenImage(Path("large.bmp"));
    ASSERT_NE(view, nullptr);
    // Qt writes an RGB32 picture as a 24-bit bitmap, so this also opens a depth that captures do
    // not produce.
    EXPECT_EQ(view->GetDocument()->Image()->GetBitCount(), 24);
    QMdiSubWindow* window = view->GetParentFrame();
    const QSize area = frame->MdiArea()->viewport()->size();
    // Here the window area sets the limit, not the picture, so the frame stays below its maximum
    // size and the scroll bars take up the rest.
    EXPECT_LE(window->width(), area.width());
    EXPECT_LE(window->height(), area.height());
    // The scroll range is the content less what is visible, with the margin counted in: 1500 + 12
    // = 1512 across and 1100 + 12 = 1112 down.
    EXPECT_EQ(view->ScrollArea()->horizontalScrollBar()->maximum(),
              1512 - view->ScrollArea()->viewport()->width());
    EXPECT_EQ(view->ScrollArea()->verticalScrollBar()->maximum(),
              1112 - view->ScrollArea()->viewport()->height());
    const QMargins edges = window->contentsMargins();
    // The maximum is set for the whole window, so the frame's own edges are added to the picture
    // and its margin. Without them the largest window would still be too small to show the picture
    // in full.
    EXPECT_EQ(window->maximumSize(), QSize(1512 + edges.left() + edges.right(), 1112 + edges.top() + edges.bottom()));
    EXPECT_TRUE(messages.Records().empty());
}
