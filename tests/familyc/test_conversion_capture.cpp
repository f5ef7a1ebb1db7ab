// Capture channels: what a send routine leaves in a recording, how a
// receive routine reads a replay, growth and lack of memory.

#include "test_conversion_support.h"

#include "items/CTelvaObject4Link.h"
#include "items/familyc/CCaptureChannel.h"
#include "items/familyc/CTelvaObject5Link.h"
#include "items/familyc/ModelConversion.h"
#include "support/MessageRecorder.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

// The limit is static, so it governs every capture channel while this object lives. The destructor
// sets SIZE_MAX rather than the earlier value, so nested limits would end with the inner one.
struct MemoryLimit {
    explicit MemoryLimit(size_t bytes) { CCaptureChannel::SetMemoryLimitForTesting(bytes); }
    ~MemoryLimit() { CCaptureChannel::SetMemoryLimitForTesting(SIZE_MAX); }
};

// Each record is 4 bytes of row and column plus a 10-byte real, 14 in all. The size checks and the
// memory limit below count on that.
Packet RealList(const std::string& name, int n, const std::string& group)
{
    std::vector<Bytes> values(n, NumberB("1.5"));
    return {ValueHeaderB("LT", n, 1, name, group), RecordsB(values)};
}

// The header of a list item in a group is answered 0x06 even when the
// capture drops it: a declined header would end the item's send and lose
// the lists after it.
TEST(CaptureChannel, DroppedHeaderLetsTheSendGoOn)
{
    // Type 4 is a complex long real: two parts of 10 bytes, which is why the header below gives
    // 'C' and 10.
    std::vector<Bytes> complexValues = {NumberB("1+1\\{i}", 4)};
    ListOwner source(ReceiveB({
        RealList("List 1", 2, "File 1"),
        {ValueHeaderB("LT", 1, 1, "List 2", "File 1", 'C', 10), RecordsB(complexValues)},
        RealList("List 3", 3, "File 1"),
    }));
    ASSERT_TRUE(source.list);
    CCaptureChannelB recording(true);
    ASSERT_TRUE(SendFamilyB(&recording, source.list, true));
    recording.FinishRecording();
    // Two lists of the three remain, each as a header entry followed by a data entry: 0 and 1 for
    // List 1, 2 and 3 for List 3.
    ASSERT_EQ(recording.GetEntryCount(), 4);
    uint32_t size = 0;
    const uint8_t* h = recording.GetEntry(2, &size);
    ASSERT_EQ(size, 48u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(h) + 10, 6), "List 3");
    ASSERT_TRUE(recording.GetEntry(3, &size));
    EXPECT_EQ(size, 3u * 14u);
    EXPECT_EQ(recording.LastCode(), CLinkChannel::codeAck);
}

// Data that does not fill its header's buffer, or overruns it, drops that
// header and nothing else.
TEST(CaptureChannel, HeaderWithWrongDataIsDropped)
{
    CMessageRecorder messages;
    CCaptureChannelC recording(true);
    Bytes list = McsHeader(5, "1LIST1", "", 23);
    Bytes data(23, 0);
    // Too little.
    ASSERT_TRUE(recording.SendPacketConfirmed(list.data(), 38));
    // The call succeeds although 10 of the 23 bytes are missing. A sender isn't told of the drop;
    // it shows in the entry count alone.
    ASSERT_TRUE(recording.SendPart(data.data(), 10, CLinkChannel::partWhole));
    // Too much.
    ASSERT_TRUE(recording.SendPacketConfirmed(list.data(), 38));
    // 20 bytes still fit into 23, but the second part brings the total to 40.
    ASSERT_TRUE(recording.SendPart(data.data(), 20, CLinkChannel::partFirst));
    ASSERT_TRUE(recording.SendPart(data.data(), 20, CLinkChannel::partLast));
    // Right.
    ASSERT_TRUE(recording.SendPacketConfirmed(list.data(), 38));
    ASSERT_TRUE(recording.SendPart(data.data(), 23, CLinkChannel::partWhole));
    // A header of the wrong length is refused.
    EXPECT_FALSE(recording.SendPacketConfirmed(list.data(), 37));
    recording.FinishRecording();
    // What stays is the third header and its data. The whole sequence, with two drops and one
    // refusal, gives a single message.
    EXPECT_EQ(recording.GetEntryCount(), 2);
    EXPECT_EQ(messages.Ids(), (std::vector<long>{6024}));
}

