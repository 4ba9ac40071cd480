// The extension trafo._core: one calculation or a sweep as trafo-calc makes them, from a data file
// (or the dialogs' defaults), the options and fields set by name, answered with Python objects
// made straight from the calculations' reports, key for key the JSON the batch command prints,
// or with its CSV rows. The package
// trafo (trafo/__init__.py) checks the arguments' types and turns the failures into its
// exceptions. The argument errors found here are worded in English, as Python's own are.
//
// The calculation runs without the interpreter lock, on the calling thread with that thread's own
// numeric module state (or on a sweep's thread and workers, each with its own), so Python threads
// calculate side by side.
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <deque>
#include <exception>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "run/calculation.h"
#include "run/datafile.h"
#include "run/defaults.h"
#include "run/records.h"
#include "run/texts.h"
#include "run/windings.h"
#include "tools/calc_texts.h"
#include "tools/cores.h"
#include "tools/language.h"
#include "tools/pictures/plot_texts.h"
#include "tools/report.h"
#include "tools/runner.h"
#include "tools/settings.h"
#include "tools/sweep.h"

namespace py = pybind11;
namespace sw = trafo::sweep;

namespace {

// What became of a request; the package raises by it.
enum class Outcome : int { ok = 0, usage = 1, refused = 2, induction_range = 3 };

struct Answer {
    Outcome outcome = Outcome::ok;
    std::string text;                         // the failure's message
    std::optional<trafo::CalcReport> report;  // the calculation's, when it was not refused
    std::string field;  // the field a refusal names, by its sweep name; empty for none
};

Answer usage(std::string message) { return {Outcome::usage, std::move(message), std::nullopt, ""}; }

// A usage error of trafo-calc's sweeps in the words of the module's arguments: the options
// --set, --sweep and --shard are the arguments set, axes (or points) and shard.
Answer argument_usage(std::string message, const char* axes = "axes") {
    const std::pair<const char*, const char*> words[] = {
        {"--set", "set"}, {"--sweep", axes}, {"--shard", "shard"}};
    for (const auto& [option, argument] : words)
        for (std::size_t at = message.find(option); at != std::string::npos;
             at = message.find(option, at))
            message.replace(at, std::strlen(option), argument);
    return usage(std::move(message));
}

// What every calculation of a request starts from, as trafo-calc's command line gives it.
struct Request {
    std::optional<std::string> data;  // the data file's path (bytes as the system has them)
    std::string core, criterion, material;
    std::vector<std::pair<std::string, std::string>> set;  // field texts by their sweep names
    std::string search;                                    // --search: exact or thorough
    std::optional<std::pair<double, double>> voltages;     // --voltages U1,U2
    // The windings' options by their names in the JSON's windings.options, as texts.
    std::vector<std::pair<std::string, std::string>> winding_options;
    long max_evaluations = 0;  // 0: no limit
};

// The words of --search, in the order of trafo::Search.
constexpr std::array<const char*, 2> kSearchNames = {"exact", "thorough"};

template <std::size_t N>
bool flag_of(const std::array<const char*, N>& names, const std::string& word, std::uint8_t& flag) {
    for (std::size_t i = 0; i < N; ++i)
        if (word == names[i]) {
            flag = static_cast<std::uint8_t>(i);
            return true;
        }
    return false;
}

template <std::size_t N>
Answer unknown_word(const char* what, const std::string& word,
                    const std::array<const char*, N>& names) {
    std::string allowed;
    for (const char* name : names) allowed += (allowed.empty() ? "" : ", ") + std::string(name);
    return usage(std::string(what) + " \"" + word + "\" is not one of " + allowed);
}

// The windings' options of the request, read as trafo-calc reads its options of the same meaning.
Answer read_winding_options(const Request& r, trafo::WindingOptions& out) {
    // The JSON's names of the options, in the order of trafo-calc's.
    static constexpr std::array<const char*, 6> kKeys = {
        "tolerance_percent", "wire_grade",          "wire_system",
        "bobbin_mm",         "layer_insulation_mm", "winding_insulation_mm"};
    for (const auto& [key, text] : r.winding_options) {
        std::size_t k = 0;
        while (k < kKeys.size() && key != kKeys[k]) ++k;
        if (k == kKeys.size()) return usage("windings: \"" + key + "\" is not an option of them");
        const std::string option = trafo::kWindingOptionNames[k];
        if (trafo::Status st = trafo::parse_winding_option(option, text, out); !st) {
            // Said by the argument's name instead of the option's.
            std::string said = st.message();
            if (said.rfind(option, 0) == 0) said.replace(0, option.size(), key);
            return usage("windings: " + said);
        }
    }
    return {};
}

// The design of the request as trafo-calc makes it: the options, the file's texts or the
// defaults, then the fields (and options) set by name, each as --set NAME=TEXT would. Every usage
// is checked before the file is read.
Answer prepare(const Request& r, sw::Base& design, std::vector<sw::Setting>& settings) {
    if (!flag_of(trafo::kCoreNames, r.core, design.options.F1))
        return unknown_word("core", r.core, trafo::kCoreNames);
    if (!flag_of(trafo::kCriterionNames, r.criterion, design.options.F2))
        return unknown_word("criterion", r.criterion, trafo::kCriterionNames);
    if (!flag_of(trafo::kMaterialNames, r.material, design.options.F3))
        return unknown_word("material", r.material, trafo::kMaterialNames);
    if (std::uint8_t search = 0; !flag_of(kSearchNames, r.search, search))
        return unknown_word("search", r.search, kSearchNames);
    if (r.voltages)
        for (const double u : {r.voltages->first, r.voltages->second})
            if (!(std::isfinite(u) && u > 0))
                return usage("voltages: U1 and U2 must be numbers of volts above zero");
    if (!r.winding_options.empty() && !r.voltages)
        return usage("windings: the windings' options need voltages");
    trafo::WindingOptions windings;
    if (Answer a = read_winding_options(r, windings); a.outcome != Outcome::ok) return a;
    for (const auto& [name, text] : r.set) {
        if (name.find('=') != std::string::npos)
            return usage("set: \"" + name + "\" is not the name of a field");
        sw::Setting s;
        if (trafo::Status st = sw::parse_setting(name + "=" + text, s); !st)
            return argument_usage(st.message());
        settings.push_back(std::move(s));
    }
    if (r.data) {
        if (trafo::Status st = trafo::read_input_file(*r.data, design.par, design.bound); !st)
            return {Outcome::refused, st.message(), std::nullopt, ""};
        trafo::fill_default_params(design.par);
        trafo::fill_default_bounds(design.bound);
    } else {
        // The dialogs' defaults, their texts made once.
        static const sw::Base defaults = [] {
            sw::Base d;
            trafo::fill_default_params(d.par);
            trafo::fill_default_bounds(d.bound);
            return d;
        }();
        design.par = defaults.par;
        design.bound = defaults.bound;
    }
    if (trafo::Status st = sw::apply_settings(settings, design); !st)
        return argument_usage(st.message());
    return {};
}

trafo::CalcControl control_of(const Request& r) {
    trafo::CalcControl control;
    control.max_evaluations = r.max_evaluations;
    control.search = r.search == "thorough" ? trafo::Search::thorough : trafo::Search::exact;
    if (r.voltages) control.voltages = trafo::Voltages{r.voltages->first, r.voltages->second};
    read_winding_options(r, control.winding_options);  // checked by prepare
    return control;
}

// What every calculation starts with: the design's options in force and its induction range
// allowed for the material.
Answer options_and_induction(const sw::Base& base) {
    trafo::set_options(base.options);
    if (trafo::Test(base.bound))
        return {Outcome::induction_range, sw::induction_message(base.bound, base.options),
                std::nullopt, sw::field_name({trafo::FieldRef::Record::bound, 2})};
    return {};
}

// The calculation of `base` under `control`: the search, or the rating of control.core.
Answer calculated(const sw::Base& base, const trafo::CalcControl& control) {
    if (Answer a = options_and_induction(base); a.outcome != Outcome::ok) return a;
    trafo::TRes res;
    trafo::CalcReport report;
    trafo::FieldRef field;
    if (trafo::Status st = trafo::Calculate(base.par, base.bound, res, &report, control, &field);
        !st)
        return {Outcome::refused, st.message(), std::nullopt, sw::field_name(field)};
    return {Outcome::ok, "", std::move(report), ""};
}

// One calculation: trafo-calc --format json.
Answer calculate(const Request& r) {
    sw::Base base;
    std::vector<sw::Setting> settings;
    if (Answer a = prepare(r, base, settings); a.outcome != Outcome::ok) return a;
    return calculated(base, control_of(r));
}

// A JSON object of trafo-calc's as the Python object it stands for, key for key in its order.
py::object python_of(const nlohmann::ordered_json& j) {
    using T = nlohmann::ordered_json::value_t;
    switch (j.type()) {
        case T::boolean:
            return py::bool_(j.get<bool>());
        case T::number_integer:
            return py::int_(j.get<long long>());
        case T::number_unsigned:
            return py::int_(j.get<unsigned long long>());
        case T::number_float:
            return py::float_(j.get<double>());
        case T::string:
            return py::str(j.get_ref<const std::string&>());
        case T::array: {
            py::list l;
            for (const auto& e : j) l.append(python_of(e));
            return l;
        }
        case T::object: {
            py::dict d;
            for (const auto& [key, value] : j.items()) d[py::str(key)] = python_of(value);
            return d;
        }
        default:
            return py::none();
    }
}

// The design and the catalogue --rate and --rank use, for the request's core type.
Answer prepare_with_catalogue(const Request& r, const std::optional<std::string>& path,
                              sw::Base& base, trafo::Catalogue& file,
                              const trafo::Catalogue*& used) {
    std::vector<sw::Setting> settings;
    if (Answer a = prepare(r, base, settings); a.outcome != Outcome::ok) return a;
    if (trafo::Status st = trafo::catalogue_in_use(path.value_or(""), base.options.F1, file, used);
        !st)
        return {Outcome::refused, st.message(), std::nullopt, ""};
    return {};
}

// trafo-calc --rate CORE [--catalogue FILE] --format json.
Answer rate(const Request& r, const std::string& core_text,
            const std::optional<std::string>& catalogue) {
    sw::Base base;
    trafo::Catalogue file;
    const trafo::Catalogue* used = nullptr;
    if (Answer a = prepare_with_catalogue(r, catalogue, base, file, used); a.outcome != Outcome::ok)
        return a;
    trafo::CalcControl control = control_of(r);
    control.core.emplace();
    if (trafo::Status st = trafo::find_rated_core(core_text, *used, base.options.F1, *control.core);
        !st)
        return usage(st.message());
    return calculated(base, control);
}

// trafo-calc --rank [--catalogue FILE]: its JSON (or its CSV) in `text`.
Answer rank(const Request& r, const std::optional<std::string>& catalogue, bool csv,
            std::optional<trafo::RankReport>& out) {
    sw::Base base;
    trafo::Catalogue file;
    const trafo::Catalogue* used = nullptr;
    if (Answer a = prepare_with_catalogue(r, catalogue, base, file, used); a.outcome != Outcome::ok)
        return a;
    if (Answer a = options_and_induction(base); a.outcome != Outcome::ok) return a;
    trafo::RankReport report;
    trafo::FieldRef field;
    if (trafo::Status st = trafo::Rank(base.par, base.bound, *used, report, &field); !st)
        return {Outcome::refused, st.message(), std::nullopt, sw::field_name(field)};
    Answer a;
    if (csv) a.text = trafo::rank_csv(report);
    out = std::move(report);
    return a;
}

struct SweepRequest {
    Request request;
    std::vector<std::string> axes;  // the texts of trafo-calc's --sweep
    // Or the points one by one, each as the texts NAME=TEXT of the fields it sets, the same
    // names in the same order in every point.
    std::vector<std::vector<std::string>> points;
    unsigned jobs = 0;  // 0: one per CPU the process may run on
    std::string shard;  // "K/N", or empty for the whole grid
    bool csv = false;   // CSV rows instead of the points
    // The points' objects share the parts that come out the same as in the point before (a
    // list of them all); without, each point's objects are its own (rows taken one by one).
    bool share = false;
};

// Python objects made straight from a calculation's report, key for key what report_json makes
// of it. Texts and numbers repeat from one calculation to the next at the same places (every key,
// label and unit; most inputs, bounds and options), so the object made at each place is kept and
// given again while the next calculation has the same there: a sweep's points then share them,
// and a result holds the interpreter lock for less time, which is what limits threads
// calculating at once. A number that comes again within one object (the chosen run's optimum
// among the results) is the same float there, and whole numbers are kept by their value.
//
// With `share_parts` (one table per sweep) the dicts and lists are kept too: a part (an input's
// entry, the options, the bounds) made of the same values as at the last point is that point's
// object again, so the points of a sweep share what does not change between them, and texts
// are also found among those made lately. Without, no mutable object is given twice: each
// calculate() has its own. Called with the interpreter lock held.
class PythonObjects {
public:
    explicit PythonObjects(bool share_parts = false) : share_parts_(share_parts) {}

