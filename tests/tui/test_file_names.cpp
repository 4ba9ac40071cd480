// Wildcards, display names, paths and the resolution of typed names for the file dialog.
#include <gtest/gtest.h>
#include <unistd.h>

#include "file_test_folder.h"
#include "tui/files/file_names.h"

namespace tui {
namespace {

// These tests check the text rules for file names first, then how a typed name is resolved against
// real files. The pure functions for wildcards, display, sorting, paths and extensions run over
// tables of inputs and results. ResolveName combines a typed name, a current folder and a dialog
// mode into a filter, a folder change, a file or an error message, so its tests build a temporary
// folder first. The test of the current directory changes state shared by the whole process and
// has to put it back.
struct MatchCase {
    const char* pattern;
    const char* name;
    bool match;
};

TEST(FileNames, WildcardsMatchWithoutRegardToCase) {
    // In "a*b*c" against "aXXbYbc" the stars take "XX" and "Yb", so a match must not stop at the
    // first b. A closing ".*" also accepts a name without a dot, as "data.*" does with "data",
    // while "*.inp" still needs its dot. "?" takes one character, whether that is a two-byte
    // letter or a single invalid byte.
    const MatchCase cases[] = {
        {"*.inp", "DATA.INP", true},   {"*.inp", "data.inpx", false},
        {"*.inp", "inp", false},       {"?.txt", "a.txt", true},
        {"?.txt", "ab.txt", false},    {"?.txt", "я.txt", true},  // one character, two bytes
        {"*.*", "noext", true},        {"*.*", "a.b.c", true},
        {"data.*", "data", true},      {"data.*", "database", false},
        {"a*b*c", "aXXbYbc", true},    {"a*b*c", "aXbY", false},
        {"*.ИНП", "расчёт.инп", true}, {"ё*", "Ёлка", true},
        {"É*", "école", true},         {"*", "bad\xff", true},
        {"bad?", "bad\xff", true},     {"", "x", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MatchWildcard(c.pattern, c.name), c.match) << c.pattern << " vs " << c.name;
}

TEST(FileNames, DisplayNameHidesWhatMustNotReachTheTerminal) {
    const struct {
        const char* raw;
        const char* shown;
    } cases[] = {
        {"plain.inp", "plain.inp"},
        {"расчёт.inp", "расчёт.inp"},
        {"tab\there", "tab\uFFFDhere"},
        {"esc\x1b[31m", "esc\uFFFD[31m"},
        {"del\x7f", "del\uFFFD"},
        {"c1\xc2\x9b", "c1\uFFFD"},  // U+009B, a terminal's one-byte CSI
        {"bad\xff\xfe", "bad\uFFFD\uFFFD"},
        {"cut\xd0", "cut\uFFFD"},              // a sequence cut short
        {"over\xc0\xaf", "over\uFFFD\uFFFD"},  // an overlong '/'
    };
    // An invalid byte gets a substitute of its own, so \xff\xfe and the overlong \xc0\xaf each
    // give two. The bytes \xc2\x9b form one valid character, a control, and give one.
    for (const auto& c : cases) EXPECT_EQ(DisplayName(c.raw), c.shown) << c.raw;
}

TEST(FileNames, NamesSortWithoutRegardToCaseThenByBytes) {
    EXPECT_TRUE(NameLess("apple", "Banana"));
    EXPECT_TRUE(NameLess("Banana", "cherry"));
    EXPECT_TRUE(NameLess("Акт", "бюджет"));
    // When names differ just in case, bytes decide: D (0x44) goes before d (0x64). This keeps the
    // order of such names fixed, and a name is not less than itself, as std::sort requires of a
    // comparison.
    EXPECT_TRUE(NameLess("Data", "data"));
    EXPECT_FALSE(NameLess("data", "Data"));
    EXPECT_FALSE(NameLess("same", "same"));
}

TEST(FileNames, PathsAreNormalisedLexically) {
    // The base matters for relative paths alone and may lack its final slash. Surplus ".." steps
    // stop at the root: four of them from /home/u/ give "/a". A final slash in the path survives,
    // a path ending in ".." also yields a folder with a slash, and "~" is an ordinary name.
    const struct {
        const char* path;
        const char* base;
        const char* expect;
    } cases[] = {
        {"/", "/", "/"},
        {"a.inp", "/home/u/", "/home/u/a.inp"},
        {"a.inp", "/home/u", "/home/u/a.inp"},
        {"../a.inp", "/home/u/", "/home/a.inp"},
        {"../../../../a", "/home/u/", "/a"},
        {"..", "/", "/"},
        {"./x/./y", "/b/", "/b/x/y"},
        {"x//y///", "/b/", "/b/x/y/"},
        {"sub/..", "/b/", "/b/"},
        {"/abs/./p", "/ignored/", "/abs/p"},
        {"~/a", "/h/", "/h/~/a"},
    };
    for (const auto& c : cases) EXPECT_EQ(NormalizePath(c.path, c.base), c.expect) << c.path;
}

TEST(FileNames, FillInInsertsArgumentsLiterally) {
    // The inserted "100%s.inp" contains a marker itself. Scanning the result again would put "7"
    // there and leave %d unfilled. A marker without an argument stays in the text.
    EXPECT_EQ(FillIn("Файл %s, строка %d", {"100%s.inp", "7"}), "Файл 100%s.inp, строка 7");
    EXPECT_EQ(FillIn("нет %s", {}), "нет %s");
}

// The working directory belongs to the process, so it is saved before the test and restored in
// TearDown, which runs even after a fatal assertion. Otherwise later tests would start in whatever
// folder this one left.
class CurrentDirectoryTest : public ::testing::Test {
protected:
    void SetUp() override { saved_ = std::filesystem::current_path(); }
    void TearDown() override { std::filesystem::current_path(saved_); }
    std::filesystem::path saved_;
};

TEST_F(CurrentDirectoryTest, EndsInSlashAndTheRootStaysAsItIs) {
    files_test::TempFolder tmp;
    tmp.Folder("work");
    ASSERT_EQ(::chdir((tmp / "work").c_str()), 0);
    EXPECT_EQ(CurrentDirectory(), tmp / "work/");
    // The root already ends in a slash; adding another would give "//".
    ASSERT_EQ(::chdir("/"), 0);
    EXPECT_EQ(CurrentDirectory(), "/");
}

// The folder offers a target for each outcome: regular files, nested folders, a name that is not
// valid UTF-8, and a pipe, which exists but is neither a file nor a folder.
class ResolveNameTest : public ::testing::Test {
protected:
    void SetUp() override {
        tmp.File("data.inp", "1");
        tmp.Folder("sub/deeper");
        tmp.File("sub/in.inp", "2");
        tmp.File("bad\xff.inp", "3");
        ASSERT_EQ(::mkfifo((tmp / "pipe").c_str(), 0600), 0);
    }
    files_test::TempFolder tmp;
};

using Kind = NameResolution::Kind;

// A name without a slash still means a folder change if such a folder exists, as "sub" shows. Save
// mode accepts a file that does not exist yet. The longest name has 251 + 4 = 255 bytes, the usual
// Linux limit for one path component.
TEST_F(ResolveNameTest, WildcardsFolderChangesAndFullPaths) {
    const struct {
        const char* label;
        std::string typed;
        FileDialogMode mode;
        Kind kind;
        std::string folder;  // for filter and change_dir
        std::string wildcard;
        std::string path;  // for file
    } cases[] = {
        {"wildcard", "*.INP", FileDialogMode::open, Kind::filter, tmp.path(), "*.INP", ""},
        {"wildcard in a subfolder", "sub/*.inp", FileDialogMode::open, Kind::filter, tmp / "sub/",
         "*.inp", ""},
        {"subfolder", "sub", FileDialogMode::open, Kind::change_dir, tmp / "sub/", "", ""},
        {"subfolder with slash", "sub/deeper/", FileDialogMode::save, Kind::change_dir,
         tmp / "sub/deeper/", "", ""},
        {"parent", "..", FileDialogMode::open, Kind::change_dir, AsFolder(tmp / ".."), "", ""},
        {"root", "/", FileDialogMode::open, Kind::change_dir, "/", "", ""},
        {"existing file", "data.inp", FileDialogMode::open, Kind::file, "", "", tmp / "data.inp"},
        {"blanks around", "  data.inp ", FileDialogMode::open, Kind::file, "", "",
         tmp / "data.inp"},
        {"through dot-dot", "sub/deeper/../in.inp", FileDialogMode::open, Kind::file, "", "",
         tmp / "sub/in.inp"},
        {"absolute", tmp / "sub/in.inp", FileDialogMode::open, Kind::file, "", "",
         tmp / "sub/in.inp"},
        {"raw bytes", "bad\xff.inp", FileDialogMode::open, Kind::file, "", "", tmp / "bad\xff.inp"},
        {"new file to save", "new.out", FileDialogMode::save, Kind::file, "", "", tmp / "new.out"},
        {"the longest name a folder holds", std::string(251, 'n') + ".out", FileDialogMode::save,
         Kind::file, "", "", tmp / (std::string(251, 'n') + ".out")},
        {"existing file to save", "data.inp", FileDialogMode::save, Kind::file, "", "",
         tmp / "data.inp"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const NameResolution r = ResolveName(c.typed, tmp.path(), c.mode);
        ASSERT_TRUE(r.status) << r.status.message();
        ASSERT_EQ(r.kind, c.kind);
        // The kind decides which fields carry the answer: path for a file, folder and wildcard for
        // the other two. A folder change leaves the wildcard empty.
        if (c.kind == Kind::file) {
            EXPECT_EQ(r.path, c.path);
        } else {
            EXPECT_EQ(r.folder, c.folder);
            EXPECT_EQ(r.wildcard, c.wildcard);
        }
    }
}

TEST_F(ResolveNameTest, BadNamesAreRefusedWithAReason) {
    // At 300 bytes this one component is over the 255 that the longest accepted name has.
    const std::string long_name(300, 'x');
    const struct {
        const char* label;
        std::string typed;
        FileDialogMode mode;
        std::string message;
    } cases[] = {
        {"empty", "   ", FileDialogMode::open, "Имя файла не задано."},
        {"missing file", "nothing.inp", FileDialogMode::open,
         "Файл «" + tmp / "nothing.inp" + "» не найден."},
        {"not a regular file", "pipe", FileDialogMode::open,
         "«" + tmp / "pipe" + "» не является обычным файлом."},
        {"pipe to save", "pipe", FileDialogMode::save,
         "«" + tmp / "pipe" + "» не является обычным файлом."},
        {"save into a missing folder", "nowhere/new.out", FileDialogMode::save,
         "Невозможно сохранить файл в папку «" + tmp / "nowhere/" + "»: папка не найдена."},
        {"save under a file", "data.inp/new.out", FileDialogMode::save,
         "Невозможно сохранить файл в папку «" + tmp / "data.inp/" + "»: это не папка."},
        {"missing folder", "nowhere/", FileDialogMode::open,
         "Папка «" + tmp / "nowhere/" + "» не найдена."},
        {"wildcard in a missing folder", "nowhere/*.inp", FileDialogMode::open,
         "Папка «" + tmp / "nowhere/" + "» не найдена."},
        {"wildcard in a folder part", "s*/in.inp", FileDialogMode::open,
         "Шаблон допустим только в имени файла, а не в папке «" + tmp / "s*/" + "»."},
        {"component too long", long_name, FileDialogMode::save,
         "Слишком длинное имя: «" + long_name + "»."},
        {"shown with a substitute", "gone\x01.inp", FileDialogMode::open,
         "Файл «" + tmp / "gone\uFFFD.inp" + "» не найден."},
    };
    // The messages are compared whole, since the same input can fail differently: a missing folder
    // is "not found" when opened but "cannot save into" when saving. They quote the full resolved
    // path in display form, so \x01 appears as U+FFFD.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const NameResolution r = ResolveName(c.typed, tmp.path(), c.mode);
        EXPECT_FALSE(r.status);
        EXPECT_EQ(r.status.message(), c.message);
    }
}

// A folder that exists but cannot be written into is refused before anything is written, in the
// wording of a missing one.
TEST_F(ResolveNameTest, SavingIntoAFolderThatCannotBeWrittenIsRefused) {
    const std::string folder = tmp.ReadOnlyFolder("locked");
    // An empty result means that no folder could be made unwritable here, so the refusal cannot be
    // provoked.
    if (folder.empty()) GTEST_SKIP() << "every folder here can be written";
    const NameResolution r = ResolveName(folder + "new.out", tmp.path(), FileDialogMode::save);
    EXPECT_FALSE(r.status);
    EXPECT_EQ(r.status.message(),
              "Невозможно сохранить файл в папку «" + folder + "»: нет права на запись.");
    // Going into it is another matter.
    EXPECT_EQ(ResolveName(folder, tmp.path(), FileDialogMode::save).kind, Kind::change_dir);
    // The checks above are not fatal, so the folder is unlocked even when one of them fails.
    tmp.Unlock("locked");
}

TEST(SaveNames, DefaultExtensionAndNamesThatAreOnlyAFolder) {
    // An extension is taken from "*." followed by a single literal part. A wildcard in that part,
    // a second dot or nothing after the dot gives an empty string.
    const struct {
        const char* wildcard;
        const char* extension;
    } filters[] = {{"*.out", ".out"}, {"*.inp", ".inp"}, {"*.*", ""},      {"*", ""},
                   {"*.in?", ""},     {"data*", ""},     {"*.tar.gz", ""}, {"*.", ""}};
    for (const auto& f : filters)
        EXPECT_EQ(DefaultExtension(f.wildcard), f.extension) << f.wildcard;

    // The last path component alone counts, so the dot in "/t.d/report" is ignored. A leading dot
    // does not start an extension, but a final one, as in "v1.", counts as having one.
    const struct {
        const char* path;
        bool lacks;
    } names[] = {{"/t/report", true}, {"/t/.profile", true}, {"/t/r.out", false},
                 {"/t/v1.", false},   {"/t.d/report", true}, {"/t/a.b.c", false}};
    for (const auto& n : names) EXPECT_EQ(LacksExtension(n.path), n.lacks) << n.path;

    // The text alone decides, as this test creates none of these folders: a final slash, or a last
    // component of "." or "..", after blanks are trimmed. "..x" is an ordinary name, and empty
    // input is not a folder.
    const struct {
        const char* typed;
        bool folder;
    } typed[] = {{"../", true},       {" .. ", true},   {".", true},           {"sub/", true},
                 {"/tmp/x/..", true}, {"x.out", false}, {"/tmp/x.out", false}, {"..x", false},
                 {"", false},         {"*.out", false}};
    for (const auto& t : typed) EXPECT_EQ(NamesOnlyAFolder(t.typed), t.folder) << t.typed;
}

TEST_F(ResolveNameTest, PathsLongerThanTheClassic79CharactersAreKept) {
    std::string rel;
    // Each part is 26 + 1 + 1 = 28 characters, so eight make 224, and "file.inp" brings the
    // relative path to 232. That exceeds the 200 checked below whatever the temporary folder is
    // called, while each component stays short.
    for (int i = 0; i < 8; ++i) rel += "a_rather_long_folder_name_" + std::to_string(i) + "/";
    tmp.Folder(rel);
    tmp.File(rel + "file.inp", "x");
    const NameResolution r = ResolveName(rel + "file.inp", tmp.path(), FileDialogMode::open);
    ASSERT_TRUE(r.status) << r.status.message();
    ASSERT_EQ(r.kind, Kind::file);
    EXPECT_GT(r.path.size(), 200u);
    EXPECT_EQ(r.path, tmp / (rel + "file.inp"));
}

}  // namespace
}  // namespace tui
