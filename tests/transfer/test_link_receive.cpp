// Receiving from a simulated calculator of either line, byte for byte,
// with the faults a calculator (or a cable) can bring.

#include "support/LinkTestHelpers.h"

#include "catalog/ItemFiles.h"
#include "link/CLinkPort.h"
#include "transfer/LinkTransfer.h"
#include "platform/TickCount.h"
#include "support/MessageRecorder.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace {

// Plays scripted calculators against the receiving side of the link and checks the bytes the
// calculator got back, the items that came out and the message ids recorded. A test first queues
// its script on the simulator, then runs the transfer, and only then reads `finished`, `list`,
// `messages` and `progress`. Tests with a table of cases build one simulator per case instead of
// using the shared `sim`. ReadAsFile() puts the packets of a good transfer through the raw file
// reader, and both ways of reading must give the same dump. The capture tests work alike, with a
// bitmap in place of the list.
struct ReceiveTest : SimLinkTest {
    // What a file read makes of the same packet stream.
    std::string ReadAsFile(const std::string& stream)
    {
        CTempDir dir;
        std::string path = dir.File("same.tlv");
        EXPECT_TRUE(WriteFileBytes(path, stream));
        CItemList* read = ReadRawItemFile(path);
        // A failed read becomes a text of its own, so the caller's EXPECT_EQ shows it as a
        // difference and DumpList() is not handed a null list.
        if (!read)
            return "(unreadable)";
        std::string dump = DumpList(read);
        DestroyList(read);
        return dump;
    }
};

std::string Acks(int n)
{
    // A negative count would turn into a huge size_t here and make std::string throw.
    return std::string(static_cast<size_t>(n), '\x06');
}

} // namespace

// Sends grouped lists, a list without a group and single items in one transfer, because merging
// must happen while receiving just as it does in a file read.
TEST_F(ReceiveTest, FamilyBItemsArriveByteForByteAndMergeAsAFileRead)
{
    std::string program = ProgramHeaderB("PROG1", 6);
    // Five bytes and the closing 0xFF make the 6 data bytes the header announces.
    std::string programData = std::string("\x41\x89\x42\x0D\x43", 5) + "\xFF";
    std::string list1 = ListHeaderB("List 1", "File 1", 2);
    std::string list2 = ListHeaderB("List 2", "File 1", 1);
    std::string plain = ListHeaderB("List 3", "", 1);
    std::string matrix = MatrixHeaderB("Mat A", 1, 2);
    // The first two numbers are the element's place, counted from 1: the list of two runs (1, 1),
    // (2, 1) and the 1 x 2 matrix below runs (1, 1), (1, 2). The third number differs in all six
    // elements, so a swapped block shows in the dump.
    std::vector<std::string> l1 = {ElementB(1, 1, 1), ElementB(2, 1, 2)};
    std::vector<std::string> l2 = {ElementB(1, 1, 3)};
    std::vector<std::string> l3 = {ElementB(1, 1, 4)};
    std::vector<std::string> m = {ElementB(1, 1, 5), ElementB(1, 2, 6)};
    sim.Request()
        .SendItem(program, {programData})
        .SendItem(list1, l1)
        .SendItem(list2, l2)
        .SendItem(plain, l3)
        .SendItem(matrix, m)
        .SendEndB();
    ASSERT_TRUE(Receive());
    ASSERT_TRUE(finished) << sim.Failure();
    EXPECT_TRUE(messages.Records().empty());
    // 0x13, then one 0x06 per header and per data packet; the end packet
    // is not answered.
    EXPECT_EQ(sim.Received(), "\x13" + Acks(5 + 2 + 1 + 1 + 2 + 1));

    ASSERT_NE(list, nullptr);
    // Five items were sent and four remain: the lists of "File 1" share one entry, while "List 3"
    // has an empty group name and stays on its own.
    ASSERT_EQ(list->size(), 4u);
    EXPECT_EQ(Dump((*list)[0]), "CTlv4ProgramFile{H" + program + "B" + programData + "}");
    // Both lists of "File 1" are one list item (two headers) in the list file.
    EXPECT_EQ(Dump((*list)[1]), "CTlv4ListFile{[CTlv4List{H" + list1 + "H" + list2 + "B" + l1[0] + "B" + l1[1] +
                                    "B" + l2[0] + "}]}");
    EXPECT_EQ(Dump((*list)[2]), "CTlv4List{H" + plain + "B" + l3[0] + "}");
    EXPECT_EQ(Dump((*list)[3]), "CTlv4Matrix{H" + matrix + "B" + m[0] + "B" + m[1] + "}");

    // Holds just what the calculator sent. The 0x13 and the 0x06 bytes travel the other way and
    // have no place in a file.
    std::string stream = Packets(program, {programData}) + Packets(list1, l1) + Packets(list2, l2) +
                         Packets(plain, l3) + Packets(matrix, m) + CCalcSimulator::EndPacketB();
    EXPECT_EQ(ReadAsFile(stream), DumpList(list));
}

