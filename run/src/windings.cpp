// The windings of the optimum for given voltages.
#include "run/windings.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>
#include <system_error>

#include "base/i18n.h"
#include "embedded_tables.h"
#include "model/Unit1.h"
#include "run/MyProc2.h"
#include "run/calculation.h"
#include "run/reference_table.h"

namespace trafo {

namespace {

bool read_number(std::string_view text, double& out) {
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end && std::isfinite(out);
}

bool read_voltage(std::string_view text, double& out) { return read_number(text, out) && out > 0; }

// Whole turns up to this many; more means a voltage that no core of this size can carry.
constexpr double kMaxTurns = 1e15;
// Parallel wires of the largest diameter up to this many (a count that an int holds); more means a
// current that no core of this size can carry.
constexpr double kMaxParallel = 1e9;
// The first winding's turns are raised one at a time at most this many times, even where 1.5
// times the least N1 would allow more: with so many turns each step changes U2 by far less than
// any tolerance, so more steps would not find what these did not.
constexpr std::int64_t kMaxRaises = 100000;
// The resistivity of copper at the working temperature, Ω·mm²/m: the figure both models take
// their winding loss from.
constexpr double kResistivity = 0.021;
// The largest tolerance of U2 in percent (exclusive).
constexpr double kMaxTolerance = 50;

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

Status parse_winding_option(std::string_view option, std::string_view text, WindingOptions& out) {
    double v = 0;
    const bool number = read_number(text, v);
    if (option == "--voltage-tolerance") {
        if (!number || !(v > 0 && v < kMaxTolerance))
            return Status::Error(base::format(
                base::tr("--voltage-tolerance {1}: expected a percentage above 0 and below 50"),
                {text}));
        out.tolerance_percent = v;
    } else if (option == "--wire-grade") {
        if (text != "1" && text != "2" && text != "3")
            return Status::Error(
                base::format(base::tr("--wire-grade {1}: expected the grade 1, 2 or 3"), {text}));
        out.grade = text[0] - '0';
    } else if (option == "--wire") {
        if (text == kWireSystemNames[0])
            out.system = WireSystem::iec;
        else if (text == kWireSystemNames[1])
            out.system = WireSystem::awg;
        else
            return Status::Error(base::format(
                base::tr("--wire {1}: expected iec (the metric R20 sizes) or awg"), {text}));
    } else {
        double* target = option == "--bobbin"               ? &out.bobbin_mm
                         : option == "--layer-insulation"   ? &out.layer_insulation_mm
                         : option == "--winding-insulation" ? &out.winding_insulation_mm
                                                            : nullptr;
        if (!target)
            return Status::Error(
                base::format(base::tr("{1}: not an option of the windings"), {option}));
        if (!number || v < 0)
            return Status::Error(base::format(
                base::tr("{1} {2}: expected a thickness in mm, 0 or more"), {option, text}));
        *target = v;
    }
    return Status::Ok();
}

namespace {

// The wire table's columns that are read: the system and size, the copper diameter, and for
// each grade the overall diameter's minimum, nominal and maximum, where the source gives them.
using Kind = ReferenceColumn::Kind;
const ReferenceColumn kWireColumns[] = {
    {"system", Kind::text},
    {"size", Kind::text},
    {"copper_diameter_mm", Kind::positive},
    {"grade1_od_nom_mm", Kind::positive, true, false},
    {"grade1_od_max_mm", Kind::positive, true, false},
    {"grade2_od_nom_mm", Kind::positive, true, false},
    {"grade2_od_max_mm", Kind::positive, true, false},
    {"grade3_od_nom_mm", Kind::positive, true, false},
    {"grade3_od_max_mm", Kind::positive, true, false},
    {"source", Kind::text},
};
constexpr const char* kWireFile = "wire_iec60317.csv";
// The table's names of the systems, in the order of WireSystem.
constexpr std::array<const char*, 2> kWireSystemInTable = {"IEC 60317", "AWG"};

// The sizes of each system from the table built into the library, smallest copper first. A grade's
// overall diameter is the largest the standard allows: the table's maximum, or, where it gives
// one value only (from 0.560 mm up), that value.
std::array<std::vector<WireSize>, 2> read_wire_table() {
    ReferenceTable t;
    if (Status st = parse_reference_table(embedded::table(kWireFile), kWireFile, kWireColumns, t);
        !st)
        throw std::logic_error(st.message());
    std::array<std::vector<WireSize>, 2> out;
    for (std::size_t row = 0; row < t.rows(); ++row) {
        std::size_t system = 0;
        while (system < 2 && t.text(row, 0) != kWireSystemInTable[system]) ++system;
        if (system == 2) throw std::logic_error(t.refuse(row, 0, "unknown system").message());
        WireSize size{t.text(row, 1), t.number(row, 2), {}};
        for (std::size_t g = 0; g < 3; ++g) {
            const std::size_t nominal = 3 + 2 * g, maximum = nominal + 1;
            size.overall_mm[g] = t.filled(row, maximum)   ? t.number(row, maximum)
                                 : t.filled(row, nominal) ? t.number(row, nominal)
                                                          : 0;
            if (size.overall_mm[g] != 0 && size.overall_mm[g] <= size.copper_mm)
                throw std::logic_error(
                    t.refuse(row, maximum, "not above the copper diameter").message());
        }
        out[system].push_back(std::move(size));
    }
    for (auto& sizes : out)
        std::sort(sizes.begin(), sizes.end(),
                  [](const WireSize& a, const WireSize& b) { return a.copper_mm < b.copper_mm; });
    return out;
}

}  // namespace

std::span<const WireSize> wire_sizes(WireSystem system) {
    static const std::array<std::vector<WireSize>, 2> table = read_wire_table();
    return table[static_cast<std::size_t>(system)];
}

Wire choose_wire(double section_mm2, std::span<const WireSize> sizes, int grade) {
    const WireSize* largest = nullptr;
    for (const WireSize& s : sizes) {
        const double overall = s.overall_mm[grade - 1];
        if (overall <= 0) continue;
        largest = &s;
        if (wire_area(s.copper_mm) >= section_mm2)
            return {s.copper_mm, 1, wire_area(s.copper_mm), overall, s.name};
    }
    if (!largest) return {};
    const double area = wire_area(largest->copper_mm);
    const int parallel = static_cast<int>(std::ceil(section_mm2 / area));
    return {largest->copper_mm, parallel, parallel * area, largest->overall_mm[grade - 1],
            largest->name};
}

Wire choose_wire(double section_mm2, WireSystem system, int grade) {
    return choose_wire(section_mm2, wire_sizes(system), grade);
}

std::string wire_text(const Wire& wire) {
    char buf[64];
    const int decimals = wire.diameter_mm < 1 ? 3 : 2;
    const auto r =
        std::to_chars(buf, buf + sizeof buf, wire.diameter_mm, std::chars_format::fixed, decimals);
    const std::string diameter(buf, r.ptr);
    return wire.parallel > 1 ? std::to_string(wire.parallel) + "×" + diameter : diameter;
}

std::string wire_name(const Wire& wire) {
    if (wire.size.rfind("AWG", 0) != 0) return base::format(base::tr("{1} mm"), {wire_text(wire)});
    return wire.parallel > 1 ? std::to_string(wire.parallel) + "×" + wire.size : wire.size;
}

namespace {

// A winding's whole layers along a straight length (the bobbin between its flanges). Its p
// parallel wires are wound side by side, so that a winding of N turns is N·p wires laid in layers
// of as many as the length holds; where p is more than a layer holds, a turn spans layers.
struct Layers {
    std::int64_t per_layer = 0, layers = 0;  // whole turns a layer (0: a turn spans layers)
    double build = 0;
};

Layers layers_along(double length_mm, double turns, const Wire& w, double insulation) {
    // At least one wire a layer, so that the build of a wire too wide for the layer is still a
    // number; such a wire is told apart by the misfit.
    const double wires = std::max(1.0, std::floor(length_mm / w.overall_mm * (1 + 1e-12)));
    const double layers = std::ceil(turns * w.parallel / wires);
    return {static_cast<std::int64_t>(std::floor(wires / w.parallel)),
            static_cast<std::int64_t>(layers), layers * w.overall_mm + (layers - 1) * insulation};
}

// A winding's whole layers inside a toroid's hole of the given radius: each layer lies on the
// circumference the ones below leave, its wires side by side as on the bobbin. Gives the radius
// left inside it, or a negative one where the hole closes before every turn is wound.
struct RingLayers {
    Layers layers;
    double radius_left = 0;
};

RingLayers layers_around(double radius_mm, double turns, const Wire& w, double insulation) {
    RingLayers out;
    double left = turns * w.parallel, r = radius_mm;
    while (left > 0) {
        const double fit = std::floor(2 * M_PI * (r - w.overall_mm / 2) / w.overall_mm);
        if (fit < 1) {
            out.radius_left = -1;
            return out;
        }
        if (out.layers.layers == 0)
            out.layers.per_layer = static_cast<std::int64_t>(std::floor(fit / w.parallel));
        left -= fit;
        ++out.layers.layers;
        r -= w.overall_mm;
        if (left > 0) r -= insulation;
    }
    const double layers = static_cast<double>(out.layers.layers);
    out.layers.build = layers * w.overall_mm + (layers - 1) * insulation;
    out.radius_left = radius_mm - out.layers.build;
    return out;
}

// Both windings in a toroid's hole of diameter d: whether they go in and leave a hole of the
// second wire's own diameter.
bool ring_takes(double d, double n1, const Wire& w1, double n2, const Wire& w2,
                const WindingOptions& o) {
    const RingLayers a = layers_around(d / 2, n1, w1, o.layer_insulation_mm);
    if (a.radius_left < 0) return false;
    const RingLayers b =
        layers_around(a.radius_left - o.winding_insulation_mm, n2, w2, o.layer_insulation_mm);
    return b.radius_left >= 0 && 2 * b.radius_left >= w2.overall_mm;
}

// The least hole diameter, to 1 µm, that takes both windings; the room it is measured against
// sets where the search starts.
double ring_needed(double room, double n1, const Wire& w1, double n2, const Wire& w2,
                   const WindingOptions& o) {
    double lo = 0, hi = std::max(room, w2.overall_mm);
    for (int doubling = 0; !ring_takes(hi, n1, w1, n2, w2, o); ++doubling) {
        if (doubling == 60) return std::numeric_limits<double>::infinity();
        lo = hi;
        hi *= 2;
    }
    while (hi - lo > 1e-3) {
        const double mid = (lo + hi) / 2;
        (ring_takes(mid, n1, w1, n2, w2, o) ? hi : lo) = mid;
    }
    return hi;
}

// The core and what the windings are wound on, in mm, from the report's sizes.
struct Frame {
    bool toroid = false;
    double am = 0, bm = 0, cok = 0, hok = 0;
    double lk1 = 0, lk2 = 0;  // the toroidal model's mean turn lengths
};

Frame frame_of(const CalcReport& r) {
    const auto mm = [&](const char* name) { return r.geometry.mm(name).value_or(0); };
    Frame f;
    f.toroid = r.options.F1 != 0;
    f.am = mm("am");
    f.bm = mm("bm");
    f.cok = mm("cok");
    f.hok = mm("hok");
    if (f.toroid) {
        // The toroidal model's lk1 and lk2 from its builds, with its value of pi.
        const double pi = static_cast<double>(Unit1::pi);
        const double c1b = mm("c1b"), c1h = mm("c1h"), c2b = mm("c2b"), c2h = mm("c2h");
        f.lk1 = 2 * f.bm + (c1h + c1b) * pi / 2 + 2 * std::hypot(f.am, c1b - c1h);
        f.lk2 =
            2 * f.bm + (c1h + c1b) * pi + (c2h + c2b) * pi / 2 + 2 * std::hypot(f.am, c2b - c2h);
    }
    return f;
}

double resistance(double turns, double mean_turn_mm, const Wire& w) {
    return kResistivity * turns * (mean_turn_mm / 1000) / w.area_mm2;
}

// Both windings at n1 and n2 turns, into w1 and w2: their layers, mean turn lengths and
// resistances. On the toroid the mean turn lengths are the model's, so that the resistances alone
// need no layers.
void wind(const Frame& f, const WindingOptions& o, double n1, double n2, Winding& w1, Winding& w2,
          bool resistances_only = false) {
    w1.turns = static_cast<std::int64_t>(n1);
    w2.turns = static_cast<std::int64_t>(n2);
    if (f.toroid && resistances_only) {
        w1.mean_turn_mm = f.lk1;
        w2.mean_turn_mm = f.lk2;
    } else if (f.toroid) {
        const RingLayers a = layers_around(f.cok / 2, n1, w1.wire, o.layer_insulation_mm);
        const RingLayers b = layers_around(a.radius_left - o.winding_insulation_mm, n2, w2.wire,
                                           o.layer_insulation_mm);
        const Layers la = a.layers, lb = b.layers;
        w1.turns_per_layer = la.per_layer;
        w1.layers = a.radius_left < 0 ? 0 : la.layers;
        w1.build_mm = a.radius_left < 0 ? 0 : la.build;
        w2.turns_per_layer = lb.per_layer;
        w2.layers = b.radius_left < 0 ? 0 : lb.layers;
        w2.build_mm = b.radius_left < 0 ? 0 : lb.build;
        w1.mean_turn_mm = f.lk1;
        w2.mean_turn_mm = f.lk2;
    } else {
        // Along the window height less the bobbin's flanges; the first winding next to the limb,
        // on the bobbin's wall, the second over it: a turn round the limb am × bm at distance d
        // from it is 2·(am + bm) + 2·π·d long.
        const double length = f.hok - 2 * o.bobbin_mm;
        const Layers la = layers_along(length, n1, w1.wire, o.layer_insulation_mm);
        const Layers lb = layers_along(length, n2, w2.wire, o.layer_insulation_mm);
        w1.turns_per_layer = la.per_layer;
        w1.layers = la.layers;
        w1.build_mm = la.build;
        w2.turns_per_layer = lb.per_layer;
        w2.layers = lb.layers;
        w2.build_mm = lb.build;
        const double around = 2 * (f.am + f.bm);
        w1.mean_turn_mm = around + 2 * M_PI * (o.bobbin_mm + la.build / 2);
        w2.mean_turn_mm =
            around + 2 * M_PI * (o.bobbin_mm + la.build + o.winding_insulation_mm + lb.build / 2);
    }
    w1.resistance_ohm = resistance(n1, w1.mean_turn_mm, w1.wire);
    w2.resistance_ohm = resistance(n2, w2.mean_turn_mm, w2.wire);
}

// U2 at full load: U1·N2/N1 − I2·(R2 + R1·(N2/N1)²).
double full_load(double u1, const Winding& w1, const Winding& w2) {
    const double n = static_cast<double>(w2.turns) / static_cast<double>(w1.turns);
    return u1 * n - w2.current * (w2.resistance_ohm + w1.resistance_ohm * n * n);
}

// The layers against the window, into w.
void fit(const Frame& f, Windings& w) {
    const WindingOptions& o = w.options;
    const Wire &w1 = w.first.wire, &w2 = w.second.wire;
    const double n1 = static_cast<double>(w.first.turns), n2 = static_cast<double>(w.second.turns);
    w.room_mm = f.cok;
    if (f.toroid) {
        w.needed_mm = ring_needed(f.cok, n1, w1, n2, w2, o);
        w.margin_mm = w.room_mm - w.needed_mm;
        w.fits = ring_takes(f.cok, n1, w1, n2, w2, o);
        // One layer of each wire round the hole, and the second wire's own hole inside them.
        const double thinnest =
            2 * (w1.overall_mm + o.winding_insulation_mm + w2.overall_mm) + w2.overall_mm;
        w.misfit = w.fits ? Misfit::none : thinnest > f.cok ? Misfit::wire : Misfit::turns;
        return;
    }
    const double length = f.hok - 2 * o.bobbin_mm;
    const double widest = std::max(w1.overall_mm, w2.overall_mm);
    if (length <= 0 || widest > length) {
        // Not one wire between the flanges: the room and the need are along the window height.
        w.room_mm = length;
        w.needed_mm = widest;
        w.margin_mm = length - widest;
        w.along_height = true;
        w.fits = false;
        w.misfit = length <= 0 ? Misfit::window : Misfit::wire;
        return;
    }
    w.needed_mm = o.bobbin_mm + w.first.build_mm + o.winding_insulation_mm + w.second.build_mm;
    w.margin_mm = w.room_mm - w.needed_mm;
    w.fits = w.margin_mm >= 0;
    if (w.fits)
        w.misfit = Misfit::none;
    else if (o.bobbin_mm + o.winding_insulation_mm >= f.cok)
        w.misfit = Misfit::window;
    else if (o.bobbin_mm + w1.overall_mm + o.winding_insulation_mm + w2.overall_mm > f.cok)
        w.misfit = Misfit::wire;
    else
        w.misfit = Misfit::turns;
}

// A voltage or a percentage as the results show numbers.
std::string shown(double v) { return MyProc2::PStr(Unit1::Real::nearest(v)); }

// A whole number of turns, every digit of it.
std::string turns_text(double turns) { return std::to_string(static_cast<std::int64_t>(turns)); }

}  // namespace

Status design_windings(const CalcReport& r, const Voltages& voltages, const WindingOptions& options,
                       Windings& out) {
    // The inputs and results by their places: Par1 Ko, Par2 Kc, Par3 Kf, Par4 R, Par5 Pg, Par18 F;
    // Res1 B, Res2 j, Res13 S, Res15 Pk.
    const double ko = r.inputs[0].value, kc = r.inputs[1].value, kf = r.inputs[2].value;
    const double ratio = r.inputs[3].value, pg = r.inputs[4].value, f = r.inputs[17].value;
    const double b = r.results[0].value, j = r.results[1].value, s = r.results[12].value;
    const double u1 = voltages.first, u2 = voltages.second;

    Windings w;
    w.options = options;
    w.first_turns_exact = u1 / (4 * kf * f * b * kc * s);
    const double least = std::ceil(w.first_turns_exact);
    // The second winding needs about N1·U2/U1 turns, a little more at full load.
    if (!(least <= kMaxTurns) || !(least * u2 / u1 <= kMaxTurns / 2))
        return Status::Error(
            base::tr("The windings at these voltages would need more than 1e15 turns: check the "
                     "voltages."));
    const double i1 = pg / u1, i2 = pg / u2;
    const double q1 = i1 / j, q2 = i2 / (1.05 * ratio * j);
    const std::span<const WireSize> sizes = wire_sizes(options.system);
    double largest_area = 0;
    for (const WireSize& size : sizes)
        if (size.overall_mm[options.grade - 1] > 0) largest_area = wire_area(size.copper_mm);
    if (!(q1 <= kMaxParallel * largest_area) || !(q2 <= kMaxParallel * largest_area))
        return Status::Error(
            base::tr("The windings at these voltages would need more than 1e9 parallel wires: "
                     "check the voltages."));

    auto winding = [&](double u, double current, double section) {
        Winding d;
        d.voltage = u;
        d.current = current;
        d.section_mm2 = section;
        d.wire = choose_wire(section, sizes, options.grade);
        d.current_density = current / d.wire.area_mm2;
        return d;
    };
    // The second winding runs at 1.05·R times the first's current density in both models.
    w.first = winding(u1, i1, q1);
    w.second = winding(u2, i2, q2);
    const Frame frame = frame_of(r);

    // U2 at full load as N2 grows: rising, as a rule, to a peak where the drop in the resistance
    // of one more turn outweighs its voltage. The smallest N2 that gives U2 is found by doubling
    // steps and halving, and tolerance decides whether it is close enough.
    Winding w1 = w.first, w2 = w.second;
    auto at = [&](double n1, double n2) {
        wind(frame, options, n1, n2, w1, w2, true);
        return full_load(u1, w1, w2);
    };
    const double upper = u2 * (1 + options.tolerance_percent / 100);
    const double most = std::min(std::floor(1.5 * least), least + kMaxRaises);
    double closest = NAN, closest_n1 = 0, closest_n2 = 0, found_n2 = 0, n1 = least;
    auto consider = [&](double n1_, double n2_, double u) {
        if (std::isnan(closest) || std::abs(u - u2) < std::abs(closest - u2)) {
            closest = u;
            closest_n1 = n1_;
            closest_n2 = n2_;
        }
    };
    for (; n1 <= most; ++n1) {
        double lo = std::max(1.0, std::floor(n1 * u2 / u1)), n2 = 0;
        double at_lo = at(n1, lo);
        if (at_lo >= u2) {
            n2 = lo;
        } else {
            if (lo > 1 || at_lo > 0) consider(n1, lo, at_lo);
            double step = 1, below = lo, before = at_lo, hi = lo + step, at_hi = at(n1, hi);
            while (at_hi < u2 && at_hi > before && hi <= kMaxTurns) {
                below = lo;
                lo = hi;
                before = at_hi;
                step *= 2;
                hi = lo + step;
                at_hi = at(n1, hi);
            }
            if (at_hi < u2) {
                // Past the peak: no N2 at this N1. The peak, between the last two steps, is the
                // closest these turns come.
                double a = below, z = hi;
                while (z - a > 2) {
                    const double m1 = a + std::floor((z - a) / 3), m2 = z - std::floor((z - a) / 3);
                    (at(n1, m1) < at(n1, m2) ? a : z) = at(n1, m1) < at(n1, m2) ? m1 : m2;
                }
                for (double n = a; n <= z; ++n) consider(n1, n, at(n1, n));
                continue;
            }
            while (hi - lo > 1) {
                const double mid = std::floor((lo + hi) / 2);
                (at(n1, mid) >= u2 ? hi : lo) = mid;
            }
            n2 = hi;
            consider(n1, lo, at(n1, lo));
        }
        const double u = at(n1, n2);
        consider(n1, n2, u);
        if (u <= upper) {
            found_n2 = n2;
            break;
        }
    }
    if (found_n2 == 0) {
        if (std::isnan(closest))
            return Status::Error(base::format(
                base::tr("No whole turns give U2 = {1} V at full load: the drop in the windings' "
                         "resistance exceeds the voltage. Check the voltages."),
                {shown(u2)}));
        return Status::Error(base::format(
            base::tr("No whole turns give U2 = {1} V at full load within {2} % with N1 from {3} "
                     "to {4}; the closest is {5} V (N1 = {6}, N2 = {7}). Widen "
                     "--voltage-tolerance or change the voltages."),
            {shown(u2), shown(options.tolerance_percent), turns_text(least), turns_text(most),
             shown(closest), turns_text(closest_n1), turns_text(closest_n2)}));
    }
    wind(frame, options, n1, found_n2, w.first, w.second);
    w.first_turns_least = static_cast<std::int64_t>(least);
    w.induction_at_turns = u1 / (4 * kf * f * n1 * kc * s);
    w.voltage_no_load = u1 * found_n2 / n1;
    w.voltage_full_load = full_load(u1, w.first, w.second);
    w.regulation_percent = (w.voltage_no_load - w.voltage_full_load) / w.voltage_full_load * 100;
    w.winding_loss_w = i1 * i1 * w.first.resistance_ohm + i2 * i2 * w.second.resistance_ohm;
    w.model_loss_w = r.results[14].value;

    if (!frame.toroid) {
        w.window_mm2 = frame.cok * frame.hok;
    } else {
        // The hole as the toroidal model takes its area, with the model's value of pi.
        const double r1 = r.geometry.mm("r1").value_or(0);
        w.window_mm2 = static_cast<double>(Unit1::pi) * r1 * r1;
    }
    w.fill = (n1 * w.first.wire.area_mm2 + found_n2 * w.second.wire.area_mm2) / w.window_mm2;
    w.fill_allowed = ko;
    w.overfilled = w.fill > ko;
    fit(frame, w);
    out = w;
    return Status::Ok();
}

void show_builds(const Windings& w, DesignGeometry& g) {
    const double b1 = w.first.build_mm, b2 = w.second.build_mm;
    if (g.core == 0) {
        g.set_mm("b1", b1);
        g.set_mm("b2", b2);
        return;
    }
    if (!w.fits) return;  // the model's own builds stay where the layers do not go in
    const double gap = w.options.winding_insulation_mm;
    const double r1 = g.mm("r1").value_or(0), rr1 = g.mm("rr1").value_or(0);
    const double r2 = r1 - b1, rt = r2 - gap - b2, rr2 = rr1 + b1, rr3 = rr2 + gap + b2;
    for (const auto& [name, mm] : {std::pair<const char*, double>{"c1b", b1},
                                   {"c1h", b1},
                                   {"c2b", b2},
                                   {"c2h", b2},
                                   {"r2", r2},
                                   {"rt", rt},
                                   {"rr2", rr2},
                                   {"rr3", rr3},
                                   {"d", 2 * rt},
                                   {"Dw", 2 * rr3}})
        g.set_mm(name, mm);
}

}  // namespace trafo
