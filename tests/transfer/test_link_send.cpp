// Sending to a simulated calculator of either line: what arrives there,
// byte for byte, and how the answers of the calculator and of the user
// steer the send.

#include "support/LinkTestHelpers.h"

#include "items/CTelvaObject4.h"
#include "items/familyc/CTelvaObject5.h"
#include "items/familyc/CTelvaObject5Link.h"
#include "items/familyc/FamilyCTypes.h"
#include "transfer/LinkTransfer.h"
#include "platform/Messages.h"
#include "platform/TickCount.h"
#include "support/MessageRecorder.h"

#include <gtest/gtest.h>

namespace {

// Creates the item from its 48-byte header and then appends that same header, because creation
// alone leaves the item without headers; NothingToSendOpensNoPort relies on exactly that state.
// Each string in blocks becomes one data block, in order, so the vector decides how the data is
// divided inside the item.
CTelvaObject* MakeB(const std::string& header, const std::vector<std::string>& blocks)
{
    CTelvaObject* item = CreateFamilyBItem(reinterpret_cast<const uint8_t*>(header.data()), 48);
    EXPECT_NE(item, nullptr);
    item->AppendHeader(reinterpret_cast<const uint8_t*>(header.data()), 48, false);
    for (const std::string& b : blocks)
        item->AppendDataBlock(reinterpret_cast<const uint8_t*>(b.data()), static_cast<uint32_t>(b.size()));
    return item;
}

// The family C counterpart of MakeB, with a 38-byte header and at most one data block. The strings
// are built with explicit lengths because headers and data may contain zero bytes.
CTelvaObject* MakeC(const std::string& header, const std::string& data = "")
{
    CTelvaObject* item = CreateFamilyCItem(reinterpret_cast<const uint8_t*>(header.data()), 38);
    EXPECT_NE(item, nullptr);
    item->AppendHeader(reinterpret_cast<const uint8_t*>(header.data()), 38, false);
    // Empty data adds no block at all instead of a block of length 0, which is how the tests build
    // an item that consists of a header alone.
    if (!data.empty())
        item->AppendDataBlock(reinterpret_cast<const uint8_t*>(data.data()), static_cast<uint32_t>(data.size()));
    return item;
}

// As a catalog holds it: wrapped into its group, merged.
void Add(CItemList& list, CTelvaObject* item)
{
    // A failed ASSERT leaves just this helper, not the calling test. The tests that depend on
    // merging therefore check the size of the list themselves after adding.
    ASSERT_NE(AddOrMerge(&list, item->WrapForCatalog(), true), nullptr);
}

// Fixture for the tests that send through the one simulator of the base class. Tests that run
// several cases create their own simulator, list and mostly their own recorder for each case, so
// that the bytes and messages of one case cannot leak into the next.
struct SendTest : SimLinkTest {
    void SetUp() override
    {
        SimLinkTest::SetUp();
        // The remembered overwrite answer lives outside the fixture, so it is cleared here;
        // otherwise an answer given in an earlier test could steer this one.
        SetRememberedOverwriteAnswer(0);
    }
    void TearDown() override
    {
        // The items are destroyed explicitly, while the base fixture is still set up.
        DestroyItems(&items);
        SimLinkTest::TearDown();
    }

    // Hides the two-argument Send of the base class and supplies the list of the fixture, so tests
    // name just the model line.
    bool Send(ModelLine modelLine) { return SimLinkTest::Send(&items, modelLine); }

    CItemList items;
};

// As a string it can be both sent by the simulator and added to the expected bytes.
const std::string kAck(1, '\x06');

// The program's own model packet.
std::string MakeModelString()
{
    // The length 38 is passed on explicitly below, since a conversion from a plain char pointer
    // would stop at the first zero byte of the packet.
    uint8_t model[38];
    MakeFamilyCModelPacket(model);
    return std::string(reinterpret_cast<char*>(model), 38);
}

} // namespace

