// Transfers in the desktop program, with the calculator simulator on a
// pseudo-terminal: receive into a new catalog, send from a catalog window,
// the progress window with its "Storno", one transfer at a time, closing
// the program meanwhile, and calculators that misbehave.

#include "CatalogWindowSupport.h"
#include "FakeCatalogEditor.h"
#include "support/LinkTestHelpers.h"

#include "catalog/CCatalog.h"
#include "calctext/TokenConvert.h"
#include "catalog/ItemFiles.h"
#include "items/CTlv4ProgramFile.h"
#include "link/CLinkChannel.h"
#include "link/CLinkPort.h"
#include "link/SerialDevice.h"
#include "platform/MessageIds.h"
#include "sim/CCalcSimulator.h"
#include "sim/SimulatorScripts.h"
#include "ui/docview/CommandIds.h"
#include "ui/link/CProgressDialog.h"
#include "ui/link/CTransferRunner.h"

#include <QPushButton>
#include <QTimer>

#include <atomic>

namespace {

// What the port did with its device.
struct CPortLog {
    // Entries stand in the order the port made its calls. EndedRight() judges neighbouring
    // entries, so anything logged between dropping DTR and closing changes its verdict.
    std::vector<std::string> calls;
    // Counts every attempt to open, refused ones included, so a test can tell "tried once" from
    // "never tried".
    int opens = 0;

    // DTR dropped, then the device closed, after every open.
    bool EndedRight() const
    {
        // Keeps a balance of opens and closes. "open, DTR+, DTR-, close" ends at 0 and passes,
        // while "open, DTR+, close" fails at the close because the entry before it is not "DTR-".
        // An empty log also balances at 0, so the final test asks for opens > 0 as well.
        int open = 0;
        for (size_t i = 0; i < calls.size(); ++i) {
            if (calls[i] == "open")
                ++open;
            if (calls[i] == "close") {
                // The test for i == 0 must come first: i is unsigned, and calls[i - 1] would
                // otherwise index far outside the vector.
                if (i == 0 || calls[i - 1] != "DTR-")
                    return false;
                --open;
            }
        }
        return open == 0 && opens > 0;
    }
};

// A pseudo-terminal has no modem lines: this notes what the port asked of them.
class CWatchedDevice : public CPosixSerialDevice {
public:
    // The log is kept by reference and belongs to the fixture. The device is destroyed with the
    // link while the log stays for the checks, and a test's "log = {}" clears the same object, so
    // the reference stays good.
    explicit CWatchedDevice(CPortLog& log) : m_log(log) {}
    SerialOpenStatus Open(const std::string& path, int& error) override
    {
        // The base class opens first because the entry depends on its result: a failed open is
        // logged as "refused" and does not enter the balance in EndedRight().
        SerialOpenStatus status = CPosixSerialDevice::Open(path, error);
        ++m_log.opens;
        m_log.calls.push_back(status == SerialOpenStatus::Ok ? "open" : "refused");
        return status;
    }
    bool SetDtr(bool on) override
    {
        // Logged before the base call and whatever that returns, since the tests check what was
        // asked for and not what the device could do.
        m_log.calls.push_back(on ? "DTR+" : "DTR-");
        return CPosixSerialDevice::SetDtr(on);
    }
    int Close() override
    {
        m_log.calls.push_back("close");
        return CPosixSerialDevice::Close();
    }

private:
    CPortLog& m_log;
};

// Qt lists hidden top-level widgets too, so a result of 0 after a transfer means the progress
// window was destroyed and not merely hidden.
int ProgressWindows()
{
    int n = 0;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (qobject_cast<CProgressDialog*>(widget))
            ++n;
    return n;
}

// Looks at the progress window from a zero timer whenever one is shown:
// timers only run while the transfer lets the program handle its events.
class CProgressWatch {
public:
    // The callback is copied into the connection, but what it captured by reference is not.
    // Declare a watch after the variables its callback writes, so that it is destroyed before
    // them.
    explicit CProgressWatch(std::function<void(CProgressDialog*)> look)
    {
        m_timer.setInterval(0);
        QObject::connect(&m_timer, &QTimer::timeout, [look] {
            // Progress() is null before the window exists and after it is gone, and the timer also
            // fires at those times, so the callback is skipped then.
            if (CProgressDialog* progress = CTransferRunner::Progress())
                look(progress);
        });
        m_timer.start();
    }

private:
    QTimer m_timer;
};

// Counts the paint events of a widget.
struct CPaintCounter : QObject {
    int paints = 0;
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        // Returning false passes the event on; with true the watched widget would never paint
        // itself.
        return false;
    }
};

// A document as it stands: its items byte for byte, path and modified flag.
std::string Snapshot(CCatalogDoc* document)
{
    // Joins the three parts into one string, so a single comparison before and after a transfer
    // shows a changed item, a changed path or a flipped modified flag.
    return DumpList(document->Catalog().Items()) + "|" + document->Catalog().Path() + "|" +
           (document->IsModified() ? "modified" : "saved");
}

// Fixture for transfers that run against a simulated calculator. A test writes the script, starts
// the calculator, runs the command, which returns when the transfer is over, and then checks
// Finish(), the messages, the documents and the port log. The hooks read peer, portName and adjust
// when a transfer starts, so a test can change them between transfers without setting the hooks
// again.
class TransferWindowTest : public CatalogWindowTest {
protected:
    void SetUp() override
    {
        CatalogWindowTest::SetUp();
        ASSERT_TRUE(sim.OpenPty());
        // An empty portName means the port of the current peer. The lambdas capture this, so they
        // must not outlive the fixture; TearDown() replaces them with empty hooks.
        CTransferRunner::SetHooks({[this](CLinkSetup& setup) {
                                       setup.portName = portName.empty() ? peer->DevicePath() : portName;
                                       setup.bytePause = 0;
                                   },
                                   [this](CLinkChannel& link) {
                                       // The order matters: the short timings come first, so a
                                       // test's adjust can lengthen or shorten single ones
                                       // afterwards without being overwritten.
                                       FastTimings(link);
                                       if (adjust)
                                           adjust(link);
                                       link.SetDeviceFactory(
                                           [this] { return std::make_unique<CWatchedDevice>(log); });
                                   }});
    }
    void TearDown() override
    {
        // A test that stopped early at a failed assertion may leave the script waiting in Hold().
        // It is let go before anything else is taken down.
        Release();
        CTransferRunner::SetHooks({});
        CatalogWindowTest::TearDown();
    }

