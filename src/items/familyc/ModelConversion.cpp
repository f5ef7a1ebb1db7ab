// Model conversion: record, convert header by header, replay (see the
// header file).

#include "items/familyc/ModelConversion.h"

#include "items/CTelvaObject4.h"
#include "items/CTelvaObject4Link.h"
#include "items/familyc/CCaptureChannel.h"
#include "items/familyc/CTelvaObject5Link.h"
#include "items/familyc/FamilyCTypes.h"
#include "items/familyc/NumberConvert.h"
#include "items/familyc/TokenConvertModel.h"
#include "platform/ByteOrder.h"
#include "platform/Messages.h"
#include "platform/MessageIds.h"

#include <array>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// Header sizes of the two lines, in bytes: 48 for family B, 38 for family C.
constexpr uint16_t kSizeB = 48;
constexpr uint16_t kSizeC = 38;
// A family C number takes 9 bytes; the family B numbers written here take 10.
constexpr int kElement = 9;
constexpr unsigned kLongReal = 10;
// What every family B value made here holds: a long real part.
constexpr uint8_t kLongLength = 10;

using Bytes = std::vector<uint8_t>;
using HeaderB = std::array<uint8_t, kSizeB>;
using HeaderC = std::array<uint8_t, kSizeC>;

// One recorded header with its data block (null and 0 when it has none).
struct Captured {
    // The pointers refer to entries held by the recording, so they must not be used after it is
    // released. The header is writable because MarkTaken changes it in place.
    uint8_t* header;
    const uint8_t* data;
    uint32_t size;
};

bool Starts(const uint8_t* bytes, const char* text)
{
    // No length is checked: the caller must supply at least as many readable bytes as the text has
    // characters.
    return std::memcmp(bytes, text, std::strlen(text)) == 0;
}

void PutText(uint8_t* field, const char* text)
{
    // The terminating zero is not copied, so the fill bytes behind the text stay as the field's
    // padding.
    std::memcpy(field, text, std::strlen(text));
}

// The recorded entries as headers with their data.
std::vector<Captured> IndexRecording(CCaptureChannel& rec)
{
    std::vector<Captured> out;
    int n = rec.GetEntryCount();
    // The step depends on the entry: a header that announces data uses up the next entry too.
    // Header, data, header therefore gives two results from three entries.
    for (int i = 0; i < n;) {
        uint8_t* header = rec.GetEntry(i);
        Captured c{header, nullptr, 0};
        if (rec.HeaderDataSize(header) != 0) {
            c.data = rec.GetEntry(i + 1, &c.size);
            i += 2;
        } else {
            i += 1;
        }
        out.push_back(c);
    }
    return out;
}

// A header taken by a gathering converter: the walk passes over it.
void MarkTaken(uint8_t* header)
{
    // Three spaces replace the format word, so neither the main walk nor a later gathering loop
    // can match "VAL" or "FNC" on this header again.
    std::memcpy(header, "   ", 3);
}

bool IsTaken(const uint8_t* header)
{
    return Starts(header, "   ");
}

bool Emit(CCaptureChannel& out, const uint8_t* header, uint16_t size, const Bytes& data)
{
    // False means that the channel refused an entry, and it ends the whole conversion. The
    // converters return true for an item they merely leave out, so the two cases must stay apart.
    if (!out.AppendEntry(header, size))
        return false;
    return data.empty() || out.AppendEntry(data.data(), static_cast<uint32_t>(data.size()));
}

// --- family B to family C --------------------------------------------------

HeaderC NewHeaderC(uint32_t capacity, int8_t type)
{
    HeaderC h;
    // Unused bytes hold 0xFF, while bytes 4 to 9 are cleared before the size and type go in. A
    // type of -2 is stored as 0xFE.
    h.fill(0xFF);
    PutText(h.data(), "MCS1");
    std::memset(h.data() + 4, 0, 6);
    PutBig(capacity, h.data() + 5, 4);
    h[9] = static_cast<uint8_t>(type);
    return h;
}

bool EmitC(CCaptureChannel& out, HeaderC& h, const Bytes& data)
{
    // Replaces the capacity given to NewHeaderC with the real data size, big-endian in bytes 5 to
    // 8, so callers can pass 0 there.
    PutBig(static_cast<uint32_t>(data.size()), h.data() + 5, 4);
    return Emit(out, h.data(), kSizeC, data);
}

