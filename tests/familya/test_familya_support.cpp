/*
 * Builds wire packets and numbers as byte strings, passes them through a file in a temporary
 * directory to the program's raw item readers, and returns header and block bytes as strings a
 * test can compare. ReadStream hands the path to the reader of whole files, while ReadWireItem
 * takes the steps for one item itself: header packet, item creation, then data. A null item gives
 * null, an empty string or "(missing)", so a failed read shows up as a failed comparison.
 */
#include "test_familya_support.h"

#include "items/CRawItemFile.h"
#include "catalog/ItemFiles.h"
#include "support/TempDir.h"

#include <cstring>

namespace fa {

std::string Header(const std::string& code, std::initializer_list<std::pair<int, std::string>> fields)
{
    // The code needs at least two characters: replacing two bytes by fewer would shorten the
    // header and shift the later offsets.
    std::string h(38, '\xFF');
    h.replace(0, 2, code.substr(0, 2));
    for (const auto& [offset, bytes] : fields)
        h.replace(static_cast<size_t>(offset), bytes.size(), bytes);
    // A field that runs past byte 37 lengthens the string, and the cut restores the 38 bytes.
    return h.substr(0, 38);
}

std::string Byte(int value)
{
    return std::string(1, static_cast<char>(value));
}

std::string Frame(const std::string& bytes, size_t unsummed)
{
    uint8_t sum = 0;
    for (size_t i = unsummed; i < bytes.size(); ++i)
        sum = static_cast<uint8_t>(sum + static_cast<uint8_t>(bytes[i]));
    // The checksum is the negated sum, so summed bytes and checksum add up to 0 modulo 256: 11 22
    // 33 44 sum to AA and get 56.
    return ":" + bytes + static_cast<char>(static_cast<uint8_t>(-sum));
}

std::string End(size_t length)
{
    std::string e(length, '\xFF');
    // Writing the first byte requires a length of at least 1.
    e[0] = '\x17';
    return e;
}

std::string ShortNumber(uint8_t seed)
{
    // d1 = 1..9, flags 1 (exponent >= 0), digits from the seed, exponent 02.
    std::string n(8, '\0');
    // Seed 12 gives 12 % 9 + 1 = 4, so the byte is 0x41.
    n[0] = static_cast<char>(((seed % 9 + 1) << 4) | 0x01);
    for (int i = 1; i < 7; ++i)
        n[static_cast<size_t>(i)] = static_cast<char>(((seed + i) % 10) << 4 | ((seed + 2 * i) % 10));
    n[7] = 0x02;
    return n;
}

std::string LongNumber(uint8_t seed)
{
    std::string n(10, '\0');
    n[0] = static_cast<char>(seed % 9 + 1);
    for (int i = 1; i < 8; ++i)
        n[static_cast<size_t>(i)] = static_cast<char>(((seed + i) % 10) << 4 | ((seed + 3 * i) % 10));
    n[8] = 0x01;
    n[9] = static_cast<char>(seed % 100 / 10 << 4 | seed % 10);
    return n;
}

std::string Converted(const std::string& shortNumber)
{
    uint8_t out[10];
    CTelvaObject3 item;
    item.ConvertNumber(reinterpret_cast<const uint8_t*>(shortNumber.data()), out);
    return std::string(reinterpret_cast<const char*>(out), 10);
}

CItemList* ReadStream(const std::string& stream)
{
    CTempDir dir;
    std::string path = dir.File("wire.tlv");
    if (!WriteFileBytes(path, stream))
        return nullptr;
    return ReadRawItemFile(path);
}

std::unique_ptr<CTelvaObject3> ReadWireItem(const std::string& stream)
{
    CTempDir dir;
    std::string path = dir.File("wire.tlv");
    if (!WriteFileBytes(path, stream))
        return nullptr;
    CRawItemFile file;
    if (!file.Open(path, CRawItemFile::modeRead))
        return nullptr;
    uint8_t header[38];
    if (!file.ReadPacket(header, 38, 0))
        return nullptr;
    std::unique_ptr<CTelvaObject3> item(CreateFamilyAItem(header, 38));
    // The item must have its header before its data is read; the checks run left to right and stop
    // at the first failure.
    if (!item || item->AppendHeader(header, 38, false) < 0 || !item->ReadRawItemData(&file))
        return nullptr;
    return item;
}

std::string HeaderBytes(CTelvaObject* item, int header)
{
    uint16_t size = 0;
    const uint8_t* h = item ? item->GetHeader(header, &size) : nullptr;
    return h ? std::string(reinterpret_cast<const char*>(h), size) : std::string();
}

std::string Field(CTelvaObject* item, int header, int offset, int width)
{
    std::string h = HeaderBytes(item, header);
    if (h.size() < static_cast<size_t>(offset + width))
        return "(missing)";
    return h.substr(static_cast<size_t>(offset), static_cast<size_t>(width));
}

std::string BlockBytes(CTelvaObject* item, int block)
{
    uint32_t size = 0;
    const uint8_t* b = item ? item->GetDataBlock(block, &size) : nullptr;
    return b ? std::string(reinterpret_cast<const char*>(b), size) : std::string("(missing)");
}

CTelvaObject* OnlyChild(CTelvaObject* group)
{
    if (!group || group->GetChildCount() != 1)
        return nullptr;
    return group->GetChildren()->front();
}

CTelvaObject* ChildOfClass(CTelvaObject* group, const char* className)
{
    if (!group)
        return nullptr;
    for (CTelvaObject* child : *group->GetChildren())
        if (std::strcmp(child->GetClassName(), className) == 0)
            return child;
    return nullptr;
}

} // namespace fa
