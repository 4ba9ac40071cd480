// The extension trafo._core: one calculation or a sweep as trafo-calc makes them, from a data file
// (or the dialogs' defaults), the options and fields set by name, answered with the objects of the
// JSON the batch command prints, made into Python objects here, or with its CSV text. The package
// trafo (trafo/__init__.py) checks the arguments' types and turns the failures into its
// exceptions. The argument errors found here are worded in English, as Python's own are.
//
// The calculation runs without the interpreter lock, on the calling thread with that thread's own
// numeric module state (or on a sweep's workers, each with its own), so Python threads calculate
// side by side.
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "run/calculation.h"
#include "run/datafile.h"
#include "run/defaults.h"
#include "run/records.h"
#include "run/windings.h"
#include "tools/calc_texts.h"
#include "tools/language.h"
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
    std::string text;             // the CSV text, or the message
    nlohmann::ordered_json json;  // what trafo-calc prints as JSON
    std::string field;            // the field a refusal names, by its sweep name; empty for none
};

Answer usage(std::string message) { return {Outcome::usage, std::move(message), {}, ""}; }

// What every calculation of a request starts from, as trafo-calc's command line gives it.
struct Request {
    std::optional<std::string> data;  // the data file's path (bytes as the system has them)
    std::string core, criterion, material;
    std::vector<std::pair<std::string, std::string>> set;  // field texts by their sweep names
    std::string search;                                    // --search: exact or thorough
    std::optional<std::pair<double, double>> voltages;     // --voltages U1,U2
    long max_evaluations = 0;                              // 0: no limit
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
    for (const auto& [name, text] : r.set) {
        if (name.find('=') != std::string::npos)
            return usage("set: \"" + name + "\" is not the name of a field");
        sw::Setting s;
        if (trafo::Status st = sw::parse_setting(name + "=" + text, s); !st)
            return usage(st.message());
        settings.push_back(std::move(s));
    }
    if (r.data)
        if (trafo::Status st = trafo::read_input_file(*r.data, design.par, design.bound); !st)
            return {Outcome::refused, st.message(), {}, ""};
    trafo::fill_default_params(design.par);
    trafo::fill_default_bounds(design.bound);
    if (trafo::Status st = sw::apply_settings(settings, design); !st) return usage(st.message());
    return {};
}

trafo::CalcControl control_of(const Request& r) {
    trafo::CalcControl control;
    control.max_evaluations = r.max_evaluations;
    control.search = r.search == "thorough" ? trafo::Search::thorough : trafo::Search::exact;
    if (r.voltages) control.voltages = trafo::Voltages{r.voltages->first, r.voltages->second};
    return control;
}

// One calculation: trafo-calc --format json.
Answer calculate(const Request& r) {
    sw::Base base;
    std::vector<sw::Setting> settings;
    if (Answer a = prepare(r, base, settings); a.outcome != Outcome::ok) return a;
    trafo::set_options(base.options);
    if (trafo::Test(base.bound))
        return {Outcome::induction_range,
                sw::induction_message(base.bound, base.options),
                {},
                sw::field_name({trafo::FieldRef::Record::bound, 2})};
    trafo::TRes res;
    trafo::CalcReport report;
    trafo::FieldRef field;
    if (trafo::Status st = trafo::Equals(base.par, base.bound, res, &report, control_of(r), &field);
        !st)
        return {Outcome::refused, st.message(), {}, sw::field_name(field)};
    return {Outcome::ok, "", trafo::report_json(report), ""};
}

struct SweepRequest {
    Request request;
    std::vector<std::string> axes;  // the texts of trafo-calc's --sweep
    unsigned jobs = 0;              // 0: every core
    std::string shard;              // "K/N", or empty for the whole grid
    bool csv = false;               // the CSV instead of the JSON array
};