// Element length of a family B value header; 0 for one that is no number.
unsigned PartLength(const uint8_t* h)
{
    // Lengths 8 and 10 are the two accepted number sizes; callers treat 0 as a reason to leave the
    // item out.
    return h[27] == 8 || h[27] == 10 ? h[27] : 0;
}

// The real elements of a family B list or matrix (rows x columns, each
// 4 + length bytes) into `elements` (9 bytes each, row by row). The row
// and column written in each block place it; every place must be filled
// exactly once.
bool ElementsBToC(const Captured& c, uint32_t rows, uint32_t columns, uint8_t* elements)
{
    unsigned length = PartLength(c.header);
    // The product is 64 bits wide because rows and columns can each reach 65535, and multiplying
    // by the record length would overflow 32 bits.
    uint64_t count = static_cast<uint64_t>(rows) * columns;
    if (length == 0 || c.header[26] != 'R' || count * (length + 4) != c.size || (count && !c.data))
        return false;
    std::vector<bool> seen(static_cast<size_t>(count), false);
    for (uint64_t k = 0; k < count; ++k) {
        const uint8_t* block = c.data + k * (length + 4);
        uint32_t row = GetBig(block, 2), column = GetBig(block + 2, 2);
        if (row < 1 || row > rows || column < 1 || column > columns)
            return false;
        // Indices in the data count from 1. In a 2 x 3 matrix, row 2 and column 1 give place 3,
        // which starts at byte 27 of the elements.
        size_t at = static_cast<size_t>(row - 1) * columns + (column - 1);
        // There are exactly as many records as places, so refusing out-of-range and repeated
        // positions is enough to prove that no place stays empty.
        if (seen[at])
            return false;
        seen[at] = true;
        if (!ConvertNumberBToC(block + 4, length, elements + kElement * at))
            return false;
    }
    return true;
}

// Whether the data holds rows x columns value records of the header's
// element length (checked before any memory is taken for the result).
bool FitsRecords(const Captured& c, uint32_t rows, uint32_t columns)
{
    unsigned length = PartLength(c.header);
    // For 2 x 3 values of length 10 the data must be 6 * 14 = 84 bytes. Large dimensions in a
    // header with little data thus fail before the result buffer is sized from them.
    return length != 0 && static_cast<uint64_t>(rows) * columns * (length + 4) == c.size;
}

bool MatrixBToC(const Captured& c, CCaptureChannel& out)
{
    uint32_t rows = GetBig(c.header + 6, 2), columns = GetBig(c.header + 8, 2);
    if (!FitsRecords(c, rows, columns))
        return true;
    // Sixteen leading bytes, then 9 per element: a 2 x 3 matrix takes 70 bytes. The dimensions go
    // little-endian into bytes 8 and 10, though the family B header holds them big-endian.
    Bytes data(static_cast<size_t>(kElement) * rows * columns + 16, 0);
    if (!ElementsBToC(c, rows, columns, data.data() + 16))
        return true;
    PutLE16(data.data() + 8, rows);
    PutLE16(data.data() + 10, columns);
    HeaderC h = NewHeaderC(0, 6);
    PutText(h.data() + 10, "MAT_");
    h[14] = c.header[14];
    return EmitC(out, h, data);
}

bool ListBToC(const Captured& c, CCaptureChannel& out)
{
    const uint8_t* b = c.header;
    // Bytes 8 and 9 are the column count, which must be 1 for a list, and the list number must
    // start with a digit from 1 to 9.
    if (b[8] != 0 || b[9] != 1 || b[15] < '1' || b[15] > '9')
        return true;
    uint32_t n = GetBig(b + 6, 2);
    if (!FitsRecords(c, n, 1))
        return true;
    Bytes data(static_cast<size_t>(kElement) * n + 14, 0);
    if (!ElementsBToC(c, n, 1, data.data() + 14))
        return true;
    PutLE16(data.data() + 8, n);
    HeaderC h = NewHeaderC(0, 5);
    PutText(h.data() + 10, "1LIST");
    h[15] = b[15];
    // A second digit is carried over when there is one; otherwise the 0xFF fill ends the name
    // after one digit.
    if (b[16] >= '0' && b[16] <= '9')
        h[16] = b[16];
    if (Starts(b + 18, "File ")) {
        if (b[23] < '1' || b[23] > '6')
            return true;
        // The file digit replaces the leading '1' of the name. List 2 of file 3 becomes "3LIST2"
        // with the group "FILE03".
        h[10] = b[23];
        PutText(h.data() + 18, "FILE0");
        h[23] = b[23];
    }
    return EmitC(out, h, data);
}