// The script sends no end packet, so the receiver must conclude from the backup itself that
// nothing follows. If it waited for another header, none would come.
TEST_F(ReceiveTest, BackupEndsTheTransferWithoutAnEndPacket)
{
    // 70000 bytes: one packet, kept as parts of 65000 and 5000 bytes.
    std::string data = Pattern(70000, 9);
    std::string header = BackupHeaderB("BACKUP", 70000);
    sim.Request().SendItem(header, {data});
    ASSERT_TRUE(Receive());
    ASSERT_TRUE(finished) << sim.Failure();
    // One 0x06 answers the header and one the whole 70000 bytes: the split into two blocks exists
    // in the stored item, not on the wire.
    EXPECT_EQ(sim.Received(), "\x13\x06\x06");
    ASSERT_EQ(list->size(), 1u);
    EXPECT_EQ(Dump((*list)[0]), "CTlv4BackUp{H" + header + "B" + data.substr(0, 65000) + "B" + data.substr(65000) + "}");
    // The highest position equals the size of the data, so header and framing bytes are not
    // counted in it.
    EXPECT_EQ(progress.maxPosition, 70000u);
}

// An end packet in place of the first header is a success without items: the list exists and is
// empty, whereas the failed receives below leave it null.
TEST_F(ReceiveTest, FirstHeaderEndGivesAnEmptyList)
{
    sim.Request().SendEndB();
    ASSERT_TRUE(Receive());
    ASSERT_TRUE(finished) << sim.Failure();
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->empty());
    EXPECT_EQ(sim.Received(), "\x13");
    EXPECT_TRUE(messages.Records().empty());
}

// Each of these is answered with 0x22 and reported as message 6024. The screen image is refused
// only because items are being received; a capture takes such a header.
TEST_F(ReceiveTest, RefusedFirstHeaders)
{
    // The first header has 6 + 42 = 48 bytes, the others 4 + 34 and 2 + 36 = 38. The explicit
    // lengths keep the zero bytes inside the literals, where a plain conversion from const char*
    // would stop.
    struct Case {
        std::string header;
        std::string why;
    } cases[] = {
        {std::string("QQQ\0PG", 6) + std::string(42, '\xFF'), "no tag of any line"},
        {std::string("DD\x01\x00", 4) + std::string(34, '\xFF'), "a screen image"},
        {std::string("BU", 2) + std::string(36, '\xFF'), "a wire-level backup outside a transfer of all"},
    };
    for (const Case& c : cases) {
        CCalcSimulator peer;
        ASSERT_TRUE(peer.OpenPty());
        peer.Request().SendPacket(c.header).ExpectByte(0x22);
        EXPECT_EQ(RefusedReceive(peer, &progress, c.why), std::vector<long>{6024}) << c.why;
    }
}

// The reverse of the refused screen image: a program header, fine for a receive of items, gets
// 0x22 from a capture, and the bitmap stays empty.
TEST_F(ReceiveTest, CaptureRefusesAnythingButAScreen)
{
    sim.Request().SendPacket(ProgramHeaderB("PROG1", 4)).ExpectByte(0x22);
    CDibBlock bitmap;
    SimRun run = CaptureFromSim(sim, &progress, &bitmap);
    EXPECT_FALSE(run.ok);
    EXPECT_TRUE(bitmap.empty());
    EXPECT_TRUE(run.finished) << sim.Failure();
    EXPECT_EQ(messages.Ids(), std::vector<long>{6024});
    // Capture runs at 9600 baud whatever the settings say.
    EXPECT_EQ(sim.LastBaud(), 9600u);
}

