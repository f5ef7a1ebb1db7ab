// Family B images: picture planes through catalog and raw item files.

#include "FamilyBTestItems.h"

#include "items/CTlv4Image.h"
#include "items/ItemCompare.h"
#include "catalog/ItemFiles.h"
#include "support/MessageRecorder.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Puts the image fields into bytes 6 to 34 without a gap: height, width, names, orientation
// letters, colours, sheets. Numbers are two bytes, high byte first, so each ends at 65535.
Bytes ImageHeader(const char* type, int height, int width, const std::string& name, const std::string& group,
                  int colours, int sheets)
{
    Bytes h = FamilyBHeader("IMG", type);
    PutBig(h, 6, 2, static_cast<uint32_t>(height));
    PutBig(h, 8, 2, static_cast<uint32_t>(width));
    PutField(h, 10, 8, name);
    PutField(h, 18, 8, group);
    PutField(h, 26, 2, "UL");
    // The catalog text splits these three letters into separate lines, Direction:D, Byte
    // Direction:R and Bit Weight:H, so their order matters.
    PutField(h, 28, 3, "DRH");
    PutBig(h, 31, 2, static_cast<uint32_t>(colours));
    PutBig(h, 33, 2, static_cast<uint32_t>(sheets));
    return h;
}

// An image whose planes (sheet by sheet, colour by colour) hold a pattern
// of the seed.
CTelvaObject4* MakeImage(const char* type, int height, int width, const std::string& name, const std::string& group,
                         int colours, int sheets, unsigned seed)
{
    Bytes h = ImageHeader(type, height, width, name, group, colours, sheets);
    // Four bytes for the sheet and colour number precede one bit per pixel: 64 x 128 pixels give 4
    // + 1024 bytes. The division drops a remainder, so height times width should be a multiple of
    // eight, as in the calls below.
    uint32_t size = 4 + static_cast<uint32_t>(height * width) / 8;
    std::vector<Bytes> planes;
    // Both numbers count from 1 and the colour changes fastest: two sheets of two colours give
    // (1,1), (1,2), (2,1), (2,2).
    for (int s = 1; s <= sheets; ++s)
        for (int c = 1; c <= colours; ++c) {
            Bytes plane(size);
            PutBig(plane, 0, 2, static_cast<uint32_t>(s));
            PutBig(plane, 2, 2, static_cast<uint32_t>(c));
            // Starts behind the plane's numbers. The sheet and colour shift the pattern, so
            // swapped planes differ, and with the seeds used here it repeats only after 253 bytes,
            // so a lost or moved line of 16 bytes shows up.
            for (uint32_t i = 4; i < size; ++i)
                plane[i] = static_cast<uint8_t>((i * seed + static_cast<unsigned>(s * 7 + c)) % 253);
            planes.push_back(plane);
        }
    return MakeItem(h, planes);
}

// The lines between "%Data Record" and "%End" of the first record.
std::vector<std::string> DataLines(const std::string& file)
{
    std::vector<std::string> all = Lines(file), data;
    bool in = false;
    for (const std::string& line : all) {
        // The end is tested before a line is taken and the start marker after it, so neither
        // marker lands in the result. Only the first record is read; for a later one the caller
        // passes the text from that record on.
        if (line == "%End")
            break;
        if (in)
            data.push_back(line);
        if (line == "%Data Record")
            in = true;
    }
    return data;
}

// The two lists own what was read back; the text keeps the catalog file's bytes for checks on
// single lines.
struct RoundTrip {
    ListPtr fromCat, fromTlv;
    std::string catText;
};