// The script gives the size of each expected packet and the final comparison checks the content.
// Each header is a packet of 48 bytes and each element one of 12, so the 1 x 2 matrix takes 48,
// 12, 12.
TEST_F(SendTest, FamilyBItemsArriveByteForByteWithTheEndPacket)
{
    std::string program = ProgramHeaderB("PROG1", 4);
    std::string code = "\x41\x89\x42\xFF";
    std::string list1 = ListHeaderB("List 1", "File 1", 2);
    std::string list2 = ListHeaderB("List 2", "File 1", 1);
    std::vector<std::string> l1 = {ElementB(1, 1, 1), ElementB(2, 1, 2)};
    std::vector<std::string> l2 = {ElementB(1, 1, 3)};
    std::string matrix = MatrixHeaderB("Mat A", 1, 2);
    std::vector<std::string> m = {ElementB(1, 1, 5), ElementB(1, 2, 6)};
    Add(items, MakeB(program, {code}));
    Add(items, MakeB(list1, l1));
    Add(items, MakeB(list2, l2));
    Add(items, MakeB(matrix, m));
    // Four items were added, but both lists belong to "File 1" and merge into one group, which
    // leaves the program, the list file and the matrix.
    ASSERT_EQ(items.size(), 3u);

    sim.AnswerRequest().TakePacket(48).TakePacket(4);
    sim.TakePacket(48).TakePacket(12).TakePacket(12).TakePacket(48).TakePacket(12);
    sim.TakePacket(48).TakePacket(12).TakePacket(12).ExpectBytes(CCalcSimulator::EndPacketB());
    ASSERT_TRUE(Send(ModelLine::Rk));
    ASSERT_TRUE(finished) << sim.Failure();
    EXPECT_TRUE(messages.Records().empty());
    // The leading 0x16 is the request that AnswerRequest waits for; the packets follow in the
    // order in which the items were added.
    EXPECT_EQ(sim.Received(), "\x16" + Packets(program, {code}) + Packets(list1, l1) + Packets(list2, l2) +
                                  Packets(matrix, m) + CCalcSimulator::EndPacketB());
    // The list file counted its lists as units.
    EXPECT_EQ(progress.texts.front(), "Odesilam data...");
}

// The rk-3100G keypad is an rk-3100/RKC-5600 calculator: no model packet,
// the family B end packet, names in its characters.
TEST_F(SendTest, TheRk3100GKeypadSpeaksTheRkConversation)
{
    std::string program = ProgramHeaderB("PROG1", 4);
    std::string code = "\x41\x89\x42\xFF";
    Add(items, MakeB(program, {code}));
    sim.AnswerRequest().TakePacket(48).TakePacket(4).ExpectBytes(CCalcSimulator::EndPacketB());
    ASSERT_TRUE(Send(ModelLine::Rk3100G));
    ASSERT_TRUE(finished) << sim.Failure();
    EXPECT_EQ(sim.Received(), "\x16" + Packets(program, {code}) + CCalcSimulator::EndPacketB());
    EXPECT_EQ(progress.nameFamily, ItemFamily::B);
    EXPECT_TRUE(messages.Records().empty());
}

// A backup differs from other items in two ways: its blocks are joined into one packet, and the
// conversation stops after it without the end packet.
TEST_F(SendTest, BackupSendsOnePacketOfItsPartsAndNoEndPacket)
{
    std::string data = Pattern(70000, 2);
    std::string header = BackupHeaderB("BACKUP", 70000);
    // The data is held as two blocks of 65000 and 5000 bytes, yet the script expects a single
    // packet of 70000. Sending block by block would fail here.
    Add(items, MakeB(header, {data.substr(0, 65000), data.substr(65000)}));
    sim.AnswerRequest().TakePacket(48).TakePacket(70000);
    ASSERT_TRUE(Send(ModelLine::Rk));
    ASSERT_TRUE(finished) << sim.Failure();
    EXPECT_EQ(sim.Received(), "\x16" + Packets(header, {data}));
}

