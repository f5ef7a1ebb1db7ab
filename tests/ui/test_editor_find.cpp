// Find and replace in the program editor (the one dialog, its fields in
// the calculator font, calculator characters compared, up and down, no
// wrap, 6008), the token commands the calculator command menus send, the
// font sizes, printing, and a picture of the editor.

#include "EditorWindowSupport.h"

#include "calctext/CalcCharset.h"
#include "calctext/TokenConvert.h"
#include "platform/MessageIds.h"
#include "ui/docview/FindState.h"
#include "ui/editor/EditorFonts.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QFontInfo>
#include <QLineEdit>
#include <QMdiArea>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>

namespace {

// Σx, newline, xσn, newline, ABab. Unicode upper-casing makes σ a Σ.
const std::string kSearchProgram = Bytes({0x9F, 0x0D, 0xC4, 0x0D, 'A', 'B', 'a', 'b'});

} // namespace

// Tests drive the dialog as a user would: Route opens it, Fill and Press work its widgets, and
// Selection reads the result from the editor. Fill and Press need an open dialog, so a test first
// asserts that Dialog() is not null.
class EditorFindTest : public EditorTest {
protected:
    // The find state belongs to the application, so search text and options outlive a dialog and
    // are shared by the editors.
    CFindState& State() { return app->app->GetFindState(); }
    // Null when no dialog is open, or when the open one is of another class.
    CFindReplaceDialog* Dialog() { return qobject_cast<CFindReplaceDialog*>(State().dialog.data()); }
    void Route(int command)
    {
        frame->RouteCommand(command);
        Settle();
    }
    // Types into a field of the dialog and clicks one of its buttons.
    void Fill(int field, const QString& text)
    {
        // The dialog's widgets carry their control number as object name, so the field constants
        // serve as lookup keys. A failed assertion in this helper ends the helper, not the test
        // that called it.
        auto* edit = Dialog()->findChild<QLineEdit*>(QString::number(field));
        ASSERT_NE(edit, nullptr);
        edit->clear();
        // The text is sent to the field as input rather than set, so the field can refuse
        // characters, as it does with the ř further down.
        SendText(edit, text);
    }
    void Press(int button)
    {
        // QAbstractButton covers push buttons, radio buttons and check boxes alike, so kUp and
        // kMatchCase are pressed the same way as kFindNext. Pressing a check box toggles it.
        auto* widget = Dialog()->findChild<QAbstractButton*>(QString::number(button));
        ASSERT_NE(widget, nullptr) << button;
        QTest::mouseClick(widget, Qt::LeftButton);
        Settle();
    }
    // Where the selection is: line, column, text.
    static QString Selection(CTextView* view)
    {
        QTextCursor cursor = view->Editor()->textCursor();
        QTextCursor start(cursor.document());
        start.setPosition(cursor.selectionStart());
        return QString("%1:%2 %3")
            .arg(start.blockNumber())
            .arg(start.positionInBlock())
            .arg(cursor.selectedText());
    }
};

