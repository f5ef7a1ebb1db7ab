// Family A items over a real pseudo-terminal with the calculator
// simulator: what the program answers to every packet and header, and
// what arrives in the end.

#include "support/LinkTestHelpers.h"
#include "test_familya_support.h"

#include "transfer/LinkTransfer.h"
#include "support/MessageRecorder.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Plays the calculator's side of a transfer and checks the receiving program from outside. A test
// first scripts the simulator with a request, then packets paired with the answer bytes they must
// get, and only then runs the receive, which consumes that script. Afterwards it checks that the
// script finished, which bytes the program sent, which objects came out and which messages were
// raised. The sent bytes begin with 0x13, followed by one 0x06 for each accepted header or packet,
// so a dropped or extra answer changes the expected string.
struct FamilyALinkTest : SimLinkTest {
    // Header and packets the calculator sends, each answered 0x06.
    void Send(const std::string& header, const std::vector<std::string>& packets)
    {
        sim.SendPacket(header).ExpectByte(0x06);
        for (const std::string& p : packets)
            sim.SendPacket(p).ExpectByte(0x06);
    }
};

// The column goes before the row, the same order as offsets 4 and 5 of the matrix header. The two
// leading zero bytes are part of the packet.
std::string MatrixElement(int column, int row, uint8_t seed)
{
    return fa::Byte(0) + fa::Byte(0) + fa::Byte(column) + fa::Byte(row) + fa::LongNumber(seed);
}

} // namespace

TEST_F(FamilyALinkTest, MatrixOfTwoByThreeTakesSevenPacketsTheLastTheEndPacket)
{
    std::vector<std::string> packets;
    // Rows run fastest, and the seed 10 * c + r makes each element distinct: 11, 12, 21, 22, 31,
    // 32. These 6 elements and the end packet make the 7 packets.
    for (int c = 1; c <= 3; ++c)
        for (int r = 1; r <= 2; ++r)
            packets.push_back(MatrixElement(c, r, static_cast<uint8_t>(10 * c + r)));
    packets.push_back(fa::End(14));
    sim.Request();
    Send(fa::Header("M1", {{4, fa::Byte(3)}, {5, fa::Byte(2)}}), packets);
    ASSERT_TRUE(Receive());
    ASSERT_TRUE(finished) << sim.Failure();
    // 0x13, then one 0x06 for the header and for each of the 7 packets.
    EXPECT_EQ(sim.Received(), "\x13" + std::string(8, '\x06'));
    EXPECT_TRUE(messages.Records().empty());
    // The fatal assertions stop the test here, before a null or empty list would be dereferenced
    // below.
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->size(), 1u);
    CTelvaObject* matrix = list->front();
    EXPECT_STREQ(matrix->GetClassName(), "CTlv4Matrix");
    EXPECT_EQ(matrix->GetDataBlockCount(), 6);
    // The stored object holds rows before columns, two bytes each, the reverse of the one-byte
    // sizes in the received header.
    EXPECT_EQ(fa::Field(matrix, 0, 6, 4), Big(2, 2) + Big(3, 2));
    // The progress runs over the expected size: 7 packets of 14 bytes.
    EXPECT_EQ(progress.high, 7u * 14);
}

TEST_F(FamilyALinkTest, ProgramOfLengthZeroExpectsNoDataPacket)
{
    // Nothing follows the header; waiting for a packet would hang until
    // the time-out.
    sim.Request().SendPacket(fa::Header("P1", {{2, Big(0, 3)}})).ExpectByte(0x06);
    ASSERT_TRUE(Receive());
    ASSERT_TRUE(finished) << sim.Failure();
    EXPECT_EQ(sim.Received(), "\x13\x06");
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->size(), 1u);
    // The block is not empty although no data arrived: it holds the single byte 0xFF.
    EXPECT_EQ(fa::BlockBytes(list->front(), 0), "\xFF");
}