TEST(CaptureChannel, ReplayHandsOutEntriesThenTheEndPacket)
{
    CMessageRecorder messages;
    CCaptureChannelC replay(false);
    Bytes header = McsHeader(5, "1LIST1", "", 6);
    Bytes data = {1, 2, 3, 4, 5, 6};
    ASSERT_TRUE(replay.AppendEntry(header.data(), 38));
    ASSERT_TRUE(replay.AppendEntry(data.data(), 6));
    uint8_t buffer[38];
    ASSERT_TRUE(replay.ReceivePacket(buffer, 38, 0));
    EXPECT_EQ(Bytes(buffer, buffer + 38), header);
    // One entry read in two parts; more than is left fails.
    ASSERT_TRUE(replay.ReceivePart(buffer, 4, CLinkChannel::partFirst, 0));
    // After 4 of 6 bytes, 2 are left, so asking for 3 fails. The failed read must not move the
    // position: the next one still starts at byte 5.
    EXPECT_FALSE(replay.ReceivePart(buffer, 3, CLinkChannel::partLast, 0));
    ASSERT_TRUE(replay.ReceivePart(buffer, 2, CLinkChannel::partLast, 0));
    EXPECT_EQ(buffer[0], 5);
    ASSERT_TRUE(replay.ReceivePacket(buffer, 38, 0));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(buffer), 4), "END1");
    EXPECT_EQ(buffer[37], 0xFF);
    // The end packet has no data behind it. This is the second failed read, hence the second 6024
    // below.
    EXPECT_FALSE(replay.ReceivePart(buffer, 1, CLinkChannel::partWhole, 0));
    EXPECT_EQ(messages.Ids(), (std::vector<long>{6024, 6024}));

    // With no entries the first read already gives the end packet, here in the 48-byte size of the
    // other line.
    CCaptureChannelB empty(false);
    uint8_t end[48];
    ASSERT_TRUE(empty.ReceivePacket(end, 48, 0));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(end), 3), "END");
}

TEST(CaptureChannel, TableGrowsByHundredEntries)
{
    CCaptureChannelC channel(false);
    EXPECT_EQ(channel.GetCapacity(), 256);
    Bytes entry(4, 7);
    // Entry 257 is the first that doesn't fit into 256, so the table grows to 356. The next loop
    // adds 100 more, and entry 357 makes it grow again.
    for (int i = 0; i < 257; ++i)
        ASSERT_TRUE(channel.AppendEntry(entry.data(), 4));
    EXPECT_EQ(channel.GetCapacity(), 356);
    for (int i = 257; i < 357; ++i)
        ASSERT_TRUE(channel.AppendEntry(entry.data(), 4));
    EXPECT_EQ(channel.GetCapacity(), 456);
    EXPECT_EQ(channel.GetEntryCount(), 357);
}

TEST(CaptureChannel, LackOfMemoryShows6036AndFailsTheConversion)
{
    std::vector<Packet> packets;
    for (int i = 1; i <= 6; ++i)
        packets.push_back(RealList("List " + std::to_string(i), 200, "File 1"));
    ListOwner source(ReceiveB(packets));
    ASSERT_TRUE(source.list);
    // Created after the source list is built, so that the ids below come from the conversions.
    CMessageRecorder messages;
    {
        // Room for the table but not for all the data.
        MemoryLimit limit(256 * 8 + 3 * 200 * 14);
        EXPECT_EQ(ConvertItemList(source.list), nullptr);
    }
    EXPECT_EQ(messages.Ids(), (std::vector<long>{6036}));
    messages.Clear();
    // The same source converts once memory is back, so the failed attempt must leave it intact.
    ListOwner converted(ConvertItemList(source.list));
    ASSERT_TRUE(converted.list);
    EXPECT_EQ(Flatten(converted.list).size(), 6u);
    EXPECT_TRUE(messages.Records().empty());
}

TEST(CaptureChannel, CodesSucceedWithoutTrafficUnlessTheyReportAFailure)
{
    CMessageRecorder messages;
    CCaptureChannelB channel(true);
    EXPECT_TRUE(channel.Open(CLinkChannel::modeSend));
    EXPECT_TRUE(channel.BeginSend());
    EXPECT_TRUE(channel.SendByte(0x06));
    EXPECT_TRUE(channel.SendCode(0x06));
    EXPECT_TRUE(channel.Pause(100000));
    EXPECT_TRUE(channel.WriteBytes("x", 1));
    // Checked before the failing code is sent, so that 6023 can be put down to 0x24 and not to an
    // earlier call.
    EXPECT_TRUE(messages.Records().empty());
    EXPECT_FALSE(channel.SendCode(0x24));
    EXPECT_EQ(messages.Ids(), (std::vector<long>{6023}));
    uint8_t byte = 0;
    EXPECT_FALSE(channel.ReadBytes(&byte, 1, 0, 0));
}

} // namespace