    // A new reference; throws when the interpreter could not make the object.
    static PyObject* made(PyObject* o) {
        if (!o) throw py::error_already_set();
        return o;
    }

    py::object report(const trafo::CalcReport& r) {
        start();
        py::dict d;
        add_report(d, r);
        return d;
    }

    // A sweep's point as point_json makes it: a refused one has the keys of a calculated one
    // under the same control, every value null but the version.
    py::object point(const sw::Grid& grid, const sw::Point& p, const trafo::CalcControl& control) {
        start();
        py::dict d, swept;
        for (std::size_t a = 0; a < p.texts.size(); ++a)
            if (PyDict_SetItem(swept.ptr(), text(grid.axes()[a].name).ptr(),
                               text(p.texts[a]).ptr()) != 0)
                throw py::error_already_set();
        set(d, "swept", swept);
        const bool ok = p.status.ok();
        set(d, "status", literal(sw::outcome_name(ok ? sw::Outcome::ok : p.outcome)));
        set(d, "message", ok ? py::none() : text(p.status.message()));
        if (ok) {
            add_report(d, p.report);
            return d;
        }
        // The keys of an empty report under the same control, as point_json takes them.
        trafo::CalcReport empty;
        if (control.voltages) empty.windings.emplace();
        py::dict report;
        add_report(report, empty);
        const py::str version("version");
        for (const auto& [key, value] : report)
            if (PyDict_SetItem(d.ptr(), key.ptr(), key.equal(version) ? value.ptr() : Py_None) != 0)
                throw py::error_already_set();
        return d;
    }

private:
    static constexpr std::size_t kPlaces = 8192;