TEST_F(EditorFindTest, FindComparesCalculatorCharactersDownAndUpWithoutWrapping)
{
    for (ItemFamily family : {ItemFamily::B, ItemFamily::C}) {
        SCOPED_TRACE(family == ItemFamily::B ? "rk-3100" : "SYMBOLA");
        CTextView* view = OpenProgram(family, kSearchProgram);
        ASSERT_NE(view, nullptr);
        // One stored byte can show as several characters: 0x9F appears as Σx and 0xC4 as xσn. The
        // search works on this displayed text and can therefore select the σ alone.
        ASSERT_EQ(Text(view), QString::fromUtf8("Filename:P\nΣx↵\nxσn↵\nABab"));
        Route(kCmdEditFind);
        ASSERT_NE(Dialog(), nullptr);
        EXPECT_EQ(Dialog()->objectName(), "1540");
        // Without match case σ is not Σ: the match is the σ of line 2.
        Fill(CFindReplaceDialog::kFindField, QString::fromUtf8("σ"));
        Press(CFindReplaceDialog::kFindNext);
        EXPECT_EQ(Selection(view), QString::fromUtf8("2:1 σ"));
        // Only A-Z and a-z fold; downwards from the selection, no wrap.
        Fill(CFindReplaceDialog::kFindField, "ab");
        Press(CFindReplaceDialog::kFindNext);
        EXPECT_EQ(Selection(view), "3:0 AB");
        // The next search starts behind the selected AB, at column 2, and so finds the small pair.
        Press(CFindReplaceDialog::kFindNext);
        EXPECT_EQ(Selection(view), "3:2 ab");
        EXPECT_TRUE(messages.Ids().empty());
        // Nothing follows column 4 of the last line, so this third search fails and leaves the
        // selection alone.
        Press(CFindReplaceDialog::kFindNext);
        EXPECT_EQ(messages.Ids(), std::vector<long>{kMsgFindFailed});
        EXPECT_EQ(Q(messages.Records().back().text), "Hledání ab selhalo");
        EXPECT_EQ(Selection(view), "3:2 ab") << "the search does not wrap";
        // Upwards: the last match that ends before the selection.
        Press(CFindReplaceDialog::kUp);
        Fill(CFindReplaceDialog::kFindField, "x");
        // Searching up from 3:2, the nearest x is the one at 2:0; the next press goes on to the x
        // behind Σ at 1:1.
        Press(CFindReplaceDialog::kFindNext);
        EXPECT_EQ(Selection(view), "2:0 x");
        Press(CFindReplaceDialog::kFindNext);
        EXPECT_EQ(Selection(view), "1:1 x");
        // Match case: from the top "ab" is the small one only.
        Press(CFindReplaceDialog::kDown);
        Press(CFindReplaceDialog::kMatchCase);
        // With match case on, the search from the top has to pass over AB at 3:0 to reach 3:2,
        // which shows that case now counts.
        Caret(view, 0, 0);
        Fill(CFindReplaceDialog::kFindField, "ab");
        Press(CFindReplaceDialog::kFindNext);
        EXPECT_EQ(Selection(view), "3:2 ab");
        // The dialog's search is the application's last one.
        EXPECT_EQ(State().text, "ab");
        EXPECT_TRUE(State().matchCase);
        EXPECT_TRUE(State().searchDown);
        EXPECT_FALSE(DocOfEditor(view)->IsModified());
        // The next family starts by expecting no messages, so the failure reported above must not
        // carry over.
        messages.Clear();
        Press(CFindReplaceDialog::kCancel);
        EXPECT_EQ(State().dialog, nullptr);
        // The option stays with the application after the dialog closes. Left on, the second
        // family's search for "ab" would skip AB and miss the expected 3:0.
        State().matchCase = false;
        app->app->CloseAllDocuments();
        Settle();
    }
}

TEST_F(EditorFindTest, ReplaceAllWithoutAMatchShowsOnlyTheNotFoundMessage)
{
    CTextView* view = OpenProgram(ItemFamily::B, Bytes({'A', 0x0D, 'B'}));
    ASSERT_NE(view, nullptr);
    Route(kCmdEditReplace);
    ASSERT_NE(Dialog(), nullptr);
    EXPECT_EQ(Dialog()->objectName(), "1541");
    Fill(CFindReplaceDialog::kFindField, "Q");
    Fill(CFindReplaceDialog::kReplaceField, "Z");
    Press(CFindReplaceDialog::kReplaceAll);
    // Comparing the whole list shows that there is exactly one message, with no extra report of
    // how many were replaced.
    EXPECT_EQ(messages.Ids(), std::vector<long>{kMsgFindFailed});
    EXPECT_EQ(Text(view), QString::fromUtf8("Filename:P\nA↵\nB"));
    EXPECT_FALSE(DocOfEditor(view)->IsModified());
}

