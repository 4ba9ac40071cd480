// The one reader of the reference tables' CSV files.
#include "run/reference_table.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <utility>

#include "base/i18n.h"
#include "run/file_writer.h"
#include "run/texts.h"
#include "text/utf8.h"

namespace trafo {

namespace {

// A table of cores or wires is a few tens of kilobytes; anything far larger is some other file.
constexpr std::size_t kMaxTableSize = std::size_t{16} << 20;

std::string_view trim(std::string_view s) {
    const std::size_t b = s.find_first_not_of(" \t");
    // An empty or all-blank string has no first character to keep; passing npos on to substr would
    // throw. For " ab " b is 1 and the last kept index is 2, so the length is 2 - 1 + 1 = 2.
    if (b == std::string_view::npos) return {};
    return s.substr(b, s.find_last_not_of(" \t") - b + 1);
}

// Gives the start of a message only; the callers' formats put the comma and the rest after it.
std::string on_line(const std::string& name, int line) {
    return base::format(base::tr("In the file {1} on line {2}"),
                        {in_quotes(name), std::to_string(line)});
}

// Splits one line into its cells; false when a quoted cell is not closed or text follows its
// closing quote.
bool split_cells(std::string_view line, std::vector<std::string>& cells) {
    cells.clear();
    std::size_t i = 0;
    for (;;) {
        // The blanks are skipped only to see whether the cell opens with a quote. An unquoted cell
        // is still cut from i, and a quote further inside it is an ordinary character.
        std::size_t start = i;
        while (start < line.size() && (line[start] == ' ' || line[start] == '\t')) ++start;
        if (start < line.size() && line[start] == '"') {
            std::string cell;
            std::size_t k = start + 1;
            for (;; ++k) {
                if (k >= line.size()) return false;
                if (line[k] != '"') {
                    cell += line[k];
                } else if (k + 1 < line.size() && line[k + 1] == '"') {
                    // A doubled quote stands for one quote: "a ""b"", c" gives the single cell a
                    // "b", c, comma included. The extra step of k keeps the second quote from
                    // being taken as the closing one.
                    cell += '"';
                    ++k;
                } else {
                    break;
                }
            }
            ++k;  // past the closing quote
            while (k < line.size() && (line[k] == ' ' || line[k] == '\t')) ++k;
            if (k < line.size() && line[k] != ',') return false;
            // Blanks at the ends go even from inside the quotes, so quoting does not preserve
            // them.
            cells.push_back(std::string(trim(cell)));
            if (k >= line.size()) return true;
            // A comma at the very end leaves i equal to the line's size. The next pass then adds
            // an empty cell, so "a," has two cells, as a row with an empty last column must.
            i = k + 1;
        } else {
            const std::size_t comma = line.find(',', i);
            cells.push_back(std::string(trim(line.substr(i, comma - i))));
            if (comma == std::string_view::npos) return true;
            i = comma + 1;
        }
    }
}

}  // namespace

// Reads the whole of s or fails, leaving value as it was. from_chars ignores the locale and skips
// no blanks, so callers trim first, and an empty string fails.
bool read_decimal(std::string_view s, double& value) {
    if (!s.empty() && s.front() == '+') {
        s.remove_prefix(1);
        // from_chars takes a minus but no plus, so the plus is removed by hand. Without this test
        // "+-5" would then read as -5.
        if (!s.empty() && (s.front() == '+' || s.front() == '-')) return false;
    }
    double v = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // The end check refuses trailing text such as "5mm"; isfinite refuses "inf" and "nan", which
    // from_chars accepts.
    if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(v)) return false;
    value = v;
    return true;
}

// column is a position in the list of columns asked for, not in the file; where_ turns it into the
// file's position. An optional column the file lacks reads as empty, and the static string keeps
// the returned reference valid.
const std::string& ReferenceTable::text(std::size_t row, std::size_t column) const {
    static const std::string kEmpty;
    const std::size_t at = where_[column];
    return at == kAbsent ? kEmpty : rows_[row][at];
}