// PROG1 is complete and acknowledged when the data of PROG2 fails its checksum. The answer is then
// 0x2B instead of 0x06, and PROG1 is given up too, since a failed receive hands over no list.
TEST_F(ReceiveTest, WrongChecksumInDataEndsWithSumErrorAndNoItems)
{
    sim.Request()
        .SendItem(ProgramHeaderB("PROG1", 4), {"\x41\x42\x43\xFF"})
        .SendPacket(ProgramHeaderB("PROG2", 4))
        .ExpectByte(0x06)
        .SendPacket("\x41\x42\x43\xFF", CCalcSimulator::packetBadChecksum)
        .ExpectByte(0x2B);
    EXPECT_FALSE(Receive());
    EXPECT_TRUE(finished) << sim.Failure();
    EXPECT_EQ(list, nullptr);
    EXPECT_EQ(messages.Ids(), std::vector<long>{6026});
}

// The size is judged from the header alone: 0x24 takes the place of the 0x06 that would let the
// data follow.
TEST_F(ReceiveTest, AbsurdSizesAreRefusedBeforeAnythingIsTaken)
{
    // Four 0xFF bytes announce 4294967295 bytes. The matrix has 65535 x 65535 = 4294836225
    // elements, which still fits 32 bits, but multiplied by an element size of two or more it does
    // not, and a wrapped product could pass for a small size.
    struct Case {
        std::string header;
        std::string why;
    } cases[] = {
        {std::string("TXT\0PG", 6) + std::string(4, '\xFF') + std::string(38, '\xFF'), "a program of 4 GB"},
        {BackupHeaderB("BACKUP", 0xFFFFFFFD), "a backup of 4 GB"},
        {ListHeaderB("List 1", "", 16001), "a list of 16001 elements"},
        {MatrixHeaderB("Mat A", 0xFFFF, 0xFFFF), "a matrix of 65535 x 65535"},
    };
    for (const Case& c : cases) {
        CCalcSimulator peer;
        ASSERT_TRUE(peer.OpenPty());
        peer.Request().SendPacket(c.header).ExpectByte(0x24);
        EXPECT_EQ(RefusedReceive(peer, &progress, c.why), std::vector<long>{6023}) << c.why;
        // No 0x06 may stand between the two bytes: the header must not be acknowledged first and
        // refused later.
        EXPECT_EQ(peer.Received(), "\x13\x24") << c.why;
    }
}

// After a complete item an unknown tag ends the transfer as a success, while an unknown tag in
// first place is refused with 0x22.
TEST_F(ReceiveTest, NextHeaderNoClassTakesEndsUnansweredWithWhatCame)
{
    std::string program = ProgramHeaderB("PROG1", 4);
    sim.Request()
        .SendItem(program, {"\x41\x42\x43\xFF"})
        .SendPacket(std::string("XYZ\0PG", 6) + std::string(42, '\xFF'));
    ASSERT_TRUE(Receive());
    ASSERT_TRUE(finished) << sim.Failure();
    // Both 0x06 belong to PROG1, one for its header and one for its data. The XYZ header gets no
    // answer, not even a refusal.
    EXPECT_EQ(sim.Received(), "\x13\x06\x06");
    ASSERT_EQ(list->size(), 1u);
    EXPECT_EQ(Dump((*list)[0]), "CTlv4ProgramFile{H" + program + "B\x41\x42\x43\xFF}");
}

TEST_F(ReceiveTest, GarbageInsteadOfDataEndsAfterTheAnswerTimeout)
{
    // Keeps the wait for a valid answer short. The hook has to be in place before Receive() runs.
    adjust = [](CLinkChannel& link) { SetTiming(link, &CLinkTimings::answerTimeout, 300); };
    // None of the 200 bytes is the ':' that opens a packet, so the receiver finds no beginning of
    // the data it waits for.
    sim.Request().SendPacket(ProgramHeaderB("PROG1", 4)).ExpectByte(0x06).SendBytes(std::string(200, '\x55'));
    EXPECT_FALSE(Receive());
    EXPECT_EQ(list, nullptr);
    EXPECT_EQ(messages.Ids(), std::vector<long>{6021});
}

