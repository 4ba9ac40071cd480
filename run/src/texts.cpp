// The program's texts (code page 866 has a place for every character used here).
#include "run/texts.h"

#include "base/i18n.h"

namespace {
using base::tr_mark;
}

namespace trafo {

// The order is that of the parameters' numbers, from 1: Ko is 1 and F is 18. kParamFieldNames
// follows the same order, so an entry moved or added here must be moved or added there.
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

// Each entry has a lower and an upper number, and kBoundFieldNames has two names for it: entry i,
// from 0, goes with names 2i + 1 and 2i + 2, counted from 1. For j, i is 1 and the names are 3 and
// 4.
const std::array<BoundText, 5> kBounds = {{
    {"B", "Диапозон поиска оптимальной индукции:", "[Тл]", 0.1L, 0.5L},
    {"j", "Диапозон поиска оптимальной плотности тока:", "[А/мм^2]", 0.1L, 7},
    {"X", "размер Х", "", 1, 3},
    {"Y", "размер Y:", "", 1, 4},
    {"Z", "размер Z:", "", 1, 3},
}};

// The results in the order of their numbers, from 1. The label and unit tables below run in
// parallel, and the windings' design takes B, j, S and Pk by place (1, 2, 13 and 15), so the order
// must not change in one place alone.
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

// The number is that of the first result under the caption, counted from 1 in kResults: 3 is X, 9
// is am and 14 is Pc.
const std::array<ResultCaption, 3> kResultCaptions = {
    {{3, "Оптимальные относительные размеры"}, {9, "Линейные размеры"}, {14, "Потери мощности"}}};

// Indexed by the core type, 0 for the shell type and 1 for the toroid, as are kCoreTypeText and
// their translatable counterparts. These Russian texts do not pass through base::tr.
const char* const kResultTitle[2] = {"Результаты оптимизации бороневого тарнсформатора",
                                     "Результаты оптимизации тороидального тарнсформатора"};
const char* const kCriterionText[2] = {"минимум массы", "минимум объема"};
const char* const kCoreTypeText[2] = {"броневой", "тороидальный"};
// The order matches kMaterialTexts, so one material number selects the same material in both.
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

// A from and a to for each entry of kBounds, in its order: odd numbers, counted from 1, are the
// lower ends and even ones the upper.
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

namespace {

// Parallel to kResults, entry for entry. The strings here are the English keys; translation waits
// until result_label is called.
const std::array<const char*, 18> kResultLabelNames = {
    tr_mark("Optimal working induction B="),
    tr_mark("Optimal current density j="),
    tr_mark("X="),
    tr_mark("Y="),
    tr_mark("Z="),
    tr_mark("Temperature rise t="),
    tr_mark("Specific economic index ves="),
    tr_mark("Volume of the transformer V="),
    tr_mark("am="),
    tr_mark("bm="),
    tr_mark("Window width cok="),
    tr_mark("Efficiency kpd="),
    tr_mark("Core cross-section S="),
    tr_mark("in the core Pc="),
    tr_mark("in the windings Pk="),
    tr_mark("Mean turn length of the windings lw="),
    tr_mark("Mass of the windings Gk="),
    tr_mark("Mass of the core Gc="),
};

// Parallel to kResultLabelNames; X, Y and Z are ratios without a unit. The units are not a plain
// translation of those in kResults: the losses Pc and Pk have [W] here and an empty unit there.
const std::array<const char*, 18> kResultUnitNames = {
    tr_mark("[T]"),
    tr_mark("[A/mm^2]"),
    "",
    "",
    "",
    tr_mark("[K]"),
    tr_mark("[kg/(V*A)]"),
    tr_mark("[m^3]"),
    tr_mark("[m]"),
    tr_mark("[m]"),
    tr_mark("[m]"),
    tr_mark("[%]"),
    tr_mark("[m^2]"),
    tr_mark("[W]"),
    tr_mark("[W]"),
    tr_mark("[m]"),
    tr_mark("[kg]"),
    tr_mark("[kg]"),
};

// Entry i is the caption of the group that starts at the number in kResultCaptions[i].
const std::array<const char*, 3> kCaptionNames = {tr_mark("Optimal relative sizes"),
                                                  tr_mark("Linear sizes"), tr_mark("Power losses")};
const char* const kTitleNames[2] = {tr_mark("Optimisation results of the shell-type transformer"),
                                    tr_mark("Optimisation results of the toroidal transformer")};
const char* const kCriterionTexts[2] = {tr_mark("minimum mass"), tr_mark("minimum volume")};
const char* const kCoreTypeNames[2] = {tr_mark("shell-type"), tr_mark("toroidal")};
const char* const kMaterialTexts[3] = {tr_mark("Ferrite"), tr_mark("Permalloy"),
                                       tr_mark("Electrical steel")};

// An empty entry, such as the unit of X, comes back empty without a lookup in the catalogue.
const char* translated(const char* english) { return *english ? base::tr(english) : ""; }

// Replacements for results 1 and 2, which kResultLabelNames calls optimal; the same goes for the
// first caption below.
const char* const kRatedLabelNames[2] = {tr_mark("Working induction B="),
                                         tr_mark("Current density j=")};
const char* const kRatedFirstCaption = tr_mark("Relative sizes");

}  // namespace

// k counts results from 1, so result_label(13) reads entry 12, the core cross-section. It is not
// checked here: the caller must keep it within 1 to 18, and likewise for the units.
const char* result_label(int k) { return translated(kResultLabelNames[k - 1]); }
const char* result_unit(int k) { return translated(kResultUnitNames[k - 1]); }
// Gives the table's own string whatever the language in use, for callers that need a fixed text.
const char* result_unit_english(int k) { return kResultUnitNames[k - 1]; }
// Unlike k, i counts from 0, up to 2.
const char* result_caption(std::size_t i) { return translated(kCaptionNames[i]); }
// Only the first two labels differ from those of an optimisation; from k = 3 on both share one
// table.
const char* rated_result_label(int k) {
    return k <= 2 ? translated(kRatedLabelNames[k - 1]) : result_label(k);
}
// Only caption 0 is replaced, dropping the word optimal; 1 and 2 are the shared ones.
const char* rated_result_caption(std::size_t i) {
    return i == 0 ? translated(kRatedFirstCaption) : result_caption(i);
}
// Here any core other than 0 gives the toroidal title, whereas result_title uses core as an index
// and needs exactly 0 or 1.
std::string rated_title(int core, const std::string& name, const std::string& dimensions) {
    // A core without a name is called by its dimensions, with the unit added through the
    // catalogue.
    const std::string named = name.empty() ? base::format(base::tr("{1} mm"), {dimensions}) : name;
    return base::format(core != 0 ? base::tr("Toroidal transformer on core {1}")
                                  : base::tr("Shell-type transformer on core {1}"),
                        {named});
}
const char* result_title(int core) { return translated(kTitleNames[core]); }
// Ends in a space, so the criterion's text can follow directly; kCriterionPrefix has none.
const char* criterion_prefix() { return base::tr("Optimisation criterion: "); }
const char* criterion_text(int criterion) { return translated(kCriterionTexts[criterion]); }
const char* core_type_text(int core) { return translated(kCoreTypeNames[core]); }
const char* material_text(int material) { return translated(kMaterialTexts[material]); }

// The quote marks are themselves a catalogue entry, so each language can use its own.
std::string in_quotes(std::string_view text) { return base::format(base::tr("\"{1}\""), {text}); }

// i counts parameters from 1 to 18. The name is translated first and quoted after, so the
// catalogue key is the bare label.
std::string par_field_name(int i) { return in_quotes(base::tr(kParamFieldNames[i - 1])); }

// k runs from 1 to 10 over the ends of the ranges, not over the five ranges: k = 6 is the upper
// end of X.
std::string bound_field_name(int k) { return in_quotes(base::tr(kBoundFieldNames[k - 1])); }

}  // namespace trafo
