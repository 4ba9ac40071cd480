// Writing pictures: each extension gives a whole file of its format, for the plot and for the
// drawing alike; a bad target is a clear error and leaves nothing behind, an existing file is
// replaced whole.
#include <functional>

#include "picture_checks.h"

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
        // A4 at 144 pixels per inch: the plot upright, the drawing across.
        if (std::string(pic.name) == "plot") {
            EXPECT_EQ(w, 1190u);
            EXPECT_EQ(h, 1684u);
        } else {
            EXPECT_EQ(w, 1684u);
            EXPECT_EQ(h, 1191u);
        }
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

struct BadTarget {
    const char* name;
    std::function<fs::path(const ScratchFolder&)> target;
    const char* message_part;
};

const BadTarget kBadTargets[] = {
    {"unknown_extension", [](const ScratchFolder& d) { return d / "plot.bmp"; }, "«.bmp»"},
    {"no_extension", [](const ScratchFolder& d) { return d / "plot"; },
     "допустимы .svg, .png и .pdf"},
    {"missing_folder", [](const ScratchFolder& d) { return d / "nowhere" / "plot.svg"; },
     "не существует"},
    {"folder_is_a_file", [](const ScratchFolder& d) { return d / "notes.txt" / "plot.svg"; },
     "не папка"},
    {"target_is_a_folder", [](const ScratchFolder& d) { return d / "folder.png"; }, "папка"},
    // Even the superuser cannot create a file among the kernel's objects.
    {"unwritable_folder", [](const ScratchFolder&) { return fs::path("/sys/trafo-plot.pdf"); },
     "/sys/trafo-plot.pdf"},
};

TEST(PictureFiles, ABadTargetIsAnErrorAndLeavesNothing) {
    for (const Picture& pic : kPictures)
        for (const BadTarget& bad : kBadTargets) {
            SCOPED_TRACE(std::string(pic.name) + " " + bad.name);
            ScratchFolder dir;
            std::ofstream(dir / "notes.txt") << "notes";
            fs::create_directory(dir / "folder.png");
            const std::set<std::string> before = dir.names();
            const fs::path target = bad.target(dir);

            const Status st = pic.write(target);
            ASSERT_FALSE(st.ok());
            EXPECT_NE(st.message().find(bad.message_part), std::string::npos) << st.message();
            EXPECT_EQ(dir.names(), before);
            EXPECT_TRUE(fs::is_empty(dir / "folder.png"));
            EXPECT_EQ(bytes(dir / "notes.txt"), "notes");
            if (std::string(bad.name) != "target_is_a_folder") {
                EXPECT_FALSE(fs::exists(target));
            }
        }
}

}  // namespace