TEST_F(ReceiveTest, DeviceVanishingMidTransferLeavesNothing)
{
    // PROG2 announces 40 bytes, but the device closes after the ':' and two of them, in the middle
    // of the packet. PROG1 was complete by then and is dropped as well.
    sim.Request()
        .SendItem(ProgramHeaderB("PROG1", 4), {"\x41\x42\x43\xFF"})
        .SendPacket(ProgramHeaderB("PROG2", 40))
        .ExpectByte(0x06)
        .SendBytes(":\x41\x42")
        .CloseDevice();
    EXPECT_FALSE(Receive());
    EXPECT_EQ(list, nullptr);
    EXPECT_EQ(messages.Ids(), std::vector<long>{6021});
}

TEST_F(ReceiveTest, CancelDuringTheTransferIsSilent)
{
    progress.cancelAfter = 40;
    // The calculator never sends the data: only "Storno" ends the wait.
    sim.Request().SendPacket(ProgramHeaderB("PROG1", 4)).ExpectByte(0x06);
    // A cancel leaves no list, just like a fault, but it is the user's own doing and so brings no
    // message.
    EXPECT_FALSE(Receive());
    EXPECT_EQ(list, nullptr);
    EXPECT_TRUE(messages.Records().empty());
}

// --- SYMBOLA RK line ---------------------------------------------------

namespace {

std::string ProgramDataC(const std::string& tokens)
{
    // "A+B" gives 8 + 2 + 3 + 1 = 14 bytes. Callers take the capacity for the header from the size
    // of this result, so the two agree.
    return std::string(8, '\0') + std::string(2, '\0') + tokens + std::string(1, '\0');
}

} // namespace

TEST_F(ReceiveTest, FamilyCItemsAfterTheModelPacketByteForByte)
{
    std::string programData = ProgramDataC("A+B");
    std::string program = McsHeaderC(1, "PROG1", "", static_cast<uint32_t>(programData.size()));
    std::string listData = Pattern(30, 4);
    std::string list1 = McsHeaderC(5, "1LIST1", "", 30);
    std::string backupData = Pattern(300, 5);
    std::string backup = BackupHeaderC("MAIN", 300);
    std::string model = CCalcSimulator::ModelPacket("038400", 'N');
    sim.Request()
        .SendModel("038400", 'N', 0x06)
        .SendItem(program, {programData})
        .SendItem(list1, {listData})
        .SendItem(backup, {backupData})
        .SendEndC();
    ASSERT_TRUE(Receive(ModelLine::Symbola));
    ASSERT_TRUE(finished) << sim.Failure();
    EXPECT_TRUE(messages.Records().empty());
    // The calculator gets its own model packet back as an echo, then one 0x06, then six more for
    // three headers and three data packets. The end block is not answered.
    EXPECT_EQ(sim.Received(), "\x13" + CCalcSimulator::Frame(model) + "\x06" + Acks(6));
    // The model packet names 38400, the speed the port already has, so there is no reason to open
    // it again.
    EXPECT_EQ(sim.OpenCount(), 1);

    ASSERT_EQ(list->size(), 3u);
    EXPECT_EQ(Dump((*list)[0]), "CTlv5ProgramFile{H" + program + "B" + programData + "}");
    EXPECT_EQ(Dump((*list)[1]), "CTlv5List{H" + list1 + "B" + listData + "}");
    EXPECT_EQ(Dump((*list)[2]), "CTlv5BackUp{H" + backup + "B" + backupData + "}");

    // The model packet belongs to the link alone and is left out here; the file read must still
    // give the same items.
    std::string stream = Packets(program, {programData}) + Packets(list1, {listData}) +
                         Packets(backup, {backupData}) + CCalcSimulator::Frame(CCalcSimulator::EndBlockC());
    EXPECT_EQ(ReadAsFile(stream), DumpList(list));
}