    using Report = trafo::CalcReport;

    // The values a part is made of, as bytes: the part is given again while they are the same.
    struct Signature {
        std::string bytes;
        Signature& real(double v) { return raw(&v, sizeof v); }
        Signature& whole(long long v) { return raw(&v, sizeof v); }
        Signature& text(std::string_view s) {
            whole(static_cast<long long>(s.size()));
            bytes.append(s);
            return *this;
        }
        Signature& raw(const void* p, std::size_t n) {
            bytes.append(static_cast<const char*>(p), n);
            return *this;
        }
    };

    static void sign(Signature& s, const Report::Number& n) { s.text(n.text).real(n.value); }
    static void sign(Signature& s, const Report::Range& r) {
        sign(s, r.lower);
        sign(s, r.upper);
    }
    static void sign(Signature& s, const Report::Run& r) {
        s.real(r.start_fraction).real(r.criterion).real(r.temperature).whole(r.evaluations);
        for (const double v : r.optimum) s.real(v);
    }
    static void sign(Signature& s, const trafo::Winding& w) {
        s.real(w.voltage).whole(w.turns).real(w.current).real(w.section_mm2);
        s.real(w.wire.diameter_mm).whole(w.wire.parallel).real(w.current_density);
        s.text(w.wire.size).real(w.wire.overall_mm).real(w.mean_turn_mm).real(w.resistance_ohm);
        s.whole(w.turns_per_layer).whole(w.layers).real(w.build_mm);
    }
    template <class T, std::size_t N>
    static void sign(Signature& s, const std::array<T, N>& all) {
        for (const T& e : all) sign(s, e);
    }

    // The part at the next place of parts: the one kept there while `sign` gives the same
    // values, otherwise the one `make` makes now, kept there.
    template <class Sign, class Make>
    py::object part(Sign sign_values, Make make) {
        const std::size_t at = part_++;
        if (!share_parts_) return make();
        signature_.bytes.clear();  // one buffer for all, its room kept
        sign_values(signature_);
        if (at < parts_.size() && parts_[at].object && parts_[at].signature == signature_.bytes) {
            // Its texts and numbers, and the parts within it, are not asked for again.
            place_ += parts_[at].places;
            part_ += parts_[at].parts;
            return parts_[at].object;
        }
        if (at >= kPlaces) return make();
        // (A place beyond the table's end follows places skipped within kept parts.)
        if (at >= parts_.size()) parts_.resize(at + 1);
        parts_[at].signature.assign(signature_.bytes);  // before the parts within it sign theirs
        parts_[at].object = py::object();
        const std::size_t places = place_, parts = part_;
        py::object made_now = make();
        Part& kept = parts_[at];
        kept.object = made_now;
        kept.places = place_ - places;
        kept.parts = part_ - parts;
        return made_now;
    }

    // A list of n parts: the list kept at the next place of parts while it holds the same
    // parts, otherwise a new one, kept there.
    template <class T, std::size_t N, class Make>
    py::object part_list(const std::array<T, N>& all, Make make_entry) {
        const std::size_t at = part_++;
        std::array<py::object, N> entries;
        for (std::size_t i = 0; i < N; ++i)
            entries[i] =
                part([&](Signature& s) { sign(s, all[i]); }, [&] { return make_entry(i, all[i]); });
        if (share_parts_ && at < parts_.size() && parts_[at].object) {
            PyObject* list = parts_[at].object.ptr();
            std::size_t same = 0;
            while (same < N && PyList_GET_ITEM(list, same) == entries[same].ptr()) ++same;
            if (same == N) return parts_[at].object;
        }
        py::list l(N);
        for (std::size_t i = 0; i < N; ++i) PyList_SET_ITEM(l.ptr(), i, entries[i].release().ptr());
        if (share_parts_ && at < kPlaces) {
            if (at >= parts_.size()) parts_.resize(at + 1);
            parts_[at].object = l;
        }
        return l;
    }

    void start() {
        place_ = 0;
        part_ = 0;
        ++object_;  // forgets the numbers of the object before
    }

