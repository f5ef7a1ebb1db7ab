/*
 * Builds family B items piece by piece for the family A conversions. A conversion makes a 48-byte
 * header, fills it with numbers or token data in matching blocks, and passes both through a
 * CItemBuilder, whose finished item goes into a group or a list. Field writers leave the 0xFF fill
 * in place where nothing is written. Running out of memory is recorded in one flag shared by all
 * conversions, so it has to be reset before a new run for its answer to mean anything.
 */
#include "familya/FamilyAConvert.h"

#include "items/CTlv4Collection.h"
#include "platform/Messages.h"
#include "platform/MessageIds.h"
#include "platform/ByteOrder.h"

#include <algorithm>
#include <cstring>

namespace familya {

namespace {

constexpr int kHeaderSize = 48;

bool g_conversionFailed = false;

} // namespace

void ResetConversionFailure()
{
    g_conversionFailed = false;
}

bool ConversionFailed()
{
    return g_conversionFailed;
}

// The message appears only for the first failure after a reset; later ones find the flag set and
// stay silent.
void NoteConversionFailure()
{
    if (!g_conversionFailed)
        ShowError(kMsgOutOfMemory);
    g_conversionFailed = true;
}

// Byte 0 splits into the first digit (high nibble) and the flags (low nibble); bytes 1-6 are
// copied as they are. For example 0x11, six zero bytes, 0x02 gives byte 0 = 0x01, byte 8 = 0x01
// and byte 9 = 0x02, which is 1 with exponent 102 - 100 = 2. The destination needs 10 bytes and
// must not overlap the source, which is read after the destination is cleared.
void ConvertNumber(const uint8_t* source, uint8_t* destination)
{
    std::memset(destination, 0, 10);
    const uint8_t flags = source[0] & 0x0F;
    destination[0] = static_cast<uint8_t>(source[0] >> 4);
    std::memcpy(destination + 1, source + 1, 6);
    if ((source[7] >> 4) == 0x0A) {
        // A fraction: the nibbles stay where they are, the count moves to
        // byte 9 and byte 8 gets the fraction mark.
        destination[8] = static_cast<uint8_t>(0x0A | (flags == 6 ? 0x50 : 0x00));
        // The low nibble is all that remains of byte 7: 0xA3 gives 0x0A in byte 8 (0x5A with flags
        // 6) and 0x03 here.
        destination[9] = static_cast<uint8_t>(source[7] & 0x0F);
        return;
    }
    // Flags 6 set both parts of byte 8, giving 0x51; flags 5 give 0x50, flags 1 give 0x01.
    destination[8] = (flags == 5 || flags == 6) ? 0x50 : 0x00;
    destination[9] = source[7];
    // A non-negative exponent E is 100 + E in the long form.
    if (flags == 1 || flags == 6)
        destination[8] |= 0x01;
}

std::vector<uint8_t> NewHeader(const char* format, const char* dataType)
{
    std::vector<uint8_t> header(kHeaderSize, 0xFF);
    std::memcpy(header.data(), format, 3);
    header[3] = 0;
    std::memcpy(header.data() + 4, dataType, 2);
    return header;
}

// Longer text is cut to the width without a terminator. Text that would pass the end of the header
// is not written at all.
void PutField(std::vector<uint8_t>& header, int offset, int width, const std::string& text)
{
    size_t n = std::min(text.size(), static_cast<size_t>(width));
    if (offset < 0 || static_cast<size_t>(offset) + n > header.size())
        return;
    std::memcpy(header.data() + offset, text.data(), n);
}

void PutBig(std::vector<uint8_t>& header, int offset, int width, uint32_t value)
{
    if (offset < 0 || static_cast<size_t>(offset + width) > header.size())
        return;
    ::PutBig(value, header.data() + offset, width);
}

std::vector<uint8_t> ValueHeader(const char* dataType, uint32_t rows, uint32_t columns,
                                 const std::string& name, const std::string& group, bool complex)
{
    // The complex argument must agree with the elements that follow: 'C' goes with elements that
    // have an imaginary part.
    std::vector<uint8_t> header = NewHeader("VAL", dataType);
    PutBig(header, 6, 2, rows);
    PutBig(header, 8, 2, columns);
    PutField(header, 10, 8, name);
    PutField(header, 18, 8, group);
    header[26] = complex ? 'C' : 'R';
    header[27] = 10;
    return header;
}

std::vector<uint8_t> TextHeader(const char* dataType, uint32_t dataSize, const std::string& name)
{
    std::vector<uint8_t> header = NewHeader("TXT", dataType);
    PutBig(header, 6, 4, dataSize + 2);
    PutField(header, 10, 8, name);
    return header;
}

std::vector<uint8_t> FunctionHeader(const char* dataType, uint32_t dataSize, const std::string& name,
                                    const std::string& mark, const std::vector<std::string>& options)
{
    std::vector<uint8_t> header = NewHeader("FNC", dataType);
    PutBig(header, 6, 4, dataSize + 2);
    PutField(header, 10, 7, name);
    // The mark takes the byte right after the 7-byte name; an empty mark leaves 0xFF there.
    PutField(header, 17, 1, mark);
    PutField(header, 18, 8, "Y=Data");
    // The options go to offsets 26 and 32; entries after the second are ignored.
    for (size_t i = 0; i < options.size() && i < 2; ++i)
        PutField(header, 26 + 6 * static_cast<int>(i), 6, options[i]);
    return header;
}

std::vector<uint8_t> Element(uint32_t row, uint32_t column, const uint8_t* number, const uint8_t* imaginary)
{
    // 4 bytes of row and column plus 10 for each number: 14 for a real value, 24 for a complex
    // one.
    std::vector<uint8_t> block(imaginary ? 24 : 14, 0);
    PutBig(block, 0, 2, row);
    PutBig(block, 2, 2, column);
    std::memcpy(block.data() + 4, number, 10);
    if (imaginary)
        std::memcpy(block.data() + 14, imaginary, 10);
    return block;
}

bool NumberAt(const uint8_t* packet, uint32_t size, uint32_t offset, bool r8, uint8_t* out)
{
    const uint32_t width = r8 ? 8 : 10;
    // The offset is compared first because size - offset is unsigned and would wrap to a huge
    // value. On false, out is left untouched.
    if (!packet || offset > size || size - offset < width)
        return false;
    if (r8)
        ConvertNumber(packet + offset, out);
    else
        std::memcpy(out, packet + offset, 10);
    return true;
}

bool PacketNumber(const uint8_t* packet, uint32_t size, uint32_t index, bool r8, uint8_t* out)
{
    // Computed in 64 bits so that a large index cannot wrap back into the packet. With "R8", index
    // 3 lies at 2 + 3 x 8 = 26 and needs a packet of at least 34 bytes.
    const uint64_t offset = 2 + static_cast<uint64_t>(index) * (r8 ? 8 : 10);
    if (offset > size)
        return false;
    return NumberAt(packet, size, static_cast<uint32_t>(offset), r8, out);
}

std::vector<uint8_t> TokenData(const uint8_t* data, uint32_t size)
{
    if (!data || size == 0)
        return {0xFF};
    std::vector<uint8_t> tokens(data, data + size);
    // Every text of the line ends with 0xFF; without it the text would run
    // on into whatever follows it wherever it is shown or stored.
    if (tokens.back() != 0xFF)
        tokens.push_back(0xFF);
    return tokens;
}

std::string GraphPrefix(int type)
{
    switch (type) {
    case 1:
        return "";
    case 2:
        return "r";
    case 3:
        return "f";
    default:
        return "Y";
    }
}

std::string GraphMark(int type)
{
    switch (type) {
    case 1:
        return "";
    case 4:
        return ">";
    case 5:
        return "<";
    case 6:
        return std::string(1, '\x12');
    case 7:
        return std::string(1, '\x10');
    default:
        return "=";
    }
}

std::string GraphColour(int code)
{
    switch (code) {
    case 0:
        return "OR";
    case 1:
        return "GN";
    default:
        return "BL";
    }
}

std::string Selection(int value)
{
    return value == 0 ? "NS" : "SL";
}

// Colour and selection are two characters each, so the kind must have two as well to fill the
// 6-byte field.
std::string Option(const std::string& kind, const std::string& colour, const std::string& selection)
{
    return kind + colour + selection;
}

// Frees an item that was never taken, including one left half built by a failure; after a
// successful Take() the pointer is null.
CItemBuilder::~CItemBuilder()
{
    delete m_item;
}

void CItemBuilder::Header(const std::vector<uint8_t>& header)
{
    // After the first failure, or once the item has been taken, further calls do nothing, so
    // callers need not check each step.
    if (!m_ok || !m_item)
        return;
    if (m_item->AppendHeader(header.data(), static_cast<uint16_t>(header.size()), false) < 0) {
        m_ok = false;
        NoteConversionFailure();
    }
}

void CItemBuilder::Block(const std::vector<uint8_t>& block)
{
    Block(block.data(), static_cast<uint32_t>(block.size()));
}

void CItemBuilder::Block(const uint8_t* bytes, uint32_t size)
{
    if (!m_ok || !m_item)
        return;
    if (m_item->AppendDataBlock(bytes, size) < 0) {
        m_ok = false;
        NoteConversionFailure();
    }
}

CTelvaObject* CItemBuilder::Take()
{
    if (!m_ok || !m_item || m_item->GetHeaderCount() == 0)
        return nullptr;
    CTelvaObject* item = m_item;
    m_item = nullptr;
    return item;
}

CTelvaObject* Group(CTelvaObject* group, const std::vector<CTelvaObject*>& items)
{
    bool ok = true;
    bool any = false;
    for (CTelvaObject* item : items) {
        if (!item)
            continue;
        // After a failure the remaining items are still visited, only to be deleted, since this
        // function owns them all.
        if (!ok) {
            delete item;
            continue;
        }
        any = true;
        // TakeContents leaves a leaf with the caller when it fails.
        if (!group->TakeContents(item, true)) {
            // An item whose parent is already the group belongs to it and goes with it; deleting
            // it here as well would free it twice.
            if (item->GetParent() != group)
                delete item;
            ok = false;
            NoteConversionFailure();
        }
    }
    if (!ok || !any) {
        delete group;
        return nullptr;
    }
    return group;
}

CItemList* ListOf(CTelvaObject* item)
{
    if (!item)
        return nullptr;
    return new CItemList{item};
}

} // namespace familya
