#include "items/CTlv4ProgramFile.h"

#include "calctext/TokenConvert.h"
#include "platform/EditBuffer.h"

#include <cstring>
#include <new>

namespace {
constexpr int kLine = 4;
}

std::string CTlv4ProgramFile::GetEntryName(int entry)
{
    return EscapeName(entry, 10, 8);
}

int16_t CTlv4ProgramFile::CreateNew(const std::string& name, const std::string& groupName)
{
    uint8_t header[kHeaderSize];
    // Fills the unused bytes in advance, so a name shorter than 8 characters keeps 0xFF behind it.
    std::memset(header, 0xFF, sizeof header);
    std::memcpy(header, "TXT", 3);
    header[3] = 0;
    std::memcpy(header + 4, "PG", 2);
    // Capacity 3 is the single end byte stored below plus 2.
    PutBig(3, header + 6, 4);
    std::memcpy(header + 10, name.data(), name.size() < 8 ? name.size() : 8);
    std::memcpy(header + 18, groupName.data(), groupName.size() < 8 ? groupName.size() : 8);
    int index = AppendHeader(header, kHeaderSize, false);
    if (index < 0)
        return -1;
    const uint8_t end = 0xFF;
    if (AppendDataBlock(&end, 1) < 0) {
        // Blocks are found by header index, so a header left without its block would put later
        // ones out of step.
        RemoveHeaders(index, 1);
        return -1;
    }
    return static_cast<int16_t>(index);
}

void CTlv4ProgramFile::ShowInEditor(IEditBuffer* edit, int header)
{
    if (!edit)
        return;
    edit->InsertAtCaret("Filename:" + DisplayName(header, 10, 8) + "\r\n");
    uint32_t size = 0;
    const uint8_t* block = GetDataBlock(GetFirstBlock(header, 0), &size);
    if (!block)
        return;
    edit->InsertAtCaret(TokenBytesToText(std::string(reinterpret_cast<const char*>(block), size), kLine, true));
}

bool CTlv4ProgramFile::StoreFromEditor(IEditBuffer* edit, int header)
{
    uint8_t* h = GetHeader(header);
    if (!edit || !h)
        return false;
    std::string bytes;
    try {
        int lines = edit->GetLineCount();
        for (int i = 1; i < lines; ++i)
            bytes += TokenTextToBytes(edit->GetLine(i, std::string::npos), kLine, true);
    } catch (const std::bad_alloc&) {
        return false;
    }
    // A prefix byte without its code would swallow the end byte.
    while (!bytes.empty()) {
        uint8_t last = static_cast<uint8_t>(bytes.back());
        if (last != 0x7F && last != 0xF7 && last != 0xF9)
            break;
        bytes.pop_back();
    }
    if (bytes.size() + 1 > kMaxDataBytes)
        return false;
    bytes.push_back(static_cast<char>(0xFF));
    uint32_t length = static_cast<uint32_t>(bytes.size());
    if (SetDataBlock(GetFirstBlock(header, 0), reinterpret_cast<const uint8_t*>(bytes.data()), length) < 0)
        return false;
    // Written only once the block is stored, so a failure leaves header and data in agreement. Ten
    // token bytes give length 11 with the end byte and capacity 13.
    PutBig(length + 2, h + 6, 4);
    HeadersChanged(header);
    return true;
}