// Each case runs the same conversation up to the 0x21 that the calculator gives for the second
// header, then branches on the button. The send counts as successful in all three cases, Cancel
// included.
TEST_F(SendTest, OverwriteAnswersOfTheUser)
{
    // One matrix item of three headers (merged); the calculator holds the
    // second one already.
    std::string h[3] = {MatrixHeaderB("Mat A", 1, 1), MatrixHeaderB("Mat B", 1, 1), MatrixHeaderB("Mat C", 1, 1)};
    std::string e[3] = {ElementB(1, 1, 1), ElementB(1, 1, 2), ElementB(1, 1, 3)};
    // The two flags describe what still travels after the answer. Yes sends the element of Mat B
    // and goes on, No leaves out that element but still sends Mat C, and Cancel ends the
    // conversation at once.
    struct Case {
        int button;
        std::string afterQuestion; // what the PC says after 0x21
        bool moreData;             // the second matrix's element follows
        bool rest;                 // the third matrix and the end packet follow
    } cases[] = {
        {IDYES, "\x06", true, true},
        {IDNO, "\x15", false, true},
        {IDCANCEL, "\x18", false, false},
    };
    for (const Case& c : cases) {
        CCalcSimulator peer;
        ASSERT_TRUE(peer.OpenPty());
        CItemList list;
        for (int i = 0; i < 3; ++i)
            Add(list, MakeB(h[i], {e[i]}));
        // Confirms that the three matrices became one item, so the question comes up in the middle
        // of an item and not between two.
        ASSERT_EQ(list.size(), 1u);
        peer.AnswerRequest().TakePacket(48).TakePacket(12).TakePacket(48, 0x21);
        peer.ExpectBytes(c.afterQuestion);
        std::string want = "\x16" + Packets(h[0], {e[0]}) + CCalcSimulator::Frame(h[1]) + c.afterQuestion;
        // The calculator confirms 0x06 and 0x15 with an acknowledgement that the PC reads before
        // going on. After 0x18 the script ends, so nothing may be sent back.
        if (c.button != IDCANCEL)
            peer.SendBytes(kAck);
        if (c.moreData) {
            peer.TakePacket(12);
            want += CCalcSimulator::Frame(e[1]);
        }
        if (c.rest) {
            peer.TakePacket(48).TakePacket(12).ExpectBytes(CCalcSimulator::EndPacketB());
            want += Packets(h[2], {e[2]}) + CCalcSimulator::EndPacketB();
        }
        CMessageRecorder recorder;
        recorder.Answer(c.button);
        SimRun run = SendToSim(peer, ModelLine::Rk, &progress, &list);
        EXPECT_TRUE(run.ok) << c.button;
        EXPECT_TRUE(run.finished) << c.button << ": " << peer.Failure();
        EXPECT_EQ(peer.Received(), want) << c.button;
        // Exactly one question per case: the first and third headers are accepted by the
        // calculator without asking.
        ASSERT_EQ(recorder.Ids(), std::vector<long>{6101});
        EXPECT_EQ(recorder.Records()[0].text, "\u00A0\u00A0\u00A0Přepsat Mat B ?");
        EXPECT_EQ(recorder.Records()[0].buttons, MB_YESNOCANCEL);
        DestroyItems(&list);
    }
}