// Builds the error for one cell, naming the line in the file and the column counted from 1. The
// column must be one that the header has, because its position indexes header_.
Status ReferenceTable::refuse(std::size_t row, std::size_t column,
                              const std::string& reason) const {
    const std::size_t at = where_[column];
    return Status::Error(
        base::format(base::tr("{1}, column {2} ({3}): {4}"),
                     {on_line(name_, lines_[row]), std::to_string(at + 1), header_[at], reason}));
}

// Builds the table in a local t and moves it to out at the end, so a refused file leaves out
// untouched. The first line that is neither blank nor a comment is the header; each later one is a
// row with as many cells.
Status parse_reference_table(std::string_view bytes, const std::string& name,
                             std::span<const ReferenceColumn> columns, ReferenceTable& out) {
    if (!text::IsValidUtf8(bytes))
        return Status::Error(
            base::format(base::tr("The file {1} is not UTF-8 text."), {in_quotes(name)}));
    // The byte order mark would otherwise become part of the first column's name, and that column
    // would not be found.
    if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);

    ReferenceTable t;
    t.name_ = name;
    bool have_header = false;
    std::vector<std::string> cells;
    int line_no = 0;
    while (!bytes.empty()) {
        // Blank and comment lines are counted too, so that messages give the line number an editor
        // shows.
        ++line_no;
        const std::size_t end = bytes.find_first_of("\r\n");
        const std::string_view line = bytes.substr(0, end);
        if (end == std::string_view::npos) {
            bytes = {};
        } else {
            // A CR, an LF or the pair ends a line. The pair must go in one step, or each CRLF
            // would count as two lines. As lines are cut before cells, a quoted cell cannot span
            // lines.
            const bool crlf =
                bytes[end] == '\r' && end + 1 < bytes.size() && bytes[end + 1] == '\n';
            bytes.remove_prefix(end + (crlf ? 2 : 1));
        }
        const std::string_view content = trim(line);
        if (content.empty() || content.front() == '#') continue;
        if (!split_cells(line, cells))
            return Status::Error(base::format(
                base::tr("{1}, a quoted cell is not closed, or text follows its closing quote."),
                {on_line(name, line_no)}));
        if (!have_header) {
            have_header = true;
            // Names must be unique for the search below to have one answer. Two empty names count
            // as a repeat as well.
            for (std::size_t i = 0; i < cells.size(); ++i)
                for (std::size_t k = 0; k < i; ++k)
                    if (cells[k] == cells[i])
                        return Status::Error(
                            base::format(base::tr("{1}, the header names the column {2} twice."),
                                         {on_line(name, line_no), in_quotes(cells[i])}));
            t.header_ = cells;
            // Fills where_ in the order of columns, so the file may order its columns freely and
            // have others besides. An absent optional column is kept as kAbsent.
            for (const ReferenceColumn& c : columns) {
                std::size_t at = ReferenceTable::kAbsent;
                for (std::size_t k = 0; k < cells.size(); ++k)
                    if (cells[k] == c.name) at = k;
                if (at == ReferenceTable::kAbsent && c.required)
                    return Status::Error(
                        base::format(base::tr("{1}, the header has no column {2}."),
                                     {on_line(name, line_no), in_quotes(c.name)}));
                t.where_.push_back(at);
            }
            continue;
        }
        if (cells.size() != t.header_.size())
            return Status::Error(
                base::format(base::tr("{1}, the row has {2} cells where the header has {3}."),
                             {on_line(name, line_no), std::to_string(cells.size()),
                              std::to_string(t.header_.size())}));
        // The row and its line number go in before the cells are checked, because text and refuse
        // look them up by row.
        t.rows_.push_back(cells);
        t.lines_.push_back(line_no);
        const std::size_t row = t.rows_.size() - 1;
        for (std::size_t c = 0; c < columns.size(); ++c) {
            const ReferenceColumn& col = columns[c];
            const std::string& cell = t.text(row, c);
            double value = 0;
            if (t.where_[c] != ReferenceTable::kAbsent) {
                // An empty cell passes where the column need not be filled; its number is then 0.
                if (cell.empty() && col.filled)
                    return t.refuse(row, c, base::tr("the cell is empty."));
                if (!cell.empty() && col.kind != ReferenceColumn::Kind::text) {
                    if (!read_decimal(cell, value))
                        return t.refuse(
                            row, c,
                            base::format(base::tr("{1} is not a number."), {in_quotes(cell)}));
                    // A positive column refuses 0 as well as negative numbers.
                    if (col.kind == ReferenceColumn::Kind::positive && !(value > 0))
                        return t.refuse(
                            row, c,
                            base::format(base::tr("{1} is not above 0."), {in_quotes(cell)}));
                }
            }
            // One number is stored for each column asked for, even for text, empty or absent
            // cells, so numbers_ keeps a fixed count per row, row after row.
            t.numbers_.push_back(value);
        }
    }
    if (!have_header)
        return Status::Error(
            base::format(base::tr("The file {1} has no header row."), {in_quotes(name)}));
    out = std::move(t);
    return Status::Ok();
}

