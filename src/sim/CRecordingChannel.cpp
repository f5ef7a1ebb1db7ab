/*
 * Gives a send routine a link that never fails: packets are appended to m_packets in call order,
 * and lastCode is set to codeAck after each header or data part, for callers that look at the code
 * instead of the return value. Only SendPart depends on earlier calls, through m_inPart, which
 * marks a data packet still being assembled.
 */
#include "sim/CRecordingChannel.h"

namespace {

CLinkSetup SetupFor(ModelLine modelLine)
{
    CLinkSetup setup;
    setup.modelLine = modelLine;
    return setup;
}

} // namespace

CRecordingChannel::CRecordingChannel(ModelLine modelLine) : CLinkChannel(SetupFor(modelLine), nullptr)
{
    direction = 1;
}

bool CRecordingChannel::Open(int)
{
    return true;
}

bool CRecordingChannel::Close()
{
    return true;
}

bool CRecordingChannel::SendByte(uint8_t)
{
    return true;
}

bool CRecordingChannel::ReceiveCode()
{
    lastCode = codeAck;
    return true;
}

bool CRecordingChannel::SendCode(uint8_t code)
{
    lastCode = code;
    return true;
}

bool CRecordingChannel::SendPacketConfirmed(const uint8_t* buffer, uint16_t length)
{
    // The explicit length keeps zero bytes inside the packet, where a C-string conversion would
    // stop.
    m_packets.push_back({Kind::Header, std::string(reinterpret_cast<const char*>(buffer), length)});
    lastCode = codeAck;
    return true;
}

bool CRecordingChannel::SendPacket(const uint8_t* buffer, uint16_t length)
{
    m_packets.push_back({Kind::Header, std::string(reinterpret_cast<const char*>(buffer), length)});
    lastCode = codeAck;
    return true;
}

bool CRecordingChannel::SendPart(const uint8_t* buffer, uint32_t length, int flags)
{
    lastCode = codeAck;
    // Parts of 100, 100 and 50 bytes flagged first, none and last become one Data entry of 250
    // bytes. A part that arrives with no packet open starts one even without partFirst.
    if ((flags & partFirst) || !m_inPart) {
        m_packets.push_back({Kind::Data, std::string()});
        m_inPart = true;
    }
    m_packets.back().bytes.append(reinterpret_cast<const char*>(buffer), length);
    CountBytes(length);
    if (flags & partLast) {
        m_inPart = false;
        if (!grouped)
            CountUnit();
    }
    return true;
}

bool CRecordingChannel::WriteBytes(const void* buffer, uint16_t count)
{
    m_packets.push_back({Kind::Raw, std::string(static_cast<const char*>(buffer), count)});
    return true;
}

bool CRecordingChannel::WriteBytesPumped(const void* buffer, uint16_t count)
{
    return WriteBytes(buffer, count);
}
