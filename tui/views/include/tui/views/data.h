// Data records: the typed link between a program's fields and the data-carrying controls of a
// dialog. The record lists the fields in order; the dialog's controls, in insertion order, each
// take as many fields as they carry.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

namespace tui {

enum class FieldKind { Text, Word };

// Raised when a record does not fit the dialog: a programming error, found before any transfer.
class DataMismatch : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

class DataRecord {
public:
    // A text field; a text stored into it keeps at most `maxChars` characters.
    DataRecord& Text(std::string& field,
                     std::size_t maxChars = std::numeric_limits<std::size_t>::max());
    // A 16-bit word field (radio button index and the like).
    DataRecord& Word(std::uint16_t& field);

    std::size_t Size() const { return fields_.size(); }
    FieldKind KindAt(std::size_t i) const { return fields_.at(i).kind; }

private:
    friend class DataCursor;
    struct Field {
        FieldKind kind;
        std::string* text = nullptr;
        std::uint16_t* word = nullptr;
        std::size_t maxChars = 0;
    };
    std::vector<Field> fields_;
};

// Walks a record field by field; each control reads or writes its own fields in turn.
class DataCursor {
public:
    explicit DataCursor(DataRecord& record) : record_(&record) {}

    std::string ReadText();
    std::uint16_t ReadWord();
    void WriteText(const std::string& value);
    void WriteWord(std::uint16_t value);

    std::size_t Position() const { return pos_; }

private:
    DataRecord::Field& Next(FieldKind kind);
    DataRecord* record_;
    std::size_t pos_ = 0;
};

}  // namespace tui
