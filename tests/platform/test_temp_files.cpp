// The list of temporary files that a signal handler clears: what is listed
// goes, what was renamed or removed is no longer the list's.

#include "platform/TempFiles.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>
#include <vector>

namespace {

bool Exists(const std::string& path)
{
    return ::access(path.c_str(), F_OK) == 0;
}

std::string Make(const std::string& pattern)
{
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    int fd = MakeTempFile(name.data());
    EXPECT_GE(fd, 0);
    ::close(fd);
    return name.data();
}

TEST(TempFiles, TheHandlerRemovesOnlyFilesStillBeingWritten)
{
    CTempDir dir;
    const std::string pending = Make(dir.File("a.cat.XXXXXX"));
    const std::string renamed = Make(dir.File("b.cat.XXXXXX"));
    const std::string removed = Make(dir.File("c.cat.XXXXXX"));
    ASSERT_EQ(RenameTempFile(renamed.c_str(), dir.File("b.cat").c_str()), 0);
    RemoveTempFile(removed.c_str());
    EXPECT_FALSE(Exists(removed));
    // Someone else's files of the same names afterwards stay theirs.
    ASSERT_TRUE(WriteFileBytes(renamed, "other"));
    ASSERT_TRUE(WriteFileBytes(removed, "other"));

    int at = ::open(dir.Path().c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(at, 0);
    int fd = CreateTempFileAt(at, ".~d.csv.1", O_WRONLY, 0600);
    ASSERT_GE(fd, 0);
    ::close(fd);
    EXPECT_LT(CreateTempFileAt(at, ".~d.csv.1", O_WRONLY, 0600), 0) << "never an existing file";
    fd = CreateTempFileAt(at, ".~e.csv.1", O_WRONLY, 0600);
    ASSERT_GE(fd, 0);
    ::close(fd);
    ASSERT_EQ(RenameTempFileAt(at, ".~e.csv.1", "e.csv"), 0);

    RemoveTempFiles();
    EXPECT_FALSE(Exists(pending));
    EXPECT_FALSE(Exists(dir.File(".~d.csv.1")));
    EXPECT_EQ(ReadFileBytes(renamed), "other");
    EXPECT_EQ(ReadFileBytes(removed), "other");
    EXPECT_TRUE(Exists(dir.File("b.cat")));
    EXPECT_TRUE(Exists(dir.File("e.csv")));
    ::close(at);

    // The list is empty now: a second clear removes nothing.
    const std::string later = dir.File("later");
    ASSERT_TRUE(WriteFileBytes(later, "x"));
    ASSERT_EQ(::rename(later.c_str(), pending.c_str()), 0);
    RemoveTempFiles();
    EXPECT_TRUE(Exists(pending));
}

} // namespace
