// Gallery: every control of the text-mode framework in one dialog, with a menu bar, a status
// line and message boxes. Run it in an 80 x 25 terminal; Alt+X quits.
#include <cstdio>
#include <exception>
#include <string>

#include "gallery_files.h"
#include "tui/application/tui.h"

namespace {

using namespace tui;

// The values run from 100 to 105 and must stay clear of 150 and 151 in gallery_files.h:
// HandleEvent offers each command to gallery_files first, which would take a shared number.
enum : std::uint16_t {
    cmControls = 100,
    cmShowError,
    cmShowWarning,
    cmShowInformation,
    cmShowConfirmation,
    cmNewWindow,
};

constexpr std::uint8_t kNameHistory = 1;

// What the controls dialog edits, in the order of its data-carrying controls.
struct GalleryData {
    std::string name;
    std::string file;
    std::string fixed = "только для чтения";
    std::uint16_t core = 0;
    std::uint16_t material = 0;
    std::uint16_t listItem = 0;

    // The limits 30, 60 and 20 repeat those of the input lines in MakeControlsDialog, and the
    // disabled line has its place too. A data control added or moved there needs the same change
    // here.
    DataRecord Record() {
        DataRecord r;
        r.Text(name, 30).Text(file, 60).Text(fixed, 20).Word(core).Word(material).Word(listItem);
        return r;
    }
};

std::unique_ptr<Dialog> MakeControlsDialog() {
    auto d = std::make_unique<Dialog>(Rect{0, 0, 72, 21}, "Элементы управления");
    d->SetOptions(ofCentered);
    // A hex escape takes in every hex digit after it, so a text that follows \x03 directly must
    // not begin with a digit or a Latin letter from A to F; "Tab" is fine because T is not one.
    d->Insert(std::make_unique<StaticText>(
        Rect{2, 1, 70, 3},
        "\x03Все виды элементов управления.\r\x03Tab - следующий, Enter - кнопка по умолчанию."));

    // Insert takes ownership and hands back a plain pointer, which the label and the history
    // button need; hence each control is inserted before its label.
    auto* name = d->Insert(std::make_unique<InputLine>(Rect{12, 4, 34, 5}, 30));
    d->Insert(std::make_unique<Label>(Rect{2, 4, 12, 5}, "~И~мя:", name));
    d->Insert(std::make_unique<HistoryButton>(Rect{34, 4, 37, 5}, name, kNameHistory));

    auto* file = d->Insert(std::make_unique<InputLine>(Rect{12, 6, 34, 7}, 60));
    d->Insert(std::make_unique<Label>(Rect{2, 6, 12, 7}, "~Ф~айл:", file));
    d->Insert(std::make_unique<HistoryButton>(Rect{34, 6, 37, 7}, file, kNameHistory));

    auto fixedLine = std::make_unique<InputLine>(Rect{17, 8, 37, 9}, 20);
    fixedLine->SetState(sfDisabled, true);
    auto* fixed = d->Insert(std::move(fixedLine));
    d->Insert(std::make_unique<Label>(Rect{2, 8, 17, 9}, "Неизменяемое:", fixed));

    auto* core = d->Insert(std::make_unique<RadioButtons>(
        Rect{40, 4, 70, 6},
        std::vector<std::string>{"~б~роневой", "~т~ороид", "~к~ольцо", "~с~тержень"}));
    core->SetHelpCtx(500);
    d->Insert(std::make_unique<Label>(Rect{39, 3, 60, 4}, "Тип ~с~ердечника", core));

    auto* material = d->Insert(std::make_unique<RadioButtons>(
        Rect{40, 8, 70, 11},
        std::vector<std::string>{"Феррит", "Пермаллой", "Электротехническая сталь"}));
    material->SetHelpCtx(510);
    d->Insert(std::make_unique<Label>(Rect{39, 7, 60, 8}, "~М~атериал", material));

    // The scroll bar is made before the list because the list's constructor takes a pointer to it.
    auto* vbar = d->Insert(std::make_unique<ScrollBar>(Rect{33, 11, 34, 17}));
    auto* list = d->Insert(std::make_unique<ListBox>(Rect{3, 11, 33, 17}, 1, vbar));
    std::vector<std::string> items;
    for (int i = 1; i <= 15; ++i) items.push_back("Строка списка номер " + std::to_string(i));
    list->SetItems(std::move(items));
    d->Insert(std::make_unique<Label>(Rect{2, 10, 20, 11}, "С~п~исок:", list));

    // This bar is tied to no other control, and GalleryData has no field for it, so its position
    // is not kept between dialogs.
    auto* hbar = d->Insert(std::make_unique<ScrollBar>(Rect{40, 12, 70, 13}));
    hbar->SetParams(30, 0, 100, 10, 1);
    d->Insert(std::make_unique<Label>(Rect{39, 11, 70, 12}, "Полоса прокрутки:"));

    d->Insert(std::make_unique<Button>(Rect{40, 15, 52, 17}, "~O~K", cmOK, bfDefault));
    d->Insert(std::make_unique<Button>(Rect{55, 15, 68, 17}, texts::kCancel, cmCancel, bfNormal));
    auto* off =
        d->Insert(std::make_unique<Button>(Rect{40, 18, 56, 20}, "Недоступна", cmYes, bfNormal));
    off->SetState(sfDisabled, true);
    // Selecting the name comes after all the inserts, so the dialog starts on its first field
    // whatever was inserted last.
    name->Select();
    return d;
}

class GalleryApp : public Application {
public:
    // Init is called from this constructor because virtual calls made while the base is being
    // constructed would not reach the overrides below.
    explicit GalleryApp(std::unique_ptr<Backend> terminal) : Application(std::move(terminal)) {
        Init();
    }