bool VariableBToC(const Captured& c, CCaptureChannel& out)
{
    const uint8_t* b = c.header;
    unsigned length = PartLength(b);
    bool complex = b[26] != 'R';
    if (GetBig(b + 6, 2) != 1 || GetBig(b + 8, 2) != 1 || length == 0 || !c.data)
        return true;
    // A complex value has one four-byte position followed by both parts, so with length 10 the
    // data is 24 bytes, against 14 for a real one.
    if (c.size != (complex ? 2 : 1) * length + 4)
        return true;
    Bytes data(2 * kElement, 0);
    if (!ConvertNumberBToC(c.data + 4, length, data.data()))
        return true;
    if (complex) {
        if (!ConvertNumberBToC(c.data + 4 + length, length, data.data() + kElement))
            return true;
        // The top bit of the first byte marks the value as complex; VariableCToB tests the same
        // bit. It is set after the conversion, which writes this byte.
        data[0] |= 0x80;
    }
    HeaderC h = NewHeaderC(0, 0);
    h[10] = b[10];
    PutText(h.data() + 18, "Variable");
    return EmitC(out, h, data);
}

// An empty program (no data block) becomes an empty one of the other line.
bool ProgramBToC(const Captured& c, CCaptureChannel& out)
{
    std::string tokens = ConvertProgramTokensBToC(c.data, c.size);
    Bytes data(10 + tokens.size(), 0);
    // Up to eight bytes move from the header into the data block. The header pads them with 0xFF
    // and the data with 0, so copying stops at the first 0xFF.
    for (int i = 0; i < 8 && c.header[26 + i] != 0xFF; ++i)
        data[i] = c.header[26 + i];
    // Bytes 8 and 9 hold a flag that is 1 for "BN" and 0 otherwise; the tokens start at byte 10.
    data[8] = Starts(c.header + 34, "BN") ? 1 : 0;
    std::memcpy(data.data() + 10, tokens.data(), tokens.size());
    HeaderC h = NewHeaderC(0, 1);
    std::memcpy(h.data() + 10, c.header + 10, 8);
    return EmitC(out, h, data);
}

bool FunctionMemoryBToC(const Captured& c, CCaptureChannel& out)
{
    uint8_t number = c.header[11];
    if (!c.data || number < '1' || number > '6')
        return true;
    std::string tokens = ConvertFunctionTokensBToC(c.data, c.size);
    Bytes data(tokens.begin(), tokens.end());
    HeaderC h = NewHeaderC(0, 4);
    PutText(h.data() + 10, "FMEM");
    // The digit character becomes a plain number: '3' is stored as 3. FunctionMemoryCToB adds 0x30
    // again.
    h[14] = static_cast<uint8_t>(number - 0x30);
    return EmitC(out, h, data);
}

// Graph type (C data bytes 0 and 1) of a family B graph function by its
// letter and relation.
void GraphTypeBToC(uint8_t letter, uint8_t relation, uint8_t* data)
{
    struct Relation {
        uint8_t b;
        uint8_t c;
    };
    // Pairs of a family B relation byte and its family C type byte, used for the letter 'Y' alone.
    // GraphTypeCToB holds the reverse mapping, so a change here needs one there.
    static const Relation kRelations[] = {{0x10, 0xA8}, {'<', 0x88}, {'=', 0x08}, {'>', 0x98}};
    if (letter == 'Y') {
        // This value stays when the relation is not in the table; 0x12, which GraphTypeCToB writes
        // for 0xB8, comes back that way.
        data[0] = 0xB8;
        for (const Relation& r : kRelations)
            if (r.b == relation)
                data[0] = r.c;
        data[1] = 1;
    } else if (letter == 'f') {
        data[0] = 0x09;
        data[1] = 4;
    } else if (letter == 'r') {
        data[0] = 0x0A;
        data[1] = 4;
    } else {
        data[0] = 0x09;
        data[1] = 2;
    }
}

