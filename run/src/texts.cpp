// The program's texts (code page 866 has a place for every character used here).
#include "run/texts.h"

#include "base/i18n.h"

namespace {
using base::tr_mark;
}

namespace trafo {

const std::array<ParamText, 18> kParams = {{
    {"Коэффициент заполнения окна Ко=", "", 0.25L},
    {"Коэффициент заполнения сердечника Кс=", "", 0.65L},
    {"Коэффициент формы фазного напряжения Кf=", "", 1.11L},
    {"Отношение плотностей тока обмоток R=", "", 1},
    {"Габаритная мощность на фазу Pг=", "[В*А]", 1270},
    {"Базовая индукция B1=", "[Тл]", 0.5L},
    {"Показатель степени при магнитной индукции AF=", "", 2},
    {"Начальное значение частоты Fн=", "[Гц]", 11000},
    {"Конечное значение частоты Fк=", "[Гц]", 13000},
    {"Начальное значение частотного коэффициента потерь GMH=", "", 1.4L},
    {"Конечное значение частотного коэффициента потерь GMK=", "", 1.4L},
    {"Удельный вес материала магнитопровода gc=", "[гр/см^3]", 8.6L},
    {"Базовая частота F1=", "[Гц]", 1000},
    {"Удельные потери при (B1 и F1) P1=", "[Вт/кг]", 0.85L},
    {"Коэффициент теплоотдачи с поверхности am=", "[Вт/(см^2*град)]", 0.001167L},
    {"Удельный вес материала обмоток gk=", "[гр/см^2]", 8.8L},
    {"Перегрев t=", "[град]", 54.4L},
    {"Рабочая частота F=", "[Гц]", 12000},
}};

const std::array<BoundText, 5> kBounds = {{
    {"B", "Диапозон поиска оптимальной индукции:", "[Тл]", 0.1L, 0.5L},
    {"j", "Диапозон поиска оптимальной плотности тока:", "[А/мм^2]", 0.1L, 7},
    {"X", "размер Х", "", 1, 3},
    {"Y", "размер Y:", "", 1, 4},
    {"Z", "размер Z:", "", 1, 3},
}};

const std::array<ResultText, 18> kResults = {{
    {"B", "Оптимальная рабочая индукция B=", "[Тл]"},
    {"j", "Оптимальная плотность тока j=", "[А/мм^2]"},
    {"X", "X=", ""},
    {"Y", "Y=", ""},
    {"Z", "Z=", ""},
    {"t", "Перегрев t=", "[град]"},
    {"ves", "Удельно-экономический показатель ves=", "[кг/(В*А)]"},
    {"V", "Объем трансформатора V=", "[м^3]"},
    {"am", "am=", "[м]"},
    {"bm", "bm=", "[м]"},
    {"cok", "Ширина окна cok=", "[м]"},
    {"kpd", "Коэффициент полезного действия kpd=", "[%]"},
    {"S", "Сечение магнитопровода S=", "[м^2]"},
    {"Pc", "в сердечнике Pc=", ""},
    {"Pk", "в обмотках Pk=", ""},
    {"lw", "Средняя длина витка обмоток lw=", "[м]"},
    {"Gk", "Вес обмоток Gk=", "[кг]"},
    {"Gc", "Вес магнитопровода Gс=", "[кг]"},
}};

const std::array<ResultCaption, 3> kResultCaptions = {
    {{3, "Оптимальные относительные размеры"}, {9, "Линейные размеры"}, {14, "Потери мощности"}}};

const char* const kResultTitle[2] = {"Результаты оптимизации бороневого тарнсформатора",
                                     "Результаты оптимизации тороидального тарнсформатора"};
const char* const kCriterionText[2] = {"минимум массы", "минимум объема"};
const char* const kCoreTypeText[2] = {"броневой", "тороидальный"};
const char* const kMaterialText[3] = {"Феррит", "Пермаллой", "Электротехническая сталь"};
const char* const kCriterionPrefix = "Критерий оптимизации:";

const std::array<const char*, 3> kInductionErrorLines = {
    "Недопустимый диапозон", "задания магнитной индукции", "обратитесь к справочной литературе "};

// The fields' names as messages quote them, in English; the Russian catalogue gives each the
// label or heading it has in the dialogs.
const std::array<const char*, 18> kParamFieldNames = {
    tr_mark("Window fill factor Ko="),
    tr_mark("Core fill factor Kc="),
    tr_mark("Form factor of the phase voltage Kf="),
    tr_mark("Ratio of the windings' current densities R="),
    tr_mark("Overall power per phase Pg="),
    tr_mark("Base induction B1="),
    tr_mark("Exponent of the induction AF="),
    tr_mark("Initial frequency Fn="),
    tr_mark("Final frequency Fk="),
    tr_mark("Initial frequency loss exponent GMH="),
    tr_mark("Final frequency loss exponent GMK="),
    tr_mark("Density of the core material gc="),
    tr_mark("Base frequency F1="),
    tr_mark("Specific loss at (B1 and F1) P1="),
    tr_mark("Surface heat-transfer coefficient am="),
    tr_mark("Density of the winding material gk="),
    tr_mark("Temperature rise t="),
    tr_mark("Working frequency F="),
};

const std::array<const char*, 10> kBoundFieldNames = {
    tr_mark("Search range of the optimal induction: from"),
    tr_mark("Search range of the optimal induction: to"),
    tr_mark("Search range of the optimal current density: from"),
    tr_mark("Search range of the optimal current density: to"),
    tr_mark("size X: from"),
    tr_mark("size X: to"),
    tr_mark("size Y: from"),
    tr_mark("size Y: to"),
    tr_mark("size Z: from"),
    tr_mark("size Z: to"),
};

std::string in_quotes(std::string_view text) { return base::format(base::tr("\"{1}\""), {text}); }

std::string par_field_name(int i) { return in_quotes(base::tr(kParamFieldNames[i - 1])); }

std::string bound_field_name(int k) { return in_quotes(base::tr(kBoundFieldNames[k - 1])); }

}  // namespace trafo