    void add_report(py::dict& j, const Report& r) {
        set(j, "version", literal(trafo::program_version()));
        set(j, "options",
            part(
                [&](Signature& s) {
                    s.whole(r.options.F1).whole(r.options.F2).whole(r.options.F3);
                },
                [&] {
                    py::dict options;
                    set(options, "core", literal(trafo::kCoreNames[r.options.F1]));
                    set(options, "criterion", literal(trafo::kCriterionNames[r.options.F2]));
                    set(options, "material", literal(trafo::kMaterialNames[r.options.F3]));
                    return options;
                }));
        set(j, "inputs", part_list(r.inputs, [&](std::size_t i, const Report::Number& n) {
                py::dict e;
                set(e, "key",
                    text(sw::field_name({trafo::FieldRef::Record::par, static_cast<int>(i + 1)})));
                set(e, "label", literal(trafo::kParams[i].label));
                set(e, "unit", literal(trafo::kParams[i].unit));
                set(e, "text", text(n.text));
                set(e, "value", real(n.value));
                return e;
            }));
        set(j, "bounds", part_list(r.bounds, [&](std::size_t k, const Report::Range& b) {
                py::dict e;
                set(e, "variable", literal(trafo::kBounds[k].symbol));
                set(e, "lower_text", text(b.lower.text));
                set(e, "upper_text", text(b.upper.text));
                set(e, "lower", real(b.lower.value));
                set(e, "upper", real(b.upper.value));
                return e;
            }));
        set(j, "results", part_list(r.results, [&](std::size_t k, const Report::Number& n) {
                py::dict e;
                set(e, "key", literal(trafo::kResults[k].key));
                set(e, "label", literal(trafo::kResults[k].label));
                set(e, "unit", literal(trafo::kResults[k].unit));
                set(e, "text", text(n.text));
                set(e, "value", real(n.value));
                return e;
            }));
        set(j, "at_bound",
            part(
                [&](Signature& s) {
                    for (const Report::Position p : r.at_bound) s.whole(static_cast<long long>(p));
                },
                [&] {
                    py::dict at_bound;
                    for (std::size_t k = 0; k < r.at_bound.size(); ++k) {
                        const char* name = trafo::position_name(r.at_bound[k]);
                        set(at_bound, trafo::kBounds[k].symbol, name ? literal(name) : py::none());
                    }
                    return at_bound;
                }));
        const Report::Temperature& t = r.temperature;
        set(j, "temperature",
            part(
                [&](Signature& s) {
                    s.real(t.allowed).real(t.at_optimum).whole(t.limit_active).whole(t.exceeded);
                },
                [&] {
                    py::dict temperature;
                    set(temperature, "allowed", real(t.allowed));
                    set(temperature, "at_optimum", real(t.at_optimum));
                    set(temperature, "limit_active", py::bool_(t.limit_active));
                    set(temperature, "exceeded", py::bool_(t.exceeded));
                    return temperature;
                }));
        set(j, "runs", part_list(r.runs, [&](std::size_t, const Report::Run& run) {
                py::dict e;
                set(e, "start_fraction", real(run.start_fraction));
                set(e, "optimum",
                    part(
                        [&](Signature& s) {
                            for (const double v : run.optimum) s.real(v);
                        },
                        [&] {
                            py::list optimum(run.optimum.size());
                            for (std::size_t v = 0; v < run.optimum.size(); ++v)
                                optimum[v] = real(run.optimum[v]);
                            return py::object(optimum);
                        }));
                set(e, "criterion", real(run.criterion));
                set(e, "temperature", real(run.temperature));
                set(e, "evaluations", whole(run.evaluations));
                return e;
            }));
        set(j, "chosen_run", whole(r.chosen_run));
        set(j, "evaluations", whole(r.evaluations));
        const Report::SearchSummary& f = r.search;
        set(j, "search",
            part(
                [&](Signature& s) {
                    s.whole(static_cast<long long>(f.method)).real(f.criterion);
                    s.whole(f.exact_found).real(f.exact_criterion).real(f.gain_percent);
                },
                [&] {
                    py::dict search;
                    set(search, "method", literal(trafo::search_name(f.method)));
                    set(search, "criterion", real(f.criterion));
                    set(search, "exact_criterion",
                        f.exact_found ? real(f.exact_criterion) : py::none());
                    set(search, "gain_percent", f.exact_found ? real(f.gain_percent) : py::none());
                    return search;
                }));
        if (r.windings) set(j, "windings", windings(*r.windings));
    }

    py::dict windings(const trafo::Windings& w) {
        py::dict windings;
        set(windings, "first", winding(w.first));
        set(windings, "second", winding(w.second));
        set(windings, "first_turns_exact", real(w.first_turns_exact));
        set(windings, "window_mm2", real(w.window_mm2));
        set(windings, "fill", real(w.fill));
        set(windings, "fill_allowed", real(w.fill_allowed));
        set(windings, "overfilled", py::bool_(w.overfilled));
        set(windings, "first_turns_least", whole(w.first_turns_least));
        set(windings, "induction_at_turns", real(w.induction_at_turns));
        set(windings, "voltage_no_load", real(w.voltage_no_load));
        set(windings, "voltage_full_load", real(w.voltage_full_load));
        set(windings, "regulation_percent", real(w.regulation_percent));
        set(windings, "winding_loss_w", real(w.winding_loss_w));
        set(windings, "model_loss_w", real(w.model_loss_w));
        set(windings, "room_mm", real(w.room_mm));
        set(windings, "needed_mm", real(w.needed_mm));
        set(windings, "margin_mm", real(w.margin_mm));
        set(windings, "room_along_height", py::bool_(w.along_height));
        set(windings, "fits", py::bool_(w.fits));
        set(windings, "misfit",
            w.fits ? py::none() : literal(trafo::kMisfitNames[static_cast<int>(w.misfit)]));
        const trafo::WindingOptions& o = w.options;
        set(windings, "options",
            part(
                [&](Signature& s) {
                    s.real(o.tolerance_percent).whole(static_cast<long long>(o.system));
                    s.whole(o.grade).real(o.bobbin_mm).real(o.layer_insulation_mm);
                    s.real(o.winding_insulation_mm);
                },
                [&] {
                    py::dict made;
                    set(made, "tolerance_percent", real(o.tolerance_percent));
                    set(made, "wire_system",
                        literal(trafo::kWireSystemNames[static_cast<int>(o.system)]));
                    set(made, "wire_grade", whole(o.grade));
                    set(made, "bobbin_mm", real(o.bobbin_mm));
                    set(made, "layer_insulation_mm", real(o.layer_insulation_mm));
                    set(made, "winding_insulation_mm", real(o.winding_insulation_mm));
                    return made;
                }));
        return windings;
    }