// What came decides the characters of the names the progress shows, not
// the line the settings expected.
TEST_F(ReceiveTest, ProgressNamesAreInTheLineOfWhatCame)
{
    std::string programData = ProgramDataC("A+B");
    std::string program = McsHeaderC(1, "PROG1", "", static_cast<uint32_t>(programData.size()));
    sim.Request().SendModel("038400", 'N', 0x06).SendItem(program, {programData}).SendEndC();
    // The settings expect the Rk line, although the script sends a model packet and a program of
    // the other line.
    ASSERT_TRUE(Receive(ModelLine::Rk));
    ASSERT_TRUE(finished) << sim.Failure();
    ASSERT_EQ(list->size(), 1u);
    EXPECT_EQ(progress.nameFamily, ItemFamily::C);
    // back() on an empty vector is undefined, so the test has to stop here if no text was shown.
    ASSERT_FALSE(progress.texts.empty());
    EXPECT_NE(progress.texts.back().find("PROG1"), std::string::npos) << progress.texts.back();
}

TEST_F(ReceiveTest, EquationCoefficientsAndResultArriveAsOneEquation)
{
    // The calculator sends an equation's coefficients and its (solved)
    // result matrix; both are headers of one equation item.
    std::string coefData = Pattern(24, 7), resultData = Pattern(12, 8);
    std::string coef = McsHeaderC(6, "POLYCOEF", "", 24), result = McsHeaderC(6, "POLYRSLT", "", 12);
    sim.Request().SendModel("038400", 'N', 0x06).SendItem(coef, {coefData}).SendItem(result, {resultData}).SendEndC();
    ASSERT_TRUE(Receive(ModelLine::Symbola));
    ASSERT_TRUE(finished) << sim.Failure();
    EXPECT_TRUE(messages.Records().empty());
    ASSERT_EQ(list->size(), 1u);
    // Both headers precede both blocks in the merged item, so a block finds its header by
    // position: the 24 bytes belong to POLYCOEF, the 12 after them to POLYRSLT.
    EXPECT_EQ(Dump((*list)[0]), "CTlv5Equation{H" + coef + "H" + result + "B" + coefData + "B" + resultData + "}");
    std::string stream = Packets(coef, {coefData}) + Packets(result, {resultData}) +
                         CCalcSimulator::Frame(CCalcSimulator::EndBlockC());
    EXPECT_EQ(ReadAsFile(stream), DumpList(list));
}

TEST_F(ReceiveTest, SpeedChangeReopensThePortBeforeTheNextHeader)
{
    std::string programData = ProgramDataC("X");
    std::string program = McsHeaderC(1, "PROG1", "", static_cast<uint32_t>(programData.size()));
    // The calculator answers the echo with 0x15 and its model packet names 009600. The port must
    // run at 9600 before the program header arrives, or those bytes would be read at the wrong
    // speed.
    sim.Request().SendModel("009600", 'E', 0x15).SendItem(program, {programData}).SendEndC();
    ASSERT_TRUE(Receive(ModelLine::Symbola));
    ASSERT_TRUE(finished) << sim.Failure();
    EXPECT_TRUE(messages.Records().empty());
    // Opened at 38400, reopened at the calculator's 9600.
    EXPECT_EQ(sim.OpenCount(), 2);
    EXPECT_EQ(sim.LastBaud(), 9600u);
    ASSERT_EQ(list->size(), 1u);
    EXPECT_EQ(Dump((*list)[0]), "CTlv5ProgramFile{H" + program + "B" + programData + "}");
}

