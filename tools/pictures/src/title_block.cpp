// The drawing's title block, from the report of the calculation, in the language of messages.
#include <string>

#include "base/i18n.h"
#include "run/texts.h"
#include "tools/pictures/drawing.h"

namespace trafo::pictures {

TitleBlock title_block(const CalcReport& report) {
    const CalcOptions& o = report.options;
    TitleBlock b;
    b.title = base::format(base::tr("Optimal {1} transformer"), {core_type_text(o.F1)});
    // The criterion's prefix as a label: without its colon.
    std::string criterion = criterion_prefix();
    while (!criterion.empty() && (criterion.back() == ' ' || criterion.back() == ':'))
        criterion.pop_back();
    b.rows.push_back({base::tr("Core type"), core_type_text(o.F1), ""});
    b.rows.push_back({base::tr("Core material"), material_text(o.F3), ""});
    b.rows.push_back({criterion, criterion_text(o.F2), ""});
    for (int k : {1, 2, 17, 18, 6, 12})
        b.rows.push_back({result_label(k), report.results[k - 1].text, result_unit(k)});
    return b;
}

}  // namespace trafo::pictures
