// Every item class of the hand-made fixture files, both ways over the
// link: the simulated calculator sends what the file holds and the program
// must receive exactly the items a file read makes; the program sends
// those items back and the calculator must get every packet of them.

#include "support/LinkTestHelpers.h"

#include "items/CTelvaObject4.h"
#include "catalog/ItemFiles.h"
#include "items/familyc/CTelvaObject5.h"
#include "items/familyc/FamilyCTypes.h"
#include "transfer/LinkTransfer.h"
#include "support/MessageRecorder.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace {

// Takes items through the link in both directions and checks that nothing changes on the way. The
// items come either from fixture files or from headers that Filled() turns into complete items. In
// each round one simulated calculator sends them, the dump of the received list must equal that of
// the source, and a second calculator then takes the received list back. What it got is compared
// with ExpectedStream(), which rebuilds the packets from the items through Leaves(). The item
// family chooses the model line and the end of the stream.
struct Fixture {
    const char* file;
    ItemFamily family;
};

// Paths are relative to VX380_TEST_DATA. The family given here picks the model line and the
// simulator's protocol, so the test first checks it against the first item of the file.
const Fixture kFixtures[] = {
    {"familyb/values-sample.tlv", ItemFamily::B},  {"familyb/images-picture.tlv", ItemFamily::B},
    {"familyb/texts-memories.tlv", ItemFamily::B}, {"familyb/whole-document.tlv", ItemFamily::B},
    {"familyc/items.tlv", ItemFamily::C},          {"familyc/backup.tlv", ItemFamily::C},
};

void Leaves(const CItemList& list, std::vector<CTelvaObject*>& out)
{
    // Goes depth first, so members take the place of their group in list order. The pointers still
    // belong to the list and are valid only until it is destroyed; `out` is appended to, not
    // cleared.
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
std::string ExpectedStream(const CItemList& list, ItemFamily family)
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
                // Blocks are numbered through the whole item, across its headers, so the position
                // inside the record has to be added to this start.
                int first = item->GetFirstBlock(h, r);
                // Joins the parts of a record before framing: a backup of 70000 bytes kept as
                // 65000 + 5000 is one packet with one checksum.
                for (int i = 0; i < item->GetRecordBlockCount(h, r); ++i) {
                    uint32_t n = 0;
                    const uint8_t* block = item->GetDataBlock(first + i, &n);
                    packet.append(reinterpret_cast<const char*>(block), n);
                }
                // An empty record, such as that of a program without data, sends no packet at all,
                // not an empty frame.
                if (!packet.empty())
                    out += CCalcSimulator::Frame(packet);
            }
        }
    }
    if (family == ItemFamily::C)
        return out + CCalcSimulator::Frame(CCalcSimulator::EndBlockC());
    // The last item of the list decides, since a backup ends the transfer by itself. back() needs
    // a list that is not empty.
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
        // Checked before anything is sent, because a wrong family in the table would run the whole
        // round with the wrong protocol.
        ASSERT_EQ(fromFile->front()->GetFamily(), CodeOf(f.family));
        ModelLine modelLine = f.family == ItemFamily::C ? ModelLine::Symbola : ModelLine::Rk;

        // The calculator sends.
        CCalcSimulator sender;
        ASSERT_TRUE(sender.OpenPty());
        sender.SendList(*fromFile, f.family);
        CTestProgress progress;
        CItemList* received = nullptr;
        SimRun in = ReceiveFromSim(sender, modelLine, &progress, &received);
        EXPECT_TRUE(in.ok);
        EXPECT_TRUE(in.finished) << sender.Failure();
        ASSERT_NE(received, nullptr);
        EXPECT_EQ(DumpList(received), DumpList(fromFile));

        // The program sends the received items back.
        CCalcSimulator taker;
        ASSERT_TRUE(taker.OpenPty());
        taker.ReceiveAll(f.family);
        SimRun out = SendToSim(taker, modelLine, &progress, received);
        EXPECT_TRUE(out.ok);
        EXPECT_TRUE(out.finished) << taker.Failure();
        // The expected packets are built from the received list, which the dump above has already
        // compared with the file.
        EXPECT_EQ(taker.ReceivedStream(), ExpectedStream(*received, f.family));
        std::vector<CTelvaObject*> leaves;
        Leaves(*received, leaves);
        // Each item brings at least a header packet, so a count above the number of items shows
        // that more than bare headers arrived.
        EXPECT_GT(taker.Packets().size(), leaves.size());
        EXPECT_TRUE(messages.Records().empty());

        // Where no record has large parts the calculator holds what a raw
        // file of the items holds, byte for byte.
        CTempDir dir;
        std::string written = dir.File("written.tlv");
        // The file is written for this fixture too, but not compared, because the raw form frames
        // records of several parts with another checksum.
        if (WriteRawItemFile(written, received) && std::string(f.file).find("texts-memories") == std::string::npos) {
            EXPECT_EQ(taker.ReceivedStream(), ReadFileBytes(written));
        }

        DestroyList(received);
        DestroyList(fromFile);
    }
}