TEST_F(EditorFindTest, ReplaceTakesTheNextMatchAndReplaceAllEveryOneButLineOne)
{
    // Match case is off, so the search for "a" finds both the capitals of the first line and the
    // small letters of the second.
    CTextView* view = OpenProgram(ItemFamily::C, Bytes({'A', 'A', 0x0D, 'B', 'a', 'a'}));
    ASSERT_NE(view, nullptr);
    Route(kCmdEditReplace);
    ASSERT_NE(Dialog(), nullptr);
    Fill(CFindReplaceDialog::kFindField, "a");
    Fill(CFindReplaceDialog::kReplaceField, QString::fromUtf8("×"));
    // From the caret (line 2): the first A, then the replacement selected.
    Press(CFindReplaceDialog::kReplace);
    EXPECT_EQ(Selection(view), QString::fromUtf8("1:0 ×"));
    // The selected × is no match for "a", so the search moves on and replaces the second A, at
    // column 1.
    Press(CFindReplaceDialog::kReplace);
    EXPECT_EQ(Selection(view), QString::fromUtf8("1:1 ×"));
    EXPECT_TRUE(messages.Ids().empty());
    // Replace all starts at the top: the "a" of "Filename" stays.
    QSignalSpy refused(Edit(view), &CCalcTextEdit::inputRefused);
    Press(CFindReplaceDialog::kReplaceAll);
    EXPECT_EQ(messages.Ids(), std::vector<long>{kMsgFindFailed}) << "replace all ends with it";
    // "Filename" holds one "a", and the attempt to replace it in the protected first line is the
    // one refusal. The replacing goes on after it.
    EXPECT_EQ(refused.count(), 1);
    EXPECT_EQ(Text(view), QString::fromUtf8("Filename:P\n××↵\nB××"));
    Save(view);
    // Each × is stored as the single byte 0xA9, so the saved program keeps its length of six
    // bytes.
    EXPECT_EQ(Hex(ProgramTokens(DocOfEditor(view)->Item())), Hex(Bytes({0xA9, 0xA9, 0x0D, 'B', 0xA9, 0xA9})));
    // One step undoes all of replace all.
    Type(view, Qt::Key_Z, Qt::ControlModifier);
    // The two × of the first line stay, because they came from separate presses of Replace before
    // it.
    EXPECT_EQ(Text(view), QString::fromUtf8("Filename:P\n××↵\nBaa"));
    // A replacement the line cannot store is refused.
    messages.Clear();
    Fill(CFindReplaceDialog::kFindField, "B");
    Fill(CFindReplaceDialog::kReplaceField, QString::fromUtf8("Ā"));
    Caret(view, 1, 0);
    // Unlike ř in the next test, Ā gets through the dialog's field, so it is the editor that
    // refuses it. The B must survive: removing it before the refusal would lose text.
    Press(CFindReplaceDialog::kReplace);
    EXPECT_EQ(refused.count(), 2);
    EXPECT_EQ(Selection(view), "2:0 B");
    EXPECT_EQ(Text(view), QString::fromUtf8("Filename:P\n××↵\nBaa"));
}

TEST_F(EditorFindTest, OneDialogAtATimeInTheCalculatorFont)
{
    CTextView* rk = OpenProgram(ItemFamily::B, Bytes({'A', 'B', 'C'}));
    ASSERT_NE(rk, nullptr);
    // It starts with the selection.
    Caret(rk, 1, 1);
    // Selects the B between columns 1 and 2, which the dialog then offers as its search text.
    Type(rk, Qt::Key_Right, Qt::ShiftModifier);
    Type(rk, Qt::Key_H, Qt::ControlModifier); // replace
    Settle();
    // A QPointer turns null when its object is destroyed, which is how the test later sees that
    // the find dialog has displaced this one.
    QPointer<CFindReplaceDialog> replace = Dialog();
    ASSERT_NE(replace, nullptr);
    EXPECT_EQ(replace->FindText(), "B");
    for (QLineEdit* field : {replace->FindField(), replace->ReplaceField()}) {
        EXPECT_EQ(field->font().family(), "VX380GRF");
        // QFont reports the family that was asked for, while QFontInfo reports the one really
        // used. Checking both shows that the calculator font's name is substituted by a font with
        // a fixed pitch.
        EXPECT_EQ(QFontInfo(field->font()).family(), "DejaVu Sans Mono");
        EXPECT_EQ(field->font().pointSizeF(), replace->font().pointSizeF()) << "the dialog's size";
    }
    // A character without a calculator code cannot be typed in.
    Fill(CFindReplaceDialog::kReplaceField, QString::fromUtf8("Xř"));
    EXPECT_EQ(replace->ReplaceText(), "X");
    // The same command brings it to the front; the other one replaces it.
    Route(kCmdEditReplace);
    // The same address means that the open dialog was reused and no second one made.
    EXPECT_EQ(Dialog(), replace.data());
    Route(kCmdEditFind);
    EXPECT_TRUE(replace.isNull());
    ASSERT_NE(Dialog(), nullptr);
    EXPECT_EQ(Dialog()->objectName(), "1540");
    // The editor's B is still selected, so the new dialog starts with it as well.
    EXPECT_EQ(Dialog()->FindText(), "B");
    EXPECT_TRUE(Dialog()->SearchDown());
    Press(CFindReplaceDialog::kCancel);
    // Without a selection: the last search text; the font made for the
    // first editor stays.
    CTextView* symbola = OpenProgram(ItemFamily::C, Bytes({'A', 'B', 'C', 'B'}), "Q");
    ASSERT_NE(symbola, nullptr);
    // Written straight into the shared state, as if an earlier search had left it; the new editor
    // has no selection that would take precedence.
    State().text = "B";
    Route(kCmdEditReplace);
    ASSERT_NE(Dialog(), nullptr);
    EXPECT_EQ(Dialog()->FindText(), "B");
    // An editor of family C itself uses VX380ALG, so this name shows that the font did not follow
    // the editor.
    EXPECT_EQ(Dialog()->FindField()->font().family(), "VX380GRF");
    Press(CFindReplaceDialog::kCancel);
    // Find next without a dialog repeats the last search; with none, nothing.
    Caret(symbola, 1, 0);
    // In ABCB the search from column 0 finds the B at column 1, and the repeat finds the one at
    // column 3.
    Route(kCmdFindNext);
    EXPECT_EQ(Selection(symbola), "1:1 B");
    Route(kCmdFindNext);
    EXPECT_EQ(Selection(symbola), "1:3 B");
    // An empty search text makes find next a silent no-op: the selection stays and no failure
    // message appears.
    State().text.clear();
    Route(kCmdFindNext);
    EXPECT_EQ(Selection(symbola), "1:3 B");
    EXPECT_TRUE(messages.Ids().empty());
}