    py::object winding(const trafo::Winding& d) {
        return part([&](Signature& s) { sign(s, d); },
                    [&] {
                        py::dict e;
                        set(e, "voltage", real(d.voltage));
                        set(e, "turns", whole(d.turns));
                        set(e, "current", real(d.current));
                        set(e, "section_mm2", real(d.section_mm2));
                        set(e, "wire_mm", real(d.wire.diameter_mm));
                        set(e, "parallel", whole(d.wire.parallel));
                        set(e, "current_density", real(d.current_density));
                        set(e, "wire_size", text(d.wire.size));
                        set(e, "overall_diameter_mm", real(d.wire.overall_mm));
                        set(e, "mean_turn_mm", real(d.mean_turn_mm));
                        set(e, "resistance_ohm", real(d.resistance_ohm));
                        set(e, "turns_per_layer", whole(d.turns_per_layer));
                        set(e, "layers", whole(d.layers));
                        set(e, "build_mm", real(d.build_mm));
                        return e;
                    });
    }

    void set(py::dict& d, const char* key, const py::object& value) {
        if (PyDict_SetItem(d.ptr(), literal(key).ptr(), value.ptr()) != 0)
            throw py::error_already_set();
    }

    // A whole number: the int made lately for the value (the counts of evaluations come back),
    // else a new one.
    py::object whole(long long v) {
        if (wholes_.empty()) wholes_.resize(kRecentWholes);
        Whole& w = wholes_[static_cast<std::size_t>(v) % kRecentWholes];
        if (!w.object || w.value != v)
            w = {v, py::reinterpret_steal<py::object>(made(PyLong_FromLongLong(v)))};
        return w.object;
    }

    // The place's kept object when it is the same, otherwise the object make(place) makes now,
    // kept there.
    template <class Same, class Make>
    py::object kept(Same same, Make make) {
        const std::size_t at = place_++;
        if (at < kept_.size() && kept_[at].object && same(kept_[at])) return kept_[at].object;
        Kept k = make(at);
        py::object made_now = k.object;
        if (at >= kept_.size() && at < kPlaces) kept_.resize(at + 1);
        if (at < kept_.size()) kept_[at] = std::move(k);
        return made_now;
    }

    py::object text(std::string_view s) {
        return kept([&](const Kept& k) { return k.is_text && k.text == s; },
                    [&](std::size_t) {
                        return Kept{true, std::string(s), 0, recent_text(s), nullptr};
                    });
    }

    // A text made lately (within this point, or at another place of one before) when it is the
    // same, otherwise a new one: a sweep's results often come back to a text of a while ago.
    py::object recent_text(std::string_view s) {
        if (!share_parts_) return py::str(s.data(), s.size());
        if (texts_.empty()) texts_.resize(kRecentTexts);
        py::object& r = texts_[std::hash<std::string_view>{}(s) % kRecentTexts];
        // (Only ASCII texts are compared, as their bytes; the rest are made anew.)
        const PyObject* o = r.ptr();
        if (o && PyUnicode_IS_COMPACT_ASCII(o) && PyUnicode_GET_LENGTH(o) == std::ssize(s) &&
            std::memcmp(PyUnicode_DATA(o), s.data(), s.size()) == 0)
            return r;
        r = py::str(s.data(), s.size());
        return r;
    }

    // A text of static storage (a key, a label of the tables, an option's word): the same one
    // is known by its address alone.
    py::object literal(const char* s) {
        return kept([&](const Kept& k) { return k.literal == s; },
                    [&](std::size_t) {
                        return Kept{true, s, 0, py::str(s), s};
                    });
    }

    // A number: the place's kept one, or one given already in this object, or a new one.
    py::object real(double v) {
        std::uint64_t bits = 0;
        std::memcpy(&bits, &v, sizeof bits);
        // The object's numbers by their bits; an entry of an object before is no longer one.
        ObjectReal& same = reals_[(bits ^ (bits >> 29) ^ (bits >> 47)) % reals_.size()];
        py::object got = kept(
            [&](const Kept& k) { return !k.is_text && k.bits == bits; },
            [&](std::size_t at) {
                if (same.object == object_ && same.bits == bits)
                    return Kept{
                        false, {}, bits, py::reinterpret_borrow<py::object>(same.number), nullptr};
                return Kept{false, {}, bits, earlier_real(at, bits, v), nullptr};
            });
        // Borrowed: the object being made holds it until the next.
        same = {bits, object_, got.ptr()};
        return got;
    }

    // The number at this place in one of the last points that had another there (a search's
    // optimum comes back to a value of a few points before), or a new one; the one given at the
    // place until now goes among them.
    py::object earlier_real(std::size_t at, std::uint64_t bits, double v) {
        if (!share_parts_ || at >= kPlaces)
            return py::reinterpret_steal<py::object>(made(PyFloat_FromDouble(v)));
        if (at >= earlier_.size()) earlier_.resize(at + 1);
        Earlier& e = earlier_[at];
        const std::size_t i = static_cast<std::size_t>(
            std::find(e.bits.begin(), e.bits.end(), bits) - e.bits.begin());
        py::object got = i < e.bits.size() && e.numbers[i]
                             ? e.numbers[i]
                             : py::reinterpret_steal<py::object>(made(PyFloat_FromDouble(v)));
        if (at < kept_.size() && kept_[at].object && !kept_[at].is_text) {
            e.bits[e.next] = kept_[at].bits;
            e.numbers[e.next] = kept_[at].object;
            e.next = (e.next + 1) % e.bits.size();
        }
        return got;
    }

    struct Kept {
        bool is_text = false;
        std::string text;
        std::uint64_t bits = 0;
        py::object object;
        const char* literal = nullptr;  // the text's static address, when it has one
    };
    struct Part {
        std::string signature;
        py::object object;
        std::size_t places = 0, parts = 0;  // the places and parts its making took
    };
    struct ObjectReal {
        std::uint64_t bits = 0;
        std::uint64_t object = 0;  // the object it was given in
        PyObject* number = nullptr;
    };
    struct Earlier {
        std::array<std::uint64_t, 32> bits{};
        std::array<py::object, 32> numbers;
        std::size_t next = 0;
    };
    struct Whole {
        long long value = 0;
        py::object object;
    };
    static constexpr std::size_t kRecentTexts = 16384, kRecentWholes = 16384;