    // The calculator stops at this step of its script until Release().
    void Hold(CCalcSimulator& calculator)
    {
        // Adds a step to the script, so its place among the other calls decides where the
        // calculator stops. The step sets held before it waits, which lets the test see that the
        // calculator has got that far.
        calculator.Call(
            [this](CCalcSimulator&) {
                held = true;
                // Blocks while go is false and returns at once if Release() came earlier. Nothing
                // sets go back to false, so after a release a further Hold() in the same test
                // would not stop the calculator.
                go.wait(false);
                return true;
            },
            "held by the test");
    }
    void Release()
    {
        // The value must be stored before the notification: a woken waiter looks at go again and
        // would go back to waiting if it were still false.
        go = true;
        go.notify_all();
    }

    // Selects every line of the view.
    void SelectAll(CCatalogView* view)
    {
        Activate(view);
        if (SelectedRows(view).size() != static_cast<qsizetype>(view->ListBox()->count()))
            Run(kCmdEditSelectAll);
    }

    // A fixture opened with every line selected, the calculator of the
    // model line chosen.
    CCatalogView* OpenSelected(const char* file, int lineCommand)
    {
        // Sets the model line before the file is opened. The result is null if the file could not
        // be opened, so callers check it before use.
        frame->OnModelLine(lineCommand);
        CCatalogView* view = OpenData(file);
        if (view)
            SelectAll(view);
        return view;
    }

    // The port can be had again: nothing keeps it open.
    bool PortFree(const CCalcSimulator& calculator)
    {
        // Opens the same device with a port of its own. A port still held elsewhere is reported as
        // busy, so success shows the transfer let go of it. This port is not made through the
        // hooks and leaves the log untouched. The calculator must still exist, as its device path
        // is used.
        CLinkPort port;
        if (port.Open((calculator.DevicePath() + ":9600").c_str()) != PortOk)
            return false;
        port.Close();
        return true;
    }

    CCalcSimulator sim;
    // The calculator the next transfer talks to. Loops point it at a calculator local to one pass
    // and set it back to sim afterwards, because that local object is gone once the pass ends.
    CCalcSimulator* peer = &sim;
    // Another port than the simulator's.
    std::string portName;
    CPortLog log;
    // Extra settings for the link of the next transfers, applied after the fast timings; empty
    // means none.
    std::function<void(CLinkChannel&)> adjust;
    // Both flags are shared between the test and the calculator's script, which run at the same
    // time, hence atomics: go is set by the test and held by the script.
    std::atomic<bool> go {false};
    std::atomic<bool> held {false};
};

} // namespace

// Checks the arithmetic behind the bar without showing a window.
TEST(ProgressFigure, PercentInSixtyFourBitsClampedOrTheBareCount)
{
    // When count is false, value is a percentage with its fraction cut off: 65000 * 100 / 70000 is
    // 92.86 and gives 92. When count is true, the range was empty and value is the position
    // itself, even above 32 bits.
    struct Case {
        int64_t low, high, position;
        bool count;
        int64_t value;
    } cases[] = {
        {0, 100, 50, false, 50},
        {0, 70000, 65000, false, 92},
        // 3e9 * 100 leaves 32 bits: the bar must not turn negative.
        {0, 4000000000LL, 3000000000LL, false, 75},
        {0, 0xFFFFFFFFLL, 0xFFFFFFFFLL, false, 100},
        {100, 200, 20, false, 0},      // below the range
        {100, 200, 900, false, 100},   // beyond it
        {0, 0, 0, false, 0},           // an empty range at 0 shows 0%
        {0, 0, 1234, true, 1234},      // ... and the count once it moves
        {7, 7, 3000000000LL, true, 3000000000LL},
    };
    for (const Case& c : cases) {
        CProgressDialog::Figure figure = CProgressDialog::FigureOf(c.low, c.high, c.position);
        EXPECT_EQ(figure.count, c.count) << c.low << ".." << c.high << " @" << c.position;
        EXPECT_EQ(figure.value, c.value) << c.low << ".." << c.high << " @" << c.position;
    }
}

