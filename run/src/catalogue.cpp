// Standard cores: catalogues, names and dimensions.
#include "run/catalogue.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <map>
#include <stdexcept>
#include <utility>

#include "base/i18n.h"
#include "embedded_tables.h"
#include "run/reference_table.h"
#include "run/texts.h"
#include "text/utf8.h"

namespace trafo {

namespace {

using Kind = ReferenceColumn::Kind;

// Columns of a catalogue, by core type; the first four are the name and the three sizes.
const ReferenceColumn kShellColumns[] = {
    {"name", Kind::text},
    {"a_mm", Kind::positive},
    {"cok_mm", Kind::positive},
    {"h_mm", Kind::positive},
    {"b_mm", Kind::positive, false, false},
    {"source", Kind::text, false, false},
    {"series", Kind::text, false, false},
};
// The order here must match the Column enum and kToroidalSource, because parse_catalogue fetches
// cells by position and not by name.
const ReferenceColumn kToroidalColumns[] = {
    {"name", Kind::text},
    {"od_mm", Kind::positive},
    {"id_mm", Kind::positive},
    {"h_mm", Kind::positive},
    {"source", Kind::text, false, false},
};
enum Column { kName, kSize1, kSize2, kSize3 };
// Positions in the two column arrays above, counted from 0. Moving or inserting a column there
// means changing these as well.
constexpr std::size_t kShellStack = 4, kShellSource = 5, kShellSeries = 6, kToroidalSource = 4;

// Indexed by core type, 1 being toroidal. builtin_catalogue passes the same index on as the type,
// so the order matters.
const char* const kBuiltinFile[2] = {"ei_laminations.csv", "toroidal_cores.csv"};

// A size as a message and a label show it: the fewest digits that read back as it, without an
// exponent where the digits alone do (30, not 3e+01).
std::string shown(double v) {
    // The longest result, a sign, 17 digits, a point and a three-digit exponent, takes 24
    // characters, so 32 is enough.
    char buf[32];
    // Precision grows until the text reads back as exactly v; 17 significant digits are enough for
    // any finite double. For 30, one digit gives "3e+01", which reads back but has an exponent in
    // the plain range, so the loop goes on and two digits give "30".
    for (int digits = 1; digits <= 17; ++digits) {
        std::snprintf(buf, sizeof buf, "%.*g", digits, v);
        double back = 0;
        if (read_decimal(buf, back) && back == v &&
            (std::string_view(buf).find('e') == std::string_view::npos || std::fabs(v) >= 1e15 ||
             std::fabs(v) < 1e-4))
            break;
    }
    return buf;
}

// The name with blanks left out and Latin and Cyrillic capitals made small.
std::u32string folded(std::string_view name) {
    std::u32string out;
    for (char32_t c : text::DecodeUtf8(name)) {
        if (c == U' ' || c == U'\t') continue;
        // Capitals of both alphabets stand 32 code points below their small letters. U+0401 lies
        // outside the Cyrillic run, so it is mapped on its own below.
        if (c >= U'A' && c <= U'Z') c += 32;
        if (c >= U'\u0410' && c <= U'\u042F') c += 32;
        if (c == U'\u0401') c = U'\u0451';
        out += c;
    }
    return out;
}

// Levenshtein distance: the fewest insertions, deletions and replacements that turn a into b. It
// works on code points, so a Cyrillic letter counts as one edit and not as two bytes. One row is
// enough: after pass i, row[j] is the distance between the first i characters of a and the first j
// of b.
std::size_t edit_distance(const std::u32string& a, const std::u32string& b) {
    std::vector<std::size_t> row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        // Holds the previous pass's value for j - 1, which the update of row[j - 1] has already
        // overwritten when it is needed.
        std::size_t diagonal = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t up = row[j];
            // The three candidates are a deletion, an insertion, and a replacement that costs
            // nothing when the characters agree. For "ab" against "b" the row goes from 0 1 to 1 1
            // to 2 1, so the distance is 1.
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] != b[j - 1])});
            diagonal = up;
        }
    }
    return row[b.size()];
}

}  // namespace

// An unnamed core is shown in the NAME=VALUE form that parse_core_dimensions reads. The stack is
// given only when there is exactly one, since with several no single b describes the core.
std::string Core::label() const {
    if (!name.empty()) return name;
    if (type == 1) return "od=" + shown(od_mm) + ",id=" + shown(id_mm) + ",h=" + shown(h_mm);
    std::string s = "a=" + shown(a_mm) + ",cok=" + shown(cok_mm) + ",h=" + shown(h_mm);
    if (stacks_mm.size() == 1) s += ",b=" + shown(stacks_mm[0]);
    return s;
}

