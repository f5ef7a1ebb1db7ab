// Items of many headers find their headers through an index of keys and
// their data blocks through kept sums. Whatever the operations, the answers
// must be those of a plain search header by header, and merging entries one
// by one must keep the order and contents a plain merge gives.

#include "items/CTelvaObject4.h"
#include "items/familyc/CTelvaObject5.h"
#include "items/familyc/FamilyCTypes.h"
#include "support/MessageRecorder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// The kinds of item under test and how their headers are made: the fields
// CompareHeader looks at come from small pools, so equal keys are common.
enum Kind { kProgramB, kListB, kFunctionB, kProgramC, kListC, kBackUpC };

void Put(Bytes& h, size_t offset, const std::string& text)
{
    std::memcpy(h.data() + offset, text.data(), text.size());
}

Bytes MakeHeader(Kind kind, std::mt19937& random)
{
    const std::string name = "N" + std::to_string(random() % 40);
    const std::string group = random() % 3 ? "" : "G" + std::to_string(random() % 2);
    const uint8_t other = static_cast<uint8_t>(random() % 4);  // a byte outside the key
    Bytes h;
    switch (kind) {
    case kProgramB:
    case kListB:
    case kFunctionB:
        h.assign(48, 0xFF);
        Put(h, 0, kind == kProgramB ? "TXT" : kind == kListB ? "VAL" : "FNC");
        h[3] = 0;
        Put(h, 4, kind == kProgramB ? "PG" : kind == kListB ? "LT" : "GF");
        if (kind == kListB) {
            h[6] = 0;
            h[7] = other;  // rows: the record count varies, 0 included
            h[8] = 0;
            h[9] = 1;
            h[26] = 'R';
            h[27] = 8;
        } else {
            h[9] = static_cast<uint8_t>(10 + other);
        }
        Put(h, 10, name);
        if (kind == kFunctionB)
            h[17] = static_cast<uint8_t>(random() % 2);  // the mark is part of the key
        Put(h, 18, group);
        break;
    case kProgramC:
    case kListC:
        h.assign(38, 0xFF);
        Put(h, 0, "MCS1");
        h[4] = 0;
        std::memset(h.data() + 5, 0, 4);
        h[8] = other;  // capacity: 0 means no data block
        h[9] = kind == kProgramC ? 1 : 5;
        Put(h, 10, kind == kListC ? "1LIST" + std::to_string(random() % 30) : name);
        Put(h, 18, group);
        break;
    case kBackUpC:
        h.assign(38, 0xFF);
        Put(h, 0, "BKU1");
        Put(h, 4, random() % 2 ? "MAIN" : "SETU");
        std::memset(h.data() + 8, 0, 4);
        h[11] = other;
        break;
    }
    return h;
}

std::unique_ptr<CTelvaObject> MakeItem(Kind kind)
{
    std::mt19937 random(1);
    Bytes h = MakeHeader(kind, random);
    if (kind <= kFunctionB)
        return std::unique_ptr<CTelvaObject>(CreateFamilyBItem(h.data(), static_cast<uint16_t>(h.size())));
    return std::unique_ptr<CTelvaObject>(CreateFamilyCItem(h.data(), static_cast<uint16_t>(h.size())));
}

// What FindHeader did before it had an index.
int PlainFind(CTelvaObject& item, const Bytes& h)
{
    for (int i = 0; i < item.GetHeaderCount(); ++i)
        if (item.CompareHeader(item.GetHeader(i), h.data(), static_cast<uint16_t>(h.size())) == 0)
            return i;
    return -1;
}

// What GetFirstBlock did before it kept its sums: texts and functions keep
// one block per header, values one per record, the others the blocks of
// every header in front.
int PlainFirstBlock(Kind kind, CTelvaObject& item, int header)
{
    if (kind == kProgramB || kind == kFunctionB)
        return header;
    int first = 0;
    for (int h = 0; h < header; ++h)
        first += kind == kListB ? item.GetRecordCount(h) : item.GetHeaderBlockCount(h);
    return first;
}

const Kind kKinds[] = {kProgramB, kListB, kFunctionB, kProgramC, kListC, kBackUpC};

} // namespace