TEST_F(EditorFindTest, TokenCommandsInsertDisplayNamesWhereTheyBelong)
{
    // The first argument selects the token's form: with 1 the second byte follows a 0x7F, with 0
    // it stands alone, as for 0x0D below.
    const int mean = TokenCommand(1, 0xA5);
    // Builds the expected text with the program's own converters, from token bytes to calculator
    // codes to Unicode. The tests thus check which token was inserted, not how its name is
    // spelled. The line number is 4 for family B and 5 for family C.
    auto nameOf = [](const std::string& token, int line) {
        return QString::fromStdString(CalcToUnicode(TokenBytesToText(token, line, true), line));
    };
    CTextView* rk = OpenProgram(ItemFamily::B, Bytes({'A'}));
    ASSERT_NE(rk, nullptr);
    Caret(rk, 1, 1);
    Route(mean);
    // The rk-3100/RKC-5600 line has 0x7F 0xA5 and 0x7F 0xA6 the other way round.
    EXPECT_EQ(Text(rk), "Filename:P\nA" + nameOf(Bytes({0x7F, 0xA6}), 4));
    Route(TokenCommand(0, 0x0D));
    EXPECT_EQ(Text(rk), "Filename:P\nA" + nameOf(Bytes({0x7F, 0xA6}), 4) + QString::fromUtf8("↵\n"));
    Save(rk);
    // The bytes are swapped in the stored program too: the command for 0xA5 is saved as 0x7F 0xA6
    // in this family.
    EXPECT_EQ(Hex(ProgramTokens(DocOfEditor(rk)->Item())), Hex(Bytes({'A', 0x7F, 0xA6, 0x0D})));

    CTextView* symbola = OpenProgram(ItemFamily::C, Bytes({'A'}), "Q");
    ASSERT_NE(symbola, nullptr);
    Caret(symbola, 1, 1);
    Route(mean);
    EXPECT_EQ(Text(symbola), "Filename:Q\nA" + nameOf(Bytes({0x7F, 0xA5}), 5));
    // With the replace dialog open the name goes into its focused field.
    Route(kCmdEditReplace);
    ASSERT_NE(Dialog(), nullptr);
    // An empty find field makes it visible if the name goes into the wrong one of the two fields.
    Dialog()->FindField()->clear();
    Dialog()->ReplaceField()->setFocus();
    // Using a menu makes the main window the active one; the name still has to reach the field
    // that has the focus within the dialog.
    frame->activateWindow();
    Route(TokenCommand(0, 0x0D));
    // The token shows as ↵ with a line break, but the field holds a single line, so just the sign
    // is expected.
    EXPECT_EQ(Dialog()->ReplaceText(), nameOf(Bytes({0x0D}), 5).remove('\r').remove('\n'));
    EXPECT_TRUE(Dialog()->FindText().isEmpty());
    EXPECT_EQ(Text(symbola), "Filename:Q\nA" + nameOf(Bytes({0x7F, 0xA5}), 5)) << "not into the program";
    Press(CFindReplaceDialog::kCancel);
}