TEST_F(SendTest, DeclinedMemberOfAGroupSkipsItsOtherHeaders)
{
    // Two lists in a list file, the first of two headers; the calculator
    // declines the first header: that list sends nothing more, the next
    // list goes on, and Cancel at the next question stops everything.
    std::string a1 = ListHeaderB("List 1", "File 1", 1), a2 = ListHeaderB("List 2", "File 1", 1);
    std::string b1 = ListHeaderB("List 1", "File 2", 1);
    std::string e = ElementB(1, 1, 7);
    Add(items, MakeB(a1, {e}));
    Add(items, MakeB(a2, {e}));
    Add(items, MakeB(b1, {e}));
    ASSERT_EQ(items.size(), 1u);
    // The answers are used in order: No goes to the question about a1 and Cancel to the one about
    // b1. No question is asked about a2, because its header is not sent.
    messages.Answer(IDNO);
    messages.Answer(IDCANCEL);
    sim.AnswerRequest().TakePacket(48, 0x21).ExpectByte(0x15).SendBytes(kAck);
    sim.TakePacket(48, 0x21).ExpectByte(0x18);
    ASSERT_TRUE(Send(ModelLine::Rk));
    ASSERT_TRUE(finished) << sim.Failure();
    // No end packet after the Cancel inside the group.
    EXPECT_EQ(sim.Received(), "\x16" + CCalcSimulator::Frame(a1) + "\x15" + CCalcSimulator::Frame(b1) + "\x18");
    EXPECT_EQ(messages.Ids(), (std::vector<long>{6101, 6101}));
}

// Any of these answers to a header ends the send with a failure and its own message. The second
// program is in the list to prove that nothing follows: the received bytes stop after the header
// of PROG1.
TEST_F(SendTest, RefusalsOfTheCalculatorEndTheSend)
{
    struct Case {
        uint8_t answer;
        long id;
    } cases[] = {{0x22, 6024}, {0x24, 6023}, {0x2B, 6026}, {0x3F, 6025}, {0x41, 6022}};
    for (const Case& c : cases) {
        CCalcSimulator peer;
        ASSERT_TRUE(peer.OpenPty());
        CItemList list;
        Add(list, MakeB(ProgramHeaderB("PROG1", 4), {"\x41\x42\x43\xFF"}));
        Add(list, MakeB(ProgramHeaderB("PROG2", 4), {"\x41\x42\x43\xFF"}));
        peer.AnswerRequest().TakePacket(48, c.answer);
        CMessageRecorder recorder;
        SimRun run = SendToSim(peer, ModelLine::Rk, &progress, &list);
        EXPECT_FALSE(run.ok);
        // The send fails while the script still runs to its end, so the failure comes from the
        // answer and not from a conversation that went wrong.
        EXPECT_TRUE(run.finished) << peer.Failure();
        EXPECT_EQ(peer.Received(), "\x16" + CCalcSimulator::Frame(ProgramHeaderB("PROG1", 4))) << int(c.answer);
        EXPECT_EQ(recorder.Ids(), std::vector<long>{c.id}) << int(c.answer);
        DestroyItems(&list);
    }
}

// The header is accepted and the device then closes, so the 4000 data bytes (3999 of pattern and
// the final 0xFF) have no receiver. The send has to return false with one message instead of
// waiting on.
TEST_F(SendTest, DeviceVanishingMidSendEndsWithTheFailureText)
{
    Add(items, MakeB(ProgramHeaderB("PROG1", 4000), {Pattern(3999, 1) + "\xFF"}));
    sim.AnswerRequest().TakePacket(48).CloseDevice();
    EXPECT_FALSE(Send(ModelLine::Rk));
    EXPECT_EQ(messages.Ids(), std::vector<long>{6022});
}

TEST_F(SendTest, NoCalculatorFailsAfterTheHandshakeTimeout)
{
    Add(items, MakeB(ProgramHeaderB("PROG1", 4), {"\x41\x42\x43\xFF"}));
    // Shortens the handshake timeout to 200 ms, which keeps the test quick and gives the elapsed
    // time below a known lower limit.
    adjust = [](CLinkChannel& link) { SetTiming(link, &CLinkTimings::handshakeTimeout, 200); };
    // The simulator waits for the port to be opened and does not answer the request, so the
    // timeout is the sole way out.
    sim.AwaitOpen();
    uint32_t start = GetTickCount();
    EXPECT_FALSE(Send(ModelLine::Rk));
    // The unsigned subtraction stays right even if the tick counter wraps between the two
    // readings.
    EXPECT_GE(GetTickCount() - start, 200u);
    EXPECT_EQ(messages.Ids(), std::vector<long>{6022});
    EXPECT_EQ(sim.Received(), "\x16");
}

