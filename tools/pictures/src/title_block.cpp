// The drawing's title block, from the report of the calculation.
#include <string>

#include "run/texts.h"
#include "tools/pictures/drawing.h"

namespace trafo::pictures {

TitleBlock title_block(const CalcReport& report) {
    const CalcOptions& o = report.options;
    TitleBlock b;
    b.title = std::string("Оптимальный ") + kCoreTypeText[o.F1] + " трансформатор";
    std::string criterion = kCriterionPrefix;
    if (!criterion.empty() && criterion.back() == ':') criterion.pop_back();
    b.rows.push_back({"Тип сердечника", kCoreTypeText[o.F1], ""});
    b.rows.push_back({"Материал сердечника", kMaterialText[o.F3], ""});
    b.rows.push_back({criterion, kCriterionText[o.F2], ""});
    for (int k : {1, 2, 17, 18, 6, 12})
        b.rows.push_back({kResults[k - 1].label, report.results[k - 1].text, kResults[k - 1].unit});
    return b;
}

}  // namespace trafo::pictures
