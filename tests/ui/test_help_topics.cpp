// F1 on every control of the program's dialogs and on every menu item, pressed on the in-memory
// terminal, opens the help topic meant for it. The tables name each control as the user sees it
// (the label of an input line, a button's title, a radio group's label and item) next to the
// title of its topic, so a help context off by one shows a neighbour's topic and fails. And the
// help file's tables and titles fit the help window.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "model/Unit1.h"
#include "text/utf8.h"
#include "tui/help/help_file.h"
#include "tui/help/help_window.h"
#include "tui/terminal/memory_backend.h"
#include "tui/views/button.h"
#include "tui/views/radio_buttons.h"
#include "tui/views/static_text.h"
#include "ui/MyObject.h"
#include "ui/app.h"
#include "ui/help_contexts.h"

namespace {

using trafo::ui::TTutorApp;

// Reaching a control: the key pressed before it (0 for the first of a flow), its name, and the
// title of the topic that F1 on it must show.
struct Step {
    std::uint16_t key;
    const char* control;
    const char* title;
};

// A dialog or the menus: how to open them, the controls in the order the keys reach them, and how
// to close them again.
struct Flow {
    std::function<void(tui::MemoryBackend&)> open;
    std::vector<Step> steps;
    std::vector<std::uint16_t> close;
};

constexpr const char* kMain = "Программа оптимизации параметров трансформатора";

std::string Trimmed(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

const tui::Label* LinkedLabel(const tui::Group& dialog, const tui::View* control) {
    for (std::size_t i = 0; i < dialog.ChildCount(); ++i)
        if (const auto* l = dynamic_cast<const tui::Label*>(dialog.ChildAt(i)))
            if (l->Link() == control) return l;
    return nullptr;
}

// A heading: a label linked to nothing on the row right above the control, over its columns.
const tui::Label* Heading(const tui::Group& dialog, const tui::View* control) {
    const tui::Rect r = control->GetBounds();
    for (std::size_t i = 0; i < dialog.ChildCount(); ++i) {
        const auto* l = dynamic_cast<const tui::Label*>(dialog.ChildAt(i));
        if (!l || l->Link()) continue;
        const tui::Rect h = l->GetBounds();
        if (h.b.y == r.a.y && h.a.x <= r.a.x && h.b.x > r.a.x) return l;
    }
    return nullptr;
}

// The control that has the focus, or the highlighted menu item, named as the user sees it.
std::string FocusedControl(const tui::Application& app) {
    if (const tui::MenuBar* bar = app.GetMenuBar(); bar && bar->IsOpen()) {
        const tui::Menu& menu = bar->Menus()[static_cast<std::size_t>(bar->OpenMenu())];
        const int item = bar->HighlightedItem();
        return item < 0 ? menu.title : menu.items[static_cast<std::size_t>(item)].text;
    }
    const tui::View* v = &app;
    while (const auto* g = dynamic_cast<const tui::Group*>(v)) {
        if (!g->Current()) break;
        v = g->Current();
    }
    const auto* dialog = dynamic_cast<const tui::Dialog*>(v->Owner());
    if (!dialog) return "главный экран";
    if (const auto* b = dynamic_cast<const tui::Button*>(v)) return b->Title();
    std::string name;
    if (const tui::Label* h = Heading(*dialog, v)) name = Trimmed(h->Text()) + " ";
    if (const tui::Label* l = LinkedLabel(*dialog, v)) name += Trimmed(l->Text());
    if (const auto* r = dynamic_cast<const tui::RadioButtons*>(v))
        name += ", пункт " + std::to_string(r->Selected() + 1);
    return name.empty() ? "?" : name;
}

// The title of the topic in the help window on top, or what stands there instead.
std::string ShownTopic(const tui::Application& app) {
    const auto* help = dynamic_cast<const tui::HelpWindow*>(app.TopChild());
    if (!help) return "(окно справки не открылось)";
    const tui::HelpTopic* topic = help->Viewer()->Topic();
    return topic ? topic->title : "(нет темы)";
}

const std::vector<Flow>& Flows() {
    using namespace tui;
    static const std::vector<Flow> flows = {
        {[](MemoryBackend&) {}, {{0, "главный экран", kMain}}, {}},
        {[](MemoryBackend& t) { t.Key(kbF10); },
         {{0, "Считать данные из файла", "Считать данные из файла"},
          {kbDown, "Записать данные в файл", "Записать данные в файл"},
          {kbDown, "Ввод данных с клавиатуры", "Ввод данных с клавиатуры"},
          {kbRight, "Па~р~аметры", "Параметры расчета"},
          {kbRight, "О программе", kMain},
          {kbDown, "Правила работы", kMain},
          {kbRight, "Выход ", "Выход"}},
         {kbEsc}},
        {[](MemoryBackend& t) { t.Post(Event::Command(trafo::ui::cmOpenParam)); },
         {{0, "Коэффициент заполнения окна Ко=", "Ко - коэффициент заполнения окна"},
          {kbTab,
           "Коэффициент заполнения сердечника Кс=", "Кс - коэффициент заполнения сердечника"},
          {kbTab, "Коэффициент формы фазного напряжения Кf=", "Кf - коэффициент формы напряжения"},
          {kbTab, "Отношение плотностей тока обмоток R=", "R - отношение плотностей тока обмоток"},
          {kbTab, "Габаритная мощность на фазу Pг=", "Pг - габаритная мощность на фазу"},
          {kbTab, "Базовая индукция B1=", "B1 - базовая индукция"},
          {kbTab,
           "Показатель степени при магнитной индукции AF=", "AF - показатель степени при индукции"},
          {kbTab, "Начальное значение частоты Fн=", "Fн - начальная частота"},
          {kbTab, "Конечное значение частоты Fк=", "Fк - конечная частота"},
          {kbTab, "Начальное значение частотного коэффициента потерь GMH=",
           "GMH - частотный коэффициент потерь при Fн"},
          {kbTab, "Конечное значение частотного коэффициента потерь GMK=",
           "GMK - частотный коэффициент потерь при Fк"},
          {kbTab,
           "Удельный вес материала магнитопровода gc=", "gc - плотность материала магнитопровода"},
          {kbTab, "Базовая частота F1=", "F1 - базовая частота"},
          {kbTab, "Удельные потери при (B1 и F1) P1=", "P1 - удельные потери при B1 и F1"},
          {kbTab, "Коэффициент теплоотдачи с поверхности am=", "am - коэффициент теплоотдачи"},
          {kbTab, "Удельный вес материала обмоток gk=", "gk - плотность материала обмоток"},
          {kbTab, "Перегрев t=", "t - допустимый перегрев"},
          {kbTab, "Рабочая частота F=", "F - рабочая частота"},
          {kbTab, "Далее", kMain},
          {kbTab, "Отмена", kMain}},
         {kbEsc}},
        {[](MemoryBackend& t) {
             t.Post(Event::Command(trafo::ui::cmOpenParam));
             t.Key(kbEnter);  // "Далее"
         },
         {{0, "Диапозон поиска оптимальной индукции: от", "B от - нижняя граница индукции"},
          {kbTab, "Диапозон поиска оптимальной индукции: до", "B до - верхняя граница индукции"},
          {kbTab, "Диапозон поиска оптимальной плотности тока: от",
           "j от - нижняя граница плотности тока"},
          {kbTab, "Диапозон поиска оптимальной плотности тока: до",
           "j до - верхняя граница плотности тока"},
          {kbTab, "размер Х от", "X от - нижняя граница размера X"},  // a Cyrillic Х, as shown
          {kbTab, "размер Х до", "X до - верхняя граница размера X"},
          {kbTab, "размер Y: от", "Y от - нижняя граница размера Y"},
          {kbTab, "размер Y: до", "Y до - верхняя граница размера Y"},
          {kbTab, "размер Z: от", "Z от - нижняя граница размера Z"},
          {kbTab, "размер Z: до", "Z до - верхняя граница размера Z"},
          {kbTab, "Расчет", kMain},
          {kbTab, "Запись в файл", "Запись в файл (исходные данные)"},
          {kbTab, "Отмена", kMain}},
         {kbEsc}},
        {[](MemoryBackend& t) {
             t.Post(Event::Command(trafo::ui::cmOpenParam));
             t.Keys({kbEnter, kbEnter});  // "Далее", "Расчет"
         },
         {{0, "Выход", "Результаты оптимизации"},
          {kbTab, "Записать в файл", "Записать в файл (отчет о результатах)"}},
         {kbEsc}},
        {[](MemoryBackend& t) { t.Post(Event::Command(trafo::ui::cmPar)); },
         {{0, "Тип сердечника, пункт 1", "Броневой сердечник"},
          {kbDown, "Тип сердечника, пункт 2", "Тороидальный сердечник или минимум массы"},
          {kbTab, "Параметр оптимизации, пункт 1", "Тороидальный сердечник или минимум массы"},
          {kbDown, "Параметр оптимизации, пункт 2", "Минимум объема или феррит"},
          {kbTab, "Материал сердечника, пункт 1", "Минимум объема или феррит"},
          {kbDown, "Материал сердечника, пункт 2", "Пермаллой и кнопка \"Применить\""},
          {kbDown, "Материал сердечника, пункт 3", "Электротехническая сталь"},
          {kbTab, "Применить", "Пермаллой и кнопка \"Применить\""},
          {kbTab, "Отмена", kMain}},
         {kbEsc}},
        // The file dialogs have no contexts of their own: F1 there shows the main topic, which
        // tells how to use them.
        {[](MemoryBackend& t) { t.Post(Event::Command(cmOpen)); },
         {{0, "Имя", kMain},
          {kbTab, "Файлы", kMain},
          {kbTab, "Открыть", kMain},
          {kbTab, "Отмена", kMain}},
         {kbEsc, kbEsc}},  // the file dialog, then the input parameters that follow it
        {[](MemoryBackend& t) { t.Post(Event::Command(cmSave)); },
         {{0, "Имя", kMain},
          {kbTab, "Файлы", kMain},
          {kbTab, "Сохранить", kMain},
          {kbTab, "Отмена", kMain}},
         {kbEsc}},
    };
    return flows;
}

TEST(HelpTopics, F1OnEveryControlAndMenuItemShowsItsTopic) {
    Unit1::reset_state();
    auto backend = std::make_unique<tui::MemoryBackend>(80, 25);
    tui::MemoryBackend* term = backend.get();
    TTutorApp app(std::move(backend));
    app.HelpFile = TRAFO_HELP_FILE;

    std::vector<std::pair<std::string, std::string>> expected, seen;
    for (const Flow& flow : Flows()) {
        flow.open(*term);
        for (const Step& step : flow.steps) {
            if (step.key) term->Key(step.key);
            expected.emplace_back(step.control, step.title);
            term->Then([&] { seen.emplace_back(FocusedControl(app), ""); });
            term->Key(tui::kbF1);
            term->Then([&] { seen.back().second = ShownTopic(app); });
            term->Key(tui::kbEsc);  // closes the help window
        }
        for (std::uint16_t k : flow.close) term->Key(k);
    }
    app.Run();
    Unit1::reset_state();

    ASSERT_EQ(seen.size(), expected.size());
    for (std::size_t i = 0; i < seen.size(); ++i) {
        // Compared as texts, so that a failure shows them readable rather than as escapes.
        EXPECT_TRUE(seen[i].first == expected[i].first)
            << "step " << i << " reached «" << seen[i].first << "», not «" << expected[i].first
            << "»";
        EXPECT_TRUE(seen[i].second == expected[i].second)
            << "F1 on «" << expected[i].first << "» shows «" << seen[i].second << "», not «"
            << expected[i].second << "»";
    }
}

TEST(HelpTopics, TablesAndTitlesFitTheHelpWindow) {
    const tui::HelpFile file(TRAFO_HELP_FILE);
    ASSERT_TRUE(file.ok()) << file.message();
    // The window the program opens, on the same file.
    tui::HelpWindow window(std::make_unique<tui::HelpFile>(TRAFO_HELP_FILE), 0);
    tui::HelpViewer& viewer = *window.Viewer();
    for (const tui::HelpTopic& topic : file.document().topics) {
        viewer.ShowContext(topic.contexts.front());
        const tui::WrappedTopic& shown = viewer.Wrapped();
        EXPECT_EQ(shown.title_lines, 1) << topic.title;
        // A kept line that the window had to cut shows in pieces, none of them the whole line.
        for (const tui::HelpBlock& b : topic.blocks) {
            if (!b.kept_line) continue;
            const bool whole =
                std::any_of(shown.lines.begin(), shown.lines.end(),
                            [&](const tui::HelpLine& l) { return l.text == b.text; });
            EXPECT_TRUE(whole) << topic.title << ": " << b.text;
        }
    }
}

// Every topic of the program's help file reads in whole words: at the help window's width, and in
// a narrower window, where the tables' rows have to go on over further lines.
TEST(HelpTopics, LinesBreakOnlyBetweenWords) {
    const tui::HelpFile file(TRAFO_HELP_FILE);
    ASSERT_TRUE(file.ok()) << file.message();
    tui::HelpWindow window(std::make_unique<tui::HelpFile>(TRAFO_HELP_FILE), 0);
    for (const tui::HelpTopic& topic : file.document().topics) {
        std::set<std::string> words;
        auto add = [&words](const std::string& text) {
            std::istringstream in(text);
            for (std::string w; in >> w;) words.insert(w);
        };
        add(topic.title);
        for (const tui::HelpBlock& b : topic.blocks) add(b.text);
        for (const int width : {0, 40}) {  // 0: the window's own
            std::vector<tui::HelpLine> lines;
            if (width == 0) {
                window.Viewer()->ShowContext(topic.contexts.front());
                lines = window.Viewer()->Wrapped().lines;
            } else {
                lines = tui::WrapTopic(topic, width).lines;
            }
            for (const tui::HelpLine& line : lines) {
                std::istringstream in(line.text);
                for (std::string w; in >> w;)
                    EXPECT_TRUE(words.count(w)) << topic.title << ", width " << width << ": «" << w
                                                << "» in «" << line.text << "»";
            }
        }
    }
}

// The results' topic explains every mark the dialog sets, and says ves in its right unit.
TEST(HelpTopics, TheResultsTopicExplainsTheMarksAndTheUnitOfVes) {
    const tui::HelpFile file(TRAFO_HELP_FILE);
    ASSERT_TRUE(file.ok()) << file.message();
    const tui::HelpTopic* topic = file.document().Find(trafo::ui::hcResultsExit);
    ASSERT_NE(topic, nullptr);
    std::string text;
    for (const tui::HelpBlock& b : topic->blocks) text += b.text + "\n";
    for (const char32_t mark :
         {trafo::ui::kMarkLower, trafo::ui::kMarkUpper, trafo::ui::kMarkExceeded}) {
        std::string line = "  ";
        text::AppendUtf8(line, mark);
        line += "  ";
        EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
    }
    EXPECT_NE(text.find("ves      удельно-экономический показатель, дм^3/(В*А)"), std::string::npos)
        << text;
}

// Every topic that gives ves a unit gives the same one; the dialog's label in kilograms is named
// only as the label it is, and called historical where it is.
TEST(HelpTopics, EveryTopicGivesVesInOneUnit) {
    const tui::HelpFile file(TRAFO_HELP_FILE);
    ASSERT_TRUE(file.ok()) << file.message();
    const std::string label = "\"[кг/(В*А)]\"";
    std::set<std::uint16_t> with_unit;
    for (const tui::HelpTopic& topic : file.document().topics) {
        std::string text;
        for (const tui::HelpBlock& b : topic.blocks) text += b.text + "\n";
        if (text.find("ves") == std::string::npos) continue;
        if (text.find(label) != std::string::npos) {
            EXPECT_NE(text.find("историческ"), std::string::npos) << topic.title;
        }
        for (std::size_t at; (at = text.find(label)) != std::string::npos;)
            text.erase(at, label.size());
        EXPECT_EQ(text.find("кг/(В*А)"), std::string::npos) << topic.title << "\n" << text;
        if (text.find("дм^3/(В*А)") != std::string::npos) with_unit.insert(topic.contexts.front());
    }
    EXPECT_EQ(with_unit,
              (std::set<std::uint16_t>{trafo::ui::hcSaveFile, trafo::ui::hcResultsExit,
                                       trafo::ui::hcResultsSave, trafo::ui::hcCriterion}));
}

}  // namespace