TEST_F(FamilyALinkTest, DisplayMemoryArrivesButBringsNothing)
{
    std::vector<std::string> packets;
    for (int i = 0; i < 3; ++i)
        packets.push_back(fa::Byte(0) + fa::Byte(0) + fa::ShortNumber(static_cast<uint8_t>(i)));
    sim.Request();
    // The count 3 at offset 4 decides how many packets follow. No end packet is sent, so the
    // answers are one for the header and three for the packets.
    Send(fa::Header("DM", {{2, "R8"}, {4, Big(3, 2)}}), packets);
    ASSERT_TRUE(Receive());
    ASSERT_TRUE(finished) << sim.Failure();
    EXPECT_EQ(sim.Received(), "\x13" + std::string(4, '\x06'));
    // No list at all: the receive ends without a document and without
    // "Nevybraná data".
    EXPECT_EQ(list, nullptr);
    EXPECT_TRUE(messages.Records().empty());
}

TEST_F(FamilyALinkTest, HeadersUntilTheEndHeaderAreAnsweredOneByOne)
{
    sim.Request();
    // The size at offset 2 is two more than the data sent: 4 for these two bytes, 3 for the single
    // byte of the next item.
    Send(fa::Header("FN", {{2, Big(4, 3)}, {7, Name("ONE", 8)}}), {"\x31\xFF"});
    Send(fa::Header("FN", {{2, Big(3, 3)}, {7, Name("TWO", 8)}}), {"\xFF"});
    sim.SendPacket(fa::End(38)).ExpectByte(0x06);
    ASSERT_TRUE(Receive());
    ASSERT_TRUE(finished) << sim.Failure();
    EXPECT_EQ(sim.Received(), "\x13" + std::string(5, '\x06'));
    ASSERT_NE(list, nullptr);
    // Both items land in one object with two headers, not in two list entries.
    ASSERT_EQ(list->size(), 1u);
    EXPECT_EQ(list->front()->GetHeaderCount(), 2);
    EXPECT_EQ(fa::Field(list->front(), 1, 10, 8), Name("TWO", 8));
}

TEST_F(FamilyALinkTest, AFormulaThatLooksLikeAnEndPacketDoesNotStopTheTransfer)
{
    // "Y1=f4" travels as 0x17, 0xFF; the calculator goes on with the next
    // function and expects every header and packet answered.
    sim.Request();
    Send(fa::Header("GA", {{2, Big(4, 3)}}), {"\x17\xFF"});
    Send(fa::Header("GA", {{2, Big(4, 3)}}), {"X\xFF"});
    sim.SendPacket(fa::End(38)).ExpectByte(0x06);
    ASSERT_TRUE(Receive());
    ASSERT_TRUE(finished) << sim.Failure();
    EXPECT_EQ(sim.Received(), "\x13" + std::string(5, '\x06'));
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->size(), 1u);
    // The two "GA" headers are gathered under one child, so a transfer cut short at the first
    // formula would show up as a header count of 1.
    CTelvaObject* functions = fa::OnlyChild(list->front());
    ASSERT_NE(functions, nullptr);
    EXPECT_EQ(functions->GetHeaderCount(), 2);
    EXPECT_TRUE(messages.Records().empty());
}

TEST_F(FamilyALinkTest, TransferOfAllWithItsMembers)
{
    // 2 + 36 gives 38 bytes, the size passed for the end header in the other tests, but with 0x17
    // twice at the front.
    const std::string alEnd = "\x17\x17" + std::string(36, '\xFF');
    sim.Request();
    Send(fa::Header("AL"), {});
    Send(fa::Header("P1", {{2, Big(4, 3)}}), {"\x41\xFF"});
    // The matrix closes with its own 14-byte end packet, which must not end the whole transfer.
    Send(fa::Header("M1", {{4, fa::Byte(1)}, {5, fa::Byte(1)}}), {MatrixElement(1, 1, 5), fa::End(14)});
    Send(fa::Header("BU", {{2, "TYPEA01"}}), {std::string(8128, '\x5A')});
    sim.SendPacket(alEnd).ExpectByte(0x06);
    ASSERT_TRUE(Receive());
    ASSERT_TRUE(finished) << sim.Failure();
    // Nine answers: 1 for "AL", 2 for the program, 3 for the matrix, 2 for "BU" and 1 for the end.
    EXPECT_EQ(sim.Received(), "\x13" + std::string(9, '\x06'));
    ASSERT_NE(list, nullptr);
    // The "BU" member is received and answered in full but adds no object, and no message reports
    // it.
    ASSERT_EQ(list->size(), 2u);
    EXPECT_STREQ(list->at(0)->GetClassName(), "CTlv4ProgramFile");
    EXPECT_STREQ(list->at(1)->GetClassName(), "CTlv4Matrix");
    EXPECT_TRUE(messages.Records().empty());
    // The progress counts packets for a transfer of all.
    EXPECT_EQ(progress.high, 0u);
}