// A sweep: trafo-calc --sweep ... --format json (compact) or csv. A refused point keeps its row.
Answer sweep(const SweepRequest& r) {
    sw::Base base;
    std::vector<sw::Setting> settings;
    if (Answer a = prepare(r.request, base, settings); a.outcome != Outcome::ok) return a;
    sw::Grid grid;
    if (trafo::Status st = sw::Grid::Parse(r.axes, grid); !st) return usage(st.message());
    for (const sw::Setting& s : settings)
        for (const sw::Axis& a : grid.axes())
            if (s.field.same_as(a))
                return usage(
                    trafo::calc_text::say(trafo::calc_text::kSetAndSwept, {s.field.name, a.name}));
    sw::Shard shard;
    if (!r.shard.empty())
        if (trafo::Status st = sw::parse_shard(r.shard, shard); !st) return usage(st.message());
    const auto [first, last] = shard.range(grid.size());
    const trafo::CalcControl control = control_of(r.request);
    const unsigned jobs = r.jobs > 0 ? r.jobs : sw::default_jobs();
    // A CSV row travels to the output as its text, in grid order; a JSON row as its object, put
    // in its place by the worker that made it.
    Answer a;
    if (r.csv) a.text = sw::csv_header(grid, control);
    nlohmann::ordered_json::array_t objects(r.csv ? 0 : last - first);
    sw::run_points(
        {first, last, jobs, {}},
        [&](std::size_t i) {
            const sw::Point point = sw::compute_point(grid, base, i, control);
            if (r.csv) return sw::Row{sw::csv_row(point, control), ""};
            objects[i - first] = sw::point_json(grid, point, control);
            return sw::Row{};
        },
        [&](const sw::Row& row) {
            a.text += row.text;
            return true;
        });
    if (!r.csv) a.json = std::move(objects);
    return a;
}

// Python objects of a JSON value. Texts repeat from one calculation to the next, at the same
// places (every key and label, most unit and option texts), so the text made at each place is
// kept and given again while the next calculation has the same one there: that keeps the time a
// result holds the interpreter lock short, which is what limits threads calculating at once.
// Called with the lock held, as the texts kept need.
class PythonObjects {
public:
    using json = nlohmann::ordered_json;

    // A sweep's points each start from the first place again.
    py::object of(const json& j) {
        if (!j.is_array()) {
            place_ = 0;
            return py::reinterpret_steal<py::object>(make(j));
        }
        const json::array_t& items = j.get_ref<const json::array_t&>();
        py::object l = py::reinterpret_steal<py::object>(
            made(PyList_New(static_cast<Py_ssize_t>(items.size()))));
        for (std::size_t i = 0; i < items.size(); ++i) {
            place_ = 0;
            PyList_SET_ITEM(l.ptr(), static_cast<Py_ssize_t>(i), make(items[i]));
        }
        return l;
    }

private:
    static constexpr std::size_t kPlaces = 4096;

    // A new reference; throws when the interpreter could not make the object.
    static PyObject* made(PyObject* o) {
        if (!o) throw py::error_already_set();
        return o;
    }

    PyObject* make(const json& j) {
        using T = json::value_t;
        switch (j.type()) {
            case T::object: {
                py::object d = py::reinterpret_steal<py::object>(made(PyDict_New()));
                for (const auto& [key, value] : j.get_ref<const json::object_t&>()) {
                    const py::object k = text(key),
                                     v = py::reinterpret_steal<py::object>(make(value));
                    if (PyDict_SetItem(d.ptr(), k.ptr(), v.ptr()) != 0)
                        throw py::error_already_set();
                }
                return d.release().ptr();
            }
            case T::array: {
                const json::array_t& items = j.get_ref<const json::array_t&>();
                py::object l = py::reinterpret_steal<py::object>(
                    made(PyList_New(static_cast<Py_ssize_t>(items.size()))));
                for (std::size_t i = 0; i < items.size(); ++i)
                    PyList_SET_ITEM(l.ptr(), static_cast<Py_ssize_t>(i), make(items[i]));
                return l.release().ptr();
            }
            case T::string:
                return text(j.get_ref<const std::string&>()).release().ptr();
            case T::boolean:
                return made(PyBool_FromLong(j.get<bool>()));
            case T::number_integer:
                return made(PyLong_FromLongLong(j.get<std::int64_t>()));
            case T::number_unsigned:
                return made(PyLong_FromUnsignedLongLong(j.get<std::uint64_t>()));
            case T::number_float:
                return made(PyFloat_FromDouble(j.get<double>()));
            case T::null:
            case T::discarded:
            case T::binary:
                break;
        }
        return py::none().release().ptr();
    }

