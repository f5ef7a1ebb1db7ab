// libFuzzer harness: the receive conversation over a channel whose
// calculator is the fuzz input.
//
// Input: one control byte (bit 0: screen capture instead of a receive,
// bit 1: the SYMBOLA RK line's setup instead of the rk-3100/RKC-5600
// line's), then the bytes the calculator sends, starting with its request
// (0x16). Everything the program sends is taken and dropped; the channel's
// answers are not fed back, so the input plays a calculator that answers
// in whatever way the bytes say.

#include "FuzzSupport.h"
#include "items/CTelvaObject.h"
#include "link/CLinkChannel.h"
#include "link/CLinkPort.h"
#include "transfer/LinkTransfer.h"
#include "link/SerialDevice.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

// A device that opens and closes and carries nothing: it only lets the
// port exist, so that a speed change can reopen it. The channel below never
// lets bytes reach it.
class CNullDevice : public ISerialDevice {
public:
    bool SupportsLine(const CLineConfig&) const override { return true; }
    SerialOpenStatus Open(const std::string&, int&) override
    {
        m_open = true;
        return SerialOpenStatus::Ok;
    }
    bool Configure(const CLineConfig&) override { return true; }
    int Close() override
    {
        m_open = false;
        return 0;
    }
    bool IsOpen() const override { return m_open; }
    void Flush() override {}
    void FlushOutput() override {}
    bool SetDtr(bool) override { return true; }
    bool SetRts(bool) override { return true; }
    long Read(void*, size_t) override { return 0; }
    long Write(const void*, size_t count) override { return static_cast<long>(count); }
    long InputQueued() override { return 0; }
    long OutputQueued() override { return 0; }
    int Drain() override { return 0; }
    int WaitReadable(int) override { return 0; }
    int WaitWritable(int) override { return 1; }

private:
    bool m_open = false;
};

// The port replaced by the input buffer: reads take what the buffer still
// holds and time out once it is used up (the calculator said nothing more;
// the real port would wait its time-out, or for ever where a wait has no
// limit, and a fuzz run cannot tell those apart). Writes and pauses always
// succeed at once.
class CFuzzChannel : public CLinkChannel {
public:
    CFuzzChannel(const CLinkSetup& setup, const uint8_t* data, size_t size)
        : CLinkChannel(setup, nullptr), m_data(data), m_size(size)
    {
    }

    bool Open(int mode) override
    {
        if (m_open)
            return TakePortResult(PortAlreadyOpen);
        // What the real Open does, on a port that carries nothing.
        m_port = std::make_unique<CLinkPort>(std::make_unique<CNullDevice>());
        if (m_port->Open(BuildLineSettings(mode).c_str()) != PortOk) {
            m_port.reset();
            return TakePortResult(PortOpenFailed);
        }
        ResetForTransfer(mode);
        m_open = true;
        return true;
    }


    bool ReadBytes(void* buffer, uint16_t count, uint32_t, uint32_t) override
    {
        if (!m_open)
            return TakePortResult(PortNotOpen);
        size_t left = m_size - m_position;
        if (count > left) {
            std::memcpy(buffer, m_data + m_position, left);
            m_position = m_size;
            return TakePortResult(PortTimeout);
        }
        std::memcpy(buffer, m_data + m_position, count);
        m_position += count;
        lastPortResult = PortOk;
        return true;
    }

    bool ReadSome(void* buffer, uint16_t count, uint16_t* actual) override
    {
        if (actual)
            *actual = 0;
        if (!m_open)
            return TakePortResult(PortNotOpen);
        size_t n = std::min<size_t>({count, m_size - m_position, CLinkPort::kQueueSize});
        std::memcpy(buffer, m_data + m_position, n);
        m_position += n;
        if (actual)
            *actual = static_cast<uint16_t>(n);
        lastPortResult = PortOk;
        return true;
    }

    bool WriteBytes(const void*, uint16_t) override { return Written(); }
    bool WriteBytesPumped(const void*, uint16_t) override { return Written(); }
    bool Pause(uint32_t) override { return true; }

private:
    bool Written()
    {
        if (!m_open)
            return TakePortResult(PortNotOpen);
        lastPortResult = PortOk;
        return true;
    }

    const uint8_t* m_data;
    size_t m_size;
    size_t m_position = 0;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // FUZZ_VERBOSE=1 shows the messages and the outcome (for checking seeds).
    // Every question is answered Yes, so that the conversation goes on.
    static const bool verbose = std::getenv("FUZZ_VERBOSE") != nullptr;
    InstallQuietMessages(FuzzAnswers::Agree, verbose);
    if (size < 1)
        return 0;
    uint8_t control = data[0];
    CLinkSetup setup;
    setup.portName = "/dev/fuzz-link";
    setup.baudText = "38400";
    setup.parityIndex = 2;
    setup.bytePause = 0;
    setup.modelLine = (control & 2) ? ModelLine::Symbola : ModelLine::Rk;
    CFuzzChannel link(setup, data + 1, size - 1);
    if (control & 1) {
        CDibBlock bitmap;
        bool ok = CaptureTransfer(link, &bitmap);
        if (verbose)
            std::fprintf(stderr, "capture %s, %zu bytes\n", ok ? "ok" : "failed", bitmap.size());
    } else {
        CItemList* list = nullptr;
        bool ok = ReceiveTransfer(link, &list);
        if (verbose)
            std::fprintf(stderr, "receive %s, %zu items\n", ok ? "ok" : "failed", list ? list->size() : 0);
        if (list)
            DestroyList(list);
    }
    return 0;
}
