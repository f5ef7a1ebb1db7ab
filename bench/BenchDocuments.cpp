/*
 * Builds catalog items byte by byte and turns whole sets of them into files to be measured. Each
 * item builder fills a header, encodes its data and goes through WithBlocks, which yields a
 * complete item or null. MakeDocument picks the builders for a Kind and adds their items to a
 * list, and DocumentFiles writes that list as a catalog and a raw item file. Results are kept in
 * the map behind Made(), failures included, so a combination of kind, count and program size is
 * tried once per process. Random choices come from fixed seeds, so the contents repeat from run to
 * run.
 */
#include "BenchDocuments.h"

#include "BenchSupport.h"

#include "calctext/CNumberText4.h"
#include "calctext/TokenConvert.h"
#include "calctext/TokenTables.h"
#include "catalog/ItemFiles.h"
#include "items/CTelvaObject4.h"
#include "items/CTlv4Memory.h"
#include "items/CTlv4Value.h"
#include "items/familyc/CTelvaObject5.h"
#include "items/familyc/FamilyCTypes.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <map>
#include <tuple>

namespace {

// The commands of a line: codes 0x80-0xFE and the two-byte codes that
// have a name of their own (programs hardly hold unnamed codes).
std::vector<std::string> Commands(int line)
{
    std::vector<std::string> commands;
    const int count = GetTokenPageCount(line) * 256;
    // The high byte of i is the page and the low byte the code, so 0x1A3 is code 0xA3 of page 1.
    // Starting at 0x80 leaves out the lower half of page 0 only; later pages are walked from code
    // 0.
    for (int i = 0x80; i < count; ++i) {
        const int page = i >> 8, code = i & 0xFF;
        if ((page == 0 && (code == 0xF7 || code == 0xF9 || code == 0xFF || code == 0x7F)) || code == 0)
            continue;
        const char* name = GetTokenName(line, false, page, code);
        if (!name || std::strncmp(name, "\\@", 2) == 0)
            continue;
        std::string bytes;
        // Codes of page 0 stand alone; the others need their page's prefix byte in front.
        if (page != 0)
            bytes.push_back(static_cast<char>(TokenPagePrefix(page)));
        bytes.push_back(static_cast<char>(code));
        commands.push_back(bytes);
    }
    return commands;
}

void PutName(Bytes& bytes, size_t offset, const std::string& name)
{
    // Copies at most 8 bytes and writes no terminator. A shorter name leaves the rest of the field
    // as the header was filled: "P0" becomes 50 30 and six bytes of FF.
    std::memcpy(bytes.data() + offset, name.data(), std::min<size_t>(name.size(), 8));
}

Bytes HeaderB(const char* format, const char* dataType)
{
    // Bytes that no builder sets stay 0xFF. The format takes offsets 0 to 2, a zero follows at 3
    // and the data type sits at 4 and 5; callers fill in from offset 6.
    Bytes h(48, 0xFF);
    std::memcpy(h.data(), format, 3);
    h[3] = 0;
    std::memcpy(h.data() + 4, dataType, 2);
    return h;
}

// Takes over the item: it comes back complete, or is deleted and null returned. After the first
// refused header or block nothing more is appended.
CTelvaObject* WithBlocks(CTelvaObject* item, const Bytes& header, const std::vector<Bytes>& blocks)
{
    if (!item)
        return nullptr;
    bool ok = item->AppendHeader(header.data(), static_cast<uint16_t>(header.size()), false) >= 0;
    for (const Bytes& b : blocks)
        ok = ok && item->AppendDataBlock(b.data(), static_cast<uint32_t>(b.size())) >= 0;
    if (!ok) {
        delete item;
        return nullptr;
    }
    return item;
}

CTelvaObject* ItemB(const Bytes& header, const std::vector<Bytes>& blocks)
{
    return WithBlocks(CreateFamilyBItem(header.data(), 48), header, blocks);
}

// Indexed by Kind, so the order must follow the enum. The names become part of the file names.
const char* const kKindNames[] = {"programs-rk", "programs-symbola", "lists-rk", "list-rk", "mixed-rk"};

// DocumentFiles hands out pointers into this map. They stay valid while more documents are added,
// because std::map does not move its elements.
std::map<std::tuple<int, int, size_t>, Files>& Made()
{
    static std::map<std::tuple<int, int, size_t>, Files> made;
    return made;
}

} // namespace