// A list whose items hold no headers is a success without work: Send returns true, and neither a
// port is opened nor a byte sent.
TEST_F(SendTest, NothingToSendOpensNoPort)
{
    // Calls the factory directly, without the AppendHeader step of MakeB, and the next line
    // bypasses Add, so the item stays without headers.
    auto* group = CreateFamilyBItem(reinterpret_cast<const uint8_t*>(ListHeaderB("L", "File 1", 1).data()), 48);
    items.push_back(group);  // a list without headers
    ASSERT_TRUE(Send(ModelLine::Rk));
    EXPECT_EQ(sim.OpenCount(), 0);
    EXPECT_EQ(sim.Received(), "");
}

// --- SYMBOLA RK line ---------------------------------------------------

TEST_F(SendTest, FamilyCItemsWithModelPacketAndEnd)
{
    // 10 zero bytes, "A+B" and a closing zero make 14 bytes, the size that TakePacket(14) expects
    // below. The explicit counts are needed because a literal would end at its first zero.
    std::string programData = std::string(10, '\0') + "A+B" + std::string(1, '\0');
    std::string program = McsHeaderC(1, "PROG1", "", static_cast<uint32_t>(programData.size()));
    std::string listData = Pattern(30, 1);
    std::string list1 = McsHeaderC(5, "1LIST1", "FILE01", 30);
    std::string list2 = McsHeaderC(5, "1LIST2", "FILE01", 30);
    std::string backupData = Pattern(200, 3);
    std::string backup = BackupHeaderC("MAIN", 200);
    Add(items, MakeC(program, programData));
    Add(items, MakeC(list1, listData));
    Add(items, MakeC(list2, listData));
    Add(items, MakeC(backup, backupData));
    // The two lists share FILE01 and merge, so four added items give three entries.
    ASSERT_EQ(items.size(), 3u);

    uint8_t model[38];
    MakeFamilyCModelPacket(model);
    std::string ours(reinterpret_cast<char*>(model), 38);
    std::string theirs = CCalcSimulator::ModelPacket("038400", 'N');
    std::string end = CCalcSimulator::EndBlockC();
    sim.AnswerRequest().TakeModel();
    sim.TakePacket(38).TakePacket(14);
    sim.TakePacket(38).TakePacket(30).TakePacket(38).TakePacket(30);
    sim.TakePacket(38).TakePacket(200).ExpectPacket(38, &end);
    ASSERT_TRUE(Send(ModelLine::Symbola));
    ASSERT_TRUE(finished) << sim.Failure();
    EXPECT_TRUE(messages.Records().empty());
    // The literal is split after \xFF because a hex escape takes in every hex digit that follows,
    // and the "038" would become part of it. The parts have 10 and 11 characters, together the 21
    // compared.
    EXPECT_EQ(ours.substr(0, 21), std::string("MDL1QM271\xFF" "038400N0.34", 21));
    EXPECT_EQ(sim.Received(), "\x16" + CCalcSimulator::Frame(ours) + kAck + Packets(program, {programData}) +
                                  Packets(list1, {listData}) + Packets(list2, {listData}) +
                                  Packets(backup, {backupData}) + CCalcSimulator::Frame(end));
}

