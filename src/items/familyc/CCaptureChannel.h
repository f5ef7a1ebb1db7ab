#pragma once
// Link channels that work on memory instead of a serial port: they let the
// send and receive routines of the item families run unchanged for model
// conversion and CSV import.
//
// Recording (a send routine talks to it): each convertible header is
// stored, followed by a zero-filled buffer of the header's data size that
// the data parts are copied into. Every header is answered 0x06: one the
// capture cannot use is skipped with its data, so the routine goes on to
// the next header (a 0x15 would make an item of a group give up its
// remaining headers). A header whose data does not fill its buffer exactly
// is dropped with its data as well.
//
// Replaying (a receive routine talks to it): ReceivePacket and ReceivePart
// hand out the stored entries in order, each entry consumed by as many
// reads as its size; once all are consumed ReceivePacket gives the end
// packet of the family and ReceivePart fails.
//
// Codes, handshakes, pauses and progress succeed without traffic; a code
// the family routines send to report a failure (0x22, 0x24, 0x2B) shows its
// message as on the link. The table starts with 256 entries and grows by
// 100; when memory runs out message 6036 is shown and the operation fails.

#include "link/CLinkChannel.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class CCaptureChannel : public CLinkChannel {
public:
    static constexpr uint16_t kInitialCapacity = 256;
    static constexpr uint16_t kGrowth = 100;
    // Data larger than this is never taken into memory (no header of
    // either line holds more).
    static constexpr uint32_t kMaxDataBytes = 16u * 1024u * 1024u;

    // `recording`: true for a channel a send routine writes to, false for
    // one a receive routine reads from.
    CCaptureChannel(bool recording, uint16_t capacity);
    ~CCaptureChannel() override;

    // The family's header size, the data size a header announces, its end
    // packet (HeaderSize bytes) and whether the conversion takes it.
    virtual uint16_t HeaderSize() const = 0;
    virtual uint32_t HeaderDataSize(const uint8_t* header) const = 0;
    virtual void MakeEndPacket(uint8_t* block) const = 0;
    virtual bool IsConvertible(const uint8_t* header) const = 0;

    bool IsRecording() const { return m_recording; }
    uint16_t GetCapacity() const { return m_capacity; }
    int GetEntryCount() const { return static_cast<int>(m_entries.size()); }
    // Entry i and its size; null for an invalid index or an empty entry.
    uint8_t* GetEntry(int index, uint32_t* size = nullptr);
    // Appends a copy of the bytes (zero-filled when `bytes` is null).
    // Shows 6036 and fails when memory runs out.
    bool AppendEntry(const uint8_t* bytes, uint32_t size);
    // Ends a recording: a header still waiting for data it did not get is
    // dropped. Call before reading the entries.
    void FinishRecording();

    // Test hook: the bytes one channel may hold (entries and table); more
    // fails as if memory had run out. SIZE_MAX removes the limit.
    static void SetMemoryLimitForTesting(size_t bytes);

    bool Open(int mode) override;
    bool Close() override;
    bool BeginReceive() override;
    bool EndReceive() override;
    bool BeginSend() override;
    bool EndSend() override;
    bool WaitForByte(uint8_t byte, uint32_t timeout) override;
    bool SendByte(uint8_t byte) override;
    bool ReceiveCode() override;
    bool SendCode(uint8_t code) override;
    bool ReceivePacket(uint8_t* buffer, uint16_t length, uint16_t already) override;
    bool SendPacketConfirmed(const uint8_t* buffer, uint16_t length) override;
    bool SendPacket(const uint8_t* buffer, uint16_t length) override;
    bool ReceivePart(uint8_t* buffer, uint32_t length, int flags, uint16_t unsummed) override;
    bool SendPart(const uint8_t* buffer, uint32_t length, int flags) override;
    bool ReadBytes(void* buffer, uint16_t count, uint32_t total, uint32_t gap) override;
    bool WriteBytesPumped(const void* buffer, uint16_t count) override;
    bool ReadSome(void* buffer, uint16_t count, uint16_t* actual) override;
    bool WriteBytes(const void* buffer, uint16_t count) override;
    void SetProgressRange(uint32_t low, uint32_t high, bool redraw) override;
    void SetProgressItem(uint32_t low, uint32_t high, const std::string& text, bool redraw) override;
    bool Pause(uint32_t ms) override;
    std::string BuildLineSettings(int mode) override;

private:
    bool Reserve();
    bool Take(uint8_t* buffer, uint32_t length);
    void DropPending();

    bool m_recording;
    uint16_t m_capacity;
    std::vector<std::vector<uint8_t>> m_entries;
    size_t m_bytes = 0;
    // Replaying: entry index and offset within it.
    uint16_t m_readPosition = 0;
    uint32_t m_readOffset = 0;
    // Recording: the stored header waiting for its data (-1 none), the
    // bytes of its buffer filled so far, and whether the parts arriving now
    // belong to a header that is not kept.
    int m_pendingHeader = -1;
    uint32_t m_writeOffset = 0;
    bool m_skipping = false;
};

// rk-3100/RKC-5600 line: 48-byte headers; "TXT" and "FNC" headers, real
// "VAL" lists and matrices, variables, table and recursion ranges.
class CCaptureChannelB : public CCaptureChannel {
public:
    explicit CCaptureChannelB(bool recording, uint16_t capacity = kInitialCapacity)
        : CCaptureChannel(recording, capacity) {}
    uint16_t HeaderSize() const override { return 48; }
    uint32_t HeaderDataSize(const uint8_t* header) const override;
    void MakeEndPacket(uint8_t* block) const override;
    bool IsConvertible(const uint8_t* header) const override;
};

// SYMBOLA RK line: 38-byte headers; variables, programs, graph and
// recursion functions, function memories, lists, matrices, table and
// recursion ranges, and the "SET10" special of recursion functions.
class CCaptureChannelC : public CCaptureChannel {
public:
    explicit CCaptureChannelC(bool recording, uint16_t capacity = kInitialCapacity)
        : CCaptureChannel(recording, capacity) {}
    uint16_t HeaderSize() const override { return 38; }
    uint32_t HeaderDataSize(const uint8_t* header) const override;
    void MakeEndPacket(uint8_t* block) const override;
    bool IsConvertible(const uint8_t* header) const override;
};
