// Reference tables (cores, wires, …): CSV files of UTF-8 text with a header row of column names,
// read by one reader. A caller names the columns it uses and what each must hold; other columns
// are kept as texts and otherwise ignored. A refusal names the file, the line and the column, and
// a file with one bad row is refused whole: nothing is read from it.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "run/status.h"

namespace trafo {

// What one column a caller uses must hold.
struct ReferenceColumn {
    enum class Kind {
        text,      // any text
        number,    // a finite decimal number ("1.5", "-2", "1e-3"; blanks around it allowed)
        positive,  // a number above 0
    };
    const char* name;
    Kind kind = Kind::text;
    bool required = true;  // the header must have this column
    bool filled = true;    // every row must have a value in it (an empty cell is refused)
};

// The rows of one table. Row and column indices are 0-based; a column index is the position of
// the caller's ReferenceColumn in the list it was read with.
class ReferenceTable {
public:
    // The name of the file in messages.
    const std::string& name() const { return name_; }
    std::size_t rows() const { return rows_.size(); }
    // Whether the header has the column (an optional one may be absent).
    bool has_column(std::size_t column) const { return where_[column] != kAbsent; }
    // The cell's text, with the blanks around it and any CSV quotes taken off; empty when the
    // cell or its column is absent.
    const std::string& text(std::size_t row, std::size_t column) const;
    // Whether the cell holds a value (a number column: the number was read).
    bool filled(std::size_t row, std::size_t column) const { return !text(row, column).empty(); }
    // The number read from a number or positive column; 0 for an empty cell.
    double number(std::size_t row, std::size_t column) const {
        return numbers_[row * where_.size() + column];
    }
    // The line of the file the row stands on (1 is the header).
    int line(std::size_t row) const { return lines_[row]; }

    // A refusal of the cell in the reader's words, for a check of the caller's own (a duplicate
    // name, an inner diameter not below the outer): "In the file F on line L, column C (name):
    // reason".
    Status refuse(std::size_t row, std::size_t column, const std::string& reason) const;

private:
    friend Status parse_reference_table(std::string_view, const std::string&,
                                        std::span<const ReferenceColumn>, ReferenceTable&);
    static constexpr std::size_t kAbsent = static_cast<std::size_t>(-1);

    std::string name_;
    std::vector<std::string> header_;
    std::vector<std::size_t> where_;  // by the caller's column: its position in the header
    std::vector<std::vector<std::string>> rows_;
    std::vector<double> numbers_;  // rows × the caller's columns
    std::vector<int> lines_;
};

// The reader's number: a finite decimal number making up the whole text ("1.5", "+2", "-1e-3"; no
// blanks, no hexadecimal).
bool read_decimal(std::string_view text, double& value);

// Reads the bytes of a table named `name` in messages. Blank lines and lines whose first
// character other than blanks is '#' are skipped; cells are separated by commas, a cell in double
// quotes may hold commas and doubled quotes; a UTF-8 byte order mark is skipped. Refused, with
// `out` left as it was: text that is not UTF-8, no header row, a header naming a column twice or
// lacking a required one, a row with more or fewer cells than the header, an unclosed quote, a
// required cell left empty, and a number column whose cell is not a finite number (not above 0
// for a positive one).
Status parse_reference_table(std::string_view bytes, const std::string& name,
                             std::span<const ReferenceColumn> columns, ReferenceTable& out);

// The bytes of a table's file: a regular file of at most 16 MiB.
Status read_table_bytes(const std::string& path, std::string& bytes);

// parse_reference_table of such a file, named by its path.
Status read_reference_table(const std::string& path, std::span<const ReferenceColumn> columns,
                            ReferenceTable& out);

}  // namespace trafo