    const bool share_parts_;
    std::vector<Kept> kept_;  // the object last made at each place
    std::size_t place_ = 0;
    std::vector<Part> parts_;  // the part last made at each place of parts
    Signature signature_;      // the values of the part asked for
    std::size_t part_ = 0;
    std::array<ObjectReal, 1024> reals_{};  // the numbers of this object
    std::uint64_t object_ = 0;              // counts the objects made
    std::vector<Whole> wholes_;             // the whole numbers made lately, by their value
    std::vector<Earlier> earlier_;          // the numbers given before at each place
    std::vector<py::object> texts_;         // the texts made lately, by their hash
};

// One table for the module's life; never destroyed, since the interpreter may be gone by then.
PythonObjects& python_objects() {
    static PythonObjects* objects = new PythonObjects;
    return *objects;
}

// (outcome, value, field): the value the calculation's object, a sweep, or the failure's message.
// A message quotes a path as the system has it, which need not be UTF-8: such bytes are
// written as their escapes.
py::tuple failure_tuple(const Answer& a) {
    const py::object message =
        py::reinterpret_steal<py::object>(PythonObjects::made(PyUnicode_DecodeUTF8(
            a.text.data(), static_cast<Py_ssize_t>(a.text.size()), "backslashreplace")));
    return py::make_tuple(static_cast<int>(a.outcome), message, py::str(a.field));
}

// How often a thread waiting for a sweep's rows looks for signals (Ctrl-C) to handle.
constexpr std::chrono::milliseconds kSignalCheck{100};
// While rows keep coming, taking them never waits and so never gives up the interpreter lock;
// a list() or a comprehension over them runs no bytecode either, so the interpreter never asks
// for it. Held this long, the lock is given up for a moment between rows, so that another
// thread (another sweep taking its rows) gets its turn instead of waiting for the whole sweep.
constexpr std::chrono::microseconds kLockTurn{1000};

// A sweep running on its own thread (and its workers), its rows handed to Python in grid order
// as they come. At most a few rows per worker wait to be taken, so memory stays bounded; a
// signal whose handler raises while Python waits for a row (KeyboardInterrupt) stops the sweep:
// no further point starts, the rows begun are dropped, and the exception goes on.
class SweepRun {
public:
    // Starts the sweep of r; a usage error or a data file that cannot be read is `failure`.
    explicit SweepRun(const SweepRequest& r) : csv_(r.csv), objects_(r.share) {
        sw::Base base;
        std::vector<sw::Setting> settings;
        if (Answer a = prepare(r.request, base, settings); a.outcome != Outcome::ok) {
            failure = std::move(a);
            return;
        }
        // Points one by one are grids of one point each.
        const char* axes_word = r.points.empty() ? "axes" : "points";
        if (r.points.empty()) {
            grids_.resize(1);
            if (trafo::Status st = sw::Grid::Parse(r.axes, grids_[0]); !st) {
                failure = argument_usage(st.message());
                return;
            }
        } else {
            grids_.resize(r.points.size());
            for (std::size_t p = 0; p < r.points.size(); ++p) {
                if (trafo::Status st = sw::Grid::Parse(r.points[p], grids_[p]); !st) {
                    failure = argument_usage(st.message(), axes_word);
                    return;
                }
                const auto& axes = grids_[p].axes();
                const auto& first_axes = grids_[0].axes();
                const bool same = axes.size() == first_axes.size() &&
                                  std::equal(axes.begin(), axes.end(), first_axes.begin(),
                                             [](const sw::Axis& a, const sw::Axis& b) {
                                                 return a.name == b.name;
                                             });
                if (!same) {
                    failure = usage("points: point " + std::to_string(p + 1) +
                                    " does not set the fields of the first, in its order");
                    return;
                }
            }
        }
        for (const sw::Setting& s : settings)
            for (const sw::Axis& a : grids_[0].axes())
                if (s.field.same_as(a)) {
                    failure = argument_usage(trafo::calc_text::say(trafo::calc_text::kSetAndSwept,
                                                                   {s.field.name, a.name}),
                                             axes_word);
                    return;
                }
        sw::Shard shard;
        if (!r.shard.empty())
            if (trafo::Status st = sw::parse_shard(r.shard, shard); !st) {
                failure = argument_usage(st.message());
                return;
            }
        const std::size_t count = r.points.empty() ? grids_[0].size() : grids_.size();
        // Plain names rather than a structured binding: the worker's lambda captures them.
        const std::pair<std::size_t, std::size_t> range = shard.range(count);
        const std::size_t first = range.first, last = range.second;
        control_ = control_of(r.request);
        header_ = sw::csv_header(grids_[0], control_);
        const unsigned jobs = r.jobs > 0 ? r.jobs : sw::default_jobs();
        // Room for the rows of a few milliseconds at least: a thread taking them may wait for the
        // interpreter lock that long while other threads hold it.
        room_ = std::max<std::size_t>(std::size_t{4} * jobs, 256);
        worker_ = std::thread([this, base = std::move(base), first, last, jobs] {
            try {
                sw::run_points(
                    {first, last, jobs, {}},
                    [&](std::size_t i) {
                        // A CSV row travels as its text, a point as itself in the row's place.
                        sw::Point point =
                            sw::compute_point(grid_of(i), base, index_of(i), control_);
                        if (csv_) return sw::Row{sw::csv_row(point, control_), ""};
                        std::lock_guard<std::mutex> lock(mutex_);
                        made_.emplace(i, std::move(point));
                        return sw::Row{std::to_string(i), ""};
                    },
                    [&](const sw::Row& row) {
                        std::unique_lock<std::mutex> lock(mutex_);
                        taken_.wait(lock, [&] { return stopped_ || rows_.size() < room_; });
                        if (stopped_) return false;
                        if (csv_) {
                            rows_.push_back(Ready{row.text, {}});
                        } else {
                            auto node = made_.extract(std::stoul(row.text));
                            rows_.push_back(Ready{{}, std::move(node.mapped())});
                        }
                        ready_.notify_one();
                        return true;
                    });
            } catch (...) {
                const std::lock_guard<std::mutex> lock(mutex_);
                fault_ = std::current_exception();
            }
            std::lock_guard<std::mutex> lock(mutex_);
            finished_ = true;
            ready_.notify_all();
        });
    }

    SweepRun(const SweepRun&) = delete;
    SweepRun& operator=(const SweepRun&) = delete;

