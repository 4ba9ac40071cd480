// The drawing's title block, from the report of the calculation, in the language of messages.
#include <cstdio>
#include <string>

#include "base/i18n.h"
#include "picture_file.h"
#include "run/MyProc2.h"
#include "run/texts.h"
#include "run/windings.h"
#include "tools/pictures/drawing.h"
#include "tools/pictures/plot_texts.h"

namespace trafo::pictures {

namespace {

namespace texts = plot_texts;
using texts::said;

// A label of the dialogs as a name: without its trailing "=" or ":".
std::string name_of(std::string label) {
    while (!label.empty() && (label.back() == ' ' || label.back() == ':' || label.back() == '='))
        label.pop_back();
    return label;
}

// A length as the table of trafo-calc shows it.
std::string shown(double v) { return MyProc2::PStr(Unit1::Real::nearest(v)); }

std::string number(double v, const char* format) {
    char buf[64];
    std::snprintf(buf, sizeof buf, format, v);
    return buf;
}

}  // namespace

TitleBlock title_block(const CalcReport& report) {
    const CalcOptions& o = report.options;
    TitleBlock b;
    if (const auto& rated = report.core) {
        // A rated core's design is not the optimum: the title names the core, as CORE does.
        b.title = rated_title(o.F1, rated->core.name, rated->core.label());
    } else {
        b.title = base::format(base::tr("Optimal {1} transformer"), {core_type_text(o.F1)});
    }
    b.rows.push_back({base::tr("Core type"), core_type_text(o.F1), ""});
    b.rows.push_back({base::tr("Core material"), material_text(o.F3), ""});
    b.rows.push_back({name_of(criterion_prefix()), criterion_text(o.F2), ""});
    // The rating: the power and the frequency, and with voltages the windings' voltages and turns
    // and how full their copper makes the window.
    for (int i : {5, 18}) {
        const texts::ParameterText& p = texts::kParameters[static_cast<std::size_t>(i - 1)];
        b.rows.push_back({said(p.description) + ' ' + said(p.symbol), report.inputs[i - 1].text,
                          typeset(said(p.unit))});
    }
    if (const auto& w = report.windings) {
        b.rows.push_back({base::tr("Voltages U1 / U2"),
                          number(w->first.voltage, "%g") + " / " + number(w->second.voltage, "%g"),
                          base::tr("V")});
        b.rows.push_back({base::tr("Turns N1 / N2"),
                          std::to_string(w->first.turns) + " / " + std::to_string(w->second.turns),
                          ""});
        b.rows.push_back(
            {base::tr("Copper fill of the window"), number(w->fill, "%.3f"),
             base::format(w->overfilled ? base::tr("above Ko = {1}") : base::tr("at Ko = {1}"),
                          {number(w->fill_allowed, "%.3f")})});
        // Whether the layers go in is the layers' own verdict, whatever the fill: the margin,
        // and where they do not fit, in the warning's colour, what decides it.
        if (w->fits) {
            b.rows.push_back({o.F1 != 0 ? base::tr("Layers fit the hole")
                                        : base::tr("Layers fit the window width"),
                              shown(w->margin_mm), base::tr("mm to spare")});
        } else {
            const char* why = w->misfit == Misfit::window
                                  ? base::tr_mark("Layers do not fit: no room left")
                              : w->misfit == Misfit::wire
                                  ? base::tr_mark("Layers do not fit: the wire is too thick")
                                  : base::tr_mark("Layers do not fit: too many turns");
            b.rows.push_back(
                {base::tr(why), shown(-w->margin_mm), base::tr("mm more needed"), true});
        }
    }
    // The results, with their units as the plot gives them.
    const struct {
        int k;
        const char* unit;
    } results[] = {{1, texts::kInduction.unit},   {2, texts::kCurrentDensity.unit},
                   {17, texts::kMass.unit},       {18, texts::kMass.unit},
                   {6, texts::kTemperature.unit}, {12, texts::kEfficiency.unit}};
    for (const auto& r : results)
        b.rows.push_back({name_of(report.core ? rated_result_label(r.k) : result_label(r.k)),
                          report.results[r.k - 1].text, typeset(said(r.unit))});
    return b;
}

}  // namespace trafo::pictures