// Declining D_MEM1 does not skip the header of D_MEMG1, unlike the lists of one list file. When
// the calculator answers that header with 0x21, the PC replies without asking: 0x06 if the user
// chose Yes for D_MEM1, 0x15 if he chose No or was not asked.
TEST_F(SendTest, DynamicGraphMemoryFollowsTheDynamicMemorysAnswer)
{
    std::string mem = McsHeaderC(0xFE, "D_MEM1", "DYNA", 8);
    std::string graph = McsHeaderC(0xFE, "D_MEMG1", "DYNA", 8);
    std::string data = Pattern(8, 1);
    struct Case {
        int button;           // answer to the question about D_MEM1; 0: no question before
        std::string graphSays; // what the PC says about D_MEMG1
    } cases[] = {{IDYES, "\x06"}, {IDNO, "\x15"}, {0, "\x15"}};
    for (const Case& c : cases) {
        // SetUp clears the remembered answer once per test, but the cases share one test, so the
        // Yes of the first case would otherwise still be in force in the later ones.
        SetRememberedOverwriteAnswer(0);
        CCalcSimulator peer;
        ASSERT_TRUE(peer.OpenPty());
        CItemList list;
        Add(list, MakeC(mem, data));
        Add(list, MakeC(graph, data));
        // Both memories have to be in one item, since the answer for the first decides about the
        // second.
        ASSERT_EQ(list.size(), 1u);
        peer.AnswerRequest().TakeModel();
        std::string want = "\x16" + CCalcSimulator::Frame(MakeModelString()) + kAck;
        if (c.button) {
            peer.TakePacket(38, 0x21).ExpectByte(c.button == IDYES ? 0x06 : 0x15).SendBytes(kAck);
            want += CCalcSimulator::Frame(mem) + (c.button == IDYES ? "\x06" : "\x15");
            if (c.button == IDYES) {
                peer.TakePacket(8);
                want += CCalcSimulator::Frame(data);
            }
        } else {
            // With button 0 the calculator accepts D_MEM1 directly. Its 8 bytes arrive, but no
            // answer exists that D_MEMG1 could follow, so the PC declines that one.
            peer.TakePacket(38).TakePacket(8);
            want += Packets(mem, {data});
        }
        // The dynamic graph memory is never asked about; the calculator's
        // reply to the PC's answer is read in both cases.
        peer.TakePacket(38, 0x21).ExpectBytes(c.graphSays).SendBytes(kAck);
        want += CCalcSimulator::Frame(graph) + c.graphSays;
        if (c.graphSays == "\x06") {
            peer.TakePacket(8);
            want += CCalcSimulator::Frame(data);
        }
        std::string end = CCalcSimulator::EndBlockC();
        peer.ExpectPacket(38, &end);
        want += CCalcSimulator::Frame(end);

        CMessageRecorder recorder;
        if (c.button)
            recorder.Answer(c.button);
        SimRun run = SendToSim(peer, ModelLine::Symbola, &progress, &list);
        EXPECT_TRUE(run.ok) << c.button;
        EXPECT_TRUE(run.finished) << c.button << ": " << peer.Failure();
        EXPECT_EQ(peer.Received(), want) << c.button;
        // One question at most, even though the calculator reports 0x21 twice in the Yes and No
        // cases.
        EXPECT_EQ(recorder.Ids().size(), c.button ? 1u : 0u);
        DestroyItems(&list);
    }
}

// Cancel at the first header ends the conversation with 0x18. PROG2 and the end packet both stay
// unsent, and Send still returns true.
TEST_F(SendTest, CancelAtTheQuestionStopsWithoutEnd1)
{
    std::string data = std::string(10, '\0') + "A" + std::string(1, '\0');
    std::string p1 = McsHeaderC(1, "PROG1", "", 12), p2 = McsHeaderC(1, "PROG2", "", 12);
    Add(items, MakeC(p1, data));
    Add(items, MakeC(p2, data));
    messages.Answer(IDCANCEL);
    sim.AnswerRequest().TakeModel().TakePacket(38, 0x21).ExpectByte(0x18);
    ASSERT_TRUE(Send(ModelLine::Symbola));
    ASSERT_TRUE(finished) << sim.Failure();
    EXPECT_EQ(sim.Received(), "\x16" + CCalcSimulator::Frame(MakeModelString()) + kAck + CCalcSimulator::Frame(p1) +
                                  "\x18");
    EXPECT_EQ(messages.Ids(), std::vector<long>{6101});
}

