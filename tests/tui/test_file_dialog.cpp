// The file dialog on a temporary folder, driven with injected keys and clicks on the in-memory
// screen: filtering, changing folders, full paths, refusals with a reason, the history.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <functional>

#include "file_test_folder.h"
#include "printable_cells.h"
#include "tui/application/application.h"
#include "tui/application/history.h"
#include "tui/files/file_dialog.h"
#include "tui/terminal/memory_backend.h"
#include "tui/views/button.h"
#include "tui/views/static_text.h"

namespace tui {
namespace {

constexpr std::uint8_t kHistory = 100;

// Where the standard layout lands on an 80 x 25 screen: centred on the desktop (rows 1..23).
constexpr int kLeft = 15;
constexpr int kTop = 3;

class FileDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        ::setenv("TZ", "UTC0", 1);
        ::tzset();
        tmp.File("a.inp", "12345");
        tmp.File("B.INP", "");
        tmp.File("c.out", "x");
        tmp.Folder("sub");
        tmp.File("sub/d.inp", "");
        tmp.File("bad\xff.inp", "raw");
        for (const char* f : {"a.inp", "B.INP", "c.out", "sub", "sub/d.inp", "bad\xff.inp"})
            tmp.Touch(f, 1709647629);  // 05.03.2024 14:07:09
        auto backend = std::make_unique<MemoryBackend>(80, 25);
        io = backend.get();
        app = std::make_unique<Application>(std::move(backend));
        app->Init();
    }
    void TearDown() override {
        ::unsetenv("TZ");
        ::tzset();
    }

    // An open dialog (or a save dialog) on the temporary folder.
    std::unique_ptr<FileDialog> Make(std::uint16_t options) {
        auto d = std::make_unique<FileDialog>("*.*", "Открыть файл", "Имя", options | fdNoLoadDir,
                                              kHistory);
        d->ReadDirectory(tmp.path());
        dialog = d.get();
        return d;
    }
    std::uint16_t Run(std::unique_ptr<FileDialog> d, std::string& name) {
        DataRecord record;
        record.Text(name);
        return app->ExecuteDialog(std::move(d), &record);
    }
    // Replaces the whole text of the focused input line.
    void Retype(std::string_view text) {
        io->Key(kbHome);
        io->Key(kbEnd, kmShift);
        io->Type(text);
    }
    std::vector<std::string> Listed() const {
        std::vector<std::string> out;
        for (const auto& e : dialog->List()->Listing().entries) out.push_back(e.name);
        return out;
    }
    std::string ScreenText() const { return io->Shown().ToString(); }
    // The text of the message box on top, its lines joined by blanks.
    std::string MessageText() const {
        const auto* box = dynamic_cast<const Group*>(app->GetDesktop()->Current());
        if (!box || box == dialog) return "";
        for (std::size_t i = 0; i < box->ChildCount(); ++i)
            if (auto* t = dynamic_cast<const StaticText*>(box->ChildAt(i))) return t->Text();
        return "";
    }
    const std::vector<std::string>& History() const { return app->Histories()->Items(kHistory); }

    files_test::TempFolder tmp;
    MemoryBackend* io = nullptr;
    std::unique_ptr<Application> app;
    FileDialog* dialog = nullptr;  // valid while the dialog runs
};

TEST_F(FileDialogTest, WildcardGivenAsDataFiltersAtOnceAndATypedNameBecomesAFullPath) {
    io->Then([&] {
        EXPECT_EQ(Listed(),
                  (std::vector<std::string>{"../", "sub/", "a.inp", "B.INP", "bad\xff.inp"}));
        EXPECT_EQ(dialog->WildCard(), "*.inp");
        EXPECT_EQ(dialog->Current(), dialog->NameLine());
        EXPECT_EQ(dialog->NameLine()->Text(), "*.inp");
    });
    Retype("a.inp");
    io->Key(kbEnter);
    std::string name = "*.inp";
    EXPECT_EQ(Run(Make(fdOpenButton), name), cmFileOpen);
    EXPECT_EQ(name, tmp / "a.inp");
    EXPECT_EQ(History(), std::vector<std::string>{"a.inp"});
}