// Writes the list in both formats and reads each back. The function returns a value, so it can
// only use EXPECT; callers must assert that both lists exist before they dereference them. The
// file names are fixed, so each call needs a directory of its own.
RoundTrip WriteAndReadBoth(const CTempDir& dir, CItemList* list)
{
    RoundTrip r;
    EXPECT_TRUE(WriteCatalogFile(dir.File("a.cat"), list));
    EXPECT_TRUE(WriteRawItemFile(dir.File("a.tlv"), list));
    r.fromCat.reset(ReadCatalogFile(dir.File("a.cat")));
    r.fromTlv.reset(ReadRawItemFile(dir.File("a.tlv")));
    r.catText = ReadFileBytes(dir.File("a.cat"));
    return r;
}

const std::string kRecordStart = "%Header Record\r\nFormat:IMG\r\nCommunication SW:0\r\nData Type:PC\r\n";

std::string ImageRecord(const std::string& height, const std::string& width, const std::string& colours,
                        const std::string& sheets, const std::string& data)
{
    return kRecordStart + "Height:" + height + "\r\nWidth:" + width +
           "\r\nData Name:Pict1\r\nGroup Name:\r\nStart Position:UL\r\nDirection:D\r\nByte Direction:R\r\n"
           "Bit Weight:H\r\nColors:" + colours + "\r\nSheets:" + sheets +
           "\r\nOption1:\r\nOption2:\r\nOption3:\r\nOption4:\r\n%Data Record\r\n" + data;
}

// Sixteen bytes, which is exactly one plane of 8 x 16 pixels.
const std::string kHex16 = "00112233445566778899AABBCCDDEEFF\r\n";

} // namespace

TEST(FamilyBImages, PictureOfOnePlaneRoundTrips)
{
    CMessageRecorder messages;
    CTempDir dir;
    ListPtr list(new CItemList);
    AddToList(list.get(), MakeImage("PC", 64, 128, "Pict1", "", 1, 1, 3));
    CTelvaObject4* picture = static_cast<CTelvaObject4*>(list->front());
    EXPECT_EQ(picture->GetRecordCount(0), 1);
    EXPECT_EQ(picture->DataSize(0, 0, 0), 4u + 1024u);
    EXPECT_EQ(picture->GetDisplayName(), "Pict1");
    // The image has a header and a name, yet it offers no entries to open: the name serves the
    // item as a whole.
    EXPECT_EQ(picture->GetEntryCount(), 0);
    EXPECT_EQ(picture->PromptName(0), "Pict1");
    EXPECT_FALSE(picture->CanOpenEntry(0, 0, 0));

    RoundTrip r = WriteAndReadBoth(dir, list.get());
    ASSERT_TRUE(r.fromCat);
    ASSERT_TRUE(r.fromTlv);
    EXPECT_TRUE(SameItemLists(r.fromCat.get(), list.get()));
    EXPECT_TRUE(SameItemLists(r.fromTlv.get(), list.get()));
    // The type in the header picks the class: PC gives a picture, while the XX image in the next
    // test comes back as the general image class.
    EXPECT_STREQ(r.fromCat->front()->GetClassName(), "CTlv4Picture");

    std::vector<std::string> data = DataLines(r.catText);
    // Two lines name the plane, then 1024 bytes follow at 16 per line, which makes 64 lines of 32
    // digits.
    ASSERT_EQ(data.size(), 2u + 64u);
    EXPECT_EQ(data[0], "Sheet:1");
    EXPECT_EQ(data[1], "Color:1");
    for (size_t i = 2; i < data.size(); ++i)
        EXPECT_EQ(data[i].size(), 32u) << i;
    EXPECT_NE(r.catText.find("Start Position:UL\r\nDirection:D\r\nByte Direction:R\r\nBit Weight:H\r\nColors:1\r\n"
                             "Sheets:1\r\n"),
              std::string::npos);
    EXPECT_TRUE(messages.Records().empty());
}