    py::object text(const std::string& s) {
        const std::size_t at = place_++;
        if (at < kept_.size() && kept_[at].first == s) return kept_[at].second;
        py::str made_now(s);
        if (at < kept_.size())
            kept_[at] = {s, made_now};
        else if (at == kept_.size() && at < kPlaces)
            kept_.emplace_back(s, made_now);
        return made_now;
    }

    std::vector<std::pair<std::string, py::object>> kept_;  // the text last made at each place
    std::size_t place_ = 0;
};

// One table for the module's life; never destroyed, since the interpreter may be gone by then.
PythonObjects& python_objects() {
    static PythonObjects* objects = new PythonObjects;
    return *objects;
}

// (outcome, value, field): the value the JSON or CSV text, or the failure's message.
py::tuple answer_tuple(const Answer& a) {
    const py::object value = a.json.is_null() ? py::str(a.text) : python_objects().of(a.json);
    return py::make_tuple(static_cast<int>(a.outcome), value, py::str(a.field));
}

Request request_of(const std::optional<py::bytes>& data, std::string core, std::string criterion,
                   std::string material, std::vector<std::pair<std::string, std::string>> set,
                   std::string search, std::optional<std::pair<double, double>> voltages,
                   long max_evaluations) {
    Request r;
    if (data) r.data = std::string(*data);
    r.core = std::move(core);
    r.criterion = std::move(criterion);
    r.material = std::move(material);
    r.set = std::move(set);
    r.search = std::move(search);
    r.voltages = voltages;
    r.max_evaluations = max_evaluations;
    return r;
}

}  // namespace

PYBIND11_MODULE(_core, m) {
    m.doc() = "The calculation and sweeps of trafo-calc; use the package trafo.";
    m.def(
        "calculate",
        [](const std::optional<py::bytes>& data, std::string core, std::string criterion,
           std::string material, std::vector<std::pair<std::string, std::string>> set,
           std::string search, std::optional<std::pair<double, double>> voltages,
           long max_evaluations) {
            const Request r =
                request_of(data, std::move(core), std::move(criterion), std::move(material),
                           std::move(set), std::move(search), voltages, max_evaluations);
            Answer a;
            {
                py::gil_scoped_release unlocked;
                a = calculate(r);
            }
            return answer_tuple(a);
        },
        py::arg("data"), py::arg("core"), py::arg("criterion"), py::arg("material"), py::arg("set"),
        py::arg("search"), py::arg("voltages"), py::arg("max_evaluations"),
        "(outcome, value, field): the object of one calculation as trafo-calc prints it in "
        "JSON, or the failure's message and the field it names.");
    m.def(
        "sweep",
        [](std::vector<std::string> axes, const std::optional<py::bytes>& data, std::string core,
           std::string criterion, std::string material,
           std::vector<std::pair<std::string, std::string>> set, std::string search,
           std::optional<std::pair<double, double>> voltages, long max_evaluations, unsigned jobs,
           std::string shard, bool csv) {
            SweepRequest r{
                request_of(data, std::move(core), std::move(criterion), std::move(material),
                           std::move(set), std::move(search), voltages, max_evaluations),
                std::move(axes), jobs, std::move(shard), csv};
            Answer a;
            {
                py::gil_scoped_release unlocked;
                a = sweep(r);
            }
            return answer_tuple(a);
        },
        py::arg("axes"), py::arg("data"), py::arg("core"), py::arg("criterion"),
        py::arg("material"), py::arg("set"), py::arg("search"), py::arg("voltages"),
        py::arg("max_evaluations"), py::arg("jobs"), py::arg("shard"), py::arg("csv"),
        "(outcome, value, field): the list of a sweep's objects or its CSV text, or the "
        "failure's message.");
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
