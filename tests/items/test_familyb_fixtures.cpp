// Hand-made catalog and raw files (tests/data/familyb, made by the scripts
// there): each pair reads to the same items, and both write back
// byte-identical.
#include "items/ItemCompare.h"
#include "catalog/ItemFiles.h"
#include "support/ListOwner.h"
#include "support/MessageRecorder.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::string Data(const std::string& name)
{
    return std::string(VX380_TEST_DATA) + "/familyb/" + name;
}

// The list's items as "class(headers)[children]".
std::string Shape(const CItemList* list)
{
    std::string s;
    for (CTelvaObject* item : *list) {
        if (!s.empty())
            s += " ";
        s += item->GetClassName();
        if (item->GetChildCount() > 0)
            s += "[" + Shape(item->GetChildren()) + "]";
        else
            s += "(" + std::to_string(item->GetHeaderCount()) + ")";
    }
    return s;
}

// Equal files; on a difference only its place is reported.
void ExpectSameBytes(const std::string& written, const std::string& fixture)
{
    std::string a = ReadFileBytes(written), b = ReadFileBytes(fixture);
    size_t i = 0;
    while (i < a.size() && i < b.size() && a[i] == b[i])
        ++i;
    EXPECT_TRUE(a.size() == b.size() && i == a.size())
        << fixture << ": first difference at byte " << i << " of " << a.size() << " / " << b.size();
}

void CheckPair(const std::string& stem, const std::string& shape)
{
    CMessageRecorder rec;
    CTempDir dir;
    ListOwner cat(ReadCatalogFile(Data(stem + ".cat")));
    ListOwner raw(ReadRawItemFile(Data(stem + ".tlv")));
    ASSERT_NE(cat.list, nullptr);
    ASSERT_NE(raw.list, nullptr);
    EXPECT_EQ(Shape(cat.list), shape);
    EXPECT_TRUE(SameItemLists(cat.list, raw.list));

    ASSERT_TRUE(WriteCatalogFile(dir.File("out.cat"), cat.list));
    ExpectSameBytes(dir.File("out.cat"), Data(stem + ".cat"));
    ASSERT_TRUE(WriteRawItemFile(dir.File("out.tlv"), raw.list));
    ExpectSameBytes(dir.File("out.tlv"), Data(stem + ".tlv"));

    // Across the kinds: the catalog's items as a raw file and back.
    ASSERT_TRUE(WriteRawItemFile(dir.File("cross.tlv"), cat.list));
    ExpectSameBytes(dir.File("cross.tlv"), Data(stem + ".tlv"));
    ListOwner again(ReadCatalogFile(dir.File("out.cat")));
    ASSERT_NE(again.list, nullptr);
    EXPECT_TRUE(SameItemLists(again.list, cat.list));
    EXPECT_TRUE(rec.Records().empty());
}

} // namespace

TEST(FamilyBFixtures, TextsFunctionsAndMemories)
{
    CheckPair("texts-memories",
              "CTlv4ProgramFile(2) CTlv4FunctionMemory(1) "
              "CTlv4DrawData[CTlv4GraphFunction(2) CTlv4RecursionFunction(1)] "
              "CTlv4GraphMemory(1) CTlv4DynamicMemory(1) CTlv4BackUp(1)");
}

TEST(FamilyBFixtures, WholeDocument)
{
    CheckPair("whole-document",
              "CTlv4ProgramFile(1) CTlv4ListFile[CTlv4List(2)] CTlv4Matrix(1) CTlv4VariableMemory(2) "
              "CTlv4DrawData[CTlv4ViewWindow(3) CTlv4GraphFunction(2)] CTlv4Picture(1) "
              "CTlv4GraphMemory(1) CTlv4BackUp(1)");
}

TEST(FamilyBFixtures, UnixLineEndsReadLikeCrLf)
{
    // Edited on Linux, every line ends in LF alone: the items are those of
    // the raw file (programs keep their lines apart), and saving gives the
    // fixture with CR LF again.
    CMessageRecorder rec;
    CTempDir dir;
    for (const char* stem : {"texts-memories", "whole-document", "values-sample", "images-picture"}) {
        std::string unix;
        for (char c : ReadFileBytes(Data(std::string(stem) + ".cat")))
            if (c != '\r')
                unix += c;
        ASSERT_TRUE(WriteFileBytes(dir.File("unix.cat"), unix));
        ListOwner cat(ReadCatalogFile(dir.File("unix.cat")));
        ListOwner raw(ReadRawItemFile(Data(std::string(stem) + ".tlv")));
        ASSERT_NE(cat.list, nullptr) << stem;
        ASSERT_NE(raw.list, nullptr) << stem;
        EXPECT_TRUE(SameItemLists(cat.list, raw.list)) << stem;
        ASSERT_TRUE(WriteCatalogFile(dir.File("out.cat"), cat.list));
        ExpectSameBytes(dir.File("out.cat"), Data(std::string(stem) + ".cat"));
    }
    EXPECT_TRUE(rec.Records().empty());
}