TEST(HeaderIndex, FindHeaderAndFirstBlocksMatchAPlainSearchThroughAnyOperations)
{
    for (Kind kind : kKinds) {
        SCOPED_TRACE(kind);
        std::mt19937 random(100 + kind);
        std::unique_ptr<CTelvaObject> item = MakeItem(kind);
        ASSERT_NE(item, nullptr);
        for (int step = 0; step < 1500; ++step) {
            Bytes h = MakeHeader(kind, random);
            const auto size = static_cast<uint16_t>(h.size());
            const int count = item->GetHeaderCount();
            const int at = count > 0 ? static_cast<int>(random() % static_cast<unsigned>(count)) : 0;
            // Mostly growth, so the item spends its time above the size
            // from which it keeps an index.
            switch (count < 20 ? 0 : count > 60 ? 4 : random() % 8) {
            case 0:
            case 1:
            case 2:
                item->AppendHeader(h.data(), size, random() % 2 != 0);
                break;
            case 3:
                item->InsertHeader(at, h.data(), size, random() % 2 != 0);
                break;
            case 4:
                item->RemoveHeaders(at, 1 + static_cast<int>(random() % 3));
                break;
            case 5:
                item->SetHeader(at, h.data(), size);
                break;
            case 6: {
                // The same key with other bytes: the merge of an entry of the same name.
                uint16_t own = 0;
                const uint8_t* old = item->GetHeader(at, &own);
                Bytes same(old, old + own);
                same[kind == kBackUpC ? 11 : 8] ^= 1;
                item->SetHeader(at, same.data(), own);
                break;
            }
            default:
                // A header that is already there, found as itself.
                if (count > 0) {
                    uint16_t own = 0;
                    const uint8_t* old = item->GetHeader(at, &own);
                    h.assign(old, old + own);
                }
                break;
            }
            ASSERT_EQ(item->FindHeader(h.data(), size), PlainFind(*item, h)) << "step " << step;
            // A query that is too short to hold the key finds nothing.
            ASSERT_EQ(item->FindHeader(h.data(), 5), -1);
            if (step % 16 == 0) {
                for (int header = 0; header < item->GetHeaderCount(); ++header)
                    ASSERT_EQ(item->GetFirstBlock(header, 0), PlainFirstBlock(kind, *item, header))
                        << "step " << step << " header " << header;
            }
        }
        EXPECT_GT(item->GetHeaderCount(), 20);
    }
}

TEST(HeaderIndex, MergingEntriesOneByOneKeepsTheOrderAndTheLastContents)
{
    CMessageRecorder messages;
    // 300 programs of 60 names: each name keeps the place of its first
    // arrival and the text of its last, as a merge header by header gives.
    for (Kind kind : {kProgramB, kProgramC}) {
        SCOPED_TRACE(kind);
        std::mt19937 random(7);
        std::unique_ptr<CTelvaObject> target;
        std::vector<std::string> names;
        std::vector<Bytes> texts;
        for (int i = 0; i < 300; ++i) {
            const std::string name = "P" + std::to_string(random() % 60);
            Bytes text(kind == kProgramB ? 2 : 11, static_cast<uint8_t>('A' + i % 26));
            text.back() = kind == kProgramB ? 0xFF : 0;
            Bytes h(kind == kProgramB ? 48 : 38, 0xFF);
            if (kind == kProgramB) {
                Put(h, 0, "TXT");
                h[3] = 0;
                Put(h, 4, "PG");
                h[6] = h[7] = h[8] = 0;
                h[9] = static_cast<uint8_t>(text.size() + 2);
            } else {
                Put(h, 0, "MCS1");
                h[4] = 0;
                h[5] = h[6] = h[7] = 0;
                h[8] = static_cast<uint8_t>(text.size());
                h[9] = 1;
            }
            Put(h, 10, name);
            CTelvaObject* entry = kind == kProgramB ? static_cast<CTelvaObject*>(CreateFamilyBItem(h.data(), 48))
                                                    : CreateFamilyCItem(h.data(), 38);
            ASSERT_NE(entry, nullptr);
            ASSERT_GE(entry->AppendHeader(h.data(), static_cast<uint16_t>(h.size()), false), 0);
            ASSERT_GE(entry->AppendDataBlock(text.data(), static_cast<uint32_t>(text.size())), 0);
            if (!target) {
                target.reset(entry);
            } else {
                ASSERT_TRUE(target->IsSameItem(entry));
                ASSERT_TRUE(target->TakeContents(entry, true));
            }
            size_t place = 0;
            while (place < names.size() && names[place] != name)
                ++place;
            if (place == names.size()) {
                names.push_back(name);
                texts.push_back(text);
            } else {
                texts[place] = text;
            }
        }
        ASSERT_EQ(target->GetHeaderCount(), static_cast<int>(names.size()));
        ASSERT_EQ(target->GetDataBlockCount(), static_cast<int>(names.size()));
        for (size_t i = 0; i < names.size(); ++i) {
            EXPECT_EQ(target->GetEntryName(static_cast<int>(i)), names[i]);
            uint32_t size = 0;
            const uint8_t* block = target->GetDataBlock(static_cast<int>(i), &size);
            EXPECT_EQ(Bytes(block, block + size), texts[i]) << names[i];
        }
    }
    EXPECT_TRUE(messages.Records().empty());
}

TEST(HeaderIndex, NamesRewrittenInPlaceAreFoundByTheirNewName)
{
    // Lists of the current list file are listed as list file 1: the wrap
    // rewrites the first byte of their file names where it stands.
    std::unique_ptr<CTelvaObject> item;
    for (int i = 0; i < 30; ++i) {
        Bytes h(38, 0xFF);
        Put(h, 0, "MCS1");
        h[4] = 0;
        std::memset(h.data() + 5, 0, 4);
        h[9] = 5;
        Put(h, 10, "2LIST" + std::to_string(i));
        if (!item)
            item.reset(CreateFamilyCItem(h.data(), 38));
        ASSERT_GE(item->AppendHeader(h.data(), 38, false), 0);
    }
    Bytes query(38, 0xFF);
    Put(query, 0, "MCS1");
    Put(query, 10, "2LIST7");
    EXPECT_EQ(item->FindHeader(query.data(), 38), 7);
    ASSERT_EQ(item->WrapForCatalog(), item.get());
    EXPECT_EQ(item->FindHeader(query.data(), 38), -1);
    query[10] = '1';
    EXPECT_EQ(item->FindHeader(query.data(), 38), 7);
}
