// The help file: a reader of the help text format (see help_format.md), the help-file object
// that the help window is opened on, and the wrapping of a topic to the window's width.
#pragma once

#include <cstdint>
#include <istream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "tui/terminal/status.h"

namespace tui {

// A cross-reference inside a block: bytes [begin, end) of the block's text lead to `target`.
struct HelpRef {
    std::size_t begin = 0;
    std::size_t end = 0;
    std::uint16_t target = 0;
};

// A paragraph (flowing text, wrapped to the window) or one line kept as written.
struct HelpBlock {
    std::string text;
    std::vector<HelpRef> refs;
    bool kept_line = false;   // an indented line, not joined or re-wrapped at blanks
    bool gap_before = false;  // a blank line stood before it
};

struct HelpTopic {
    std::vector<std::uint16_t> contexts;
    std::string title;
    std::vector<HelpBlock> blocks;
    int line = 0;  // of its header, for messages
};

struct HelpDocument {
    std::vector<HelpTopic> topics;
    // The topic serving `context`, or nullptr.
    const HelpTopic* Find(std::uint16_t context) const;
};

struct HelpError {
    int line = 0;
    std::string message;       // without the line number
    std::string Text() const;  // "строка N: message"
};

struct HelpParse {
    HelpDocument document;
    std::vector<HelpError> errors;  // in line order; empty when the text is well formed
    bool ok() const { return errors.empty(); }
};

// A pure function of the text; never throws on any input.
HelpParse ParseHelp(std::string_view text);

// A help file is a few hundred kilobytes at most; anything larger is some other file.
inline constexpr std::size_t kMaxHelpFileSize = std::size_t{4} << 20;

// A help file opened for the help window. It never throws: whatever goes wrong is in status().
// What is no regular file (a device, a FIFO) or is larger than kMaxHelpFileSize is refused
// without being read beyond that.
class HelpFile {
public:
    // Opens and reads the named file.
    explicit HelpFile(const std::string& path);
    // Reads a stream that it then owns; `name` is used in messages. A null stream, or one
    // already in error, cannot be opened.
    HelpFile(std::unique_ptr<std::istream> stream, std::string name);

    // Ok, or why the file cannot serve, ready for a message box: it could not be opened or read
    // (opened() is false), or it is refused or its text is not a well-formed help file
    // (errors() lists the faults).
    const Status& status() const { return status_; }
    bool ok() const { return status_.ok(); }
    const std::string& message() const { return status_.message(); }
    bool opened() const { return opened_; }
    const std::vector<HelpError>& errors() const { return errors_; }

    const HelpDocument& document() const { return document_; }
    const HelpTopic* Topic(std::uint16_t context) const { return document_.Find(context); }

private:
    void Read(std::istream& in);
    void Parse(const std::string& text);
    void Refuse(std::string message);
    // Refuses a text of this size when it is above the limit.
    bool TooLarge(std::size_t size);

    std::unique_ptr<std::istream> stream_;
    std::string name_;
    Status status_ = Status::Ok();
    bool opened_ = false;
    std::vector<HelpError> errors_;
    HelpDocument document_;
};

// One screen line of a wrapped topic. Columns count characters.
struct HelpLine {
    struct Span {
        int begin = 0;  // first column
        int end = 0;    // one past the last column
        int ref = 0;    // index of the cross-reference in the topic, in reading order
    };
    std::string text;
    std::vector<Span> spans;
};

struct WrappedTopic {
    std::vector<HelpLine> lines;
    std::vector<std::uint16_t> targets;  // of each cross-reference, by its index
    int title_lines = 0;                 // the title's lines, at the top
};

// The title, a blank line, then the blocks wrapped to `width` columns (at least 1), breaking only
// at blanks; a word longer than the width is cut. A kept line that is wider than the width goes
// on under its last column (the text after its last run of two or more blanks) or, when that lies
// past the middle, under its own start. A cross-reference broken over lines has a span on each,
// with the same index.
WrappedTopic WrapTopic(const HelpTopic& topic, int width);

}  // namespace tui