TEST(FamilyBImages, SeveralPlanesAndLargePlanesKeepEveryByte)
{
    CMessageRecorder messages;
    CTempDir dir;
    ListPtr list(new CItemList);
    // Two colours on two sheets of 10 x 12 pixels: planes of 15 bytes, one
    // short hex line each.
    AddToList(list.get(), MakeImage("XX", 10, 12, "Img2", "", 2, 2, 5));
    // A plane of 35200 bytes, beyond 32771: all its lines are written.
    AddToList(list.get(), MakeImage("PC", 64, 4400, "Big", "", 1, 1, 7));
    RoundTrip r = WriteAndReadBoth(dir, list.get());
    ASSERT_TRUE(r.fromCat);
    ASSERT_TRUE(r.fromTlv);
    EXPECT_TRUE(SameItemLists(r.fromCat.get(), list.get()));
    EXPECT_TRUE(SameItemLists(r.fromTlv.get(), list.get()));
    EXPECT_STREQ(r.fromCat->front()->GetClassName(), "CTlv4Image");

    std::vector<std::string> data = DataLines(r.catText);
    // Only the first image is seen here. Its four planes take three lines each: sheet, colour and
    // one hex line of 15 bytes, or 30 digits.
    ASSERT_EQ(data.size(), 12u);
    EXPECT_EQ(data[0], "Sheet:1");
    EXPECT_EQ(data[1], "Color:1");
    EXPECT_EQ(data[2].size(), 30u);
    // The sheet number is written again for every colour, so each plane carries both of its
    // numbers.
    EXPECT_EQ(data[3], "Sheet:1");
    EXPECT_EQ(data[4], "Color:2");
    EXPECT_EQ(data[6], "Sheet:2");
    size_t big = r.catText.find("Data Name:Big");
    ASSERT_NE(big, std::string::npos);
    // Cutting the text at the second image's name makes its data the first that DataLines meets:
    // two lines of numbers and 2200 hex lines.
    EXPECT_EQ(DataLines(r.catText.substr(big)).size(), 2u + 35200u / 16u);
    EXPECT_TRUE(messages.Records().empty());
}

TEST(FamilyBImages, ReaderFillsPlanesAsTheLinesSay)
{
    CMessageRecorder messages;
    CTempDir dir;
    // 8 x 16 pixels: planes of 16 bytes. Lines of any length continue the
    // plane; bytes beyond it are ignored; a plane without hex lines (as
    // large planes were once written) stays zero; lower-case keywords.
    std::string file = ImageRecord("8", "16", "3", "1",
                                   "Sheet:1\r\nColor:1\r\n0011\r\n22334455667788\r\n99AABBCCDDEEFF0102030405\r\n"
                                   "sheet:1\r\ncolor:2\r\n"
                                   "Sheet:1\r\nColor:3\r\nffee\r\n"
                                   "%End\r\n");
    ASSERT_TRUE(WriteFileBytes(dir.File("in.cat"), file));
    ListPtr list(ReadCatalogFile(dir.File("in.cat")));
    ASSERT_TRUE(list);
    CTelvaObject* image = list->front();
    ASSERT_EQ(image->GetDataBlockCount(), 3);
    uint32_t size = 0;
    const uint8_t* plane = image->GetDataBlock(0, &size);
    ASSERT_EQ(size, 20u);
    // The three hex lines hold 2, 7 and 12 bytes, 21 in all, for a plane of 16. They are joined up
    // to FF, and the last five bytes, 01 to 05, are dropped.
    Bytes expected = {0, 1, 0, 1, 0x00, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77,
                      0x88, 0x99, 0xAA, 0xBB, 0xCC, 0xDD, 0xEE, 0xFF};
    EXPECT_EQ(Bytes(plane, plane + size), expected);
    plane = image->GetDataBlock(1, &size);
    // Only the numbers of the plane are set, sheet 1 and colour 2; every pixel byte must be zero.
    Bytes empty(20, 0);
    empty[1] = 1;
    empty[3] = 2;
    EXPECT_EQ(Bytes(plane, plane + size), empty);
    plane = image->GetDataBlock(2, &size);
    EXPECT_EQ(plane[3], 3);
    EXPECT_EQ(plane[4], 0xFF);
    EXPECT_EQ(plane[5], 0xEE);
    EXPECT_TRUE(messages.Records().empty());
}