// The byte that follows the echo decides: 0x22 ends the transfer with 6024, 0x15 makes the speed
// field count, so that an unusable speed ends it with 6030, and 0x07 lets it go on.
TEST_F(ReceiveTest, ModelPacketOutcomes)
{
    struct Case {
        std::string speed;
        uint8_t answer;
        bool ok;
        std::vector<long> ids;
        std::string why;
    } cases[] = {
        {"038400", 0x22, false, {6024}, "the calculator refuses the echo"},
        {"03A400", 0x15, false, {6030}, "a speed that is no number"},
        {"000007", 0x15, false, {6030}, "a speed the port cannot do"},
        {"038400", 0x07, true, {}, "another accepted answer goes on without a reply"},
    };
    for (const Case& c : cases) {
        CCalcSimulator peer;
        ASSERT_TRUE(peer.OpenPty());
        std::string model = CCalcSimulator::ModelPacket(c.speed, 'N');
        // The echo must repeat the 38 bytes of the model packet unchanged before the script gives
        // the answer of the case.
        peer.Request().SendPacket(model).ExpectPacket(38, &model).SendBytes(std::string(1, char(c.answer)));
        // After 0x15 the program still sends its 0x06 before it gives up on the speed; after 0x22
        // the script expects nothing more from it.
        if (c.ok)
            peer.SendEndC();
        else if (c.answer == 0x15)
            peer.ExpectByte(0x06);
        CMessageRecorder recorder;
        CItemList* got = nullptr;
        SimRun run = ReceiveFromSim(peer, ModelLine::Symbola, &progress, &got);
        EXPECT_EQ(run.ok, c.ok) << c.why;
        EXPECT_TRUE(run.finished) << c.why << ": " << peer.Failure();
        EXPECT_EQ(recorder.Ids(), c.ids) << c.why;
        EXPECT_TRUE(run.closed);
        // The accepted case sends its end block right after the model exchange, so a list that
        // exists must be empty. The test owns it and has to destroy it.
        if (got) {
            EXPECT_TRUE(got->empty());
            DestroyList(got);
        }
    }
}

TEST_F(ReceiveTest, FamilyCEdges)
{
    std::string programData = ProgramDataC("A");
    std::string program = McsHeaderC(1, "PROG1", "", static_cast<uint32_t>(programData.size()));
    struct Case {
        // The lambdas capture by reference and run in the loop below, while `program` and
        // `programData` are still alive.
        std::function<void(CCalcSimulator&)> script;
        bool ok;
        size_t items;
        std::string received;
        std::vector<long> ids;
        std::string why;
    } cases[] = {
        {[&](CCalcSimulator& s) { s.SendModel("038400", 'N', 0x06).SendEndC(); }, true, 0,
         "\x13" + CCalcSimulator::Frame(CCalcSimulator::ModelPacket("038400", 'N')) + "\x06", {},
         "END1 right after the model packet"},
        {[&](CCalcSimulator& s) {
             // The unknown type follows a complete item, so the receive succeeds with that one
             // item, as it does for an unknown tag of the other line.
             s.SendItem(program, {programData}).SendPacket(McsHeaderC(3, "X", "", 4));
         },
         true, 1, "\x13\x06\x06", {}, "a type outside the table is left unanswered"},
        {[&](CCalcSimulator& s) { s.SendPacket(McsHeaderC(1, "PROG1", "", 0xFFFFFFFF)).ExpectByte(0x24); }, false, 0,
         "\x13\x24", {6023}, "4 GB announced"},
        {[&](CCalcSimulator& s) { s.SendItem(program, {programData}).SendEndC(); }, true, 1, "\x13\x06\x06", {},
         "no model packet: the items of the line all the same"},
    };
    for (const Case& c : cases) {
        CCalcSimulator peer;
        ASSERT_TRUE(peer.OpenPty());
        peer.Request();
        c.script(peer);
        CMessageRecorder recorder;
        CItemList* got = nullptr;
        SimRun run = ReceiveFromSim(peer, ModelLine::Symbola, &progress, &got);
        EXPECT_EQ(run.ok, c.ok) << c.why;
        EXPECT_TRUE(run.finished) << c.why << ": " << peer.Failure();
        EXPECT_EQ(peer.Received(), c.received) << c.why;
        EXPECT_EQ(recorder.Ids(), c.ids) << c.why;
        // A success must give a list even when it holds 0 items, as in the END1 case; a failure
        // must leave the pointer null.
        if (c.ok) {
            ASSERT_NE(got, nullptr) << c.why;
            EXPECT_EQ(got->size(), c.items) << c.why;
            DestroyList(got);
        } else {
            EXPECT_EQ(got, nullptr) << c.why;
        }
    }
}

// --- Screen capture -------------------------------------------------------

