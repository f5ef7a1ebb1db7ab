// Every item class of the hand-made fixture files, both ways over the
// link: the simulated calculator sends what the file holds and the program
// must receive exactly the items a file read makes; the program sends
// those items back and the calculator must get every packet of them.

#include "LinkTestHelpers.h"

#include "items/ItemFiles.h"
#include "link/LinkTransfer.h"
#include "support/MessageRecorder.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace {

struct Fixture {
    const char* file;
    int family;
};

const Fixture kFixtures[] = {
    {"familyb/values-sample.tlv", 4},   {"familyb/images-picture.tlv", 4}, {"familyb/texts-memories.tlv", 4},
    {"familyb/whole-document.tlv", 4},  {"familyc/items.tlv", 5},          {"familyc/backup.tlv", 5},
};

void Leaves(const CItemList& list, std::vector<CTelvaObject*>& out)
{
    for (CTelvaObject* item : list) {
        if (item->GetChildCount() > 0)
            Leaves(*item->GetChildren(), out);
        else
            out.push_back(item);
    }
}

// The packets a calculator receives for the items, in the order of the
// list, groups by their members: each header, then one packet per record
// made of the record's blocks. (A raw file frames large records of several
// parts with another checksum, so this is built here.)
std::string ExpectedStream(const CItemList& list, int family)
{
    std::vector<CTelvaObject*> leaves;
    Leaves(list, leaves);
    std::string out;
    for (CTelvaObject* item : leaves) {
        for (int h = 0; h < item->GetHeaderCount(); ++h) {
            uint16_t size = 0;
            const uint8_t* header = item->GetHeader(h, &size);
            out += CCalcSimulator::Frame(std::string(reinterpret_cast<const char*>(header), size));
            for (int r = 0; r < item->GetRecordCount(h); ++r) {
                std::string packet;
                int first = item->GetFirstBlock(h, r);
                for (int i = 0; i < item->GetRecordBlockCount(h, r); ++i) {
                    uint32_t n = 0;
                    const uint8_t* block = item->GetDataBlock(first + i, &n);
                    packet.append(reinterpret_cast<const char*>(block), n);
                }
                if (!packet.empty())
                    out += CCalcSimulator::Frame(packet);
            }
        }
    }
    if (family == 5)
        return out + CCalcSimulator::Frame(CCalcSimulator::EndBlockC());
    return list.back()->NeedsEndPacket() ? out + CCalcSimulator::EndPacketB() : out;
}

} // namespace

TEST(LinkRoundTrip, EveryFixtureItemBothWays)
{
    for (const Fixture& f : kFixtures) {
        SCOPED_TRACE(f.file);
        CMessageRecorder messages;
        std::string path = std::string(VX380_TEST_DATA) + "/" + f.file;
        CItemList* fromFile = ReadRawItemFile(path);
        ASSERT_NE(fromFile, nullptr);
        ASSERT_FALSE(fromFile->empty());
        ASSERT_EQ(fromFile->front()->GetFamily(), f.family);
        int modelLine = f.family == 5 ? 3 : 2;

        // The calculator sends.
        CCalcSimulator sender;
        ASSERT_TRUE(sender.OpenPty());
        sender.SendList(*fromFile, f.family);
        CTestProgress progress;
        CItemList* received = nullptr;
        {
            CLinkChannel link(SimSetup(sender, modelLine), &progress);
            FastTimings(link);
            ASSERT_TRUE(sender.Start());
            EXPECT_TRUE(ReceiveTransfer(link, &received));
            EXPECT_TRUE(sender.Finish()) << sender.Failure();
        }
        ASSERT_NE(received, nullptr);
        EXPECT_EQ(DumpList(received), DumpList(fromFile));

        // The program sends the received items back.
        CCalcSimulator taker;
        ASSERT_TRUE(taker.OpenPty());
        taker.ReceiveAll(f.family);
        {
            CLinkChannel link(SimSetup(taker, modelLine), &progress);
            FastTimings(link);
            ASSERT_TRUE(taker.Start());
            EXPECT_TRUE(SendTransfer(link, received));
            EXPECT_TRUE(taker.Finish()) << taker.Failure();
        }
        EXPECT_EQ(taker.ReceivedStream(), ExpectedStream(*received, f.family));
        std::vector<CTelvaObject*> leaves;
        Leaves(*received, leaves);
        EXPECT_GT(taker.Packets().size(), leaves.size());
        EXPECT_TRUE(messages.Records().empty());

        // Where no record has large parts the calculator holds what a raw
        // file of the items holds, byte for byte.
        CTempDir dir;
        std::string written = dir.File("written.tlv");
        if (WriteRawItemFile(written, received) && std::string(f.file).find("texts-memories") == std::string::npos) {
            EXPECT_EQ(taker.ReceivedStream(), ReadFileBytes(written));
        }

        DestroyList(received);
        DestroyList(fromFile);
    }
}