namespace {

// An item of whatever class the factory makes for the header, filled with
// blocks of the sizes its own counting asks for.
CTelvaObject* Filled(const std::string& header, ItemFamily family, unsigned seed)
{
    const auto* bytes = reinterpret_cast<const uint8_t*>(header.data());
    auto size = static_cast<uint16_t>(header.size());
    // The casts give both branches the common base type, which the conditional operator needs
    // here.
    CTelvaObject* item = family == ItemFamily::B ? static_cast<CTelvaObject*>(CreateFamilyBItem(bytes, size))
                                     : static_cast<CTelvaObject*>(CreateFamilyCItem(bytes, size));
    if (!item)
        return nullptr;
    // Has to come before the counting below: the record and block counts asked for header 0 rest
    // on this header.
    item->AppendHeader(bytes, size, false);
    if (family == ItemFamily::B) {
        // Makes sure the hand-made header passes the class's own check, so that a typing error in
        // the table shows here and not as a failed transfer.
        EXPECT_TRUE(static_cast<CTelvaObject4*>(item)->CheckHeader(bytes, size)) << item->GetClassName();
    }
    // DataSize() is reached through the class of each family, so `family` must be the one the item
    // was created with.
    auto sized = [&](int r, int p) -> uint32_t {
        if (family == ItemFamily::B)
            return static_cast<CTelvaObject4*>(item)->DataSize(0, r, p);
        return static_cast<CTelvaObject5*>(item)->DataSize(0, r, p);
    };
    for (int r = 0; r < item->GetRecordCount(0); ++r)
        for (int p = 0; p < item->GetRecordBlockCount(0, r); ++p) {
            // Adding the record number to the seed gives neighbouring records different bytes, so
            // a mixed-up order shows in the dump.
            std::string block = Pattern(sized(r, p), seed + static_cast<unsigned>(r));
            // Value records begin with two numbers of 2 bytes each, here the record's number from
            // 1 and then 1: record 1 starts with 00 02 00 01. Blocks under 4 bytes have no room
            // for them.
            if (family == ItemFamily::B && block.size() >= 4 && header.compare(0, 3, "VAL") == 0)
                block.replace(0, 4, Big(static_cast<uint32_t>(r + 1), 2) + Big(1, 2));
            item->AppendDataBlock(reinterpret_cast<const uint8_t*>(block.data()), static_cast<uint32_t>(block.size()));
        }
    return item;
}

std::string Header(const std::string& start, size_t size)
{
    std::string header = start;
    // Pads with 0xFF up to `size`, but would also cut a longer start without notice, so the fields
    // must fit.
    header.resize(size, '\xFF');
    return header;
}

std::string ValueB(const char* type, uint16_t rows, uint16_t columns, const std::string& name,
                   const std::string& group)
{
    // The fields take 4 + 2 + 2 + 2 + 8 + 8 + 2 = 28 bytes, and 20 bytes of 0xFF fill the header
    // up to 48. `type` must have two characters, or the fields behind it move.
    return Header(std::string("VAL\0", 4) + type + Big(rows, 2) + Big(columns, 2) + Name(name, 8) + Name(group, 8) +
                      "R\x0A",
                  48);
}

} // namespace

