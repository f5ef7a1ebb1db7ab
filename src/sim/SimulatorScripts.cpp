#include "sim/SimulatorScripts.h"

#include "items/CTelvaObject4Link.h"
#include "items/familyc/CTelvaObject5Link.h"
#include "calctext/ModelLine.h"
#include "sim/CCalcSimulator.h"

#include <algorithm>

namespace {

using Packet = CRecordingChannel::Packet;
using Kind = CRecordingChannel::Kind;

constexpr uint8_t kAck = 0x06;
constexpr uint8_t kSkip = 0x15;
constexpr uint8_t kAbort = 0x18;
constexpr uint8_t kExists = 0x21;

constexpr int kScreenRows = 64;
constexpr int kScreenColumns = 128;

std::string Byte(uint8_t b)
{
    return std::string(1, static_cast<char>(b));
}

// Pixel (row, column) of the test picture in plane `plane` (-1: the
// monochrome one): a frame, the two diagonals and, per plane, a block.
bool PixelSet(int row, int column, int plane)
{
    if (plane < 0) {
        bool frame = row == 0 || row == kScreenRows - 1 || column == 0 || column == kScreenColumns - 1;
        bool diagonal = column == row * 2 || column == (kScreenRows - 1 - row) * 2;
        bool block = row >= 24 && row < 40 && column >= 8 && column < 24;
        return frame || diagonal || block;
    }
    int left = 16 + plane * 32;
    return row >= 8 + plane * 8 && row < 40 + plane * 8 && column >= left && column < left + 48;
}

// Rows top to bottom, each row left to right, 8 pixels a byte with the
// leftmost in the high bit: start corner 0 (column 0 of the last row, which
// is the top line of the picture), main direction "R".
std::string ScreenBytes(int plane)
{
    std::string bytes;
    for (int row = 0; row < kScreenRows; ++row)
        for (int byte = 0; byte < kScreenColumns / 8; ++byte) {
            uint8_t value = 0;
            for (int bit = 0; bit < 8; ++bit)
                if (PixelSet(row, byte * 8 + bit, plane))
                    value = static_cast<uint8_t>(value | (0x80 >> bit));
            bytes += static_cast<char>(value);
        }
    return bytes;
}

} // namespace

bool RecordSend(CItemList* list, ItemFamily family, std::vector<Packet>* packets)
{
    CRecordingChannel link(LineForFamily(family, ModelLine::Symbola));
    // The rk-3100/RKC-5600 routine writes its own end packet; the SYMBOLA
    // RK one is asked for the items only (the model exchange and "END1" are
    // the script's).
    bool ok = family == ItemFamily::B ? SendFamilyB(&link, list, false) : SendFamilyC(&link, list, true);
    if (ok)
        *packets = link.Packets();
    return ok;
}

void ScriptCalculatorSends(CCalcSimulator& sim, const std::vector<Packet>& packets, ItemFamily family,
                           const std::string& speed)
{
    sim.Request();
    if (family == ItemFamily::C) {
        if (speed.empty())
            sim.SendModel("038400", 'N', kAck);
        else
            sim.SendModel(std::string(6 - std::min<size_t>(6, speed.size()), '0') + speed, 'N', kSkip);
    }
    for (const Packet& packet : packets) {
        if (packet.kind == Kind::Raw) {
            sim.SendBytes(packet.bytes);
            continue;
        }
        sim.SendPacket(packet.bytes);
        sim.ExpectByte(kAck);
    }
    if (family == ItemFamily::C)
        sim.SendEndC();
}

void ScriptCalculatorTakes(CCalcSimulator& sim, const std::vector<Packet>& packets, ItemFamily family,
                           EExistsAnswer exists)
{
    sim.AnswerRequest();
    if (family == ItemFamily::C)
        sim.TakeModel();
    bool skipping = false;
    bool asked = false;
    for (const Packet& packet : packets) {
        if (packet.kind == Kind::Raw) {
            sim.ExpectBytes(packet.bytes);
            continue;
        }
        if (packet.kind == Kind::Data) {
            if (skipping)
                continue;
            sim.ExpectPacket(static_cast<uint16_t>(packet.bytes.size()), &packet.bytes);
            sim.SendBytes(Byte(kAck));
            continue;
        }
        sim.ExpectPacket(static_cast<uint16_t>(packet.bytes.size()), &packet.bytes);
        skipping = false;
        if (exists == EExistsAnswer::None || asked) {
            sim.SendBytes(Byte(kAck));
            continue;
        }
        asked = true;
        sim.SendBytes(Byte(kExists));
        switch (exists) {
        case EExistsAnswer::Yes:
            sim.ExpectByte(kAck);
            sim.SendBytes(Byte(kAck));
            break;
        case EExistsAnswer::No:
            sim.ExpectByte(kSkip);
            sim.SendBytes(Byte(kAck));
            skipping = true;
            break;
        default:
            // Cancel ends the send there: no data, no end packet.
            sim.ExpectByte(kAbort);
            return;
        }
    }
    if (family == ItemFamily::C) {
        std::string end = CCalcSimulator::EndBlockC();
        sim.ExpectPacket(static_cast<uint16_t>(end.size()), &end);
    }
}

void ScriptCalculatorScreen(CCalcSimulator& sim, bool colour)
{
    std::string header(38, '\xFF');
    header[0] = 'D';
    header[1] = colour ? 'C' : 'D';
    header[2] = static_cast<char>(kScreenRows);
    header[3] = static_cast<char>(kScreenColumns);
    header[4] = 0;
    header[5] = 'R';
    header[6] = 0;
    header[7] = 0;
    const int planes = 3;
    if (colour)
        header[8] = planes;
    sim.Request();
    sim.SendPacket(header);
    sim.ExpectByte(kAck);
    if (!colour) {
        sim.SendPacket(ScreenBytes(-1));
        sim.ExpectByte(kAck);
        return;
    }
    // Each plane's packet starts with its colour code, which the checksum
    // leaves out.
    for (int plane = 0; plane < planes; ++plane) {
        std::string bytes = ScreenBytes(plane);
        std::string framed = CCalcSimulator::Frame(bytes);
        sim.SendBytes(":" + Byte(static_cast<uint8_t>(1 << plane)) + framed.substr(1));
        sim.ExpectByte(kAck);
    }
}
