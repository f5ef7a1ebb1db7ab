// Every file the program writes goes through one save routine: the same
// rules, checked for each writer (catalog, raw item file, the four image
// formats, CSV export, settings) as a table.

#include "csv/CsvExport.h"
#include "csv/CsvImport.h"
#include "image/ImageFormat.h"
#include "catalog/ItemFiles.h"
#include "platform/AppSettings.h"
#include "platform/Profile.h"
#include "platform/SaveFile.h"
#include "support/ListOwner.h"
#include "support/MessageRecorder.h"
#include "support/OrdinaryUser.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <functional>
#include <memory>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// Matrix A of n x n values; "big" files come to well over 16 KiB.
CItemList* Matrix(int n)
{
    std::string csv;
    for (int r = 0; r < n; ++r) {
        // Each value tells its place: row 3, column 7 holds 3007.25. The comma goes before each
        // value but the first, so no row ends in an empty field.
        for (int c = 0; c < n; ++c)
            csv += (c ? "," : "") + std::to_string(r * 1000 + c + 0.25);
        csv += "\r";
    }
    CsvImportTarget target;
    target.kind = CsvImportTarget::matrix;
    // The caller owns the list and must check it for null before writing.
    return ImportCsvBytes(csv, target);
}

// A 1-bit bitmap of noise (which no image format packs small).
CDibImage Picture(int width, int height)
{
    // Bitmap rows are padded to 4 bytes: 64 pixels take 8 bytes and 512 take 64. The big picture
    // is therefore 48 + 64 * 512 = 32816 bytes.
    const size_t row = static_cast<size_t>((width + 31) / 32 * 4);
    CDibBlock dib(40 + 8 + row * height, 0);
    // Writes the low byte first whatever the machine's own byte order, as bitmap headers require.
    auto put32 = [&dib](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i)
            dib[at + i] = static_cast<uint8_t>(v >> (8 * i));
    };
    put32(0, 40);
    put32(4, static_cast<uint32_t>(width));
    put32(8, static_cast<uint32_t>(height));
    dib[12] = 1;
    dib[14] = 1;
    put32(32, 2);
    dib[44] = dib[45] = dib[46] = 0xFF; // colour 1 white
    // A fixed seed gives the same picture in each run. The top byte of each step is used because
    // the low bits of such a generator repeat after a few steps.
    uint32_t seed = 2024;
    for (size_t i = 48; i < dib.size(); ++i)
        dib[i] = static_cast<uint8_t>((seed = seed * 1103515245u + 12345u) >> 24);
    return CDibImage(dib);
}

// Answers "save" for an existing file once, then ends the export.
class CSaveOnce : public ICsvExportHost {
public:
    // A second question is answered with cancel, so an export that keeps asking ends instead of
    // looping.
    Answer AskExistingFile(std::string&) override { return asked++ == 0 ? answerSave : answerCancel; }
    void Saved(const std::string&, bool) override { saved = true; }
    int asked = 0;
    bool saved = false;
};

// One row of the table that the tests below run through. The name must be exactly what the writer
// produces, since the tests compare it with the directory's entries.
struct Writer {
    const char* what;
    const char* name;  // the file written
    long message;      // shown when the file may not be or could not be saved
    // Writes new contents to path; true when the writer reports success.
    std::function<bool(const std::string& path, bool big)> write;
};

std::string Directory(const std::string& path)
{
    // A path without a slash comes back whole, so callers pass full paths.
    return path.substr(0, path.rfind('/'));
}

const std::vector<Writer>& Writers()
{
    static const std::vector<Writer> writers = {
        {"catalog file", "doc.cat", 6002,
         [](const std::string& path, bool big) {
             ListOwner items(Matrix(big ? 40 : 2));
             return items.list && WriteCatalogFile(path, items.list);
         }},
        {"raw item file", "doc.tlv", 6002,
         [](const std::string& path, bool big) {
             ListOwner items(Matrix(big ? 40 : 2));
             return items.list && WriteRawItemFile(path, items.list);
         }},
        {"bitmap", "shot.bmp", 6002,
         [](const std::string& path, bool big) { return WriteImage(Picture(big ? 512 : 64, big ? 512 : 32), path); }},
        {"PNG", "shot.png", 6002,
         [](const std::string& path, bool big) { return WriteImage(Picture(big ? 512 : 64, big ? 512 : 32), path); }},
        {"TIFF", "shot.tif", 6002,
         [](const std::string& path, bool big) { return WriteImage(Picture(big ? 512 : 64, big ? 512 : 32), path); }},
        {"PCX", "shot.pcx", 6002,
         [](const std::string& path, bool big) { return WriteImage(Picture(big ? 512 : 64, big ? 512 : 32), path); }},
        {"CSV export", "MAT_A.CSV", 6033,
         [](const std::string& path, bool big) {
             ListOwner items(Matrix(big ? 40 : 2));
             CSaveOnce host;
             // The export is given a directory and names the file itself, after the matrix. Both
             // its result and the host's Saved call are required, so an export that ended without
             // saving does not count.
             return items.list && ExportCsv(items.list, Directory(path), host) && host.saved;
         }},
        {"settings", "VX380.INI", 6050,
         [](const std::string& path, bool big) {
             CAppSettings settings;
             settings.recentFiles = {"/home/a/new.cat"};
             return settings.Save(path, [big](CProfile& profile) {
                 // The values alone come to 2000 * 20 = 40000 characters, more than the small disk
                 // holds; when big is false the loop does not run.
                 for (int i = 0; big && i < 2000; ++i)
                     profile.WriteString("Test", "Key" + std::to_string(i), std::string(20, 'v'));
             });
         }},
    };
    return writers;
}