bool GraphFunctionBToC(const Captured& c, CCaptureChannel& out)
{
    if (!c.data)
        return true;
    std::string tokens = ConvertFunctionTokensBToC(c.data, c.size);
    // Four bytes come before the tokens: the graph type in bytes 0 and 1, then 0 and 2. The letter
    // survives only through the type bytes, as the new name starts with header byte 11.
    Bytes data(4 + tokens.size(), 0);
    GraphTypeBToC(c.header[10], c.header[17], data.data());
    data[2] = 0;
    data[3] = 2;
    std::memcpy(data.data() + 4, tokens.data(), tokens.size());
    HeaderC h = NewHeaderC(0, 2);
    h[10] = c.header[11];
    h[11] = c.header[12];
    PutText(h.data() + 18, "Y=Data");
    return EmitC(out, h, data);
}

// Ties the name of a single family B value to its element index in the combined family C block.
struct Slot {
    const char* name;
    int slot;
};

const Slot kTableSlots[] = {{"F Start", 0}, {"F End", 1}, {"F pitch", 2}};
// The block has 14 elements but ten names. Slots 4, 7, 10 and 13 have none, so they stay zero
// towards family C and are dropped on the way back.
const Slot kRecursionSlots[] = {{"R Start", 0}, {"R End", 1},  {"a0", 2},      {"a1", 5},      {"a2", 8},
                                {"b0", 3},      {"b1", 6},     {"b2", 9},      {"anStart", 11}, {"bnStart", 12}};

// Gathers the named values of every header of `type` from `from` on into
// one item of `slots` elements (missing ones 0). A value that cannot be
// converted drops the whole item.
template <size_t N>
bool RangeBToC(std::vector<Captured>& all, size_t from, const char* type, const Slot (&names)[N], int slots,
               const char* fileName, CCaptureChannel& out)
{
    // Starting from zeros gives missing values their 0. "F pitch" has slot 2 and so fills bytes 18
    // to 26.
    Bytes data(static_cast<size_t>(kElement) * slots, 0);
    bool usable = true;
    for (size_t j = from; j < all.size(); ++j) {
        Captured& c = all[j];
        if (!Starts(c.header, "VAL") || !Starts(c.header + 4, type))
            continue;
        for (const Slot& s : names) {
            if (!Starts(c.header + 10, s.name))
                continue;
            unsigned length = PartLength(c.header);
            // A value of the wrong size leaves its slot at 0 and the item usable, whereas a failed
            // number conversion below drops the whole item.
            if (length == 0 || !c.data || c.size != length + 4)
                break;
            if (!ConvertNumberBToC(c.data + 4, length, data.data() + kElement * s.slot))
                usable = false;
            break;
        }
        // Each header of this type is marked, even one with an unknown name or after a failure, so
        // the main walk does not start a second gathering for it.
        MarkTaken(c.header);
    }
    if (!usable)
        return true;
    HeaderC h = NewHeaderC(0, -2);
    PutText(h.data() + 10, fileName);
    PutText(h.data() + 18, "Y=Data");
    return EmitC(out, h, data);
}

int RecursionTypeOf(const uint8_t* b)
{
    // A '0' in either position selects the odd type of the pair. With '2' in byte 13 the result is
    // 3 with such a zero and 4 without.
    bool zero = b[27] == '0' || b[33] == '0';
    if (b[13] == '1')
        return zero ? 1 : 2;
    if (b[13] == '2')
        return zero ? 3 : 4;
    return 0;
}

bool RecursionFunctionsBToC(std::vector<Captured>& all, size_t from, CCaptureChannel& out)
{
    int type = 0;
    for (size_t j = from; j < all.size(); ++j) {
        Captured& c = all[j];
        if (!Starts(c.header, "FNC") || !Starts(c.header + 4, "RF"))
            continue;
        // Each header overwrites the type, so the last one decides, even if it has no data and
        // produces no function.
        type = RecursionTypeOf(c.header);
        uint8_t letter = c.header[10];
        if (c.data && letter >= 'a' && letter <= 'c') {
            std::string tokens = ConvertFunctionTokensBToC(c.data, c.size);
            Bytes data(4 + tokens.size(), 0);
            data[0] = 0x04;
            data[1] = 0x09;
            data[2] = 0;
            data[3] = 2;
            std::memcpy(data.data() + 4, tokens.data(), tokens.size());
            HeaderC h = NewHeaderC(0, 2);
            // Subtracting 0x20 turns the lower-case letter into upper case: 'a' gives the name
            // "AN", whose 'N' later tells a recursion function from a graph function.
            h[10] = static_cast<uint8_t>(letter - 0x20);
            h[11] = 'N';
            PutText(h.data() + 18, "Y=Data");
            if (!EmitC(out, h, data))
                return false;
        }
        MarkTaken(c.header);
    }
    // The recursion type travels in byte 5 of a separate setting header without data. It goes
    // through Emit because EmitC would write a size over bytes 5 to 8 and destroy it.
    HeaderC special;
    special.fill(0xFF);
    PutText(special.data(), "SET10");
    special[5] = static_cast<uint8_t>(type);
    PutText(special.data() + 6, "Y=Data");
    return Emit(out, special.data(), kSizeC, Bytes());
}