TEST_F(FileDialogTest, TypedWildcardRefiltersAndFolderNameChangesFolder) {
    Retype("*.OUT");
    io->Key(kbEnter);
    io->Then([&] {
        EXPECT_EQ(Listed(), (std::vector<std::string>{"../", "sub/", "c.out"}));
        EXPECT_EQ(dialog->Directory(), tmp.path());
    });
    Retype("sub");
    io->Key(kbEnter);
    io->Then([&] {
        EXPECT_EQ(dialog->Directory(), tmp / "sub/");
        EXPECT_EQ(dialog->NameLine()->Text(), "*.OUT");
        EXPECT_EQ(Listed(), std::vector<std::string>{"../"});
    });
    Retype("../sub/./d.inp");
    io->Key(kbEnter);
    std::string name;
    EXPECT_EQ(Run(Make(fdOpenButton), name), cmFileOpen);
    EXPECT_EQ(name, tmp / "sub/d.inp");
}

// After the message the name line has the focus with its text selected, whether the name was
// given by Enter there or by a click on "Открыть": what the user types next replaces it.
TEST_F(FileDialogTest, BadNameIsRefusedWithAMessageAndTheDialogStaysOpen) {
    const struct {
        const char* name;
        std::function<void(MemoryBackend&)> open;
    } cases[] = {
        {"Enter", [](MemoryBackend& t) { t.Key(kbEnter); }},
        {"click", [](MemoryBackend& t) { t.Click(kLeft + 38, kTop + 3); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Retype("missing.inp");
        c.open(*io);
        io->Then([&] {
            EXPECT_NE(ScreenText().find("» не найден."), std::string::npos) << ScreenText();
        });
        io->Key(kbEnter);  // closes the message box
        io->Then([&] {
            EXPECT_EQ(ScreenText().find("» не найден."), std::string::npos);
            EXPECT_EQ(dialog->NameLine()->Text(), "missing.inp");
            EXPECT_EQ(dialog->Current(), dialog->NameLine());
        });
        io->Type("*.*");
        io->Then([&] { EXPECT_EQ(dialog->NameLine()->Text(), "*.*"); });
        io->Key(kbEsc);
        std::string name = "untouched";
        EXPECT_EQ(Run(Make(fdOpenButton), name), cmCancel);
        EXPECT_EQ(name, "untouched");
        EXPECT_TRUE(History().empty());
    }
}

// A save dialog has no default button, yet a typed name is never lost: Enter in the name line
// saves as "Сохранить" does, and the focus passing to the list leaves the name in the line.
TEST_F(FileDialogTest, SaveDialogTakesATypedNameByEnterByItsButtonAndPastTheList) {
    const struct {
        const char* name;
        std::function<void(MemoryBackend&)> save;
    } cases[] = {
        {"Enter", [](MemoryBackend& t) { t.Key(kbEnter); }},
        {"button", [](MemoryBackend& t) { t.Click(kLeft + 38, kTop + 3); }},
        {"Tab to the list, then the button",
         [this](MemoryBackend& t) {
             t.Key(kbTab);
             t.Then([this] {
                 ASSERT_EQ(dialog->Current(), dialog->List());
                 EXPECT_EQ(dialog->NameLine()->Text(), "new.out");
             });
             t.Click(kLeft + 38, kTop + 3);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        app->Histories()->Clear();
        Retype("new.out");
        c.save(*io);
        std::string name = "*.out";
        EXPECT_EQ(Run(Make(fdOkButton), name), cmFileOpen);
        EXPECT_EQ(name, tmp / "new.out");
        EXPECT_EQ(History(), std::vector<std::string>{"new.out"});
    }
    // Moving within the list is choosing from it: its item replaces the typed name.
    Retype("new.out");
    io->Keys({kbTab, kbDown});
    io->Then([&] { EXPECT_EQ(dialog->NameLine()->Text(), "sub/"); });
    io->Key(kbEsc);
    std::string name = "*.out";
    EXPECT_EQ(Run(Make(fdOkButton), name), cmCancel);
    // The open dialog still shows the list's item as soon as the list has the focus.
    Retype("a.inp");
    io->Key(kbTab);
    io->Then([&] { EXPECT_EQ(dialog->NameLine()->Text(), "../"); });
    io->Key(kbEsc);
    EXPECT_EQ(Run(Make(fdOpenButton), name), cmCancel);
}

// An existing file is replaced only when the user says so; "Нет" (or Esc) goes back to the name
// line with the name selected. A name without an extension gets the filter's, and is asked about
// when that file exists.
TEST_F(FileDialogTest, SavingOverAnExistingFileAsksFirst) {
    const struct {
        const char* typed;
        bool answer_yes;
        std::uint16_t ending;
        std::string shown;    // in the name line after "Нет"
        std::string path;     // chosen after "Да"
        bool by_esc = false;  // the question closed by Esc rather than "Нет"
    } cases[] = {
        {"c.out", false, cmCancel, "c.out", ""},
        {"c.out", true, cmFileOpen, "", tmp / "c.out"},
        {"c", true, cmFileOpen, "", tmp / "c.out"},
        {"c", false, cmCancel, "c.out", ""},
        {"c.out", false, cmCancel, "c.out", "", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.typed) + (c.answer_yes ? " yes" : c.by_esc ? " esc" : " no"));
        Retype(c.typed);
        io->Key(kbEnter);
        io->Then([&] {
            EXPECT_EQ(MessageText(), "Файл «" + tmp / "c.out" + "» уже существует. Заменить?")
                << ScreenText();
        });
        if (c.answer_yes) {
            io->Key(kbEnter);  // "Да", the default
        } else {
            if (c.by_esc) {
                io->Key(kbEsc);
            } else {
                io->Keys({kbTab, kbEnter});  // "Нет"
            }
            io->Then([&] {
                EXPECT_EQ(ScreenText().find("уже существует"), std::string::npos);
                EXPECT_EQ(dialog->EndState(), 0);
                EXPECT_EQ(dialog->Current(), dialog->NameLine());
                EXPECT_EQ(dialog->NameLine()->Text(), c.shown);
                EXPECT_EQ(dialog->NameLine()->SelStart(), 0u);
                EXPECT_EQ(dialog->NameLine()->SelEnd(), c.shown.size());
            });
            io->Key(kbEsc);
        }
        std::string name = "*.out";
        EXPECT_EQ(Run(Make(fdOkButton), name), c.ending);
        if (c.answer_yes) {
            EXPECT_EQ(name, c.path);
        }
    }
    // A new name without an extension is saved with the filter's, without a question.
    Retype("fresh");
    io->Key(kbEnter);
    std::string name = "*.out";
    EXPECT_EQ(Run(Make(fdOkButton), name), cmFileOpen);
    EXPECT_EQ(name, tmp / "fresh.out");
    // The open dialog asks nothing: it replaces nothing.
    Retype("c.out");
    io->Key(kbEnter);
    EXPECT_EQ(Run(Make(fdOpenButton), name), cmFileOpen);
    EXPECT_EQ(name, tmp / "c.out");
}

// A name that fills the line leaves no room for the extension it gets: the line keeps the name as
// typed (never a cut one, ".ou", that would name another file), and every Enter asks about the
// same file. One with just the room shows it with the extension.
TEST_F(FileDialogTest, ANameWithNoRoomForItsExtensionKeepsNamingTheSameFile) {
    for (const std::size_t room : {3u, 4u}) {  // characters the line has left for ".out"
        SCOPED_TRACE(room);
        const std::string typed = "sub/" + std::string(FileDialog::kNameLength - 4 - room, 'n');
        const std::string shown = room < 4 ? typed : typed + ".out";
        tmp.File(typed + ".out", "old");
        Retype(typed);
        for (int round = 0; round < 2; ++round) {
            io->Key(kbEnter);
            io->Then([&] {
                EXPECT_NE(MessageText().find(tmp / typed + ".out"), std::string::npos)
                    << ScreenText();
            });
            if (round == 0) {
                io->Keys({kbTab, kbEnter});  // "Нет"
                io->Then([&] { EXPECT_EQ(dialog->NameLine()->Text(), shown); });
            } else {
                io->Key(kbEnter);  // "Да"
            }
        }
        std::string name = "*.out";
        EXPECT_EQ(Run(Make(fdOkButton), name), cmFileOpen);
        EXPECT_EQ(name, tmp / typed + ".out");
    }
}

// A folder the file cannot go into, missing or not writable, is said while the dialog is open,
// in one wording, with the name selected for another try; so is a name that the filter's
// extension makes a folder's, at once, without asking whether to replace it.
TEST_F(FileDialogTest, SavingIntoAFolderThatCannotTakeTheFileIsRefusedInTheDialog) {
    const std::string locked = tmp.ReadOnlyFolder("locked");
    tmp.Folder("dir.out");
    const struct {
        std::string typed;
        std::string message;
        std::string shown = typed;  // in the name line after the message
    } cases[] = {
        {locked + "x.out",
         "Невозможно сохранить файл в папку «" + locked + "»: нет права на запись."},
        {tmp / "nowhere/x.out",
         "Невозможно сохранить файл в папку «" + tmp / "nowhere/" + "»: папка не найдена."},
        {"dir", "«" + tmp / "dir.out" + "» не является обычным файлом.", "dir.out"},
    };
    for (const auto& c : cases) {
        if (locked.empty() && c.typed == "x.out") continue;  // every folder here can be written
        SCOPED_TRACE(c.typed);
        Retype(c.typed);
        io->Key(kbEnter);
        io->Then([&] { EXPECT_EQ(MessageText(), c.message) << ScreenText(); });
        io->Key(kbEnter);  // closes the message
        io->Then([&] {
            EXPECT_EQ(dialog->EndState(), 0);
            EXPECT_EQ(dialog->Current(), dialog->NameLine());
            EXPECT_EQ(dialog->NameLine()->Text(), c.shown);
            EXPECT_EQ(dialog->NameLine()->SelEnd(), c.shown.size());
        });
        io->Key(kbEsc);
        std::string name = "*.out";
        EXPECT_EQ(Run(Make(fdOkButton), name), cmCancel);
    }
    tmp.Unlock("locked");
}

// A file that may not be written is refused in the dialog before any question of replacing it,
// with the dialog open and the name selected; nobody may write this one, so root is refused too.
TEST_F(FileDialogTest, AReadOnlyFileIsRefusedBeforeTheReplaceQuestion) {
    tmp.File("ro.out", "old");
    ASSERT_EQ(::chmod((tmp / "ro.out").c_str(), 0444), 0);
    for (const std::string typed : {"ro.out", "ro"}) {
        SCOPED_TRACE(typed);
        Retype(typed);
        io->Key(kbEnter);
        io->Then([&] {
            EXPECT_EQ(MessageText(),
                      "Файл «" + tmp / "ro.out" + "» только для чтения: заменить его нельзя.")
                << ScreenText();
        });
        io->Key(kbEnter);  // closes the message: no question follows
        io->Then([&] {
            EXPECT_EQ(ScreenText().find("Заменить?"), std::string::npos) << ScreenText();
            EXPECT_EQ(dialog->EndState(), 0);
            EXPECT_EQ(dialog->Current(), dialog->NameLine());
            const std::string shown = dialog->NameLine()->Text();
            EXPECT_EQ(dialog->NameLine()->SelStart(), 0u);
            EXPECT_EQ(dialog->NameLine()->SelEnd(), shown.size());
        });
        io->Key(kbEsc);
        std::string name = "*.out";
        EXPECT_EQ(Run(Make(fdOkButton), name), cmCancel);
    }
    // Writable again, it is asked about as any other.
    ASSERT_EQ(::chmod((tmp / "ro.out").c_str(), 0644), 0);
    Retype("ro.out");
    io->Key(kbEnter);
    io->Then([&] { EXPECT_NE(MessageText().find("Заменить?"), std::string::npos); });
    io->Key(kbEnter);
    std::string name = "*.out";
    EXPECT_EQ(Run(Make(fdOkButton), name), cmFileOpen);
    EXPECT_EQ(name, tmp / "ro.out");
}

// What the list leaves in the name line on its way ("../", "sub/") is no name to offer again.
TEST_F(FileDialogTest, HistoryKeepsNoNameThatIsOnlyAFolder) {
    io->Key(kbTab);  // the list, on "../": the name line shows it
    io->Then([&] { EXPECT_EQ(dialog->NameLine()->Text(), "../"); });
    io->Key(kbShiftTab);
    io->Then([&] { EXPECT_EQ(dialog->Current(), dialog->NameLine()); });
    io->Key(kbDown);  // opens the history list, which records the line first
    io->Then([&] { EXPECT_NE(dialog->Current(), dialog->NameLine()); });
    io->Key(kbEsc);
    io->Then([&] { EXPECT_EQ(dialog->Current(), dialog->NameLine()); });
    io->Key(kbEsc);
    std::string name = "*.inp";
    EXPECT_EQ(Run(Make(fdOpenButton), name), cmCancel);
    EXPECT_TRUE(History().empty()) << History().front();
    // A name is kept as before.
    Retype("a.inp");
    io->Key(kbEnter);
    EXPECT_EQ(Run(Make(fdOpenButton), name), cmFileOpen);
    EXPECT_EQ(History(), std::vector<std::string>{"a.inp"});
}

TEST_F(FileDialogTest, ListPutsItsNameInTheLineEntersFoldersAndDoubleClickOpens) {
    io->Key(kbTab);  // the history button takes no focus: on to the list
    io->Then([&] {
        ASSERT_EQ(dialog->Current(), dialog->List());
        EXPECT_EQ(dialog->NameLine()->Text(), "../");
    });
    io->Key(kbDown);
    io->Then([&] { EXPECT_EQ(dialog->NameLine()->Text(), "sub/"); });
    io->Key(kbEnter);
    io->Then([&] {
        EXPECT_EQ(dialog->Directory(), tmp / "sub/");
        EXPECT_EQ(Listed(), (std::vector<std::string>{"../", "d.inp"}));
    });
    // "d.inp" is the second item of the first column.
    io->DoubleClick(kLeft + 5, kTop + 7);
    std::string name;
    EXPECT_EQ(Run(Make(fdOpenButton), name), cmOK);
    EXPECT_EQ(name, tmp / "sub/d.inp");
    EXPECT_EQ(History(), std::vector<std::string>{"d.inp"});
}

TEST_F(FileDialogTest, NameThatIsNotValidUtf8IsShownWithASubstituteAndStillOpens) {
    io->Key(kbTab);
    io->Keys({kbDown, kbDown, kbDown, kbDown});  // ../ sub/ a.inp B.INP bad?.inp
    io->Then([&] {
        EXPECT_EQ(dialog->NameLine()->Text(), "bad\uFFFD.inp");
        EXPECT_EQ(ScreenText().find("bad\xff"), std::string::npos);
        EXPECT_NE(ScreenText().find("bad\uFFFD.inp"), std::string::npos);
    });
    io->Key(kbEnter);  // a file: the default button "Открыть"
    std::string name = "*.inp";
    EXPECT_EQ(Run(Make(fdOpenButton), name), cmFileOpen);
    EXPECT_EQ(name, tmp / "bad\xff.inp");
}

// A name longer than its column is cut with a mark in its last cell, so that it is never read as
// a shorter name; one that fits, to the last cell, is shown whole. A folder's cut name keeps the
// '/' that tells it from a file.
TEST_F(FileDialogTest, ANameCutToItsColumnEndsWithAMark) {
    tmp.Folder("long");
    for (const char* n : {"exactly10c", "eleven-char", "длинное-имя.inp"})
        tmp.File("long/" + std::string(n));
    for (const char* n : {"folder-of-17", "folder-9"}) tmp.Folder("long/" + std::string(n));
    auto d = Make(fdOpenButton);
    d->ReadDirectory(tmp / "long/");
    const FileList& list = *d->List();
    std::vector<std::string> shown;
    for (std::size_t i = 0; i < list.Listing().entries.size(); ++i)
        shown.push_back(list.GetText(static_cast<int>(i), 10));
    EXPECT_EQ(shown, (std::vector<std::string>{"../", "folder-9/", "folder-o…/", "eleven-ch…",
                                               "exactly10c", "длинное-и…"}));
    // On the screen too: a name has 13 cells of its column.
    tmp.File("long/a-name-of-twenty.inp");
    d->ReadDirectory(tmp / "long/");
    io->Then(
        [&] { EXPECT_NE(ScreenText().find("a-name-of-tw…│"), std::string::npos) << ScreenText(); });
    io->Key(kbEsc);
    std::string name;
    EXPECT_EQ(Run(std::move(d), name), cmCancel);
}

TEST_F(FileDialogTest, HostileNamesReachTheScreenOnlyAsPrintableCellsInTheirPlace) {
    const std::string names[] = {
        "\x1b]2;PWNED\x07.inp",  // sets the terminal's title
        "\x1b[2J.inp",           // clears the screen
        "csi\xc2\x9b"
        "2J.inp",               // the same through the C1 control CSI
        "del\x7f\x08.inp",      // DEL and backspace
        "bad\xff\xc0\xaf.inp",  // not UTF-8, an overlong '/'
        "rtl\xe2\x80\xae"
        "pni.inp",  // a right-to-left override turns the rest round
        std::string(246, 'n') + ".inp",
    };
    tmp.Folder("hostile");
    for (const std::string& n : names) tmp.File("hostile/" + n, "x");
    auto d = std::make_unique<FileDialog>("*.*", "Открыть файл", "Имя", fdOpenButton | fdNoLoadDir,
                                          kHistory);
    d->ReadDirectory(tmp / "hostile/");
    dialog = d.get();
    // The dialog's right edge, which no long name may cross.
    const Rect edge(kLeft + 48, kTop, kLeft + 49, kTop + 19);
    std::string frame;
    io->Then([&] {
        frame = io->Shown().ToString(edge);
        EXPECT_EQ(Listed().size(), std::size(names) + 1);
        EXPECT_EQ(trafo_test::UnprintableCell(io->Shown()), "") << ScreenText();
    });
    io->Key(kbTab);  // the list, on "../"
    for (std::size_t i = 0; i < std::size(names); ++i) {
        io->Key(kbDown);
        io->Then([&] {
            const std::string shown = dialog->NameLine()->Text();
            EXPECT_EQ(trafo_test::UnprintableCell(io->Shown()), "") << shown << "\n"
                                                                    << ScreenText();
            EXPECT_EQ(io->Shown().ToString(edge), frame) << shown;
            EXPECT_EQ(shown.find('\x1b'), std::string::npos);
        });
    }
    io->Key(kbEsc);
    std::string name;
    EXPECT_EQ(Run(std::move(d), name), cmCancel);
}

TEST_F(FileDialogTest, InformationPaneShowsFolderFilterAndTheCurrentItem) {
    io->Key(kbTab);
    io->Keys({kbDown, kbDown});
    io->Then([&] {
        const std::string pane =
            io->Shown().ToString(Rect(kLeft + 2, kTop + 16, kLeft + 47, kTop + 18));
        EXPECT_NE(pane.find(tmp.path() + "*.inp"), std::string::npos) << pane;
        EXPECT_NE(pane.find("a.inp                    5  05.03.2024  14:07"), std::string::npos)
            << pane;
        EXPECT_EQ(io->Shown().At(kLeft + 1, kTop + 16).attr, kAppPalette[31 + 30 - 1]);
    });
    io->Keys({kbUp});
    io->Then([&] {
        const std::string pane =
            io->Shown().ToString(Rect(kLeft + 2, kTop + 17, kLeft + 47, kTop + 18));
        EXPECT_NE(pane.find("sub/               <папка>  05.03.2024  14:07"), std::string::npos)
            << pane;
    });
    std::string name = "*.inp";
    Run(Make(fdOpenButton), name);
}

// A dialog of its own layout on the bare base: one column with a vertical bar, no pane, no
// history button, the folder read by the derived constructor.
class OwnLayoutDialog : public FileDialog {
public:
    OwnLayoutDialog(const std::string& folder)
        : FileDialog(Rect(0, 0, 40, 14), "Свой", fdOkButton) {
        SetOptions(ofCentered);
        wildCard = "*.out";
        fileName = Insert(std::make_unique<InputLine>(Rect(2, 2, 24, 3), 79));
        fileName->SetText(wildCard);
        auto* bar = Insert(std::make_unique<ScrollBar>(Rect(24, 4, 25, 12)));
        fileList = Insert(std::make_unique<FileList>(Rect(2, 4, 24, 12), bar));
        Insert(std::make_unique<Button>(Rect(26, 2, 38, 4), "Сохранить", cmFileOpen, bfNormal));
        ReadDirectory(folder);
    }
};

TEST_F(FileDialogTest, DerivedLayoutBuildsOnTheBareBase) {
    auto d = std::make_unique<OwnLayoutDialog>(tmp.path());
    dialog = d.get();
    io->Then([&] {
        EXPECT_EQ(Listed(), (std::vector<std::string>{"../", "sub/", "c.out"}));
        EXPECT_EQ(dialog->Mode(), FileDialogMode::save);
    });
    io->Key(kbTab);
    io->Keys({kbEnd, kbEnter});  // Enter on a file in a dialog without a default button
    io->Then([&] { EXPECT_EQ(dialog->EndState(), 0); });
    io->Click(48, 7);  // "Сохранить": (26, 2) in the dialog, which is centred at (20, 5)
    io->Key(kbEnter);  // "Да": c.out is there already
    std::string name;
    EXPECT_EQ(Run(std::move(d), name), cmFileOpen);
    EXPECT_EQ(name, tmp / "c.out");
}

TEST(FileInfo, LineFitsTheWidthAndKeepsTheRightPart) {
    DirEntry e;
    e.display = "очень-длинное-имя-файла-с-данными.inp";
    e.size = 1234567;
    e.time = {2024, 12, 31, 23, 59, 0};
    EXPECT_EQ(FileInfoLine(e, 45), "очень-длинное-имя- 1234567  31.12.2024  23:59");
}

}  // namespace
}  // namespace tui