// Reads a regular file of at most 16 MB whole; out changes only on success. Every path after a
// successful open reaches the one close below.
Status read_table_bytes(const std::string& path, std::string& out) {
    // O_NONBLOCK keeps the open from waiting for a writer when the path is a named pipe; the type
    // check below then refuses it.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return Status::Error(base::format(base::tr("Could not open the file {1}: {2}."),
                                          {in_quotes(path), system_reason(errno)}));
    struct stat st;
    std::string bytes;
    Status result = Status::Ok();
    // The check is made on the open descriptor, not the path, so it concerns the very file that is
    // read.
    if (::fstat(fd, &st) != 0) {
        result = Status::Error(base::format(base::tr("Could not read the file {1}: {2}."),
                                            {in_quotes(path), system_reason(errno)}));
    } else if (!S_ISREG(st.st_mode)) {
        result = Status::Error(
            base::format(base::tr("The file {1} is not read: it is a {2}, not a regular file."),
                         {in_quotes(path), kind_of_file(st.st_mode)}));
    } else if (static_cast<std::size_t>(st.st_size) > kMaxTableSize) {
        result = Status::Error(base::format(
            base::tr("The file {1} is too large for a table (over 16 MB)."), {in_quotes(path)}));
    } else {
        char chunk[16384];
        for (;;) {
            const ssize_t got = ::read(fd, chunk, sizeof chunk);
            // A signal that interrupts the read is no failure; the same read is tried again.
            if (got < 0 && errno == EINTR) continue;
            if (got < 0) {
                result = Status::Error(base::format(base::tr("Could not read the file {1}: {2}."),
                                                    {in_quotes(path), system_reason(errno)}));
                break;
            }
            if (got == 0) break;
            bytes.append(chunk, static_cast<std::size_t>(got));
            // The size is checked again while reading, as the file may have grown since fstat.
            if (bytes.size() > kMaxTableSize) {
                result = Status::Error(
                    base::format(base::tr("The file {1} is too large for a table (over 16 MB)."),
                                 {in_quotes(path)}));
                break;
            }
        }
    }
    ::close(fd);
    if (result) out = std::move(bytes);
    return result;
}

// The path doubles as the table's name in the messages of the parser.
Status read_reference_table(const std::string& path, std::span<const ReferenceColumn> columns,
                            ReferenceTable& out) {
    std::string bytes;
    if (Status st = read_table_bytes(path, bytes); !st) return st;
    return parse_reference_table(bytes, path, columns, out);
}

}  // namespace trafo