TEST_F(EditorFindTest, FontSizesAreTheSettingAndCarryTheirCheckMark)
{
    CTextView* view = OpenProgram(ItemFamily::B, Bytes({'A'}));
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->EditorFont().pixelSize(), 16) << "the default -16";
    EXPECT_TRUE(A(kCmdFontSizeFirst + 3)->isChecked());
    // In the order of the commands, so the default 16 is the one at kCmdFontSizeFirst + 3. The
    // setting keeps the same number with a minus sign: 28 pixels are stored as -28.
    const int heights[] = {10, 11, 14, 16, 19, 20, 28, 42};
    for (int i = 0; i < 8; ++i) {
        ASSERT_TRUE(Run(kCmdFontSizeFirst + i));
        EXPECT_EQ(view->EditorFont().pixelSize(), heights[i]);
        EXPECT_EQ(Edit(view)->font().pixelSize(), heights[i]);
        EXPECT_EQ(app->app->Settings().fontHeight, -heights[i]);
        // Looks at all eight commands after each change, so a check mark left on the previous size
        // would fail as well.
        for (int j = 0; j < 8; ++j)
            EXPECT_EQ(A(kCmdFontSizeFirst + j)->isChecked(), i == j);
    }
    // The loop ended at 42. Choosing 19 gives a value that is neither that nor the default, so the
    // new editor can have it from the setting alone.
    ASSERT_TRUE(Run(kCmdFontSizeFirst + 4));
    CTextView* next = OpenProgram(ItemFamily::C, Bytes({'A'}), "Q");
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->EditorFont().pixelSize(), 19) << "a new editor takes the setting";
    EXPECT_TRUE(A(kCmdFontSizeFirst + 4)->isChecked());
    EXPECT_EQ(next->EditorFont().family(), "VX380ALG");
    EXPECT_EQ(QFontInfo(next->EditorFont()).family(), "DejaVu Sans Mono");
    EXPECT_TRUE(QFontInfo(next->EditorFont()).fixedPitch());
    // The settings file keeps it as "Font".
    app->app->CloseAllDocuments();
    // The file is read after the exit, by which time the setting has to be written.
    app->Exit();
    EXPECT_NE(ReadFileBytes(File("VX380.INI")).find("Font=-19"), std::string::npos);
}

TEST_F(EditorFindTest, PrintsToAPdfFileWithoutAPageRangeAndKeepsTheText)
{
    CTextView* view = OpenProgram(ItemFamily::B, Bytes({'A', 0x0D, 'B'}));
    ASSERT_NE(view, nullptr);
    Caret(view, 2, 1);
    // Leaves an unsaved change, so the checks after printing can tell whether the text or the
    // modified flag was touched.
    Type(view, 'C');
    const QString text = Text(view);
    const QString pdf = Path("printed.pdf");
    // This is the printer the print command uses, so directing it to a PDF file here lets the
    // command run without a device.
    QPrinter* printer = app->app->Printer();
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(pdf);
    // Starts as true, so the test also fails if the step below never runs.
    bool rangeOffered = true;
    CModalDriver driver;
    // Running the command blocks while its dialog is open, so the step that answers the dialog has
    // to be queued beforehand.
    driver.Then([&rangeOffered](QWidget* dialog) {
        auto* range = dialog->findChild<QRadioButton*>("printRange");
        // A page range that is missing, disabled or hidden counts as not offered.
        rangeOffered = range && range->isEnabled() && range->isVisibleTo(dialog);
        auto* buttons = dialog->findChild<QDialogButtonBox*>();
        ASSERT_NE(buttons, nullptr);
        QTest::mouseClick(buttons->button(QDialogButtonBox::Ok), Qt::LeftButton);
    });
    ASSERT_TRUE(Run(kCmdFilePrint));
    EXPECT_TRUE(driver.Done());
    EXPECT_FALSE(rangeOffered);
    EXPECT_TRUE(messages.Ids().empty());
    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.read(5) == "%PDF-");
    // Rules out a file that holds little more than the header just read.
    EXPECT_GT(file.size(), 500);
    EXPECT_EQ(Text(view), text) << "the space printing adds is not the editor's";
    EXPECT_TRUE(DocOfEditor(view)->IsModified());

    // The preview shows the same pages.
    QString seen;
    CModalDriver preview;
    preview.Then(CModalDriver::Inspect([&seen](QWidget* dialog) {
        // Another kind of dialog leaves the name empty, so both the class and the name are
        // checked.
        seen = qobject_cast<QPrintPreviewDialog*>(dialog) ? dialog->objectName() : QString();
    }));
    ASSERT_TRUE(Run(kCmdPrintPreview));
    EXPECT_TRUE(preview.Done());
    EXPECT_EQ(seen, "printPreview");
    EXPECT_EQ(Text(view), text);
}