TEST(LinkRoundTrip, MoreClassesBothWays)
{
    // Only headers are listed, 48 bytes long in family B and 38 in family C; Filled() works out
    // the data each one needs.
    struct Line {
        ItemFamily family;
        std::vector<std::string> headers;
    } lines[] = {
        {ItemFamily::B,
         {
             Header(std::string("TXT\0XX", 6) + Big(12, 4) + Name("NOTE", 8), 48),
             Header(std::string("TXT\0FM", 6) + Big(9, 4) + Name("f1", 8), 48),
             Header(std::string("FNC\0GF", 6) + Big(7, 4) + Name("Y1", 7) + "=" + Name("Y=Data", 8), 48),
             Header(std::string("FNC\0RF", 6) + Big(7, 4) + Name("an", 7) + "=" + Name("Y=Data", 8), 48),
             Header(std::string("FNC\0XX", 6) + Big(7, 4) + Name("P1", 7) + "=" + Name("", 8), 48),
             ValueB("FT", 1, 1, "Xfact", "Y=Data"),
             ValueB("TR", 1, 1, "F Start", "Y=Data"),
             ValueB("RR", 1, 1, "R Start", "Y=Data"),
             ValueB("WD", 1, 1, "Xmin", "Y=Data"),
             ValueB("WD", 1, 1, "Xmin", "V-Win1"),
             ValueB("SE", 2, 3, "Siml", ""),
             ValueB("PE", 1, 3, "Poly", ""),
             ValueB("XX", 1, 1, "Other", ""),
             Header(std::string("IMG\0XX", 6) + Big(8, 2) + Big(16, 2) + Name("IMG1", 8) + Name("", 8) + std::string(2, '\0') +
                        "RRR" + Big(1, 2) + Big(1, 2),
                    48),
             Header(std::string("MEM\0GM", 6) + Big(40, 4) + Name("G-MEM1", 8), 48),
             Header(std::string("MEM\0DM", 6) + Big(40, 4) + Name("D-MEM1", 8), 48),
             Header(std::string("MEM\0XX", 6) + Big(40, 4) + Name("MEM1", 8), 48),
         }},
        {ItemFamily::C,
         {
             Header("ADD1PROC" + Big(1, 4) + Big(20, 4) + Big(20, 4) + "DRV1", 38),
             Header("BKU2" + std::string("\x01\x02\x03\x04", 4), 38),
             Header("ADD2" + std::string("\x05\x06", 2), 38),
             Header(std::string("SET1\x01\x00", 6) + Name("Y=Data", 8), 38),
             McsHeaderC(0, "A", "ALPHA", 20),
             McsHeaderC(2, "AN1", "", 12),
             McsHeaderC(4, "F-MEM", "", 30),
             McsHeaderC(5, "FACTOR", "Y=Data", 27),
             McsHeaderC(0xFE, "RANGE", "Y=Data", 27),
             McsHeaderC(0xFE, "RECRG", "Y=Data", 27),
             McsHeaderC(0xFE, "varX", "", 16),
             McsHeaderC(0xFE, "eqn1", "", 16),
             McsHeaderC(0xFE, "REPLAYI", "", 16),
             McsHeaderC(0xFE, "REPLAYO", "", 16),
             McsHeaderC(0xFE, "GMEM1", "", 16),
         }},
    };
    for (const Line& line : lines) {
        SCOPED_TRACE(CodeOf(line.family));
        CMessageRecorder messages;
        CItemList items;
        unsigned seed = 1;
        for (const std::string& h : line.headers) {
            // A new seed for each header keeps the data of items of the same size apart.
            CTelvaObject* item = Filled(h, line.family, seed++);
            ASSERT_NE(item, nullptr) << h.substr(0, 6);
            // Items of one group can end up in one entry, so `items` may be shorter than the list
            // of headers.
            ASSERT_NE(AddOrMerge(&items, item->WrapForCatalog(), true), nullptr);
        }
        ModelLine modelLine = line.family == ItemFamily::C ? ModelLine::Symbola : ModelLine::Rk;
        CTestProgress progress;

        CCalcSimulator sender;
        ASSERT_TRUE(sender.OpenPty());
        sender.SendList(items, line.family);
        CItemList* received = nullptr;
        SimRun in = ReceiveFromSim(sender, modelLine, &progress, &received);
        EXPECT_TRUE(in.ok);
        EXPECT_TRUE(in.finished) << sender.Failure();
        ASSERT_NE(received, nullptr);
        EXPECT_EQ(DumpList(received), DumpList(&items));

        CCalcSimulator taker;
        ASSERT_TRUE(taker.OpenPty());
        taker.ReceiveAll(line.family);
        SimRun out = SendToSim(taker, modelLine, &progress, received);
        EXPECT_TRUE(out.ok);
        EXPECT_TRUE(out.finished) << taker.Failure();
        EXPECT_EQ(taker.ReceivedStream(), ExpectedStream(*received, line.family));
        EXPECT_TRUE(messages.Records().empty());
        DestroyList(received);
        // This list lives on the stack, so only its items are destroyed, while the received one is
        // destroyed as a whole.
        DestroyItems(&items);
    }
}