bool ConvertHeaderBToC(std::vector<Captured>& all, size_t i, CCaptureChannel& out)
{
    // The gathering converters receive the whole list and the current index, since they also read
    // and mark later headers; the others need just this one.
    const Captured& c = all[i];
    const uint8_t* type = c.header + 4;
    if (Starts(c.header, "TXT")) {
        if (Starts(type, "PG"))
            return ProgramBToC(c, out);
        if (Starts(type, "FM"))
            return FunctionMemoryBToC(c, out);
    } else if (Starts(c.header, "VAL")) {
        if (Starts(type, "MT"))
            return MatrixBToC(c, out);
        if (Starts(type, "LT"))
            return ListBToC(c, out);
        if (Starts(type, "VM"))
            return VariableBToC(c, out);
        if (Starts(type, "TR"))
            return RangeBToC(all, i, "TR", kTableSlots, 3, "RANGE", out);
        if (Starts(type, "RR"))
            return RangeBToC(all, i, "RR", kRecursionSlots, 14, "RECRG", out);
    } else if (Starts(c.header, "FNC")) {
        if (Starts(type, "GF"))
            return GraphFunctionBToC(c, out);
        if (Starts(type, "RF"))
            return RecursionFunctionsBToC(all, i, out);
    }
    // Kinds without a counterpart are passed over without an error, so the remaining items still
    // convert.
    return true;
}

// --- family C to family B --------------------------------------------------

HeaderB NewHeaderB(const char* format, const char* type)
{
    HeaderB h;
    h.fill(0xFF);
    PutText(h.data(), format);
    // Clearing bytes 3 to 9 has to come after the 0xFF fill and before the type is written at byte
    // 4, or it would erase the type.
    std::memset(h.data() + 3, 0, 7);
    PutText(h.data() + 4, type);
    if (Starts(h.data(), "FNC"))
        h[17] = 0;
    if (Starts(h.data(), "VAL")) {
        h[28] = 0;
        h[29] = 0;
    }
    return h;
}

// A value header of long reals with its dimensions.
HeaderB NewValueB(const char* type, uint32_t rows, uint32_t columns, uint8_t variableType = 'R')
{
    HeaderB h = NewHeaderB("VAL", type);
    // Dimensions occupy bytes 6 to 9, two bytes each; text and function headers use the same four
    // bytes for one size.
    PutBig(rows, h.data() + 6, 2);
    PutBig(columns, h.data() + 8, 2);
    h[26] = variableType;
    h[27] = kLongLength;
    return h;
}

// A text or function header whose size field tells its data size.
bool EmitTextB(CCaptureChannel& out, HeaderB& h, const std::string& tokens)
{
    // The size field counts two more than the token bytes that follow: 20 bytes of tokens are
    // announced as 22.
    PutBig(static_cast<uint32_t>(tokens.size() + 2), h.data() + 6, 4);
    return Emit(out, h.data(), kSizeB, Bytes(tokens.begin(), tokens.end()));
}

// Appends one value record: row, column, the converted element.
bool PutRecordB(Bytes& data, uint32_t row, uint32_t column, const uint8_t* element)
{
    // The position is kept as an offset because growing the vector may move its memory. If the
    // number cannot be converted the new record stays in the buffer, so callers must discard it.
    size_t at = data.size();
    data.resize(at + 4 + kLongReal);
    PutBig(row, data.data() + at, 2);
    PutBig(column, data.data() + at + 2, 2);
    return ConvertNumberCToB(element, data.data() + at + 4);
}