    // The bar takes the top row of the screen: an extent of 80 x 25 is cut to y from 0 to 1, the
    // lower bound being exclusive.
    void InitMenuBar() override {
        Rect r = GetExtent();
        r.b.y = r.a.y + 1;
        std::vector<Menu> menus = {
            {"Диалоги",
             0,
             {{"~Э~лементы управления", "F2", kbF2, cmControls, 0},
              {"~О~кно", "", kbNoKey, cmNewWindow, 0}}},
            gallery_files::FilesMenu(),
            {"Сообщения",
             0,
             {{"~О~шибка", "", kbNoKey, cmShowError, 0},
              {"~П~редупреждение", "", kbNoKey, cmShowWarning, 0},
              {"~И~нформация", "", kbNoKey, cmShowInformation, 0},
              {"П~о~дтверждение", "", kbNoKey, cmShowConfirmation, 0}}},
            {"Выход", 0, {{"~В~ыход", "Alt+X", kbAltX, cmQuit, 0}}},
        };
        SetMenuBar(std::make_unique<MenuBar>(r, std::move(menus)));
    }

    // The line takes the bottom row, y from 24 to 25 on a screen of 25 rows. The F1 item is put in
    // front of the gallery's own keys, and the standard keys go after them.
    void InitStatusLine() override {
        Rect r = GetExtent();
        r.a.y = r.b.y - 1;
        StatusDef def{0,
                      0xFFFF,
                      {{"~F2~ Элементы", kbF2, cmControls},
                       {"~F10~ Меню", kbF10, cmMenu},
                       {texts::kStatusExit, kbAltX, cmQuit}}};
        def.items.insert(def.items.begin(), gallery_files::HelpStatusItem());
        for (StatusItem& k : StdStatusKeys()) def.items.push_back(std::move(k));
        SetStatusLine(std::make_unique<StatusLine>(r, std::vector<StatusDef>{std::move(def)}));
    }