namespace {

// A screen header: rows, columns, scan from row 0 along the rows.
std::string ScreenHeader(const char* code, uint8_t rows, uint8_t columns, uint8_t planes = 0xFF)
{
    // Fields not written below stay 0xFF, and so does byte 8 when `planes` is left at its default.
    // `code` must have exactly two characters: replace() would otherwise change the length and
    // shift what follows.
    std::string header(38, '\xFF');
    header.replace(0, 2, code);
    header[2] = static_cast<char>(rows);
    header[3] = static_cast<char>(columns);
    header[4] = 1;
    header[5] = 'R';
    header[8] = static_cast<char>(planes);
    return header;
}

// A colour plane: its colour byte travels outside the checksum.
std::string PlanePacket(uint8_t colour, const std::string& bits)
{
    // The order matters: Frame() computes the checksum over the bits alone, and the colour goes in
    // behind the leading ':' afterwards. Framing both together would let the checksum cover the
    // colour.
    std::string framed = CCalcSimulator::Frame(bits);
    framed.insert(1, 1, static_cast<char>(colour));
    return framed;
}

} // namespace

TEST_F(ReceiveTest, CaptureOfAMonochromeAndAColourScreen)
{
    // Sizes are counted in units of 4 bytes. At 1 bit, 16 columns take 2 bytes, padded to one
    // unit: (8 + 2 + 10) * 4 = 80. At 4 bits they take 8 bytes, two units: (16 + 16 + 10) * 4 =
    // 168.
    struct Case {
        std::string header;
        std::vector<std::string> packets; // framed
        size_t bitmapSize;
    } cases[] = {
        // 8 x 16 at 1 bit: rows of 4 bytes, 2 colours.
        {ScreenHeader("DD", 8, 16), {CCalcSimulator::Frame(Pattern(16, 1))}, (1 * 8 + 2 + 10) * 4},
        // Two planes of 8 x 16 at 4 bits; each packet's first bytes (the
        // colour byte outside the checksum among them) trickle in.
        {ScreenHeader("DC", 8, 16, 2), {PlanePacket(1, Pattern(16, 2)), PlanePacket(4, Pattern(16, 3))},
         (2 * 8 + 16 + 10) * 4},
    };
    for (const Case& c : cases) {
        CCalcSimulator peer;
        ASSERT_TRUE(peer.OpenPty());
        peer.Request().SendPacket(c.header).ExpectByte(0x06);
        // Slowing down the first four bytes makes them arrive in pieces, so the receiver has to
        // put the start of a packet together from several reads. The rest follows at full speed,
        // and each packet must get its own 0x06.
        for (const std::string& p : c.packets)
            peer.Pace(2000).SendBytes(p.substr(0, 4)).Pace(0).SendBytes(p.substr(4)).ExpectByte(0x06);
        CMessageRecorder recorder;
        CDibBlock bitmap;
        SimRun run = CaptureFromSim(peer, &progress, &bitmap);
        EXPECT_TRUE(run.ok) << c.header.substr(0, 2);
        EXPECT_TRUE(run.finished) << peer.Failure();
        EXPECT_TRUE(recorder.Records().empty());
        EXPECT_EQ(bitmap.size(), c.bitmapSize) << c.header.substr(0, 2);
        EXPECT_EQ(peer.LastBaud(), 9600u);
    }
}

TEST_F(ReceiveTest, CaptureGivesUpWhenTheScreenDoesNotFollowWithin2000ms)
{
    // The header comes; its data never does. The capture's own limit
    // applies, not the six minutes of a receive.
    sim.Request().SendPacket(ScreenHeader("DD", 8, 16)).ExpectByte(0x06);
    CLinkChannel link(SimSetup(sim, ModelLine::Rk), &progress);
    FastTimings(link);
    ASSERT_TRUE(sim.Start());
    uint32_t start = GetTickCount();
    CDibBlock bitmap;
    EXPECT_FALSE(CaptureTransfer(link, &bitmap));
    // Unsigned subtraction stays right when the tick counter wraps: from 0xFFFFFF00 to 0x00000800
    // it gives 0x900, that is 2304 ms.
    uint32_t elapsed = GetTickCount() - start;
    EXPECT_GE(elapsed, 2000u);
    // Leaves a slow machine 6 seconds of room and is still far below the 360000 ms of a receive.
    EXPECT_LT(elapsed, 8000u);
    EXPECT_TRUE(sim.Finish()) << sim.Failure();
    EXPECT_EQ(messages.Ids(), std::vector<long>{6021});
}