bool MatrixCToB(const Captured& c, CCaptureChannel& out)
{
    if (!c.data || c.size < 16)
        return true;
    uint32_t rows = GetLE16(c.data + 8);
    uint32_t columns = GetLE16(c.data + 10);
    uint64_t count = static_cast<uint64_t>(rows) * columns;
    // Limiting the count first also keeps the 32-bit index arithmetic in the loop below from
    // overflowing. The data must match the dimensions exactly.
    if (count >= 6552 || c.size != kElement * count + 16)
        return true;
    Bytes data;
    data.reserve(static_cast<size_t>(count) * 14);
    for (uint32_t r = 0; r < rows; ++r)
        for (uint32_t k = 0; k < columns; ++k)
            if (!PutRecordB(data, r + 1, k + 1, c.data + 16 + kElement * (r * columns + k)))
                return true;
    HeaderB h = NewValueB("MT", rows, columns);
    PutText(h.data() + 10, "Mat ");
    h[14] = c.header[14];
    return Emit(out, h.data(), kSizeB, data);
}

bool ListCToB(const Captured& c, CCaptureChannel& out)
{
    uint8_t number = c.header[15];
    // Lists 10 and beyond have no place on the other line.
    if (number < '1' || number > '6' || c.header[16] != 0xFF || !c.data || c.size < 14)
        return true;
    uint32_t n = GetLE16(c.data + 8);
    // The stored count must account for the whole block: three elements need 27 + 14 = 41 bytes.
    if (c.size != kElement * n + 14)
        return true;
    Bytes data;
    data.reserve(static_cast<size_t>(n) * 14);
    for (uint32_t i = 0; i < n; ++i)
        if (!PutRecordB(data, i + 1, 1, c.data + 14 + kElement * i))
            return true;
    HeaderB h = NewValueB("LT", n, 1);
    PutText(h.data() + 10, "List ");
    h[15] = number;
    // The file number comes from the group text at byte 18, not from the first character of the
    // list name. An invalid digit leaves the list out.
    if (Starts(c.header + 18, "FILE0")) {
        if (c.header[23] < '1' || c.header[23] > '6')
            return true;
        PutText(h.data() + 18, "File ");
        h[23] = c.header[23];
    }
    return Emit(out, h.data(), kSizeB, data);
}

bool VariableCToB(const Captured& c, CCaptureChannel& out)
{
    // 9 bytes: a real value; 18 bytes: complex when the flag is set.
    if (!c.data || (c.size != kElement && c.size != 2 * kElement))
        return true;
    // The flag decides, not the size: 18 bytes without it are converted as a real value and the
    // second half is ignored.
    bool complex = (c.data[0] & 0x80) != 0;
    if (complex && c.size != 2 * kElement)
        return true;
    // Four position bytes and 10 per part. The imaginary part starts at byte 14 with no position
    // of its own.
    Bytes data(complex ? 24 : 14, 0);
    PutBig(1, data.data(), 2);
    PutBig(1, data.data() + 2, 2);
    if (!ConvertNumberCToB(c.data, data.data() + 4))
        return true;
    if (complex) {
        if (!ConvertNumberCToB(c.data + kElement, data.data() + 14))
            return true;
        // The complex mark sits in byte 8 of each ten-byte part here, so both parts get it, at
        // bytes 12 and 22.
        data[4 + 8] |= 0x80;
        data[14 + 8] |= 0x80;
    }
    HeaderB h = NewValueB("VM", 1, 1, complex ? 'C' : 'R');
    h[10] = c.header[10];
    PutText(h.data() + 18, "Variable");
    return Emit(out, h.data(), kSizeB, data);
}

bool ProgramCToB(const Captured& c, CCaptureChannel& out)
{
    // Ten bytes come before the tokens, so a block needs at least one byte more to be converted.
    if (!c.data || c.size < 11)
        return true;
    std::string tokens = ConvertProgramTokensCToB(c.data + 10, c.size - 10);
    HeaderB h = NewHeaderB("TXT", "PG");
    std::memcpy(h.data() + 10, c.header + 10, 8);
    // A zero ends these bytes in the data block; the rest of the header field keeps its 0xFF
    // padding.
    for (int i = 0; i < 8 && c.data[i] != 0; ++i)
        h[26 + i] = c.data[i];
    PutText(h.data() + 34, c.data[8] == 1 && c.data[9] == 0 ? "BN" : "NL");
    return EmitTextB(out, h, tokens);
}