// Turns table rows into cores, folding rows that differ only in the stack into one core. The
// result is built in a local catalogue, so out stays as it was when a row is refused.
Status parse_catalogue(std::string_view bytes, const std::string& name, std::uint8_t type,
                       Catalogue& out) {
    const bool toroidal = type == 1;
    const std::span<const ReferenceColumn> columns =
        toroidal ? std::span<const ReferenceColumn>(kToroidalColumns)
                 : std::span<const ReferenceColumn>(kShellColumns);
    ReferenceTable t;
    if (Status st = parse_reference_table(bytes, name, columns, t); !st) return st;

    Catalogue c;
    c.name = name;
    c.type = type;
    std::map<std::string, std::size_t> first_row;  // by name: the row it first stands on
    for (std::size_t row = 0; row < t.rows(); ++row) {
        const double s1 = t.number(row, kSize1), s2 = t.number(row, kSize2),
                     s3 = t.number(row, kSize3);
        // Equal diameters are refused too, as they would leave a ring with no width.
        if (toroidal && s2 >= s1)
            return t.refuse(row, kSize2,
                            base::format(base::tr("the inner diameter {1} is not below the outer "
                                                  "one, {2}."),
                                         {shown(s2), shown(s1)}));
        // The type is tested first because index 4 is the stack only in a shell table; in a
        // toroidal one it is the source.
        const bool has_stack = !toroidal && t.filled(row, kShellStack);
        const double stack = has_stack ? t.number(row, kShellStack) : 0;
        const std::string& core_name = t.text(row, kName);
        if (const auto seen = first_row.find(core_name); seen != first_row.end()) {
            // Another stack of the same lamination, or a second core of one name.
            Core& same = c.cores[seen->second];
            // A repeated name is accepted only for a shell core whose first row had a stack too,
            // with exactly equal sizes and a stack not yet listed. After a row with b=20, the same
            // lamination with b=16 makes the stacks 16, 20, while a second b=20 is refused.
            const bool another_stack = !toroidal && has_stack && !same.stacks_mm.empty() &&
                                       same.a_mm == s1 && same.cok_mm == s2 && same.h_mm == s3 &&
                                       std::find(same.stacks_mm.begin(), same.stacks_mm.end(),
                                                 stack) == same.stacks_mm.end();
            if (!another_stack)
                return t.refuse(
                    row, kName,
                    base::format(base::tr("the name {1} is already given to a core above."),
                                 {in_quotes(core_name)}));
            // Inserting at the upper bound keeps the stacks ascending whatever the order of the
            // rows. Source and series stay those of the first row.
            same.stacks_mm.insert(
                std::upper_bound(same.stacks_mm.begin(), same.stacks_mm.end(), stack), stack);
            continue;
        }
        Core core;
        core.name = core_name;
        core.type = type;
        if (toroidal) {
            core.od_mm = s1, core.id_mm = s2, core.h_mm = s3;
            core.source = t.text(row, kToroidalSource);
        } else {
            core.a_mm = s1, core.cok_mm = s2, core.h_mm = s3;
            if (has_stack) core.stacks_mm.push_back(stack);
            core.source = t.text(row, kShellSource);
            core.series = t.text(row, kShellSeries);
        }
        // Taken before the push, the size is the index the core is about to get. An index stays
        // valid when the vector reallocates, where a pointer would not.
        first_row.emplace(core_name, c.cores.size());
        c.cores.push_back(std::move(core));
    }
    out = std::move(c);
    return Status::Ok();
}

Status read_catalogue(const std::string& path, std::uint8_t type, Catalogue& out) {
    std::string bytes;
    if (Status st = read_table_bytes(path, bytes); !st) return st;
    return parse_catalogue(bytes, path, type, out);
}

// Both tables are parsed together on the first call and kept until the program ends, so the
// reference and pointers to its cores can be held. If parsing throws, nothing is kept and the next
// call tries again.
const Catalogue& builtin_catalogue(std::uint8_t type) {
    // The tables' test reads every row of them, so a refusal here is a fault of the build.
    static const std::array<Catalogue, 2> catalogues = [] {
        std::array<Catalogue, 2> c;
        for (std::uint8_t k = 0; k < 2; ++k)
            if (Status st =
                    parse_catalogue(embedded::table(kBuiltinFile[k]), kBuiltinFile[k], k, c[k]);
                !st)
                throw std::logic_error(st.message());
        return c;
    }();
    return catalogues[type == 1 ? 1 : 0];
}

