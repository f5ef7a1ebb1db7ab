#include "items/familyc/CTlv5ProgramFile.h"

#include "items/CTextFile.h"
#include "items/familyc/FamilyCRecords.h"
#include "platform/EditBuffer.h"

#include <cstring>
#include <new>

using namespace FamilyCRecords;

namespace {

// The editor's lines are whole lines; nothing of a program line is cut.
constexpr size_t kWholeLine = 1u << 24;

bool IsPrefix(uint8_t b)
{
    return b == 0x7F || b == 0xF7 || b == 0xF9;
}

// Drops a prefix byte left without its code at the end. Only a real
// dangling prefix goes: the code byte of a two-byte token may itself be
// 0x7F, 0xF7 or 0xF9 and belongs to the program.
void DropDanglingPrefix(std::string& tokens)
{
    size_t i = 0, last = std::string::npos;
    while (i < tokens.size()) {
        last = i;
        i += IsPrefix(static_cast<uint8_t>(tokens[i])) ? 2 : 1;
    }
    if (last != std::string::npos && i > tokens.size())
        tokens.resize(last);
}

} // namespace

CTelvaObject* CTlv5ProgramFile::NewInstance() const
{
    return new (std::nothrow) CTlv5ProgramFile;
}

std::string CTlv5ProgramFile::GetEntryName(int entry)
{
    return NameText(HeaderField(entry, kFileName, kNameWidth), kNameWidth);
}

int16_t CTlv5ProgramFile::CreateNew(const std::string& name, const std::string& groupName)
{
    uint8_t header[kHeaderSize];
    std::memset(header, 0xFF, sizeof header);
    std::memcpy(header, "MCS1", 4);
    header[kCommSwitch] = 0;
    PutBig(11, header + kCapacity, 4);
    header[kTypeNumber] = 1;
    std::memcpy(header + kFileName, name.data(), name.size() < kNameWidth ? name.size() : kNameWidth);
    std::memcpy(header + kOptionName, groupName.data(),
                groupName.size() < kNameWidth ? groupName.size() : kNameWidth);
    int index = AppendHeader(header, kHeaderSize, false);
    if (index < 0)
        return -1;
    uint8_t data[11] = {};
    if (InsertDataBlock(GetFirstBlock(index, 0), data, sizeof data) < 0) {
        RemoveHeaders(index, 1);
        return -1;
    }
    return static_cast<int16_t>(index);
}

void CTlv5ProgramFile::ShowInEditor(IEditBuffer* edit, int header)
{
    uint32_t size = 0;
    const uint8_t* data = GetHeaderData(header, &size);
    if (!edit || !data)
        return;
    Show(edit, "Filename:" + NameDisplay(HeaderField(header, kFileName, kNameWidth), kNameWidth) + "\r\n");
    if (size > kText) {
        // The listing ends at the program's final 0 byte.
        size_t length = TokenStringLength(data + kText, size - kText);
        Show(edit, DisplayText(data + kText, length));
    }
}

bool CTlv5ProgramFile::StoreFromEditor(IEditBuffer* edit, int header)
{
    uint8_t* h = HeaderField(header, 0, kHeaderSize);
    if (!edit || !h)
        return false;
    std::string tokens;
    std::vector<uint8_t> block;
    try {
        for (int line = 1; line < edit->GetLineCount(); ++line)
            tokens += DisplayToTokens(edit->GetLine(line, kWholeLine));
        DropDanglingPrefix(tokens);
        if (tokens.size() + 11 > kMaxDataBytes)
            return false;
        block.assign(tokens.size() + 11, 0);
    } catch (const std::bad_alloc&) {
        return false;
    }
    uint32_t oldSize = 0;
    const uint8_t* old = GetHeaderData(header, &oldSize);
    if (old)
        std::memcpy(block.data(), old, oldSize < kText ? oldSize : kText);
    std::memcpy(block.data() + kText, tokens.data(), tokens.size());

    auto size = static_cast<uint32_t>(block.size());
    if (old) {
        if (SetDataBlock(GetFirstBlock(header, 0), block.data(), size) < 0)
            return false;
    } else if (InsertDataBlock(GetFirstBlock(header, 0), block.data(), size) < 0) {
        return false;
    }
    PutBig(size, h + kCapacity, 4);
    HeadersChanged(header);
    return true;
}

void CTlv5ProgramFile::CatalogNormalForm(int header, std::vector<uint8_t>& headerBytes, std::vector<uint8_t>& block)
{
    CTlv5Mcs::CatalogNormalForm(header, headerBytes, block);
    bool ended = false;
    for (size_t i = kPassword; i < kPassword + kPasswordWidth && i < block.size(); ++i) {
        ended = ended || block[i] == 0xFF;
        if (ended)
            block[i] = 0x00;
    }
}

bool CTlv5ProgramFile::WriteRecordLines(CTextFile* writer, int, const uint8_t* data, uint32_t size)
{
    // The password field is zero-filled after the password; the reader
    // supplies the zeros again.
    size_t password = size < kPasswordWidth ? size : kPasswordWidth;
    while (password > 0 && data[password - 1] == 0)
        --password;
    unsigned baseN = size >= kText ? static_cast<unsigned>(GetBig(data + kBaseN, 2)) : 0;
    std::string text = size > kText ? EscapeText(data + kText, size - kText) : std::string();
    return WriteLine(writer, "Password:" + EscapeText(data, password)) &&
           WriteFormatted(writer, "BaseN:%u", baseN) && WriteLine(writer, text);
}

bool CTlv5ProgramFile::ReadRecordLines(CTextFile* reader, int, std::vector<uint8_t>& block)
{
    std::string line, tokens;
    int at = 0;
    uint32_t baseN = 0;
    // Password and base-n flag need their 10 bytes whatever the header said.
    if (!PutTokens(block, 0, std::string(), kText))
        return false;
    if (!FindInRecord(reader, "Password", line, &at))
        return false;
    std::string password;
    if (!EscapeToTokens(WholeValue(line, at), password))
        return false;
    std::memcpy(block.data() + kPassword, password.data(),
                password.size() < kPasswordWidth ? password.size() : kPasswordWidth);
    if (!FindInRecord(reader, "BaseN", line, &at) ||
        !ParseDecimal(WordValue(line, at), 0xFFFF, baseN))
        return false;
    PutBig(baseN, block.data() + kBaseN, 2);
    if (!ReadTokenText(reader, tokens))
        return false;
    // The writer wrote the final 0 byte with the text. A text that no longer
    // fits (edited by hand) grows the block, and gets its final 0 byte back
    // when it lost it.
    size_t reserve = 0;
    if (kText + tokens.size() > block.size() && (tokens.empty() || tokens.back() != 0))
        reserve = 1;
    return PutTokens(block, kText, tokens, reserve);
}