bool FunctionMemoryCToB(const Captured& c, CCaptureChannel& out)
{
    if (!c.data)
        return true;
    std::string tokens = ConvertFunctionTokensCToB(c.data, c.size);
    HeaderB h = NewHeaderB("TXT", "FM");
    h[10] = 'f';
    h[11] = static_cast<uint8_t>(c.header[14] + 0x30);
    // Kept as a byte array because 0x99 is a code and not a letter; without a terminating zero,
    // sizeof gives exactly the five bytes to copy.
    static const uint8_t kGroup[] = {'F', 0x99, 'M', 'e', 'm'};
    std::memcpy(h.data() + 18, kGroup, sizeof kGroup);
    return EmitTextB(out, h, tokens);
}

void GraphTypeCToB(const uint8_t* data, uint8_t* h)
{
    if (data[1] == 1) {
        h[10] = 'Y';
        switch (data[0]) {
        case 0x08: h[17] = '='; break;
        case 0x88: h[17] = '<'; break;
        case 0x98: h[17] = '>'; break;
        case 0xB8: h[17] = 0x12; break;
        // Covers 0xA8, which GraphTypeBToC makes from 0x10, together with type bytes that have no
        // relation of their own.
        default: h[17] = 0x10; break;
        }
        return;
    }
    h[17] = '=';
    // Second byte 2 means 'X'. Otherwise the first byte separates 'f' (9) from 'r', the reverse of
    // GraphTypeBToC.
    h[10] = data[1] == 2 ? 'X' : data[0] == 9 ? 'f' : 'r';
}

bool GraphFunctionCToB(const Captured& c, CCaptureChannel& out)
{
    if (!c.data || c.size <= 4)
        return true;
    std::string tokens = ConvertFunctionTokensCToB(c.data + 4, c.size - 4);
    HeaderB h = NewHeaderB("FNC", "GF");
    h[11] = c.header[10];
    h[12] = c.header[11];
    // Fills in the letter at byte 10 and the relation at byte 17, replacing the 0 that NewHeaderB
    // puts there.
    GraphTypeCToB(c.data, h.data());
    PutText(h.data() + 18, "Y=Data");
    PutText(h.data() + 26, "GRBLNSDYBLNSGTBLNS");
    return EmitTextB(out, h, tokens);
}

bool RecursionFunctionCToB(const Captured& c, int type, CCaptureChannel& out)
{
    if (!c.data || c.size <= 4)
        return true;
    std::string tokens = ConvertFunctionTokensCToB(c.data + 4, c.size - 4);
    HeaderB h = NewHeaderB("FNC", "RF");
    h[10] = static_cast<uint8_t>(c.header[10] + 0x20);
    h[11] = 'n';
    if (type != 0) {
        h[12] = 0x89;
        // Types 1 and 2 write '1', types 3 and 4 write '2'. Together with the odd or even digit in
        // byte 33 this lets RecursionTypeOf recover the number: type 3 gives '2' and '0'.
        h[13] = type > 2 ? '2' : '1';
    }
    h[17] = '=';
    PutText(h.data() + 18, "Y=Data");
    PutText(h.data() + 26, "RTBLNS");
    if (type != 0) {
        h[32] = 'a';
        h[33] = type % 2 ? '0' : '1';
    }
    return EmitTextB(out, h, tokens);
}

// One single-value item per named slot; nothing for an empty block.
template <size_t N>
bool RangeCToB(const Captured& c, const char* type, const Slot (&names)[N], int slots, CCaptureChannel& out)
{
    if (c.size == 0)
        return true;
    // The size must be 9 bytes for each slot, unnamed ones included: 27 for the table range and
    // 126 for the recursion range.
    if (!c.data || c.size != static_cast<uint32_t>(kElement * slots))
        return true;
    // Items are collected first and sent afterwards, so one number that cannot be converted leaves
    // out the whole group instead of sending part of it.
    std::vector<std::pair<HeaderB, Bytes>> made;
    for (const Slot& s : names) {
        Bytes data;
        if (!PutRecordB(data, 1, 1, c.data + kElement * s.slot))
            return true;
        HeaderB h = NewValueB(type, 1, 1);
        PutText(h.data() + 10, s.name);
        PutText(h.data() + 18, "Y=Data");
        made.emplace_back(h, std::move(data));
    }
    for (auto& m : made)
        if (!Emit(out, m.first.data(), kSizeB, m.second))
            return false;
    return true;
}

