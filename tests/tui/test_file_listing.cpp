// The directory listing of the file dialog, on a temporary folder.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

#include "file_test_folder.h"
#include "tui/files/dir_listing.h"

namespace tui {
namespace {

// The tests put known files, folders, links and a pipe into a temporary folder, have ReadDirectory
// list it under a wildcard and compare the result with the expected entries. Names reduces a
// listing to its raw names in listing order, so one comparison checks both the selection and the
// sorting. The fixture rebuilds its folder for each test; tests that need other content, the root
// or a missing folder do without it.
std::vector<std::string> Names(const DirListing& l) {
    std::vector<std::string> out;
    for (const auto& e : l.entries) out.push_back(e.name);
    return out;
}

class ListingTest : public ::testing::Test {
protected:
    void SetUp() override {
        tmp.File("b.inp", "hello");
        tmp.File("A.INP");
        tmp.File("c.out");
        tmp.File("Zeta.inp");
        tmp.File("noext");
        tmp.File(".hidden.inp");
        tmp.Folder("Sub");
        tmp.Folder("adir");
        tmp.Folder(".git");
        // The link targets are relative, so they resolve inside the temporary folder. A link
        // counts as what it points to: linkdir is listed as a folder, link.inp as a file. The
        // dangling link and the pipe fit *.inp too, yet must stay out of the listing.
        ASSERT_EQ(::symlink("adir", (tmp / "linkdir").c_str()), 0);
        ASSERT_EQ(::symlink("b.inp", (tmp / "link.inp").c_str()), 0);
        ASSERT_EQ(::symlink("missing", (tmp / "dangling.inp").c_str()), 0);
        ASSERT_EQ(::mkfifo((tmp / "pipe.inp").c_str(), 0600), 0);
    }
    files_test::TempFolder tmp;
};

// The wildcard filters files but not ordinary folders: "none" matches no file and still leaves the
// parent and three folders. Names with a leading dot appear just for ".*", which brings in .git/
// and .hidden.inp.
TEST_F(ListingTest, ParentThenFoldersThenMatchingFilesEachSortedByName) {
    const struct {
        const char* wildcard;
        std::vector<std::string> names;
    } cases[] = {
        {"*.inp", {"../", "adir/", "linkdir/", "Sub/", "A.INP", "b.inp", "link.inp", "Zeta.inp"}},
        {"*.OUT", {"../", "adir/", "linkdir/", "Sub/", "c.out"}},
        {"*.*",
         {"../", "adir/", "linkdir/", "Sub/", "A.INP", "b.inp", "c.out", "link.inp", "noext",
          "Zeta.inp"}},
        {"?.inp", {"../", "adir/", "linkdir/", "Sub/", "A.INP", "b.inp"}},
        {".*", {"../", ".git/", "adir/", "linkdir/", "Sub/", ".hidden.inp"}},
        {"none", {"../", "adir/", "linkdir/", "Sub/"}},
    };
    for (const auto& c : cases) {
        const DirListing l = ReadDirectory(tmp.path(), c.wildcard);
        ASSERT_TRUE(l.status) << l.status.message();
        EXPECT_EQ(Names(l), c.names) << c.wildcard;
    }
}

// Cyrillic names sort as their small letters do, the last capital (Я) too: no capital goes
// before the small letters as its code would put it.
TEST(Listing, CyrillicNamesSortWithoutRegardToCase) {
    files_test::TempFolder tmp;
    for (const char* name : {"ящик.inp", "Яблоко.inp", "арбуз.inp", "Юг.inp", "Б.inp"})
        tmp.File(name);
    const DirListing l = ReadDirectory(tmp.path(), "*.inp");
    ASSERT_TRUE(l.status) << l.status.message();
    // By code point Я (U+042F) precedes а (U+0430), which would give Б, Юг, Яблоко, арбуз, ящик
    // instead.
    EXPECT_EQ(Names(l), (std::vector<std::string>{"../", "арбуз.inp", "Б.inp", "Юг.inp",
                                                  "Яблоко.inp", "ящик.inp"}));
}

TEST_F(ListingTest, EntriesCarrySizeTimeAndKind) {
    // The expected fields below are in UTC, so the zone is fixed before the folder is read.
    ASSERT_EQ(::setenv("TZ", "UTC0", 1), 0);
    ::tzset();
    tmp.Touch("b.inp", 1709647629);  // 2024-03-05 14:07:09 UTC
    const DirListing l = ReadDirectory(tmp.path(), "b.*");
    ASSERT_EQ(Names(l).back(), "b.inp");
    // Files follow folders and b.* matches one file, so the last entry is b.inp, with the 5 bytes
    // of "hello", and the first is "../".
    const DirEntry& e = l.entries.back();
    EXPECT_FALSE(e.is_folder);
    EXPECT_EQ(e.size, 5u);
    EXPECT_EQ(e.time, (FileTime{2024, 3, 5, 14, 7, 9}));
    EXPECT_TRUE(l.entries.front().is_folder);
    EXPECT_EQ(l.entries.front().size, 0u);
    ::unsetenv("TZ");
    ::tzset();
}

TEST_F(ListingTest, FolderWithoutTrailingSlashIsTakenAsAFolder) {
    std::string no_slash = tmp.path();
    no_slash.pop_back();
    const DirListing l = ReadDirectory(no_slash, "*.out");
    // The listing reports its folder with the final slash put back.
    EXPECT_EQ(l.folder, tmp.path());
    EXPECT_EQ(Names(l).back(), "c.out");
}

TEST(Listing, RootHasNoParentEntry) {
    const DirListing l = ReadDirectory("/", "*");
    ASSERT_TRUE(l.status) << l.status.message();
    // An empty listing would let the loop below pass without checking anything.
    ASSERT_FALSE(l.entries.empty());
    for (const auto& e : l.entries) EXPECT_NE(e.name, "../");
}

TEST(Listing, UnreadableFolderIsAnErrorNamingIt) {
    files_test::TempFolder tmp;
    const DirListing l = ReadDirectory(tmp / "missing/", "*");
    EXPECT_FALSE(l.status);
    EXPECT_TRUE(l.entries.empty());
    EXPECT_EQ(l.status.message(), "Невозможно прочитать папку «" + tmp / "missing/" + "».");
}

TEST(Listing, RawNamesKeptAndShownWithASubstitute) {
    files_test::TempFolder tmp;
    tmp.File("bad\xff.inp");
    tmp.File("ctl\x01.inp");
    const DirListing l = ReadDirectory(tmp.path(), "*.inp");
    // The parent entry takes index 0, so the two files are at 1 and 2; the fatal size check keeps
    // that indexing in range.
    ASSERT_EQ(l.entries.size(), 3u);
    EXPECT_EQ(l.entries[1].name, "bad\xff.inp");
    EXPECT_EQ(l.entries[1].display, "bad\uFFFD.inp");
    EXPECT_EQ(l.entries[2].name, "ctl\x01.inp");
    EXPECT_EQ(l.entries[2].display, "ctl\uFFFD.inp");
}

}  // namespace
}  // namespace tui