TEST_F(FamilyALinkTest, RefusalsOnTheLink)
{
    auto element = [](int i) { return fa::Byte(0) + fa::Byte(0) + fa::ShortNumber(static_cast<uint8_t>(i)); };
    struct Case {
        std::function<void(CCalcSimulator&)> script; // up to the refused packet
        // Sent after the script's last 0x06: the refused header or packet is acknowledged first
        // and refused by a second byte.
        uint8_t answer;
        long message;
        const char* why;
    } cases[] = {
        {[](CCalcSimulator& p) { p.SendPacket(fa::Header("AM", {{4, Big(16001, 2)}})).ExpectByte(0x06); },
         0x24, 6023, "16001 variables announced"},
        {[&](CCalcSimulator& p) {
             p.SendPacket(fa::Header("AM", {{2, "R8"}, {4, Big(29, 2)}})).ExpectByte(0x06);
             // The loop includes the 29th variable, since it too gets 0x06 before the refusal.
             for (int i = 0; i < 29; ++i)
                 p.SendPacket(element(i)).ExpectByte(0x06);
         },
         0x22, 6024, "a 29th variable"},
        {[](CCalcSimulator& p) {
             for (int i = 0; i < 27; ++i) {
                 p.SendPacket(fa::Header("MA", {{4, fa::Byte(1)}, {5, fa::Byte(1)}})).ExpectByte(0x06);
                 // The 27th matrix is refused on its header, so no element follows it. The 26
                 // before it are one header and one element each, with no end packet between them.
                 if (i < 26)
                     p.SendPacket(MatrixElement(1, 1, static_cast<uint8_t>(i))).ExpectByte(0x06);
             }
         },
         0x22, 6024, "a 27th matrix"},
        {[](CCalcSimulator& p) {
             p.SendPacket(fa::Header("AL")).ExpectByte(0x06);
             p.SendPacket(fa::Header("ZZ")).ExpectByte(0x06);
         },
         0x22, 6024, "a member of no known code"},
        {[](CCalcSimulator& p) {
             // The two sizes add up to 1 + 1 = 2, while the announced 5 leaves 3 bytes of data
             // after the usual two are taken off.
             p.SendPacket(fa::Header("F6", {{2, Big(5, 3)}, {7, Big(1, 2) + Big(1, 2)}}))
                 .ExpectByte(0x06);
         },
         0x22, 6024, "function sizes that do not fill the packet"},
    };
    for (const Case& c : cases) {
        // Each case gets its own simulator, so no script or answer is carried over from the case
        // before.
        CCalcSimulator peer;
        ASSERT_TRUE(peer.OpenPty());
        peer.Request();
        c.script(peer);
        peer.ExpectByte(c.answer);
        // Comparing the whole vector also fails when a refusal raises a second message.
        EXPECT_EQ(RefusedReceive(peer, &progress, c.why), std::vector<long>{c.message}) << c.why;
    }
}

TEST_F(FamilyALinkTest, CaptureOfAScreenWithoutRowsIsRefused)
{
    sim.Request()
        .SendPacket(fa::Header("DD", {{2, fa::Byte(0)}, {3, fa::Byte(128)}, {4, fa::Byte(0)}, {5, "R"}}))
        .ExpectByte(0x06)
        .ExpectByte(0x22);
    CDibBlock bitmap;
    SimRun run = CaptureFromSim(sim, &progress, &bitmap);
    EXPECT_FALSE(run.ok);
    EXPECT_TRUE(bitmap.empty());
    // The receive fails, yet the script must still run to its end, which tells a refusal from a
    // broken exchange.
    EXPECT_TRUE(run.finished) << sim.Failure();
    EXPECT_EQ(messages.Ids(), std::vector<long>{6024});
}