bool ConvertHeaderCToB(const Captured& c, bool haveType, int recursionType, CCaptureChannel& out)
{
    // Other tags are skipped, among them the "SET10" header, whose type the caller has already
    // read.
    if (FindFamilyCTag(c.header) != kTagMcs)
        return true;
    const uint8_t* name = c.header + 10;
    switch (static_cast<int8_t>(c.header[9])) {
    case 0:
        return VariableCToB(c, out);
    case 1:
        return ProgramCToB(c, out);
    case 2:
        if (name[1] != 'N')
            return GraphFunctionCToB(c, out);
        // Recursion functions need the type from the setting header; when the source has none they
        // are left out.
        return haveType ? RecursionFunctionCToB(c, recursionType, out) : true;
    case 4:
        return FunctionMemoryCToB(c, out);
    case 5:
        // The comparison starts at the second character because the first one can be a file digit.
        return Starts(name + 1, "LIST") ? ListCToB(c, out) : true;
    case 6:
        return MatrixCToB(c, out);
    case -2:
        if (Starts(name, "RANGE"))
            return RangeCToB(c, "TR", kTableSlots, 3, out);
        if (Starts(name, "RECRG"))
            return RangeCToB(c, "RR", kRecursionSlots, 14, out);
        return true;
    default:
        return true;
    }
}

} // namespace

CItemList* ConvertFamilyBToC(CItemList* source)
{
    if (!source)
        return nullptr;
    auto recording = std::make_unique<CCaptureChannelB>(true);
    // The source list is sent into a recording channel, so the conversion works on packets as they
    // would be transmitted and not on the item objects.
    if (!SendFamilyB(recording.get(), source, true))
        return nullptr;
    recording->FinishRecording();

    CCaptureChannelC replay(false);
    std::vector<Captured> all = IndexRecording(*recording);
    for (size_t i = 0; i < all.size(); ++i) {
        // An earlier gathering converter may already have used this header and marked it.
        if (IsTaken(all[i].header))
            continue;
        if (!ConvertHeaderBToC(all, i, replay))
            return nullptr;
    }
    // The index points into the recording, so it is emptied before the recording is released. From
    // here on the replay channel alone is needed.
    all.clear();
    recording.reset();

    uint8_t first[kSizeC];
    // The receiver expects its first header from the caller, so that one is read here and checked
    // for a known tag before it is handed over.
    if (!replay.ReceivePacket(first, kSizeC, 0))
        return nullptr;
    if (FindFamilyCTag(first) == kTagNone) {
        ShowError(kMsgBadAttributes);
        return nullptr;
    }
    return ReceiveFamilyC(&replay, first, kSizeC);
}

CItemList* ConvertFamilyCToB(CItemList* source)
{
    if (!source)
        return nullptr;
    auto recording = std::make_unique<CCaptureChannelC>(true);
    if (!SendFamilyC(recording.get(), source, true))
        return nullptr;
    recording->FinishRecording();

    std::vector<Captured> all = IndexRecording(*recording);
    bool haveType = false;
    int recursionType = 0;
    // The type is looked up before anything is converted, because the setting can follow the
    // functions that need it, as it does in the output of RecursionFunctionsBToC. The first match
    // counts.
    for (const Captured& c : all) {
        if (Starts(c.header, "SET10") && Starts(c.header + 6, "Y=Data")) {
            haveType = true;
            recursionType = c.header[5];
            break;
        }
    }
    CCaptureChannelB replay(false);
    for (const Captured& c : all)
        if (!ConvertHeaderCToB(c, haveType, recursionType, replay))
            return nullptr;
    all.clear();
    recording.reset();

    uint8_t first[kSizeB];
    if (!replay.ReceivePacket(first, kSizeB, 0))
        return nullptr;
    // Index 0 stands for a header format that family B does not know; the error is shown and no
    // list is returned.
    if (FamilyBFormatIndex(first) == 0) {
        ShowError(kMsgBadAttributes);
        return nullptr;
    }
    return ReceiveFamilyB(&replay, first, kSizeB);
}

CItemList* ConvertItemList(CItemList* source)
{
    if (!source || source->empty() || !source->front())
        return nullptr;
    // The first item decides the direction for the whole list: 4 is family B and 5 is family C.
    // Any other family gives null.
    switch (source->front()->GetFamily()) {
    case 4:
        return ConvertFamilyBToC(source);
    case 5:
        return ConvertFamilyCToB(source);
    default:
        return nullptr;
    }
}