TEST(FamilyBImages, BadPlaneSectionsFailWith6006)
{
    struct Case {
        const char* what;
        std::string file;
    };
    const std::string end = "%End\r\n";
    const std::string plane = "Sheet:1\r\nColor:1\r\n" + kHex16;
    // Each file breaks one rule of the data section. The last two fail by their header alone:
    // 65535 x 65535 pixels need about 512 MB for one plane, and 65535 colours on 65535 sheets of
    // one byte each make over four thousand million planes.
    const Case cases[] = {
        {"second plane lacks its Color line", ImageRecord("8", "16", "2", "1", plane + "Sheet:1\r\n" + kHex16 + end)},
        {"last plane lacks its Color line", ImageRecord("8", "16", "2", "1", plane + "Sheet:1\r\n" + end)},
        {"Color without Sheet", ImageRecord("8", "16", "1", "1", "Color:1\r\n" + kHex16 + end)},
        {"hex before the first plane", ImageRecord("8", "16", "1", "1", kHex16 + plane + end)},
        {"odd number of digits", ImageRecord("8", "16", "1", "1", "Sheet:1\r\nColor:1\r\n0011223\r\n" + end)},
        {"not a hex digit", ImageRecord("8", "16", "1", "1", "Sheet:1\r\nColor:1\r\n00GG\r\n" + end)},
        {"blank line", ImageRecord("8", "16", "1", "1", plane + "\r\n" + end)},
        {"more planes than the header", ImageRecord("8", "16", "1", "1", plane + plane + end)},
        {"fewer planes than the header", ImageRecord("8", "16", "2", "2", plane + plane + end)},
        {"Sheet without a number", ImageRecord("8", "16", "1", "1", "Sheet:\r\nColor:1\r\n" + end)},
        {"file ends in the data", ImageRecord("8", "16", "1", "1", plane)},
        {"planes beyond 16 MB", ImageRecord("65535", "65535", "1", "1", "Sheet:1\r\nColor:1\r\n" + end)},
        {"planes beyond 16-bit counts", ImageRecord("1", "8", "65535", "65535", "Sheet:1\r\nColor:1\r\n" + end)},
    };
    // A recorder and directory per case keep the messages of one file out of the next check.
    for (const Case& c : cases) {
        CMessageRecorder messages;
        CTempDir dir;
        ASSERT_TRUE(WriteFileBytes(dir.File("in.cat"), c.file));
        ListPtr list(ReadCatalogFile(dir.File("in.cat")));
        EXPECT_FALSE(list) << c.what;
        // Comparing the whole list demands exactly one message, so an error that is reported twice
        // fails as well.
        EXPECT_EQ(messages.Ids(), std::vector<long>{6006}) << c.what;
    }
}

TEST(FamilyBImages, SheetLinesCannotTakeMoreMemoryThanTheHeaderAllows)
{
    // A header of one plane of 8 MB followed by a thousand "Sheet" lines:
    // the reader stops at the second one (line 22) before allocating.
    CMessageRecorder messages;
    CTempDir dir;
    std::string data;
    // At 8 MB a plane, a reader that allocated on each Sheet line would ask for about 8 GB.
    for (int i = 0; i < 1000; ++i)
        data += "Sheet:1\r\nColor:1\r\n";
    ASSERT_TRUE(WriteFileBytes(dir.File("in.cat"), ImageRecord("8192", "8192", "1", "1", data + "%End\r\n")));
    ListPtr list(ReadCatalogFile(dir.File("in.cat")));
    EXPECT_FALSE(list);
    // Must be an ASSERT, since the next line reads the first record.
    ASSERT_EQ(messages.Ids(), std::vector<long>{6006});
    EXPECT_NE(messages.Records()[0].text.find("22"), std::string::npos) << messages.Records()[0].text;
}

