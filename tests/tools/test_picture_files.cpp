// Writing pictures: each extension gives a whole file of its format, for the plot and for the
// drawing alike; an existing file is replaced whole, and a target is refused or written exactly
// as the writer of every file of the program does.
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <utility>

#include "../devices.h"
#include "picture_checks.h"
#include "run/file_writer.h"

namespace {

using namespace picture_checks;
using trafo::Status;
namespace pictures = trafo::pictures;

// The two pictures, each as a function of its target.
struct Picture {
    const char* name;
    std::function<Status(const fs::path&)> write;
};

const pictures::Drawing& shell_drawing() {
    static const pictures::Drawing d = [] {
        const trafo::CalcReport report = calculate_defaults({});
        return pictures::Drawing{report.geometry, pictures::title_block(report)};
    }();
    return d;
}

const Picture kPictures[] = {
    {"plot", [](const fs::path& f) { return pictures::write_sweep_plot(f, sample_plot(2)); }},
    {"drawing", [](const fs::path& f) { return pictures::write_drawing(f, shell_drawing()); }},
};

TEST(PictureFiles, EachExtensionGivesAWholeFileOfItsFormat) {
    for (const Picture& pic : kPictures) {
        SCOPED_TRACE(pic.name);
        ScratchFolder dir;
        for (const char* name : {"a.svg", "a.png", "a.pdf", "b.PNG"}) {
            const Status st = pic.write(dir / name);
            ASSERT_TRUE(st.ok()) << name << ": " << st.message();
        }
        EXPECT_TRUE(is_svg(dir / "a.svg"));
        std::uint32_t w = 0, h = 0;
        EXPECT_TRUE(is_png(dir / "a.png", &w, &h));
        EXPECT_TRUE(is_png(dir / "b.PNG"));
        EXPECT_TRUE(is_pdf(dir / "a.pdf"));
        // A4 across at 144 pixels per inch, the plot and the drawing alike.
        EXPECT_EQ(w, 1684u);
        EXPECT_NEAR(h, 1190u, 1u);
        // Nothing but the pictures: no temporary file stays.
        EXPECT_EQ(dir.names(), (std::set<std::string>{"a.pdf", "a.png", "a.svg", "b.PNG"}));
    }
}

TEST(PictureFiles, AnExistingFileIsReplacedWhole) {
    for (const Picture& pic : kPictures) {
        SCOPED_TRACE(pic.name);
        ScratchFolder dir;
        std::ofstream(dir / "old.svg") << std::string(2000000, 'x');
        ASSERT_TRUE(pic.write(dir / "old.svg").ok());
        EXPECT_TRUE(is_svg(dir / "old.svg"));
        EXPECT_EQ(dir.names(), std::set<std::string>{"old.svg"});
    }
}

// A name that is no picture's is refused before anything is written.
TEST(PictureFiles, AnExtensionOfNoPictureIsRefused) {
    const std::pair<const char*, const char*> kNames[] = {
        {"plot.bmp", "«.bmp»"},
        {"plot", "допустимы .svg, .png и .pdf"},
    };
    for (const Picture& pic : kPictures)
        for (const auto& [name, part] : kNames) {
            SCOPED_TRACE(std::string(pic.name) + " " + name);
            ScratchFolder dir;
            const Status st = pic.write(dir / name);
            ASSERT_FALSE(st.ok());
            EXPECT_NE(st.message().find(part), std::string::npos) << st.message();
            EXPECT_TRUE(dir.names().empty());
        }
}

// What stands at (or around) the picture's name, made in a folder.
struct Target {
    const char* what;
    std::function<void(const fs::path&)> prepare;
    const char* name;  // the picture's name in the folder
    bool refused;
    const char* written_at;  // when written: where the picture must be
};

void put(const fs::path& p, const std::string& bytes, fs::perms perms = fs::perms::none) {
    std::ofstream(p, std::ios::binary) << bytes;
    if (perms != fs::perms::none) fs::permissions(p, perms);
}

const fs::perms kReadOnly = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
const fs::perms kPrivate = fs::perms::owner_read | fs::perms::owner_write;

const Target kTargets[] = {
    {"a link to a picture",
     [](const fs::path& d) {
         put(d / "real.svg", "old");
         fs::create_symlink("real.svg", d / "t.svg");
     },
     "t.svg", false, "real.svg"},
    {"a private file", [](const fs::path& d) { put(d / "t.svg", "old", kPrivate); }, "t.svg", false,
     "t.svg"},
    {"a file nobody may write", [](const fs::path& d) { put(d / "t.svg", "old", kReadOnly); },
     "t.svg", true, ""},
    {"a file with a second name",
     [](const fs::path& d) {
         put(d / "t.svg", "old");
         fs::create_hard_link(d / "t.svg", d / "other.svg");
     },
     "t.svg", true, ""},
    {"a FIFO", [](const fs::path& d) { ASSERT_EQ(::mkfifo((d / "t.svg").c_str(), 0644), 0); },
     "t.svg", true, ""},
    {"a device behind a link",
     [](const fs::path& d) {
         // (to a FIFO where root may not make a device)
         std::string device = trafo_test::device(trafo_test::Device::null);
         if (device.empty()) {
             device = (d / "fifo").string();
             ASSERT_EQ(::mkfifo(device.c_str(), 0644), 0);
         }
         fs::create_symlink(device, d / "t.svg");
     },
     "t.svg", true, ""},
    {"a folder", [](const fs::path& d) { fs::create_directory(d / "t.svg"); }, "t.svg", true, ""},
    {"a missing folder", [](const fs::path&) {}, "nowhere/t.svg", true, ""},
    {"a file as a folder", [](const fs::path& d) { put(d / "notes", "notes"); }, "notes/t.svg",
     true, ""},
};

// A picture is written as every file of the program is: the same refusals in the same words,
// a link followed to its target, the permissions of the file it replaces kept.
TEST(PictureFiles, ATargetIsTreatedAsTheWriterOfEveryFileTreatsIt) {
    ScratchFolder dir;
    const auto reset = [&](const Target& t) {
        for (const auto& e : fs::directory_iterator(dir.path())) fs::remove_all(e.path());
        t.prepare(dir.path());
    };
    for (const Target& t : kTargets) {
        const fs::path target = dir / t.name;
        reset(t);
        const Status expected = trafo::replace_file(target.string(), "bytes");
        ASSERT_EQ(expected.ok(), !t.refused) << t.what << ": " << expected.message();
        for (const Picture& pic : kPictures) {
            SCOPED_TRACE(std::string(pic.name) + ", " + t.what);
            reset(t);
            const std::set<std::string> before = dir.names();
            std::error_code ec;
            const fs::perms perms = fs::status(target, ec).permissions();
            const Status st = pic.write(target);
            EXPECT_EQ(dir.names(), before);
            if (t.refused) {
                ASSERT_FALSE(st.ok());
                EXPECT_EQ(st.message(), expected.message());
                if (fs::is_regular_file(target, ec)) {
                    EXPECT_EQ(bytes(target), "old");
                }
                continue;
            }
            ASSERT_TRUE(st.ok()) << st.message();
            EXPECT_TRUE(is_svg(dir / t.written_at));
            EXPECT_EQ(fs::is_symlink(target), std::string(t.name) != t.written_at);
            EXPECT_EQ(fs::status(target).permissions(), perms);
        }
    }
}

// A picture keeps the owner of the file it replaces: root writing over another user's file leaves
// it theirs, and a user who may write the folder may not take over root's file that only root may
// write (played by a child process with that user's ids, which needs root).
TEST(PictureFiles, TheOwnerOfAReplacedFileStays) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to act as two users";
    for (const Picture& pic : kPictures) {
        SCOPED_TRACE(pic.name);
        ScratchFolder dir;
        put(dir / "theirs.png", "old");
        ASSERT_EQ(::chown((dir / "theirs.png").c_str(), 4321, 4322), 0);
        ASSERT_TRUE(pic.write(dir / "theirs.png").ok());
        struct stat st;
        ASSERT_EQ(::stat((dir / "theirs.png").c_str(), &st), 0);
        EXPECT_EQ(st.st_uid, 4321u);
        EXPECT_EQ(st.st_gid, 4322u);
        EXPECT_TRUE(is_png(dir / "theirs.png"));

        fs::permissions(dir.path(), fs::perms::all);
        put(dir / "roots.svg", "old");  // 0644, root's
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            if (::setresgid(4321, 4321, 4321) != 0 || ::setresuid(4321, 4321, 4321) != 0)
                ::_exit(2);
            ::_exit(pic.write(dir / "roots.svg").ok() ? 0 : 1);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
        ASSERT_EQ(::stat((dir / "roots.svg").c_str(), &st), 0);
        EXPECT_EQ(st.st_uid, 0u);
        EXPECT_EQ(bytes(dir / "roots.svg"), "old");
        EXPECT_EQ(dir.names(), (std::set<std::string>{"roots.svg", "theirs.png"}));
    }
}

}  // namespace