    // The base call comes first because it fills in the event that ServeHelp then examines.
    void GetEvent(Event& e) override {
        Application::GetEvent(e);
        gallery_files::ServeHelp(*this, e);
    }

    // A command is offered to the base class, then to gallery_files, then to the switch here.
    // ClearEvent follows the switch, so a command is marked as handled once its dialog or box has
    // returned.
    void HandleEvent(Event& e) override {
        Application::HandleEvent(e);
        if (gallery_files::HandleCommand(*this, e)) return;
        if (e.what != evCommand) return;
        switch (e.message.command) {
            case cmControls:
                RunControls();
                break;
            case cmNewWindow:
                OpenWindow();
                break;
            case cmShowError:
                MessageBox(*this, "\x03Не удалось открыть файл %s", "пример.inp",
                           mfError | mfOKButton);
                break;
            case cmShowWarning:
                MessageBox(*this, "\x03Внимание!\r\x03Значение вне допустимого диапазона.",
                           mfWarning | mfOKButton);
                break;
            case cmShowInformation:
                MessageBox(*this, "\x03Галерея элементов\r\x03текстового интерфейса",
                           mfInformation | mfOKButton);
                break;
            case cmShowConfirmation:
                MessageBox(*this, "\x03Продолжить?", mfConfirmation | mfYesNoCancel);
                break;
            default:
                // An unknown command leaves without ClearEvent, so the event stays as it was for
                // the caller.
                return;
        }
        ClearEvent(e);
    }

private:
    void RunControls() {
        // The record is built on data_, which outlives the dialog: the entries are read back from
        // data_ below, and the next dialog starts from them.
        DataRecord record = data_.Record();
        const std::uint16_t result = ExecuteDialog(MakeControlsDialog(), &record);
        if (result == cmCancel) return;
        // The names follow the order of the core radio buttons in MakeControlsDialog, so choice 1
        // gives "тороид". The remainder by 4 keeps the index inside the array and must change with
        // its length.
        static const char* kCores[] = {"броневой", "тороид", "кольцо", "стержень"};
        const std::string summary = "Имя: " + data_.name + "\rФайл: " + data_.file +
                                    "\rСердечник: " + kCores[data_.core % 4] +
                                    "\rСтрока списка: " + std::to_string(data_.listItem + 1);
        MessageBox(*this, summary, mfInformation | mfOKButton);
    }

    // The number of views on the desktop sets the place, title and colour. With n = 2 the window
    // is Rect{8, 3, 48, 13}, again 40 x 10, titled "Окно 3" and blue; an odd n gives cyan.
    void OpenWindow() {
        const int n = static_cast<int>(GetDesktop()->ChildCount());
        auto w = std::make_unique<Window>(Rect{2 + 3 * n, 1 + n, 42 + 3 * n, 11 + n},
                                          "Окно " + std::to_string(n + 1));
        w->SetColors(n % 2 ? WindowColors::Cyan : WindowColors::Blue);
        w->Insert(std::make_unique<StaticText>(
            Rect{2, 2, 38, 8},
            "Обычное окно: перетащите его за верхнюю строку, Ctrl+F5 и стрелки - сдвиг, "
            "F5 - во весь экран, F6 - следующее окно, Alt+F3 - закрыть."));
        // The window has been moved from by now, so it is selected through the pointer that Insert
        // returns.
        GetDesktop()->Insert(std::move(w))->Select();
    }

    GalleryData data_;
};

}  // namespace

int main() {
    std::unique_ptr<Backend> terminal;
    if (const Status opened = OpenTerminal(terminal); !opened) {
        std::fprintf(stderr, "gallery: %s\n", opened.message().c_str());
        return 1;
    }
    try {
        // The application lives inside the try block, so an exception destroys it, along with the
        // terminal handed to it, before the handler prints the message.
        GalleryApp app(std::move(terminal));
        app.Run();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "gallery: %s\n", e.what());
        return 1;
    }
    return 0;
}