// The data name decides which item an image joins, the group name which header inside it. Four
// additions therefore leave two items, the first with the headers for no group and for GRP.
TEST(FamilyBImages, PicturesMergeByDataName)
{
    ListPtr list(new CItemList);
    AddToList(list.get(), MakeImage("PC", 8, 16, "Pict1", "", 1, 1, 1));
    AddToList(list.get(), MakeImage("PC", 8, 16, "Pict1", "GRP", 1, 1, 2));
    AddToList(list.get(), MakeImage("PC", 8, 16, "Pict2", "", 1, 1, 3));
    // The same data and group name again replaces the plane.
    AddToList(list.get(), MakeImage("PC", 8, 16, "Pict1", "", 1, 1, 4));
    ASSERT_EQ(list->size(), 2u);
    CTelvaObject4* first = static_cast<CTelvaObject4*>((*list)[0]);
    ASSERT_EQ(first->GetHeaderCount(), 2);
    EXPECT_EQ(first->GetDataBlockCount(), 2);
    // MakeImage gives the same bytes for the same arguments, so this copy shows what the fourth
    // addition must have left in place of the plane made with seed 1.
    std::unique_ptr<CTelvaObject4> replacement(MakeImage("PC", 8, 16, "Pict1", "", 1, 1, 4));
    uint32_t a = 0, b = 0;
    const uint8_t* mine = first->GetDataBlock(0, &a);
    const uint8_t* theirs = replacement->GetDataBlock(0, &b);
    ASSERT_EQ(a, b);
    EXPECT_EQ(Bytes(mine, mine + a), Bytes(theirs, theirs + b));
    EXPECT_EQ((*list)[1]->GetDisplayName(), "Pict2");
    // A picture and another image of the same name are different items.
    std::unique_ptr<CTelvaObject4> other(MakeImage("XX", 8, 16, "Pict1", "", 1, 1, 1));
    EXPECT_FALSE(first->IsSameItem(other.get()));
}

TEST(FamilyBImages, HandMadeFixturesReadAndWriteBackByteIdentical)
{
    CMessageRecorder messages;
    CTempDir dir;
    const std::string cat = std::string(VX380_TEST_DATA) + "/familyb/images-picture.cat";
    const std::string tlv = std::string(VX380_TEST_DATA) + "/familyb/images-picture.tlv";
    ListPtr fromCat(ReadCatalogFile(cat));
    ListPtr fromTlv(ReadRawItemFile(tlv));
    ASSERT_TRUE(fromCat);
    ASSERT_TRUE(fromTlv);
    // Both fixtures describe the same items, so the two readers check each other before anything
    // is written.
    EXPECT_TRUE(SameItemLists(fromCat.get(), fromTlv.get()));
    ASSERT_EQ(fromCat->size(), 1u);
    EXPECT_STREQ(fromCat->front()->GetClassName(), "CTlv4Picture");

    // Each list goes back to the format it came from. The byte comparison is stricter than
    // SameItemLists, as it also covers the spelling and order of the text lines.
    ASSERT_TRUE(WriteCatalogFile(dir.File("out.cat"), fromCat.get()));
    ASSERT_TRUE(WriteRawItemFile(dir.File("out.tlv"), fromTlv.get()));
    EXPECT_EQ(ReadFileBytes(dir.File("out.cat")), ReadFileBytes(cat));
    EXPECT_EQ(ReadFileBytes(dir.File("out.tlv")), ReadFileBytes(tlv));
    ListPtr again(ReadRawItemFile(dir.File("out.tlv")));
    ASSERT_TRUE(again);
    EXPECT_TRUE(SameItemLists(again.get(), fromCat.get()));
    EXPECT_TRUE(messages.Records().empty());
}