// Drives the window by hand, without a transfer, to fix its texts, its two ways of showing
// progress and its answer to a cancel.
TEST_F(TransferWindowTest, ProgressWindowShowsItsTextsBarAndCount)
{
    CProgressDialog dialog(frame);
    EXPECT_EQ(dialog.objectName(), "3002");
    EXPECT_EQ(dialog.windowTitle(), "TELVA VX-380");
    EXPECT_EQ(dialog.Text(), "Pracuji...\nProsím čekej");
    // Child widgets carry their numeric ids as object names, so the button is looked up by the
    // string "2"; other tests here find "Storno" the same way.
    auto* cancel = dialog.findChild<QPushButton*>("2");
    ASSERT_NE(cancel, nullptr);
    EXPECT_EQ(cancel->text(), "Storno");
    EXPECT_NE(dialog.findChild<QWidget*>("10200"), nullptr);
    EXPECT_EQ(dialog.windowModality(), Qt::ApplicationModal);

    // Position 100 of 400 is 25%. The empty range set next has no percentage, so the bar shows the
    // bare position, 37.
    dialog.SetRange(0, 400);
    dialog.SetPosition(100);
    EXPECT_EQ(dialog.BarText(), "25%");
    dialog.SetRange(0, 0);
    dialog.SetPosition(37);
    EXPECT_EQ(dialog.BarText(), "37");
    // Names in the calculator characters of their own line.
    dialog.SetNameFamily(ItemFamily::B);
    // The link gives the names as display text (the calculator's font codes).
    dialog.SetText("Prijimam...\nProgram " + TokenBytesToText("CIRC\xCE\xD0", 4, true) + " ");
    // The bytes CE and D0 must appear as θ and π, in that order. The test in the middle of a
    // receive sends them the other way round and expects πθ.
    EXPECT_EQ(dialog.Text(), "Prijimam...\nProgram CIRCθπ ");

    // "Storno" only cancels: the window stays until the transfer ends.
    EXPECT_TRUE(dialog.Pump());
    QTest::mouseClick(cancel, Qt::LeftButton);
    EXPECT_TRUE(dialog.IsCancelled());
    // Pump() is how a running transfer learns of the cancel: true means go on and false means
    // stop. Closing the window is refused even after the cancel.
    EXPECT_FALSE(dialog.Pump());
    EXPECT_FALSE(dialog.close());
}

