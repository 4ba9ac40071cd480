// The windings of the optimum for given voltages.
#include "run/windings.h"

#include <charconv>
#include <cmath>
#include <string>
#include <system_error>

#include "base/i18n.h"
#include "model/Unit1.h"
#include "run/calculation.h"

namespace trafo {

namespace {

bool read_voltage(std::string_view text, double& out) {
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end && std::isfinite(out) && out > 0;
}

// Whole turns up to this many; more means a voltage that no core of this size can carry.
constexpr double kMaxTurns = 1e15;
// Parallel wires of the largest diameter up to this many (a count that an int holds); more means a
// current that no core of this size can carry.
constexpr double kMaxParallel = 1e9;

double wire_area(double diameter_mm) { return M_PI * diameter_mm * diameter_mm / 4; }

}  // namespace

Status parse_voltages(std::string_view text, Voltages& out) {
    const auto comma = text.find(',');
    Voltages v;
    if (comma == std::string_view::npos || !read_voltage(text.substr(0, comma), v.first) ||
        !read_voltage(text.substr(comma + 1), v.second))
        return Status::Error(base::format(
            base::tr("--voltages {1}: expected U1,U2, two voltages in volts above zero"), {text}));
    out = v;
    return Status::Ok();
}

Wire choose_wire(double section_mm2) {
    for (double d : kWireDiameters)
        if (wire_area(d) >= section_mm2) return {d, 1, wire_area(d)};
    const double largest = kWireDiameters.back();
    const int parallel = static_cast<int>(std::ceil(section_mm2 / wire_area(largest)));
    return {largest, parallel, parallel * wire_area(largest)};
}

std::string wire_text(const Wire& wire) {
    char buf[64];
    const int decimals = wire.diameter_mm < 1 ? 3 : 2;
    const auto r =
        std::to_chars(buf, buf + sizeof buf, wire.diameter_mm, std::chars_format::fixed, decimals);
    const std::string diameter(buf, r.ptr);
    return wire.parallel > 1 ? std::to_string(wire.parallel) + "×" + diameter : diameter;
}

Status design_windings(const CalcReport& r, const Voltages& voltages, Windings& out) {
    // The inputs and results by their places: Par1 Ko, Par2 Kc, Par3 Kf, Par4 R, Par5 Pg, Par18 F;
    // Res1 B, Res2 j, Res13 S.
    const double ko = r.inputs[0].value, kc = r.inputs[1].value, kf = r.inputs[2].value;
    const double ratio = r.inputs[3].value, pg = r.inputs[4].value, f = r.inputs[17].value;
    const double b = r.results[0].value, j = r.results[1].value, s = r.results[12].value;

    Windings w;
    w.first_turns_exact = voltages.first / (4 * kf * f * b * kc * s);
    const double n1 = std::ceil(w.first_turns_exact);
    const double n2 = std::max(1.0, std::round(n1 * voltages.second / voltages.first));
    if (!(n1 <= kMaxTurns) || !(n2 <= kMaxTurns))
        return Status::Error(
            base::tr("The windings at these voltages would need more than 1e15 turns: check the "
                     "voltages."));
    const double i1 = pg / voltages.first, i2 = pg / voltages.second;
    const double q1 = i1 / j, q2 = i2 / (1.05 * ratio * j);
    const double largest_area = wire_area(kWireDiameters.back());
    if (!(q1 <= kMaxParallel * largest_area) || !(q2 <= kMaxParallel * largest_area))
        return Status::Error(
            base::tr("The windings at these voltages would need more than 1e9 parallel wires: "
                     "check the voltages."));

    auto winding = [](double u, double turns, double current, double section) {
        Winding d;
        d.voltage = u;
        d.turns = static_cast<std::int64_t>(turns);
        d.current = current;
        d.section_mm2 = section;
        d.wire = choose_wire(section);
        d.current_density = current / d.wire.area_mm2;
        return d;
    };
    // The second winding runs at 1.05·R times the first's current density in both models.
    w.first = winding(voltages.first, n1, i1, q1);
    w.second = winding(voltages.second, n2, i2, q2);

    if (r.options.F1 == 0) {
        w.window_mm2 = r.geometry.mm("cok").value_or(0) * r.geometry.mm("hok").value_or(0);
    } else {
        // The hole as the toroidal model takes its area, with the model's value of pi.
        const double r1 = r.geometry.mm("r1").value_or(0);
        w.window_mm2 = static_cast<double>(Unit1::pi) * r1 * r1;
    }
    w.fill = (n1 * w.first.wire.area_mm2 + n2 * w.second.wire.area_mm2) / w.window_mm2;
    w.fill_allowed = ko;
    w.overfilled = w.fill > ko;
    out = w;
    return Status::Ok();
}

}  // namespace trafo
