#pragma once
// A link channel without a port that keeps what a send routine gives it:
// every header packet, every data packet (assembled from its parts) and
// any bytes written as they stand (the rk-3100/RKC-5600 end packet). Every
// answer it is asked for is "accepted", so the routine sends everything.
// The simulated calculator plays these packets back, or expects them.

#include "link/CLinkChannel.h"

#include <string>
#include <vector>

class CRecordingChannel : public CLinkChannel {
public:
    enum class Kind { Header, Data, Raw };
    struct Packet {
        Kind kind;
        std::string bytes;  // without ':' and checksum (Raw: as written)
    };

    explicit CRecordingChannel(ModelLine modelLine);

    const std::vector<Packet>& Packets() const { return m_packets; }

    bool Open(int mode) override;
    bool Close() override;
    bool BeginSend() override { return true; }
    bool EndSend() override { return true; }
    bool SendByte(uint8_t byte) override;
    bool ReceiveCode() override;
    bool SendCode(uint8_t code) override;
    bool SendPacketConfirmed(const uint8_t* buffer, uint16_t length) override;
    bool SendPacket(const uint8_t* buffer, uint16_t length) override;
    bool SendPart(const uint8_t* buffer, uint32_t length, int flags) override;
    bool WriteBytes(const void* buffer, uint16_t count) override;
    bool WriteBytesPumped(const void* buffer, uint16_t count) override;
    bool Pause(uint32_t) override { return true; }

private:
    std::vector<Packet> m_packets;
    bool m_inPart = false;
};