// Sends a stored list from the simulator and compares the new document with it item by item. In
// the last case the program is set to the other model line, and the document must still take the
// family of the data received.
TEST_F(TransferWindowTest, ReceiveOnBothLinesMakesAModifiedDocumentOfWhatCame)
{
    struct Case {
        const char* file;
        ItemFamily family;
        int lineCommand;
        const char* why;
    } cases[] = {
        {"familyb/whole-document.tlv", ItemFamily::B, kCmdModelLine2, "rk-3100/RKC-5600"},
        {"familyc/items.tlv", ItemFamily::C, kCmdModelLine3, "SYMBOLA RK"},
        {"familyc/items.tlv", ItemFamily::C, kCmdModelLine2, "the first header decides"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // Read directly from the file, without a document, so the comparison further down has a
        // reference that did not pass through the transfer.
        ListPtr sent(ReadRawItemFile(DataPath(c.file).toStdString()));
        ASSERT_TRUE(sent && !sent->empty());
        frame->OnModelLine(c.lineCommand);
        CCalcSimulator calculator;
        ASSERT_TRUE(calculator.OpenPty());
        peer = &calculator;
        // Cleared in each pass so that the check for exactly one open counts this transfer alone.
        log = {};
        calculator.SendList(*sent, c.family);
        ASSERT_TRUE(calculator.Start());
        // The line of the names the window shows, as it learns it.
        ItemFamily names = ItemFamily::None;
        // The callback overwrites names at each look, so what remains is the last family the
        // window had before it went away.
        CProgressWatch watch([&](CProgressDialog* progress) { names = progress->NameFamily(); });
        // Documents of earlier passes stay open, so the test counts from here and takes the last
        // document in the list as the received one.
        const size_t before = Catalogs()->Documents().size();

        ASSERT_TRUE(Run(kCmdReceive));
        EXPECT_TRUE(calculator.Finish(30000)) << calculator.Failure();
        EXPECT_TRUE(messages.Records().empty());
        ASSERT_EQ(Catalogs()->Documents().size(), before + 1);
        auto* received = static_cast<CCatalogDoc*>(Catalogs()->Documents().back());
        EXPECT_EQ(received->Family(), c.family);
        EXPECT_TRUE(received->IsModified());
        EXPECT_TRUE(received->GetPathName().isEmpty());
        EXPECT_EQ(DumpList(received->Catalog().Items()), DumpList(sent.get()));
        EXPECT_EQ(ActiveView(), ViewOf(received));
        EXPECT_FALSE(Lines(ViewOf(received)).isEmpty());
        EXPECT_EQ(names, c.family);
        EXPECT_EQ(ProgressWindows(), 0);
        EXPECT_EQ(log.opens, 1);
        EXPECT_TRUE(log.EndedRight());
        EXPECT_TRUE(PortFree(calculator));
    }
    peer = &sim;
}

// Ends the same endless wait in three ways and expects each to behave alike: no message, no new
// document, the open catalog untouched, the port released and the command available again.
TEST_F(TransferWindowTest, StornoWhileWaitingForTheFirstByteEndsSilently)
{
    struct Way {
        const char* what;
        std::function<void(CProgressDialog*)> act;
    } ways[] = {
        {"Storno clicked", [](CProgressDialog* d) { QTest::mouseClick(d->findChild<QPushButton*>("2"), Qt::LeftButton); }},
        {"Escape pressed", [](CProgressDialog* d) { QTest::keyClick(d, Qt::Key_Escape); }},
        {"the window closed", [](CProgressDialog* d) { EXPECT_FALSE(d->close()); }},
    };
    CCatalogView* open = OpenData("familyb/values-sample.cat");
    const std::string before = Snapshot(DocOf(open));
    for (const Way& way : ways) {
        SCOPED_TRACE(way.what);
        CCalcSimulator calculator;
        ASSERT_TRUE(calculator.OpenPty());
        peer = &calculator;
        log = {};
        // The calculator never asks: only the user ends the wait.
        calculator.AwaitOpen();
        ASSERT_TRUE(calculator.Start());
        CModalDriver driver;
        // This step must be set up before the command is triggered, because the trigger returns
        // only when the transfer has ended. The step runs in between, while the progress window is
        // modal.
        driver.Then([&](QWidget* window) {
            auto* progress = qobject_cast<CProgressDialog*>(window);
            ASSERT_NE(progress, nullptr);
            EXPECT_EQ(progress, CTransferRunner::Progress());
            // Modal for the application without disabling the main window
            // (which would disable the progress window with it).
            EXPECT_EQ(QApplication::activeModalWidget(), progress);
            EXPECT_TRUE(frame->isEnabled());
            EXPECT_TRUE(progress->isEnabled());
            EXPECT_TRUE(progress->isVisible());
            EXPECT_EQ(progress->Text(), "Prijimam...");
            // One transfer at a time.
            EXPECT_FALSE(Enabled(kCmdReceive));
            EXPECT_FALSE(Enabled(kCmdPort));
            EXPECT_FALSE(Enabled(kCmdScreenCapture));
            EXPECT_FALSE(Enabled(kCmdSend));
            ListPtr second;
            // Calls the runner directly, past the disabled menu command, to show that the runner
            // itself turns down a second transfer. The open count staying at 1 shows it did not
            // touch the port.
            EXPECT_FALSE(CTransferRunner::Receive(frame, &second));
            EXPECT_EQ(log.opens, 1);
            way.act(progress);
        });
        const size_t documents = Catalogs()->Documents().size();

        EXPECT_TRUE(Enabled(kCmdReceive));
        A(kCmdReceive)->trigger();
        EXPECT_TRUE(driver.Done());
        EXPECT_EQ(driver.Seen(), QStringList{"3002"});
        EXPECT_TRUE(calculator.Finish(30000)) << calculator.Failure();
        // The wait for the calculator's first byte sends nothing, and neither does the cancel.
        EXPECT_EQ(calculator.Received(), "");
        EXPECT_TRUE(messages.Records().empty());
        EXPECT_EQ(Catalogs()->Documents().size(), documents);
        EXPECT_EQ(Snapshot(DocOf(open)), before);
        EXPECT_EQ(ProgressWindows(), 0);
        EXPECT_EQ(CTransferRunner::Progress(), nullptr);
        EXPECT_FALSE(CTransferRunner::IsRunning());
        EXPECT_EQ(log.opens, 1);
        EXPECT_TRUE(log.EndedRight());
        EXPECT_TRUE(PortFree(calculator));
        Settle();
        EXPECT_TRUE(Enabled(kCmdReceive));
    }
    peer = &sim;
}

// Three conversations that end properly without giving a single item. Each must produce one error
// message and leave the list of documents empty.
TEST_F(TransferWindowTest, ReceiveThatBroughtNothingSaysSoAndMakesNoDocument)
{
    struct Case {
        std::function<void(CCalcSimulator&)> script;
        const char* why;
    } cases[] = {
        {[](CCalcSimulator& s) { s.Request().SendEndB(); }, "the end header first"},
        {[](CCalcSimulator& s) { s.Request().SendModel("038400", 'N', 0x06).SendEndC(); }, "END1 first"},
        {[](CCalcSimulator& s) {
             // A wire-level display memory: a receive that succeeds with no list.
             std::string header(38, '\xFF');
             // The length 6 is given explicitly because the text contains a zero byte, at which a
             // plain C string would end. The rest of the 38 bytes stays 0xFF.
             header.replace(0, 6, std::string("DMR8\0\x03", 6));
             s.Request().SendPacket(header).ExpectByte(0x06);
             // Sends three packets of 10 bytes each: two zeros, seven times the seed and a closing
             // 0x02. Each must be acknowledged with 0x06 before the next one goes out.
             for (char seed : {'\x11', '\x22', '\x33'})
                 s.SendPacket(std::string(2, '\0') + std::string(7, seed) + "\x02").ExpectByte(0x06);
         },
         "an item that stands for nothing"},
    };
    frame->OnModelLine(kCmdModelLine2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        CCalcSimulator calculator;
        ASSERT_TRUE(calculator.OpenPty());
        peer = &calculator;
        c.script(calculator);
        ASSERT_TRUE(calculator.Start());
        messages.Clear();
        ASSERT_TRUE(Run(kCmdReceive));
        EXPECT_TRUE(calculator.Finish(30000)) << calculator.Failure();
        // Stops the test if there is not exactly this one message; the next check reads the first
        // record, which must exist.
        ASSERT_EQ(messages.Ids(), std::vector<long>{kMsgNoData});
        EXPECT_EQ(messages.Records().front().kind, MessageKind::Error);
        EXPECT_TRUE(Catalogs()->Documents().empty());
        EXPECT_EQ(ProgressWindows(), 0);
    }
    peer = &sim;
}

// Checks the limit from both sides: a count of 254 untitled catalogs still allows a receive, 255
// does not.
TEST_F(TransferWindowTest, NoReceiveOnceTooManyUntitledCatalogsWereMade)
{
    CCatalogView* kept = New(5);
    ASSERT_NE(kept, nullptr);
    // The count is of catalogs made, not of those open, so closing each new one at once raises it
    // without piling up windows. The condition reads the count itself, so it does not matter where
    // it started.
    while (Catalogs()->GetUntitledCount() < 254)
        Catalogs()->NewDocument(5)->OnCloseDocument();
    Settle();
    // At 254 a receive still runs (here it brings nothing) ...
    frame->OnModelLine(kCmdModelLine2);
    sim.Request().SendEndB();
    ASSERT_TRUE(sim.Start());
    ASSERT_TRUE(Run(kCmdReceive));
    EXPECT_TRUE(sim.Finish(30000)) << sim.Failure();
    EXPECT_EQ(messages.Ids(), std::vector<long>{kMsgNoData});
    EXPECT_EQ(log.opens, 1);

    // ... at 255 it is refused before the calculator is asked.
    Catalogs()->NewDocument(5)->OnCloseDocument();
    Settle();
    ASSERT_EQ(Catalogs()->GetUntitledCount(), 255);
    messages.Clear();
    // The calculator is not started again for this attempt. The open count staying at 1 shows that
    // the refusal comes before the port is touched.
    ASSERT_TRUE(Run(kCmdReceive));
    ASSERT_EQ(messages.Ids(), std::vector<long>{kMsgNoMoreFiles});
    EXPECT_EQ(messages.Records().front().kind, MessageKind::Info);
    EXPECT_EQ(log.opens, 1);
    // The catalog kept from the start is the only one left: neither receive made a document.
    EXPECT_EQ(Catalogs()->Documents().size(), 1u);
}

// Works out beforehand which packets a correct send must produce, then lets the calculator take
// exactly that conversation. Where the items belong to the other line they must be converted, and
// a second question must come first.
TEST_F(TransferWindowTest, SendSpeaksTheCurrentLineConvertingTheOtherLinesItems)
{
    struct Case {
        const char* file;
        int lineCommand;
        ItemFamily wire;
        bool asks;
        const char* why;
    } cases[] = {
        {"familyb/whole-document.tlv", kCmdModelLine1, ItemFamily::B, false, "the rk-3100G keypad: the rk conversation"},
        {"familyb/whole-document.tlv", kCmdModelLine2, ItemFamily::B, false, "rk-3100/RKC-5600"},
        {"familyc/items.tlv", kCmdModelLine3, ItemFamily::C, false, "SYMBOLA RK"},
        {"familyb/whole-document.tlv", kCmdModelLine3, ItemFamily::C, true, "converted after the question"},
        {"familyc/items.tlv", kCmdModelLine2, ItemFamily::B, true, "converted the other way"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        CCatalogView* view = OpenSelected(c.file, c.lineCommand);
        ASSERT_NE(view, nullptr);
        const std::string before = Snapshot(DocOf(view));
        // What must go on the line: copies of the selection, converted
        // where the calculator is of the other line.
        ListPtr expected(CopySelection(view->Outline().SelectionRecords()));
        ASSERT_TRUE(expected);
        // reset() gets its argument already evaluated, so the old list still exists while it is
        // converted and is let go afterwards.
        if (c.asks)
            expected.reset(ConvertItems(expected.get(), c.wire));
        ASSERT_TRUE(expected && !expected->empty());
        std::vector<CRecordingChannel::Packet> packets;
        // Records the packets of the expected list without a calculator. The script built from
        // them further down makes the simulator the judge of what the program really sends.
        ASSERT_TRUE(RecordSend(expected.get(), c.wire, &packets));

        CCalcSimulator calculator;
        ASSERT_TRUE(calculator.OpenPty());
        peer = &calculator;
        log = {};
        ScriptCalculatorTakes(calculator, packets, c.wire, EExistsAnswer::None);
        ASSERT_TRUE(calculator.Start());
        messages.Clear();
        ASSERT_TRUE(Run(kCmdSend));
        EXPECT_TRUE(calculator.Finish(30000)) << calculator.Failure();
        EXPECT_EQ(messages.Ids(), c.asks ? (std::vector<long>{kMsgPrepareCalculator, kMsgConvertForSend})
                                         : std::vector<long>{kMsgPrepareCalculator});
        // Even where items were converted, the document keeps its own items, path and flag: the
        // conversion works on copies.
        EXPECT_EQ(Snapshot(DocOf(view)), before);
        EXPECT_EQ(ProgressWindows(), 0);
        EXPECT_TRUE(log.EndedRight());
        // Some cases use the same file again, so the documents are closed to let the next pass
        // open it afresh.
        app->app->CloseAllDocuments();
        Settle();
    }
    peer = &sim;
}

// Refuses each of the two questions in turn and checks that the port stays shut. The log is not
// cleared between the passes, so its open count must stay 0 over the whole test.
TEST_F(TransferWindowTest, SendThatIsNotConfirmedSendsNothing)
{
    CCatalogView* view = OpenSelected("familyb/whole-document.tlv", kCmdModelLine3);
    ASSERT_NE(view, nullptr);
    const std::string before = Snapshot(DocOf(view));
    struct Case {
        std::vector<int> answers;
        std::vector<long> asked;
        const char* why;
    } cases[] = {
        {{IDOK, IDCANCEL}, {kMsgPrepareCalculator, kMsgConvertForSend}, "the conversion refused"},
        {{IDCANCEL}, {kMsgPrepareCalculator}, "the calculator not made ready"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        CCalcSimulator calculator;
        ASSERT_TRUE(calculator.OpenPty());
        peer = &calculator;
        // Started with an empty script: the calculator has nothing to wait for, and Finish()
        // succeeds at once if nobody speaks to it.
        ASSERT_TRUE(calculator.Start());
        messages.Clear();
        // Answers are queued before the command runs and are used in the order the questions
        // appear.
        for (int answer : c.answers)
            messages.Answer(answer);
        ASSERT_TRUE(Run(kCmdSend));
        EXPECT_TRUE(calculator.Finish(30000));
        EXPECT_EQ(messages.Ids(), c.asked);
        // The calculator saw no byte; the port was never opened.
        EXPECT_EQ(calculator.Received(), "");
        EXPECT_EQ(calculator.OpenCount(), 0);
        EXPECT_EQ(log.opens, 0);
        EXPECT_EQ(Snapshot(DocOf(view)), before);
    }
    peer = &sim;

    // Nothing selected, nothing to send; a list without a header opens no port.
    CCatalogView* empty = New(4);
    Activate(empty);
    EXPECT_FALSE(Enabled(kCmdSend));
    CItemList headerless;
    // The list holds plain pointers and Send() does not take them over, so the test destroys the
    // item itself afterwards.
    headerless.push_back(new CTlv4ProgramFile);
    EXPECT_TRUE(CTransferRunner::Send(frame, &headerless));
    DestroyItems(&headerless);
    EXPECT_EQ(log.opens, 0);
    EXPECT_EQ(ProgressWindows(), 0);
}

// Sends items that are lost entirely in the conversion. Both questions come first, then the
// message about the loss, and the port is never opened.
TEST_F(TransferWindowTest, SendWhoseConversionKeepsNothingSaysSo)
{
    CCatalogView* view = OpenSelected("familyc/backup.tlv", kCmdModelLine2);
    ASSERT_NE(view, nullptr);
    const std::string before = Snapshot(DocOf(view));
    ASSERT_TRUE(sim.Start());
    ASSERT_TRUE(Run(kCmdSend));
    EXPECT_TRUE(sim.Finish(30000));
    // A backup of the SYMBOLA RK line has no rk-3100/RKC-5600 counterpart.
    EXPECT_EQ(messages.Ids(), (std::vector<long>{kMsgPrepareCalculator, kMsgConvertForSend, kMsgConversionLost}));
    EXPECT_EQ(sim.OpenCount(), 0);
    EXPECT_EQ(log.opens, 0);
    EXPECT_EQ(Snapshot(DocOf(view)), before);
}

// Follows two open editors, one with unsaved text, through a send. Storing must wait for the first
// confirmation and closing for the second, so a refusal at either point leaves the later step
// undone.
TEST_F(TransferWindowTest, SendStoresTheEditorsTextsAndClosesThemBeforeAConversion)
{
    CFakeEditorOpener opener;
    // modifiedCalls are the calls expected on the editor with unsaved text, otherCalls those on
    // the unchanged one, which is never asked to store.
    struct Case {
        int lineCommand;
        std::vector<int> answers;
        bool sends;
        std::vector<std::string> modifiedCalls, otherCalls;
        const char* why;
    } cases[] = {
        {kCmdModelLine2, {IDCANCEL}, false, {}, {}, "not confirmed: the editors as they were"},
        {kCmdModelLine2, {IDOK}, true, {"store"}, {}, "the texts stored, the editors stay"},
        {kCmdModelLine3, {IDOK, IDCANCEL}, false, {"store"}, {}, "conversion refused: they stay"},
        {kCmdModelLine3, {IDOK, IDOK}, true, {"store", "close"}, {"close"}, "converted: closed first"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        frame->OnModelLine(c.lineCommand);
        CCatalogView* view = OpenData("familyb/texts-memories.cat");
        ASSERT_NE(view, nullptr);
        UnfoldAll(view);
        ClickName(view, "HELLO");
        // The first click selects one line and the Ctrl click adds the other, so Return opens both
        // editors at once. HELLO is expected first and LOOP second in the opener's list.
        ClickName(view, "LOOP", Qt::ControlModifier);
        Key(view, Qt::Key_Return);
        ASSERT_EQ(opener.editors.size(), 2u);
        CFakeCatalogEditor* hello = opener.editors[0].get();
        CFakeCatalogEditor* loop = opener.editors[1].get();
        hello->modified = true;

        CCalcSimulator calculator;
        ASSERT_TRUE(calculator.OpenPty());
        peer = &calculator;
        log = {};
        // Without a send the script stays empty, so Finish() does not wait for a conversation that
        // never comes.
        if (c.sends)
            calculator.ReceiveAll(FamilyOfLine(GetCurrentModelLine()));
        ASSERT_TRUE(calculator.Start());
        messages.Clear();
        for (int answer : c.answers)
            messages.Answer(answer);
        ASSERT_TRUE(Run(kCmdSend));
        EXPECT_TRUE(calculator.Finish(30000)) << calculator.Failure();
        EXPECT_EQ(hello->calls, c.modifiedCalls);
        EXPECT_EQ(loop->calls, c.otherCalls);
        // The document must stop counting an editor as open exactly when that editor was closed by
        // the conversion.
        EXPECT_EQ(DocOf(view)->HasEditors(), !hello->closed);
        EXPECT_EQ(log.opens, c.sends ? 1 : 0);
        EXPECT_EQ(messages.Ids().size(), c.answers.size());
        EXPECT_EQ(calculator.ReceivedStream().empty(), !c.sends);
        DocOf(view)->CloseEditors(false);
        app->app->CloseAllDocuments();
        Settle();
        // The opener owns the editors, so hello and loop point to nothing after this. It comes
        // after the documents are closed, and it lets the next pass find its editors at positions
        // 0 and 1 again.
        opener.editors.clear();
    }
    peer = &sim;
}

// Asks the program to close in three ways while a receive is waiting. The main window must outlast
// the transfer and then go away by itself.
TEST_F(TransferWindowTest, CloseRequestDuringATransferWaitsForItsEnd)
{
    // The calculator never asks; the close request ends the wait.
    sim.AwaitOpen();
    ASSERT_TRUE(sim.Start());
    // closed starts as true, the failing value, so the check further down cannot pass if the step
    // never ran.
    bool running = false, visible = false, progressShown = false, closed = true;
    CModalDriver driver;
    driver.Then([&](QWidget*) {
        // Konec (Ctrl+Q), the end of the desktop session and a close of the
        // main window all ask it to close.
        closed = frame->RouteCommand(kCmdAppExit) && !frame->isVisible();
        app->app->OnSessionEnding();
        // Stops at the first part that is true, so frame->close() is tried only if the two earlier
        // requests left the window open.
        closed = closed || !frame->isVisible() || frame->close();
        running = CTransferRunner::IsRunning();
        visible = frame->isVisible() && app->app->MainFrame() == frame;
        progressShown = CTransferRunner::Progress() && CTransferRunner::Progress()->isVisible();
    });
    A(kCmdReceive)->trigger();
    EXPECT_TRUE(driver.Done());
    EXPECT_FALSE(closed);
    EXPECT_TRUE(running);
    EXPECT_TRUE(visible);
    EXPECT_TRUE(progressShown);
    EXPECT_TRUE(sim.Finish(30000)) << sim.Failure();
    // The transfer ended silently with nothing made; then the program closes.
    EXPECT_TRUE(messages.Records().empty());
    EXPECT_TRUE(Catalogs()->Documents().empty());
    EXPECT_EQ(ProgressWindows(), 0);
    EXPECT_TRUE(log.EndedRight());
    EXPECT_TRUE(WaitUntil([&] { return !frame->isVisible(); }));
}

// Breaks the conversation at different points and expects the failure message alone, with two open
// documents, one saved and one modified, exactly as they were.
TEST_F(TransferWindowTest, MisbehavingCalculatorEndsWithTheCoresMessageAndChangesNothing)
{
    frame->OnModelLine(kCmdModelLine2);
    CCatalogView* saved = OpenData("familyb/values-sample.cat");
    CCatalogView* changed = New(4);
    ASSERT_TRUE(saved && changed);
    ASSERT_EQ(DocOf(changed)->Catalog().NewProgram("ABC").result, AddResult::Added);
    ASSERT_TRUE(DocOf(changed)->IsModified());
    const std::string savedBefore = Snapshot(DocOf(saved));
    const std::string changedBefore = Snapshot(DocOf(changed));
    const std::string header = ProgramHeaderB("PROG2", 40);

    struct Case {
        int command;
        std::function<void(CCalcSimulator&)> script;
        std::function<void(CLinkChannel&)> adjust;
        std::vector<long> ids;
        const char* why;
    } cases[] = {
        {kCmdReceive,
         [&](CCalcSimulator& s) { s.Request().SendPacket(header).ExpectByte(0x06).SendBytes(std::string(200, '\x55')); },
         [](CLinkChannel& link) { SetTiming(link, &CLinkTimings::answerTimeout, 300); }, {kMsgReceiveFailed},
         "garbage instead of data"},
        {kCmdReceive, [&](CCalcSimulator& s) { s.Request().SendPacket(header).ExpectByte(0x06); },
         [](CLinkChannel& link) {
             // Both waits are cut short because this calculator simply falls silent; the receive
             // fails once the time has run out.
             SetTiming(link, &CLinkTimings::packetStartTimeout, 300);
             SetTiming(link, &CLinkTimings::answerTimeout, 300);
         },
         {kMsgReceiveFailed},
         "a calculator that stops"},
        {kCmdReceive,
         [&](CCalcSimulator& s) {
             // The first program arrives complete and the second breaks off after its opening
             // bytes. The document count below must still be 2, so the complete program is not
             // kept either.
             s.Request()
                 .SendItem(ProgramHeaderB("PROG1", 4), {"\x41\x42\x43\xFF"})
                 .SendPacket(header)
                 .ExpectByte(0x06)
                 .SendBytes(":\x41\x42")
                 .CloseDevice();
         },
         nullptr, {kMsgReceiveFailed}, "a calculator that vanishes"},
        {kCmdSend, [](CCalcSimulator& s) { s.AnswerRequest().TakePacket(48).CloseDevice(); }, nullptr,
         {kMsgPrepareCalculator, kMsgSendFailed}, "vanishing during a send"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        CCalcSimulator calculator;
        ASSERT_TRUE(calculator.OpenPty());
        peer = &calculator;
        log = {};
        // Must be set before the command runs, because the hook reads it when the link is
        // prepared.
        adjust = c.adjust;
        c.script(calculator);
        ASSERT_TRUE(calculator.Start());
        messages.Clear();
        if (c.command == kCmdSend)
            SelectAll(saved);
        ASSERT_TRUE(Run(c.command));
        // The result is not checked, unlike in the other tests: a script cut off in
        // mid-conversation need not count as finished, and the checks below concern the program's
        // side.
        calculator.Finish(30000);
        EXPECT_EQ(messages.Ids(), c.ids);
        EXPECT_EQ(Catalogs()->Documents().size(), 2u);
        EXPECT_EQ(Snapshot(DocOf(saved)), savedBefore);
        EXPECT_EQ(Snapshot(DocOf(changed)), changedBefore);
        EXPECT_EQ(ProgressWindows(), 0);
        EXPECT_FALSE(CTransferRunner::IsRunning());
        EXPECT_TRUE(log.EndedRight());
    }
    adjust = nullptr;
    peer = &sim;
}

// Stops the calculator in the middle of a packet, looks at the progress window while another
// window repaints, then lets the receive finish.
TEST_F(TransferWindowTest, ProgressWindowInTheMiddleOfAReceive)
{
    frame->OnModelLine(kCmdModelLine2);
    // A window that must keep repainting while the transfer runs.
    CCatalogView* open = OpenData("familyb/values-sample.cat");
    ASSERT_NE(open, nullptr);
    CPaintCounter counter;
    // The list paints on its viewport, so the filter has to sit there to see paint events.
    open->ListBox()->viewport()->installEventFilter(&counter);

    const std::string name = "CIRC\xD0\xCE"; // the calculator's pi and theta
    // 3999 bytes of pattern and the closing 0xFF make the 4000 bytes that the header announces.
    const std::string data = Pattern(3999, 5) + "\xFF";
    const std::string framed = CCalcSimulator::Frame(data);
    // The calculator pauses inside a packet. With a short gap timeout the link would take that
    // pause for a failure before the window has been looked at.
    adjust = [](CLinkChannel& link) { SetTiming(link, &CLinkTimings::gapTimeout, 120000); };
    // The first 2001 framed bytes bring the position to at least 2000 of 4000, which the bar must
    // show as 50%. The hold follows here, and the rest is sent after the release.
    sim.Request().SendPacket(ProgramHeaderB(name, 4000)).ExpectByte(0x06).SendBytes(framed.substr(0, 2001));
    Hold(sim);
    sim.SendBytes(framed.substr(2001)).ExpectByte(0x06).SendEndB();
    ASSERT_TRUE(sim.Start());

    // Looks at the window from a timer, which only runs when the transfer
    // lets the program handle its events.
    QString text, bar;
    bool shot = false, looked = false;
    int paintsBefore = -1;
    QTimer watch;
    watch.setInterval(5);
    // Works in steps over several ticks: wait until the calculator is held and the position has
    // reached 2000, ask the list to repaint, wait until a paint has been counted, then take the
    // texts and the picture and release the calculator.
    QObject::connect(&watch, &QTimer::timeout, [&] {
        CProgressDialog* progress = CTransferRunner::Progress();
        if (!progress || !held || progress->Position() < 2000)
            return;
        if (paintsBefore < 0) {
            paintsBefore = counter.paints;
            // update() only schedules a paint. The paint itself comes from the event loop, so a
            // higher count on a later tick shows that the transfer lets events through.
            open->ListBox()->viewport()->update();
            return;
        }
        if (counter.paints == paintsBefore)
            return;
        watch.stop();
        looked = true;
        // Copied now because the window is gone by the time Run() returns and the checks are made.
        text = progress->Text();
        bar = progress->BarText();
        shot = SaveScreenshot(progress, "progress");
        Release();
    });
    watch.start();
    ASSERT_TRUE(Run(kCmdReceive));
    EXPECT_TRUE(sim.Finish(30000)) << sim.Failure();
    ASSERT_TRUE(looked);
    EXPECT_TRUE(shot);
    EXPECT_EQ(bar, "50%");
    const QStringList lines = text.split('\n');
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0], "Prijimam...");
    // The name as the catalog windows show it.
    EXPECT_TRUE(lines[1].contains(Q(ShownName(name, 4)))) << lines[1].toStdString();
    EXPECT_TRUE(lines[1].contains("CIRCπθ")) << lines[1].toStdString();
    EXPECT_TRUE(messages.Records().empty());
    ASSERT_EQ(Catalogs()->Documents().size(), 2u);
    EXPECT_EQ(DocOf(ViewOf(Catalogs()->Documents().back()))->Catalog().Items()->size(), 1u);
}

// Lets the open fail for three different reasons. Each needs its own message naming the port, and
// the progress window must not appear even briefly.
TEST_F(TransferWindowTest, PortThatCannotBeOpenedSaysWhyWithoutAProgressWindow)
{
    // Holds the simulator's port for the whole test, which is what makes the second case find it
    // busy.
    CLinkPort holder;
    ASSERT_EQ(holder.Open((sim.DevicePath() + ":9600").c_str()), PortOk);
    const std::string plainFile = dir.File("not-a-port");
    ASSERT_TRUE(WriteFileBytes(plainFile, "x"));
    struct Case {
        std::string port;
        long id;
        const char* why;
    } cases[] = {
        {dir.File("ttyUSB9"), kMsgPortMissing, "no such device"},
        {sim.DevicePath(), kMsgPortBusy, "another program has it"},
        {plainFile, kMsgPortNotSerial, "no serial port"},
    };
    bool progressSeen = false;
    CProgressWatch watch([&](CProgressDialog*) { progressSeen = true; });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // A non-empty portName takes the place of the simulator's path in the setup hook.
        portName = c.port;
        messages.Clear();
        ASSERT_TRUE(Run(kCmdReceive));
        ASSERT_EQ(messages.Ids(), std::vector<long>{c.id});
        EXPECT_NE(messages.Records().front().text.find(c.port), std::string::npos) << messages.Records().front().text;
        EXPECT_TRUE(Catalogs()->Documents().empty());
    }
    EXPECT_FALSE(progressSeen);
    EXPECT_EQ(ProgressWindows(), 0);
    portName.clear();
}

// Calls the runner directly to show that a screen capture has the same progress window and the
// same orderly end of the port as the other transfers.
TEST_F(TransferWindowTest, ScreenCaptureRunsThroughTheSameHelper)
{
    ScriptCalculatorScreen(sim, false);
    ASSERT_TRUE(sim.Start());
    QString text;
    CProgressWatch watch([&](CProgressDialog* progress) { text = progress->Text(); });
    CDibBlock bitmap;
    EXPECT_TRUE(CTransferRunner::Capture(frame, &bitmap));
    EXPECT_TRUE(sim.Finish(30000)) << sim.Failure();
    EXPECT_FALSE(bitmap.empty());
    EXPECT_TRUE(text.startsWith("Prenasim display")) << text.toStdString();
    EXPECT_EQ(ProgressWindows(), 0);
    EXPECT_TRUE(log.EndedRight());
    EXPECT_TRUE(messages.Records().empty());
}

// Hands over a file while a receive is waiting. It must not open during the transfer, and it must
// not be forgotten afterwards.
TEST_F(TransferWindowTest, FilesHandedOverByASecondCopyOpenAfterTheTransfer)
{
    sim.AwaitOpen();
    ASSERT_TRUE(sim.Start());
    // 99 cannot be the real number of documents, so finding 0 later shows both that the step ran
    // and that the file was not opened at that moment.
    size_t during = 99;
    CModalDriver driver;
    driver.Then([&](QWidget* progress) {
        app->app->OnArgumentsFromOtherCopy({DataPath("familyb/values-sample.cat")});
        during = Catalogs()->Documents().size();
        QTest::mouseClick(progress->findChild<QPushButton*>("2"), Qt::LeftButton);
    });
    A(kCmdReceive)->trigger();
    EXPECT_TRUE(driver.Done());
    EXPECT_EQ(during, 0u);
    EXPECT_TRUE(sim.Finish(30000)) << sim.Failure();
    // The file opens some time after the transfer has ended, so the test waits for the document
    // instead of looking once.
    EXPECT_TRUE(WaitUntil([&] { return Catalogs()->Documents().size() == 1; }));
    EXPECT_TRUE(messages.Records().empty());
}