std::vector<std::string> Entries(const std::string& dir)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        names.push_back(entry.path().filename().string());
    // Directory order is unspecified, so the names are sorted to be comparable.
    std::sort(names.begin(), names.end());
    return names;
}

mode_t ModeOf(const std::string& path)
{
    struct stat st {};
    // Keeps the permission bits and drops the file type. A file that cannot be examined gives 0,
    // which matches none of the modes expected below.
    return ::stat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

bool EndsWith(const std::string& text, const std::string& end)
{
    // The length is compared first, as the subtraction would wrap for a text shorter than the
    // ending.
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

const std::string kOld = "old contents, to be kept byte for byte\r\n";

// After a save that could not be written: the writer's one message names
// the file and says the disk is full; the old file is there as it was, and
// nothing beside it.
void ExpectOldFileKept(const Writer& w, const CMessageRecorder& rec, const std::string& path)
{
    // Exactly one message is required before the first record is read. This ASSERT leaves just the
    // helper, so the caller's loop goes on with the next writer.
    ASSERT_EQ(rec.Ids(), std::vector<long>{w.message});
    const std::string& text = rec.Records()[0].text;
    EXPECT_NE(text.find(path), std::string::npos) << text;
    EXPECT_TRUE(EndsWith(text, "\nDůvod: disk je plný")) << text;
    EXPECT_EQ(ReadFileBytes(path), kOld);
    EXPECT_EQ(Entries(Directory(path)), std::vector<std::string>{w.name});
}

} // namespace

TEST(FileWriters, ALinkKeepsPointingWhereItDidAndItsFileIsReplaced)
{
    for (const Writer& w : Writers()) {
        SCOPED_TRACE(w.what);
        CTempDir dir;
        ASSERT_EQ(::mkdir(dir.File("real").c_str(), 0755), 0);
        const std::string target = dir.File("real/") + w.name;
        // The link bears the writer's own file name because the CSV export gets just the directory
        // and must come upon the link by itself.
        const std::string link = dir.File(w.name);
        ASSERT_TRUE(WriteFileBytes(target, kOld));
        const std::string pointsTo = std::string("real/") + w.name; // relative to the link
        ASSERT_EQ(::symlink(pointsTo.c_str(), link.c_str()), 0);
        CMessageRecorder rec;
        EXPECT_TRUE(w.write(link, false));
        // The streamed text is evaluated only when the check fails, so an empty list is not
        // indexed.
        EXPECT_TRUE(rec.Records().empty()) << rec.Records()[0].text;
        struct stat st {};
        // lstat looks at the link itself. A save that renamed its new file over the link would
        // leave an ordinary file here.
        ASSERT_EQ(::lstat(link.c_str(), &st), 0);
        ASSERT_TRUE(S_ISLNK(st.st_mode));
        char text[256] = {};
        // readlink adds no terminator; the zeroed array and the spare byte supply it.
        ASSERT_GT(::readlink(link.c_str(), text, sizeof text - 1), 0);
        EXPECT_EQ(pointsTo, text);
        EXPECT_NE(ReadFileBytes(target), kOld);
        EXPECT_FALSE(ReadFileBytes(target).empty());
        std::vector<std::string> both = {w.name, "real"};
        // Capitals sort before small letters, so MAT_A.CSV comes before real but shot.bmp after
        // it.
        std::sort(both.begin(), both.end());
        EXPECT_EQ(Entries(dir.Path()), both);
        EXPECT_EQ(Entries(dir.File("real")), std::vector<std::string>{w.name});

        // A link to nothing yet makes its file where it points.
        ASSERT_EQ(::unlink(target.c_str()), 0);
        EXPECT_TRUE(w.write(link, false));
        ASSERT_EQ(::lstat(link.c_str(), &st), 0);
        EXPECT_TRUE(S_ISLNK(st.st_mode));
        EXPECT_FALSE(ReadFileBytes(target).empty());
    }
}

TEST(FileWriters, AFileTheUserMayNotWriteIsRefusedWithTheReason)
{
    for (const Writer& w : Writers()) {
        SCOPED_TRACE(w.what);
        CTempDir dir;
        // The directory takes new files: only the file itself refuses.
        ASSERT_EQ(::chmod(dir.Path().c_str(), 0777), 0);
        const std::string path = dir.File(w.name);
        ASSERT_TRUE(WriteFileBytes(path, kOld));
        ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
        // The mode 0444 does not stop root, so the save runs as an ordinary user. The recorder
        // lives inside the call, and its messages come back in one string such as
        // refused|6002:text.
        std::optional<std::string> outcome = RunAsOrdinaryUser([&w, &path] {
            CMessageRecorder rec;
            std::ostringstream out;
            out << (w.write(path, false) ? "saved" : "refused");
            for (const auto& r : rec.Records())
                out << "|" << r.id << ":" << r.text;
            return out.str();
        });
        if (!outcome)
            GTEST_SKIP() << "cannot switch to an ordinary user here";
        // One message: the writer's own, naming the file, with the reason.
        std::string expected = "refused|" + std::to_string(w.message) + ":";
        // A search limited to position 0 is a test for the beginning of the string. The next check
        // counts the separators, one for each message.
        EXPECT_EQ(outcome->rfind(expected, 0), 0u) << *outcome;
        EXPECT_EQ(std::count(outcome->begin(), outcome->end(), '|'), 1) << *outcome;
        EXPECT_NE(outcome->find(path), std::string::npos) << *outcome;
        EXPECT_TRUE(EndsWith(*outcome, "\nDůvod: přístup odepřen")) << *outcome;
        // Renaming a new file over this one needs rights to the directory alone and would succeed,
        // so the save has to look at the file's own permissions first.
        EXPECT_EQ(ReadFileBytes(path), kOld);
        EXPECT_EQ(ModeOf(path), 0444u);
        EXPECT_EQ(Entries(dir.Path()), std::vector<std::string>{w.name});
    }
}

TEST(FileWriters, PermissionsOfTheOldFileStayAndNewFilesFollowTheUmask)
{
    for (const Writer& w : Writers()) {
        SCOPED_TRACE(w.what);
        CTempDir dir;
        const std::string path = dir.File(w.name);
        for (mode_t mode : {0600, 0640, 0664}) {
            // The old contents are put back for each mode, or the check for changed contents would
            // pass on the previous round's result.
            ASSERT_TRUE(WriteFileBytes(path, kOld));
            ASSERT_EQ(::chmod(path.c_str(), mode), 0);
            EXPECT_TRUE(w.write(path, false));
            EXPECT_NE(ReadFileBytes(path), kOld);
            EXPECT_EQ(ModeOf(path), mode);
        }
        ASSERT_EQ(::unlink(path.c_str()), 0);
        // A new file starts from 0666, and the mask 027 takes it to 0640. The mask belongs to the
        // whole process, so the result is held until the old one is back.
        mode_t previous = ::umask(027);
        bool written = w.write(path, false);
        ::umask(previous);
        EXPECT_TRUE(written);
        EXPECT_EQ(ModeOf(path), 0640u);
        EXPECT_EQ(Entries(dir.Path()), std::vector<std::string>{w.name});
    }
}

TEST(FileWriters, AFailedWriteKeepsTheOldFileAndSaysWhy)
{
    for (const Writer& w : Writers()) {
        SCOPED_TRACE(w.what);
        CTempDir dir;
        const std::string path = dir.File(w.name);
        ASSERT_TRUE(WriteFileBytes(path, kOld));
        CMessageRecorder rec;
        SetSaveFault(ENOSPC);
        bool written = w.write(path, false);
        // The fault stays set until it is cleared, so it is removed before the checks and before
        // the next writer.
        SetSaveFault(0);
        EXPECT_FALSE(written);
        ExpectOldFileKept(w, rec, path);
    }
}

TEST(FileWriters, AFullDiskKeepsTheOldFileAndSaysWhy)
{
    for (const Writer& w : Writers()) {
        SCOPED_TRACE(w.what);
        CTempDir dir;
        // Declared after dir and so destroyed before it, while its mount point still exists.
        CSmallFilesystem disk(dir.File("disk"), "16k");
        if (!disk.Mounted())
            GTEST_SKIP() << "cannot mount a small filesystem here";
        const std::string path = dir.File("disk/") + w.name;
        ASSERT_TRUE(WriteFileBytes(path, kOld));
        CMessageRecorder rec;
        // The big contents are needed here, as the small ones could fit beside the old file.
        EXPECT_FALSE(w.write(path, true));
        ExpectOldFileKept(w, rec, path);
    }
}