    ~SweepRun() {
        py::gil_scoped_release unlocked;
        stop();
    }

    const std::string& header() const { return header_; }

    // The next row's object (the point's dict, or the CSV row's text), or StopIteration; called
    // with the interpreter lock held, which it gives up while it waits.
    py::object next() {
        for (;;) {
            // A loop in C (list(), a comprehension) runs no handlers between the rows: here they
            // run before each row, and every kSignalCheck while none comes.
            if (PyErr_CheckSignals() != 0) {
                {
                    py::gil_scoped_release unlocked;
                    stop();
                }
                throw py::error_already_set();
            }
            std::optional<Ready> row;
            bool finished = false;
            const auto take = [&] {
                if (!rows_.empty()) {
                    row = std::move(rows_.front());
                    rows_.pop_front();
                    taken_.notify_one();
                } else {
                    finished = finished_;
                }
            };
            {
                // A row made already is taken with the interpreter lock held; it is given up only
                // to wait (the sweep's threads never need it while they hold the mutex).
                std::unique_lock<std::mutex> lock(mutex_);
                if (!rows_.empty() || finished_) {
                    take();
                    lock.unlock();
                    if (const auto now = std::chrono::steady_clock::now();
                        now - lock_taken_ >= kLockTurn) {
                        { py::gil_scoped_release unlocked; }
                        lock_taken_ = std::chrono::steady_clock::now();
                    }
                } else {
                    lock.unlock();
                    {
                        py::gil_scoped_release unlocked;
                        lock.lock();
                        ready_.wait_for(lock, kSignalCheck,
                                        [&] { return finished_ || !rows_.empty(); });
                        take();
                        lock.unlock();
                    }
                    lock_taken_ = std::chrono::steady_clock::now();
                }
            }
            if (row) {
                if (csv_) return py::str(row->text);
                return objects_.point(grids_[0], row->point, control_);
            }
            if (finished) {
                {
                    py::gil_scoped_release unlocked;
                    stop();
                }
                if (fault_) std::rethrow_exception(fault_);
                throw py::stop_iteration();
            }
        }
    }

    std::optional<Answer> failure;

private:
    struct Ready {
        std::string text;  // a CSV row
        sw::Point point;   // or a point
    };

    // Ends the sweep, with the interpreter lock given up: no further row is made.
    void stop() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stopped_ = true;
            taken_.notify_all();
        }
        if (worker_.joinable()) worker_.join();
    }

    const sw::Grid& grid_of(std::size_t i) const {
        return grids_.size() == 1 ? grids_[0] : grids_[i];
    }
    std::size_t index_of(std::size_t i) const { return grids_.size() == 1 ? i : 0; }

    bool csv_;
    std::vector<sw::Grid> grids_;  // the grid, or one per point
    trafo::CalcControl control_;
    std::string header_;
    std::thread worker_;
    std::mutex mutex_;
    std::condition_variable ready_, taken_;
    std::deque<Ready> rows_;                 // made, in grid order, waiting to be taken
    std::map<std::size_t, sw::Point> made_;  // points made, until their turn comes
    std::size_t room_ = 1;
    bool stopped_ = false, finished_ = false;
    std::exception_ptr fault_;  // what the sweep's thread threw
    // When this thread last took the interpreter lock back (see kLockTurn).
    std::chrono::steady_clock::time_point lock_taken_ = std::chrono::steady_clock::now();
    PythonObjects objects_;  // the rows' objects, sharing their parts or not
};

Request request_of(const std::optional<py::bytes>& data, std::string core, std::string criterion,
                   std::string material, std::vector<std::pair<std::string, std::string>> set,
                   std::string search, std::optional<std::pair<double, double>> voltages,
                   std::vector<std::pair<std::string, std::string>> winding_options,
                   long max_evaluations) {
    Request r;
    if (data) r.data = std::string(*data);
    r.core = std::move(core);
    r.criterion = std::move(criterion);
    r.material = std::move(material);
    r.set = std::move(set);
    r.search = std::move(search);
    r.voltages = voltages;
    r.winding_options = std::move(winding_options);
    r.max_evaluations = max_evaluations;
    return r;
}

}  // namespace

