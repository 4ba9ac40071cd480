// Data records and the cursor that walks them.
#include "tui/views/data.h"

#include <string>

#include "text/utf8.h"

namespace tui {

// Builds a record of pointers to the caller's variables and moves values through them in order.
// The record holds no values itself, so the variables must outlive it. Reads and writes go through
// DataCursor::Next, which checks the field's kind and steps on.
DataRecord& DataRecord::Text(std::string& field, std::size_t maxChars) {
    fields_.push_back({FieldKind::Text, &field, nullptr, maxChars});
    return *this;
}

DataRecord& DataRecord::Word(std::uint16_t& field) {
    fields_.push_back({FieldKind::Word, nullptr, &field, 0});
    return *this;
}

DataRecord::Field& DataCursor::Next(FieldKind kind) {
    if (pos_ >= record_->fields_.size())
        throw DataMismatch("data record has " + std::to_string(record_->fields_.size()) +
                           " fields; the dialog's controls need more");
    DataRecord::Field& f = record_->fields_[pos_];
    if (f.kind != kind)
        throw DataMismatch("data record field " + std::to_string(pos_ + 1) + " is a " +
                           (f.kind == FieldKind::Text ? "text" : "word") +
                           ", the control takes a " + (kind == FieldKind::Text ? "text" : "word"));
    // Steps on only after both checks, so a mismatch leaves the position at the offending field.
    ++pos_;
    return f;
}

std::string DataCursor::ReadText() { return *Next(FieldKind::Text).text; }

std::uint16_t DataCursor::ReadWord() { return *Next(FieldKind::Word).word; }

void DataCursor::WriteText(const std::string& value) {
    // The length limit applies on writing; ReadText returns the field whole.
    DataRecord::Field& f = Next(FieldKind::Text);
    *f.text = text::TruncateChars(value, f.maxChars);
}

void DataCursor::WriteWord(std::uint16_t value) { *Next(FieldKind::Word).word = value; }

}  // namespace tui