// Mostly letters, digits and operators, a command every few of them, a
// line break every few dozen tokens. Brought to the form the catalog
// reads back (escape names are matched greedily), so the write's check
// finds nothing to ask.
std::string ProgramTokens(int line, size_t size, unsigned seed)
{
    static const char kPlain[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789()=,.\"";
    const std::vector<std::string> commands = Commands(line);
    CBenchRandom random(seed);
    std::string bytes;
    while (bytes.size() < size) {
        // Of 100 picks, 4 give a line break, 66 a plain character and 30 a command. A two-byte
        // command at the end can take the text one byte past the size.
        unsigned pick = random.Next(100);
        if (pick < 4)
            bytes.push_back(0x0D);
        else if (pick < 70)
            bytes.push_back(kPlain[random.Next(sizeof kPlain - 1)]);
        else
            bytes += commands[random.Next(static_cast<unsigned>(commands.size()))];
    }
    // Converts to text and back until the bytes no longer change, at most four times. Each round
    // keeps the bytes that came back, so the length can differ from what was generated.
    for (int round = 0; round < 4; ++round) {
        std::string back = TokenTextToBytes(TokenBytesToText(bytes, line, false), line, false);
        if (back == bytes)
            break;
        bytes.swap(back);
    }
    return bytes;
}

std::string EntryName(char first, int number)
{
    static const char kDigits[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    std::string name(1, first);
    std::string digits;
    // The loop runs at least once, so 0 gives "0" and not an empty number. For example 35 gives
    // "Z" and 36 gives "10", which makes EntryName('P', 36) "P10". The number must not be
    // negative, since the remainder is used as an index.
    do {
        digits.insert(digits.begin(), kDigits[number % 36]);
        number /= 36;
    } while (number > 0);
    return name + digits;
}

// "TXT" "PG", capacity = data + 2, the tokens ended by 0xFF.
CTelvaObject* ProgramB(const std::string& name, const std::string& tokens)
{
    Bytes h = HeaderB("TXT", "PG");
    Bytes data(tokens.begin(), tokens.end());
    data.push_back(0xFF);
    // The size already counts the closing 0xFF. 20480 token bytes give 20481 bytes of data and a
    // capacity of 20483, stored as 00 00 50 03.
    PutBigEndian(h, 6, 4, static_cast<uint32_t>(data.size() + 2));
    PutName(h, 10, name);
    return ItemB(h, {data});
}

// MCS1 type 1, data = password and base-n flag (10 zero bytes), the
// tokens, a final 0.
CTelvaObject* ProgramC(const std::string& name, const std::string& tokens)
{
    std::string raw(10, '\0');
    raw += tokens;
    raw.push_back('\0');
    Bytes data(raw.begin(), raw.end());
    Bytes h(38, 0xFF);
    std::memcpy(h.data(), "MCS1", 4);
    h[4] = 0;
    // This header holds the plain data size, with no 2 added: 14 token bytes give 10 + 14 + 1 =
    // 25.
    PutBigEndian(h, 5, 4, static_cast<uint32_t>(data.size()));
    h[9] = 1;
    PutName(h, 10, name);
    return WithBlocks(CreateFamilyCItem(h.data(), 38), h, {data});
}

CTelvaObject* ListB(const std::string& name, unsigned seed)
{
    Bytes h = HeaderB("VAL", "LT");
    PutBigEndian(h, 6, 2, 1);
    PutBigEndian(h, 8, 2, 1);
    PutName(h, 10, name);
    h[26] = 'R';
    h[27] = 8;
    // ElementSize reads the header, so the type and length bytes at 26 and 27 have to be set
    // first.
    const uint32_t size = CTlv4Value::ElementSize(h.data(), 48);
    Bytes element(size, 0);
    // An element starts with its row and column, two bytes each and counted from 1; the number
    // follows at offset 4.
    PutBigEndian(element, 0, 2, 1);
    PutBigEndian(element, 2, 2, 1);
    // Seed 9 gives "1.23459\EE2": 9 % 1000 is appended to the digits and 9 % 7 is the exponent.
    const std::string text = "1.2345" + std::to_string(seed % 1000) + "\\EE" + std::to_string(seed % 7);
    if (CNumberText4::ParseValueText(text, CTlv4Value::NumberTypeOf(h[26], h[27]), CNumberText4::kindValue,
                                     element.data() + 4, size - 4) <= 0)
        return nullptr;
    return ItemB(h, {element});
}

CTelvaObject* ValuesB(const char* type, const std::string& name, const std::string& group, int rows, int columns,
                      int length, unsigned seed)
{
    Bytes h = HeaderB("VAL", type);
    PutBigEndian(h, 6, 2, static_cast<uint32_t>(rows));
    PutBigEndian(h, 8, 2, static_cast<uint32_t>(columns));
    PutName(h, 10, name);
    PutName(h, 18, group);
    h[26] = 'R';
    h[27] = static_cast<uint8_t>(length);
    const int numberType = CTlv4Value::NumberTypeOf(h[26], h[27]);
    const uint32_t size = CTlv4Value::ElementSize(h.data(), 48);
    CBenchRandom random(seed);
    std::vector<Bytes> blocks;
    for (int i = 0; i < rows * columns; ++i) {
        // Each text has an optional minus, a first digit from 1 to 9, six decimals and an exponent
        // from -20 to 19, as in "-3.456789\EE-7". The first digit is never 0, so no value is zero.
        std::string text(random.Next(2) ? "-" : "");
        text += static_cast<char>('1' + random.Next(9));
        text += '.';
        text += std::to_string(100000 + random.Next(900000));
        text += "\\EE";
        text += std::to_string(static_cast<int>(random.Next(40)) - 20);
        Bytes b(size, 0);
        // Elements go row by row. With 3 columns, i = 7 is row 3, column 2; with one column the
        // row is simply i + 1.
        PutBigEndian(b, 0, 2, static_cast<uint32_t>(i / columns + 1));
        PutBigEndian(b, 2, 2, static_cast<uint32_t>(i % columns + 1));
        if (CNumberText4::ParseValueText(text, numberType, CNumberText4::kindValue, b.data() + 4, size - 4) <= 0)
            return nullptr;
        blocks.push_back(std::move(b));
    }
    return ItemB(h, blocks);
}

CTelvaObject* BackupB(uint32_t size)
{
    Bytes h = HeaderB("MEM", "BU");
    PutBigEndian(h, 6, 4, size + 2);
    PutName(h, 10, "BACKUP");
    std::memcpy(h.data() + 26, "RK3100", 6);
    // Fills offsets 33 to 46 with 0, 17, 34 and so on up to 221.
    for (int i = 0; i < 14; ++i)
        h[static_cast<size_t>(33 + i)] = static_cast<uint8_t>(i * 17);
    std::vector<Bytes> parts;
    // All parts but the last are full: 150000 bytes make parts of 65000, 65000 and 20000.
    for (uint32_t at = 0; at < size;) {
        uint32_t n = std::min<uint32_t>(CTlv4Memory::kPartSize, size - at);
        Bytes part(n);
        // The value depends on the offset in the whole backup, so the pattern runs on across part
        // borders.
        for (uint32_t i = 0; i < n; ++i)
            part[i] = static_cast<uint8_t>(((at + i) * 11u) % 251u);
        parts.push_back(std::move(part));
        at += n;
    }
    return ItemB(h, parts);
}

ListPtr MakeDocument(Kind kind, int count, size_t programBytes)
{
    ListPtr list(new CItemList);
    // A handful of program texts, reused: building 20000 of them would
    // take longer than the benchmark.
    std::vector<std::string> texts;
    const int line = kind == kProgramsC ? 5 : 4;
    const bool programs = kind == kProgramsB || kind == kProgramsC || kind == kMixedB;
    // Makes eight texts with seeds 17, 118 and so on up to 724. For the list kinds the condition
    // is false at once and texts stays empty.
    for (unsigned i = 0; programs && i < 8; ++i)
        texts.push_back(ProgramTokens(line, programBytes, 17 + i * 101));
    if (kind == kLongListB) {
        if (!AddToCatalog(list.get(), ValuesB("LT", "List 1", "", count, 1, 8, 255)))
            return nullptr;
        return list;
    }
    // Multiplies before dividing, so small counts keep their share: 7 entries give 21 / 5 = 4
    // programs and 3 lists.
    const int programCount = kind == kMixedB ? count * 3 / 5 : count;
    for (int i = 0; i < count; ++i) {
        CTelvaObject* item = nullptr;
        // The remainder is taken only for program kinds, so it never divides by the size of an
        // empty texts.
        const std::string& text = programs ? texts[static_cast<size_t>(i) % texts.size()] : std::string();
        switch (kind) {
        case kProgramsB:
            item = ProgramB(EntryName('P', i), text);
            break;
        case kProgramsC:
            item = ProgramC(EntryName('P', i), text);
            break;
        case kMixedB:
            // The lists are numbered from 0 again; their 'L' keeps them apart from the 'P' names.
            item = i < programCount ? ProgramB(EntryName('P', i), text)
                                    : ListB(EntryName('L', i - programCount), static_cast<unsigned>(i));
            break;
        case kListsB:
            item = ListB(EntryName('L', i), static_cast<unsigned>(i));
            break;
        default:
            return nullptr;
        }
        // A builder that failed passes null, which AddToCatalog refuses, so one bad item gives up
        // the whole document.
        if (!AddToCatalog(list.get(), item))
            return nullptr;
    }
    return list;
}

const Files* DocumentFiles(Kind kind, int count, size_t programBytes)
{
    auto key = std::make_tuple(static_cast<int>(kind), count, programBytes);
    auto found = Made().find(key);
    // An entry with an empty catalog path is an earlier failure and is not tried again.
    if (found != Made().end())
        return found->second.catalog.empty() ? nullptr : &found->second;
    // Entered before the work starts, so that each early return below leaves the empty entry that
    // marks a failure.
    Files& files = Made()[key];
    CQuietMessages messages{CQuietMessages::Answer::Yes};
    ListPtr document = MakeDocument(kind, count, programBytes);
    if (!document)
        return nullptr;
    // Gives names such as "programs-rk-224x20480". The list kinds leave the program size out, as
    // it does not affect their contents.
    std::string base = BenchDataDir() + "/" + kKindNames[kind] + "-" + std::to_string(count);
    if (programBytes && kind != kListsB && kind != kLongListB) {
        base += 'x';
        base += std::to_string(programBytes);
    }
    // A message shown while making or writing the document counts as a failure too, even though it
    // was answered with Yes.
    if (!WriteCatalogFile(base + ".cat", document.get()) || !WriteRawItemFile(base + ".tlv", document.get()) ||
        messages.Count() != 0)
        return nullptr;
    files.catalog = base + ".cat";
    files.raw = base + ".tlv";
    files.catalogBytes = std::filesystem::file_size(files.catalog);
    files.rawBytes = std::filesystem::file_size(files.raw);
    // Counted in the document in memory, not read back from the files.
    files.headers = CountHeaders(document.get());
    return &files;
}

std::vector<const Files*> WrittenDocuments()
{
    std::vector<const Files*> written;
    for (const auto& [key, files] : Made())
        if (!files.catalog.empty())
            written.push_back(&files);
    return written;
}