TEST_F(SendTest, EquationSendsItsResultHeaderAndTheSpecialItsHeaderOnly)
{
    std::string coef = McsHeaderC(6, "POLYCOEF", "", 24);
    std::string data = Pattern(24, 6);
    // The result header is not added to the list; the send derives it from the header of the item.
    // Here it is rebuilt for comparison: bytes 5 to 8 become zero and bytes 14 to 17 become
    // "RSLT". Both replacements keep the length at 38.
    std::string result = coef;
    result.replace(5, 4, std::string(4, '\0'));
    result.replace(14, 4, "RSLT");
    // 6 + 8 + 24 bytes give the 38 of a header. MakeC gets no data for it, so no data packet may
    // follow.
    std::string special = std::string("SET1\x01\x02", 6) + Name("Y=Data", 8) + std::string(24, '\xFF');
    Add(items, MakeC(coef, data));
    Add(items, MakeC(special));
    std::string end = CCalcSimulator::EndBlockC();
    sim.AnswerRequest().TakeModel();
    // In order: the equation header, its 24 data bytes, the derived result header, the special
    // header and the end packet. Neither the result nor the special header is followed by data.
    sim.TakePacket(38).TakePacket(24).TakePacket(38).TakePacket(38).ExpectPacket(38, &end);
    ASSERT_TRUE(Send(ModelLine::Symbola));
    ASSERT_TRUE(finished) << sim.Failure();
    EXPECT_EQ(sim.Received(), "\x16" + CCalcSimulator::Frame(MakeModelString()) + kAck + Packets(coef, {data}) +
                                  CCalcSimulator::Frame(result) + CCalcSimulator::Frame(special) +
                                  CCalcSimulator::Frame(end));
}

TEST_F(SendTest, SymbolaLineIsPacedByteByByte)
{
    std::string special = std::string("SET1\x01\x02", 6) + Name("Y=Data", 8) + std::string(24, '\xFF');
    Add(items, MakeC(special));
    adjust = [](CLinkChannel&) {};
    std::string end = CCalcSimulator::EndBlockC();
    sim.AnswerRequest().TakeModel().TakePacket(38).ExpectPacket(38, &end);
    // The channel is built by hand here, because the pause belongs to the setup and must be set
    // before the channel is constructed from it.
    CLinkSetup setup = SimSetup(sim, ModelLine::Symbola);
    setup.bytePause = 2;
    CLinkChannel link(setup, &progress);
    FastTimings(link);
    // The simulator has to be running before SendTransfer, which waits for its answers. The clock
    // is read after this step, so starting the simulator does not count towards the measured time.
    ASSERT_TRUE(sim.Start());
    uint32_t start = GetTickCount();
    ASSERT_TRUE(SendTransfer(link, &items));
    uint32_t elapsed = GetTickCount() - start;
    ASSERT_TRUE(sim.Finish()) << sim.Failure();
    // 0x16, three packets of 40 bytes and one 0x06, each byte 2 ms or more.
    size_t sent = sim.Received().size();
    // A 38-byte packet takes 40 bytes on the line. The model, special and end packets make 120,
    // and with 0x16 and 0x06 the total is 122 bytes, so at least 244 ms must pass.
    EXPECT_EQ(sent, 1u + 40 * 3 + 1);
    EXPECT_GE(elapsed, 2u * static_cast<uint32_t>(sent));
}