// An exact match anywhere wins over a folded one, even one that stands earlier. The pointer
// returned leads into the catalogue and lasts only as long as its cores are unchanged. On a match,
// nearest is left untouched.
const Core* find_core(const Catalogue& catalogue, std::string_view name,
                      std::vector<std::string>* nearest) {
    for (const Core& c : catalogue.cores)
        if (c.name == name) return &c;
    const std::u32string wanted = folded(name);
    for (const Core& c : catalogue.cores)
        if (folded(c.name) == wanted) return &c;
    if (nearest) {
        std::vector<std::pair<std::size_t, std::size_t>> by_distance;  // distance, index
        for (std::size_t i = 0; i < catalogue.cores.size(); ++i)
            by_distance.emplace_back(edit_distance(wanted, folded(catalogue.cores[i].name)), i);
        // A stable sort leaves names at equal distance in catalogue order, so the suggestions are
        // predictable.
        std::stable_sort(by_distance.begin(), by_distance.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        nearest->clear();
        for (std::size_t i = 0; i < by_distance.size() && i < 3; ++i)
            nearest->push_back(catalogue.cores[by_distance[i].second].name);
    }
    return nullptr;
}

bool gives_dimensions(std::string_view text) { return text.find('=') != std::string_view::npos; }

// Items may come in any order with spaces around names and values. Only a complete, valid set
// reaches out.
Status parse_core_dimensions(std::string_view text, std::uint8_t type, Core& out) {
    const bool toroidal = type == 1;
    const char* const shell_names[] = {"a", "cok", "h", "b"};
    const char* const ring_names[] = {"od", "id", "h"};
    const std::span<const char* const> names = toroidal ? std::span<const char* const>(ring_names)
                                                        : std::span<const char* const>(shell_names);
    const std::string listed = toroidal ? "od, id, h" : "a, cok, h, b";
    // Both arrays share the index of names. A ring has three names, so slot 3 is filled only for a
    // shell core's b.
    double value[4] = {0, 0, 0, 0};
    bool given[4] = {false, false, false, false};
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = text.find(',', start);
        // For the last item comma is npos, and the oversized length takes the rest of the text. An
        // empty text or a trailing comma yields an empty item, which is refused below as an
        // unknown dimension.
        std::string_view item = text.substr(start, comma - start);
        const std::size_t eq = item.find('=');
        const auto trim = [](std::string_view s) {
            const std::size_t b = s.find_first_not_of(' ');
            return b == std::string_view::npos ? std::string_view()
                                               : s.substr(b, s.find_last_not_of(' ') - b + 1);
        };
        // Without an equals sign the whole item becomes the key, so a bare "a" would match a name;
        // the check on eq below still refuses it.
        const std::string_view key = trim(item.substr(0, eq));
        std::size_t k = 0;
        while (k < names.size() && key != names[k]) ++k;
        if (eq == std::string_view::npos || k == names.size())
            return Status::Error(base::format(
                base::tr("{1} is not one of the dimensions {2}, written NAME=VALUE in mm."),
                {in_quotes(std::string(trim(item))), listed}));
        if (given[k])
            return Status::Error(
                base::format(base::tr("the dimension {1} is given twice."), {names[k]}));
        const std::string_view v = trim(item.substr(eq + 1));
        // Negating the comparison, rather than testing for <= 0, also turns away a NaN.
        if (!read_decimal(v, value[k]) || !(value[k] > 0))
            return Status::Error(base::format(
                base::tr("the dimension {1} must be a positive number of millimetres, not {2}."),
                {names[k], in_quotes(std::string(v))}));
        given[k] = true;
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    // The first three names are required for both types; b, at index 3, is optional.
    for (std::size_t k = 0; k < 3; ++k)
        if (!given[k])
            return Status::Error(base::format(
                toroidal ? base::tr("the dimension {1} is missing: give od, id and h.")
                         : base::tr("the dimension {1} is missing: give a, cok and h, and b for "
                                    "a given stack."),
                {names[k]}));
    Core c;
    c.type = type;
    if (toroidal) {
        if (value[1] >= value[0])
            return Status::Error(
                base::format(base::tr("the inner diameter {1} is not below the outer one, {2}."),
                             {shown(value[1]), shown(value[0])}));
        c.od_mm = value[0], c.id_mm = value[1], c.h_mm = value[2];
    } else {
        c.a_mm = value[0], c.cok_mm = value[1], c.h_mm = value[2];
        if (given[3]) c.stacks_mm.push_back(value[3]);
    }
    out = std::move(c);
    return Status::Ok();
}

}  // namespace trafo
