// An empty rk-3100/RKC-5600 program (capacity 2: no data bytes at all) is
// data like any other: it comes over the link, goes back, and keeps its
// place among the other programs of its item in both file forms.

#include "support/LinkTestHelpers.h"

#include "items/CTelvaObject4.h"
#include "catalog/ItemFiles.h"
#include "transfer/LinkTransfer.h"
#include "support/MessageRecorder.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace {

// One program item holding the empty program between two others, as a
// merge makes it: the blocks belong to the headers by their position.
CItemList* ThreePrograms(std::string* headers)
{
    headers[0] = ProgramHeaderB("FIRST", 3);
    headers[1] = ProgramHeaderB("EMPTY", 0);
    headers[2] = ProgramHeaderB("LAST", 4);
    const std::string data[3] = {"\x41\x42\xFF", "", "\x43\x89\x44\xFF"};
    auto* list = new CItemList;
    for (int i = 0; i < 3; ++i) {
        const auto* h = reinterpret_cast<const uint8_t*>(headers[i].data());
        CTelvaObject* item = CreateFamilyBItem(h, 48);
        EXPECT_NE(item, nullptr);
        if (!item)
            break;
        item->AppendHeader(h, 48, false);
        EXPECT_GE(item->AppendDataBlock(reinterpret_cast<const uint8_t*>(data[i].data()),
                                        static_cast<uint32_t>(data[i].size())),
                  0);
        EXPECT_NE(AddOrMerge(list, item->WrapForCatalog(), true), nullptr);
    }
    return list;
}

} // namespace

TEST(EmptyProgram, TravelsBothWaysAndKeepsItsPlaceInFiles)
{
    CMessageRecorder messages;
    std::string h[3];
    CItemList* items = ThreePrograms(h);
    ASSERT_EQ(items->size(), 1u);
    ASSERT_EQ((*items)[0]->GetHeaderCount(), 3);
    ASSERT_EQ((*items)[0]->GetDataBlockCount(), 3);
    const std::string want = DumpList(items);

    // The calculator sends the three: the empty one has no data packet.
    CCalcSimulator sender;
    ASSERT_TRUE(sender.OpenPty());
    sender.SendList(*items, ItemFamily::B);
    CTestProgress progress;
    CItemList* received = nullptr;
    SimRun in = ReceiveFromSim(sender, ModelLine::Rk, &progress, &received);
    EXPECT_TRUE(in.ok);
    EXPECT_TRUE(in.finished) << sender.Failure();
    ASSERT_NE(received, nullptr);
    EXPECT_EQ(DumpList(received), want);
    // 0x13, the three headers and the two data packets.
    EXPECT_EQ(sender.Received(), "\x13" + std::string(5, '\x06'));

    // The program sends them back exactly so.
    CCalcSimulator taker;
    ASSERT_TRUE(taker.OpenPty());
    taker.ReceiveAll(ItemFamily::B);
    SimRun out = SendToSim(taker, ModelLine::Rk, &progress, received);
    EXPECT_TRUE(out.ok);
    EXPECT_TRUE(out.finished) << taker.Failure();
    const std::string stream = Packets(h[0], {"\x41\x42\xFF"}) + CCalcSimulator::Frame(h[1]) +
                               Packets(h[2], {"\x43\x89\x44\xFF"}) + CCalcSimulator::EndPacketB();
    EXPECT_EQ(taker.ReceivedStream(), stream);

    // Both file forms keep it, and the raw file is the link stream.
    CTempDir dir;
    std::string raw = dir.File("programs.tlv"), catalog = dir.File("programs.cat");
    ASSERT_TRUE(WriteRawItemFile(raw, received));
    EXPECT_EQ(ReadFileBytes(raw), stream);
    ASSERT_TRUE(WriteCatalogFile(catalog, received));
    for (const std::string& file : {raw, catalog}) {
        CItemList* back = file == raw ? ReadRawItemFile(file) : ReadCatalogFile(file);
        ASSERT_NE(back, nullptr) << file;
        EXPECT_EQ(DumpList(back), want) << file;
        DestroyList(back);
    }
    EXPECT_TRUE(messages.Records().empty());
    DestroyList(received);
    DestroyList(items);
}