TEST_F(EditorFindTest, APrinterThatFailsSaysSoAndLosesNothing)
{
    CTextView* view = OpenProgram(ItemFamily::C, Bytes({'A'}));
    ASSERT_NE(view, nullptr);
    Caret(view, 1, 1);
    Type(view, 'B');
    // A printer of the test's own, passed directly to the view, so no print dialog comes into it.
    QPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    // The folder does not exist, so the output file cannot be created and printing fails at the
    // start.
    const QString target = Path("no-such-folder/printed.pdf");
    printer.setOutputFileName(target);
    EXPECT_FALSE(view->PrintDocument(printer));
    EXPECT_EQ(messages.Ids(), std::vector<long>{kMsgPrintFailed});
    EXPECT_EQ(Q(messages.Records().back().text), "Tisk na " + target + " se nezdařil");
    EXPECT_EQ(Text(view), "Filename:P\nAB");
    EXPECT_TRUE(DocOfEditor(view)->IsModified());
    // Saving after the failure shows that the document still works and that the unsaved B reaches
    // the stored program.
    Save(view);
    EXPECT_EQ(ProgramTokens(DocOfEditor(view)->Item()), "AB");
}

TEST_F(EditorFindTest, PictureOfTheEditor)
{
    // Display text of the rk-3100/RKC-5600 line, in the calculator's codes.
    const char* lines[] = {
        "\"RADIUS\"?\x87R\xB7",
        "\x9A\xA3R\xE2\x87S\xB7",
        "For 1\x87I To 8\xB7",
        "Locate 1,I,S\xB7",
        "Next\xB7",
        "\xA5(S\xA4\x9A)\x87\x96\xB7",
        "\"\x96=\"\xBB",
        "\x98x\xA4n\x87M\xB7",
    };
    std::string tokens;
    for (const char* line : lines) {
        std::vector<size_t> dropped;
        // Number 4 is the converter's line for family B, as in the token test. Anything it cannot
        // convert is listed in dropped, and a gap would otherwise show up only as a wrong picture.
        tokens += TokenTextToBytes(line, 4, true, &dropped);
        ASSERT_TRUE(dropped.empty()) << line;
    }
    // The program is opened from a catalog, so its window title combines the catalog's title with
    // the entry name.
    CCatalogView* catalog = CatalogWith(ItemFamily::B, {MakeProgram(ItemFamily::B, "CIRCLE", tokens)});
    CTextView* view = OpenEntry(catalog, "CIRCLE");
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(DocOfEditor(view)->GetTitle(), "Catlg1(CIRCLE)");
    const QString text = Text(view);
    for (const char* glyph : {"→", "θ", "²", "π", "×", "÷", "√", "↵", "◢", "Σ"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(glyph))) << glyph;
    // The catalog is 230 wide and the editor starts at 236, so the two windows stand side by side
    // without overlapping in the picture.
    catalog->GetParentFrame()->setGeometry(0, 0, 230, 400);
    view->GetParentFrame()->setGeometry(236, 0, 440, 400);
    Caret(view, 3, 6);
    Settle();
    EXPECT_TRUE(SaveScreenshot(frame, "editor"));

    Type(view, Qt::Key_Right, Qt::ShiftModifier);
    Route(kCmdEditReplace);
    ASSERT_NE(Dialog(), nullptr);
    Fill(CFindReplaceDialog::kReplaceField, QString::fromUtf8("θ²"));
    Settle();
    EXPECT_TRUE(SaveScreenshot(Dialog(), "editor-replace"));
    Press(CFindReplaceDialog::kCancel);
}