TEST_F(SendTest, CalculatorDecliningAHeaderSkipsOnlyItsData)
{
    // The calculator itself says 0x15 (no question): that header's data
    // stays behind, the next header goes on. Family B: one matrix item of
    // three headers; family C: a list file, whose declined member ends.
    std::string h[3] = {MatrixHeaderB("Mat A", 1, 1), MatrixHeaderB("Mat B", 1, 1), MatrixHeaderB("Mat C", 1, 1)};
    std::string e[3] = {ElementB(1, 1, 1), ElementB(1, 1, 2), ElementB(1, 1, 3)};
    for (int i = 0; i < 3; ++i)
        Add(items, MakeB(h[i], {e[i]}));
    ASSERT_EQ(items.size(), 1u);
    // After the 0x15 of the calculator the PC sends no reply of its own and goes straight to the
    // next header. An answering byte is sent just after 0x21.
    sim.AnswerRequest().TakePacket(48).TakePacket(12).TakePacket(48, 0x15);
    sim.TakePacket(48).TakePacket(12).ExpectBytes(CCalcSimulator::EndPacketB());
    ASSERT_TRUE(Send(ModelLine::Rk));
    ASSERT_TRUE(finished) << sim.Failure();
    EXPECT_EQ(sim.Received(), "\x16" + Packets(h[0], {e[0]}) + CCalcSimulator::Frame(h[1]) + Packets(h[2], {e[2]}) +
                                  CCalcSimulator::EndPacketB());
    EXPECT_TRUE(messages.Records().empty());

    // In family C the two lists of the list file are one member of two
    // headers: declining the first skips the second, the program after
    // the group goes on.
    CCalcSimulator peer;
    ASSERT_TRUE(peer.OpenPty());
    std::string data = Pattern(30, 1);
    std::string l1 = McsHeaderC(5, "1LIST1", "FILE01", 30), l2 = McsHeaderC(5, "1LIST2", "FILE01", 30);
    std::string programData = std::string(10, '\0') + "A" + std::string(1, '\0');
    std::string program = McsHeaderC(1, "PROG1", "", 12);
    CItemList list;
    Add(list, MakeC(l1, data));
    Add(list, MakeC(l2, data));
    Add(list, MakeC(program, programData));
    // The two lists form one entry and the program another, so the script can show where the
    // skipping ends.
    ASSERT_EQ(list.size(), 2u);
    std::string end = CCalcSimulator::EndBlockC();
    // The single declined header stands for the whole list file: the next packet is already the
    // program header, followed by its 12 bytes.
    peer.AnswerRequest().TakeModel().TakePacket(38, 0x15).TakePacket(38).TakePacket(12).ExpectPacket(38, &end);
    SimRun run = SendToSim(peer, ModelLine::Symbola, &progress, &list);
    EXPECT_TRUE(run.ok);
    EXPECT_TRUE(run.finished) << peer.Failure();
    EXPECT_EQ(peer.Received(), "\x16" + CCalcSimulator::Frame(MakeModelString()) + kAck + CCalcSimulator::Frame(l1) +
                                   Packets(program, {programData}) + CCalcSimulator::Frame(end));
    EXPECT_TRUE(messages.Records().empty());
    DestroyItems(&list);
}

// The first list is accepted and sent in full before the question about the second, so the Cancel
// falls inside a group that is already partly transferred. What was sent stays sent, and the
// program in the next entry is not started.
TEST_F(SendTest, CancelInsideAListFileStopsTheWholeSendWithoutEnd1)
{
    std::string data = Pattern(30, 2);
    std::string l1 = McsHeaderC(5, "1LIST1", "FILE01", 30), l2 = McsHeaderC(5, "1LIST2", "FILE01", 30);
    std::string programData = std::string(10, '\0') + "A" + std::string(1, '\0');
    Add(items, MakeC(l1, data));
    Add(items, MakeC(l2, data));
    Add(items, MakeC(McsHeaderC(1, "PROG1", "", 12), programData));
    ASSERT_EQ(items.size(), 2u);
    messages.Answer(IDCANCEL);
    sim.AnswerRequest().TakeModel().TakePacket(38).TakePacket(30).TakePacket(38, 0x21).ExpectByte(0x18);
    ASSERT_TRUE(Send(ModelLine::Symbola));
    ASSERT_TRUE(finished) << sim.Failure();
    // Nothing after the 0x18: not the program after the group, no END1.
    EXPECT_EQ(sim.Received(), "\x16" + CCalcSimulator::Frame(MakeModelString()) + kAck + Packets(l1, {data}) +
                                  CCalcSimulator::Frame(l2) + "\x18");
    EXPECT_EQ(messages.Ids(), std::vector<long>{6101});
}