PYBIND11_MODULE(_core, m) {
    m.doc() = "The calculation and sweeps of trafo-calc; use the package trafo.";
    m.attr("version") = trafo::program_version();
    m.def(
        "calculate",
        [](const std::optional<py::bytes>& data, std::string core, std::string criterion,
           std::string material, std::vector<std::pair<std::string, std::string>> set,
           std::string search, std::optional<std::pair<double, double>> voltages,
           std::vector<std::pair<std::string, std::string>> winding_options, long max_evaluations) {
            const Request r = request_of(data, std::move(core), std::move(criterion),
                                         std::move(material), std::move(set), std::move(search),
                                         voltages, std::move(winding_options), max_evaluations);
            Answer a;
            {
                py::gil_scoped_release unlocked;
                a = calculate(r);
            }
            if (a.outcome != Outcome::ok) return failure_tuple(a);
            return py::make_tuple(static_cast<int>(a.outcome), python_objects().report(*a.report),
                                  py::str(""));
        },
        py::arg("data"), py::arg("core"), py::arg("criterion"), py::arg("material"), py::arg("set"),
        py::arg("search"), py::arg("voltages"), py::arg("winding_options"),
        py::arg("max_evaluations"),
        "(outcome, value, field): the object of one calculation as trafo-calc prints it in "
        "JSON, or the failure's message and the field it names.");
    m.def(
        "rate",
        [](std::string core_text, const std::optional<py::bytes>& catalogue,
           const std::optional<py::bytes>& data, std::string core, std::string criterion,
           std::string material, std::vector<std::pair<std::string, std::string>> set,
           std::string search, std::optional<std::pair<double, double>> voltages,
           std::vector<std::pair<std::string, std::string>> winding_options, long max_evaluations) {
            const Request r = request_of(data, std::move(core), std::move(criterion),
                                         std::move(material), std::move(set), std::move(search),
                                         voltages, std::move(winding_options), max_evaluations);
            std::optional<std::string> file;
            if (catalogue) file = std::string(*catalogue);
            Answer a;
            {
                py::gil_scoped_release unlocked;
                a = rate(r, core_text, file);
            }
            if (a.outcome != Outcome::ok) return failure_tuple(a);
            return py::make_tuple(static_cast<int>(a.outcome),
                                  python_of(trafo::report_json(*a.report)), py::str(""));
        },
        py::arg("core_text"), py::arg("catalogue"), py::arg("data"), py::arg("core"),
        py::arg("criterion"), py::arg("material"), py::arg("set"), py::arg("search"),
        py::arg("voltages"), py::arg("winding_options"), py::arg("max_evaluations"),
        "(outcome, value, field): the object of trafo-calc --rate CORE --format json, or the "
        "failure's message.");
    m.def(
        "rank",
        [](const std::optional<py::bytes>& catalogue, const std::optional<py::bytes>& data,
           std::string core, std::string criterion, std::string material,
           std::vector<std::pair<std::string, std::string>> set, bool csv) {
            const Request r =
                request_of(data, std::move(core), std::move(criterion), std::move(material),
                           std::move(set), "exact", std::nullopt, {}, 0);
            std::optional<std::string> file;
            if (catalogue) file = std::string(*catalogue);
            Answer a;
            std::optional<trafo::RankReport> report;
            {
                py::gil_scoped_release unlocked;
                a = rank(r, file, csv, report);
            }
            if (a.outcome != Outcome::ok) return failure_tuple(a);
            return py::make_tuple(
                static_cast<int>(a.outcome),
                csv ? py::object(py::str(a.text)) : python_of(trafo::rank_json(*report)),
                py::str(""));
        },
        py::arg("catalogue"), py::arg("data"), py::arg("core"), py::arg("criterion"),
        py::arg("material"), py::arg("set"), py::arg("csv"),
        "(outcome, value, field): the object of trafo-calc --rank --format json (or its CSV), "
        "or the failure's message.");
    py::class_<SweepRun>(m, "SweepRun")
        .def_property_readonly("header", &SweepRun::header, "The CSV's header line.")
        .def("__iter__", [](py::object self) { return self; })
        .def("__next__", &SweepRun::next);
    m.def(
        "sweep",
        [](std::vector<std::string> axes, std::vector<std::vector<std::string>> points,
           const std::optional<py::bytes>& data, std::string core, std::string criterion,
           std::string material, std::vector<std::pair<std::string, std::string>> set,
           std::string search, std::optional<std::pair<double, double>> voltages,
           std::vector<std::pair<std::string, std::string>> winding_options, long max_evaluations,
           unsigned jobs, std::string shard, bool csv, bool share) {
            SweepRequest r{request_of(data, std::move(core), std::move(criterion),
                                      std::move(material), std::move(set), std::move(search),
                                      voltages, std::move(winding_options), max_evaluations),
                           std::move(axes),
                           std::move(points),
                           jobs,
                           std::move(shard),
                           csv,
                           share};
            std::unique_ptr<SweepRun> run;
            {
                py::gil_scoped_release unlocked;
                run = std::make_unique<SweepRun>(r);
            }
            if (run->failure) return failure_tuple(*run->failure);
            return py::make_tuple(static_cast<int>(Outcome::ok), py::cast(std::move(run)),
                                  py::str(""));
        },
        py::arg("axes"), py::arg("points"), py::arg("data"), py::arg("core"), py::arg("criterion"),
        py::arg("material"), py::arg("set"), py::arg("search"), py::arg("voltages"),
        py::arg("winding_options"), py::arg("max_evaluations"), py::arg("jobs"), py::arg("shard"),
        py::arg("csv"), py::arg("share"),
        "(outcome, value, field): a running sweep, whose iterator gives its points' objects (or "
        "its CSV rows) in grid order, or the failure's message.");
    m.def(
        "fields",
        [] {
            // (kind, key, English name, unit, Russian label) of every input, bound and result.
            namespace pt = trafo::pictures::plot_texts;
            const auto bare = [](std::string s, char open, char close) {
                if (!s.empty() && s.front() == open && s.back() == close)
                    s = s.substr(1, s.size() - 2);
                return s;
            };
            py::list fields;
            for (int i = 1; i <= 18; ++i) {
                const pt::ParameterText& p = pt::kParameters[static_cast<std::size_t>(i - 1)];
                fields.append(
                    py::make_tuple("input", p.name, p.description, p.unit,
                                   trafo::kParams[static_cast<std::size_t>(i - 1)].label));
            }
            for (std::size_t k = 0; k < 10; ++k) {
                const pt::ParameterText& p = pt::kParameters[18 + k];
                fields.append(py::make_tuple("bound", p.name, p.description, p.unit,
                                             trafo::kBounds[k / 2].heading));
            }
            // The results' names say what the dialog's labels leave to the captions above them.
            static constexpr std::array<const char*, 18> kResultNames = {
                "Optimal working induction",
                "Optimal current density",
                "Relative size X",
                "Relative size Y",
                "Relative size Z",
                "Temperature rise",
                "Specific economic index",
                "Volume of the transformer",
                "Core side am",
                "Core side bm",
                "Window width",
                "Efficiency",
                "Core cross-section",
                "Power loss in the core",
                "Power loss in the windings",
                "Mean turn length of the windings",
                "Mass of the windings",
                "Mass of the core"};
            for (int k = 1; k <= 18; ++k) {
                const std::size_t at = static_cast<std::size_t>(k - 1);
                std::string unit = bare(trafo::result_unit_english(k), '[', ']');
                if (unit.empty() && (k == 14 || k == 15)) unit = "W";  // the losses
                if (unit == "deg") unit = "K";  // a temperature rise, as the inputs' t
                fields.append(py::make_tuple("result", trafo::kResults[at].key, kResultNames[at],
                                             unit, trafo::kResults[at].label));
            }
            return fields;
        },
        "(kind, key, English name, unit, Russian label) of every input, bound and result.");
    m.def(
        "speak_the_locale_language",
        [](const std::string& folder) { trafo_calc::speak_the_locale_language(folder); },
        py::arg("catalogues"),
        "Messages from now on in the language of the locale, as trafo-calc's: Russian under ru_*, "
        "English otherwise, from the catalogues in this folder.");
    m.def(
        "number_text",
        [](const std::string& shown) {
            std::string text;
            const trafo::Status st = trafo::sweep::number_text(shown, text);
            return std::make_pair(text, st ? std::string() : st.message());
        },
        py::arg("shown"),
        "(text, fault): the text a sweep types into a field of 8 characters for the number written "
        "so, the nearest that fits, or why no field holds it.");
}
