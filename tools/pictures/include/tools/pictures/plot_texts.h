// Every text that the plot of a sweep shows, in one table: the page's headings, the panels'
// headings, symbols and units, the legend's entries, the swept parameters' names and the plot's
// own refusals. The plot and the code that turns sweeps into plots take their words from here
// and nowhere else.
#pragma once

#include <array>

namespace trafo::pictures::plot_texts {

// The page's heading: by core type, and when the core type is itself swept.
inline constexpr std::array<const char*, 2> kTitle = {
    "Результаты оптимизации броневого трансформатора",
    "Результаты оптимизации тороидального трансформатора"};
inline constexpr const char* kTitleAnyCore = "Результаты оптимизации трансформатора";
// The page's document title (a PDF's metadata) when the heading is empty.
inline constexpr const char* kDocumentTitle = "График оптимизации трансформатора";

// A panel: its heading, the quantity's symbol and its unit on the vertical axis.
struct PanelText {
    const char* heading;
    const char* symbol;
    const char* unit;
};
inline constexpr PanelText kMass{"Масса трансформатора", "Gk + Gc", "кг"};
inline constexpr PanelText kVolumeDm3{"Объем трансформатора", "V", "дм³"};
inline constexpr PanelText kVolumeCm3{"Объем трансформатора", "V", "см³"};
inline constexpr PanelText kTemperature{"Перегрев", "t", "град"};
inline constexpr PanelText kEfficiency{"Коэффициент полезного действия", "kpd", "%"};
inline constexpr PanelText kCoreLosses{"Потери мощности в сердечнике", "Pc", "Вт"};
inline constexpr PanelText kWindingLosses{"Потери мощности в обмотках", "Pk", "Вт"};
inline constexpr PanelText kInduction{"Оптимальная рабочая индукция", "B", "Тл"};
inline constexpr PanelText kCurrentDensity{"Оптимальная плотность тока", "j", "А/мм²"};
inline constexpr PanelText kSizeX{"Относительный размер X", "X", ""};
inline constexpr PanelText kSizeY{"Относительный размер Y", "Y", ""};
inline constexpr PanelText kSizeZ{"Относительный размер Z", "Z", ""};

// Said after an axis's quantity when the axis is logarithmic.
inline constexpr const char* kLogScale = "лог. шкала";

// The legend.
inline constexpr const char* kOptimum = "оптимум";
inline constexpr const char* kAllowedRise = "допустимый перегрев";
inline constexpr const char* kAllowedRiseOfCurve = "допустимый перегрев (штрихи цвета кривой)";
inline constexpr const char* kSearchRange = "границы диапазона поиска";
inline constexpr const char* kOnBound = "переменная на границе диапазона";
inline constexpr const char* kRiseExceeded = "перегрев выше допустимого";
inline constexpr const char* kRefused = "на оси: расчет отклонен";
// "shown: 12 of 200 curves", when there are more curves than the legend can take.
inline constexpr const char* kCurvesShownBefore = "показаны ";
inline constexpr const char* kCurvesShownMiddle = " из ";
inline constexpr const char* kCurvesShownAfter = " кривых";

// A swept parameter as an axis or the legend names it: its name on the command line, its
// description, its symbol and unit.
struct ParameterText {
    const char* name;
    const char* description;
    const char* symbol;
    const char* unit;
};
inline constexpr std::array<ParameterText, 31> kParameters = {{
    {"Ko", "Коэффициент заполнения окна", "Ко", ""},
    {"Kc", "Коэффициент заполнения сердечника", "Кс", ""},
    {"Kf", "Коэффициент формы фазного напряжения", "Кf", ""},
    {"R", "Отношение плотностей тока обмоток", "R", ""},
    {"Pg", "Габаритная мощность на фазу", "Pг", "В·А"},
    {"B1", "Базовая индукция", "B1", "Тл"},
    {"AF", "Показатель степени при магнитной индукции", "AF", ""},
    {"Fn", "Начальное значение частоты", "Fн", "Гц"},
    {"Fk", "Конечное значение частоты", "Fк", "Гц"},
    {"GMH", "Начальное значение частотного коэффициента потерь", "GMH", ""},
    {"GMK", "Конечное значение частотного коэффициента потерь", "GMK", ""},
    {"gc", "Удельный вес материала магнитопровода", "gc", "г/см³"},
    {"F1", "Базовая частота", "F1", "Гц"},
    {"P1", "Удельные потери при B1 и F1", "P1", "Вт/кг"},
    {"am", "Коэффициент теплоотдачи с поверхности", "am", "Вт/(см²·град)"},
    {"gk", "Удельный вес материала обмоток", "gk", "г/см³"},
    {"t", "Допустимый перегрев", "t", "град"},
    {"F", "Рабочая частота", "F", "Гц"},
    {"B.lo", "Нижняя граница индукции", "B от", "Тл"},
    {"B.hi", "Верхняя граница индукции", "B до", "Тл"},
    {"j.lo", "Нижняя граница плотности тока", "j от", "А/мм²"},
    {"j.hi", "Верхняя граница плотности тока", "j до", "А/мм²"},
    {"X.lo", "Нижняя граница размера X", "X от", ""},
    {"X.hi", "Верхняя граница размера X", "X до", ""},
    {"Y.lo", "Нижняя граница размера Y", "Y от", ""},
    {"Y.hi", "Верхняя граница размера Y", "Y до", ""},
    {"Z.lo", "Нижняя граница размера Z", "Z от", ""},
    {"Z.hi", "Верхняя граница размера Z", "Z до", ""},
    {"core", "Тип сердечника", "сердечник", ""},
    {"criterion", "Критерий оптимизации", "критерий", ""},
    {"material", "Материал сердечника", "материал", ""},
}};

// The words of the options, in the order of their flags.
inline constexpr std::array<const char*, 2> kCoreWords = {"броневой", "тороидальный"};
inline constexpr std::array<const char*, 2> kCriterionWords = {"минимум массы", "минимум объема"};
inline constexpr std::array<const char*, 3> kMaterialWords = {"феррит", "пермаллой",
                                                              "электротехническая сталь"};

// The plot's refusals.
inline constexpr const char* kNoRows = "График: нет ни одной строки расчета.";
inline constexpr const char* kValueNotANumber =
    "График: значение параметра по оси не является числом.";
inline constexpr const char* kNotPositiveOnLog =
    "График: на логарифмической оси все значения параметра должны быть больше нуля.";
inline constexpr const char* kNoCairoDriver =
    "Графики не построить: у библиотеки PLplot нет драйвера Cairo (пакет plplot-driver-cairo).";
inline constexpr const char* kNoSvgDriver =
    "Графики не построить: у библиотеки PLplot нет драйвера SVG.";
inline constexpr const char* kCannotPlot = "Не удалось построить график";

}  // namespace trafo::pictures::plot_texts
