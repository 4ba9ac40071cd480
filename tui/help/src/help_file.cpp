// Reading help files (format in help_format.md) and wrapping topics for the help window.
#include "tui/help/help_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "text/chars.h"
#include "text/utf8.h"
#include "tui/files/file_names.h"
#include "tui/terminal/texts.h"

namespace tui {

namespace {

constexpr int kTabWidth = 8;
// One slot per value of a 16-bit context, 0 to 65535; it sizes the parser's table and is the bound
// that ParseNumber refuses at.
constexpr std::size_t kContexts = 65536;

bool IsBlankLine(std::string_view line) {
    return line.find_first_not_of(' ') == std::string_view::npos;
}

// Expands tabs; false when another control character is there. The line is valid UTF-8.
bool ExpandTabs(std::string_view line, std::string& out) {
    out.clear();
    int column = 0;
    for (char32_t c : DecodeUtf8Lossless(line)) {
        if (c == U'\t') {
            do {
                out += ' ';
            } while (++column % kTabWidth != 0);
            continue;
        }
        if (text::IsControl(c)) return false;
        text::AppendUtf8(out, c);
        ++column;
    }
    return true;
}

// Takes plain decimal digits only, with no sign or blanks. The limit of five digits keeps the
// value at 99999 or less, so it cannot overflow before the range check; 65535 passes and 65536
// does not. `out` is left untouched on failure.
bool ParseNumber(std::string_view text, std::uint16_t& out) {
    if (text.empty() || text.size() > 5) return false;
    unsigned value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + static_cast<unsigned>(c - '0');
    }
    if (value >= kContexts) return false;
    out = static_cast<std::uint16_t>(value);
    return true;
}

// A reference whose target can be checked only once the whole text is read, since it may lead to a
// topic further down.
struct PendingRef {
    int line;
    std::uint16_t target;
};

// Reads the text line by line into out_, collecting errors instead of stopping at the first one.
// One object serves one text, because Run moves the result out at the end.
class Parser {
public:
    HelpParse Run(std::string_view text) {
        // A UTF-8 byte order mark is dropped, otherwise the first line would not be seen to start
        // with a dot or a semicolon.
        if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
        context_line_.assign(kContexts, 0);
        int number = 0;
        while (!text.empty()) {
            const std::size_t cut = text.find('\n');
            std::string_view line = text.substr(0, cut);
            text = cut == std::string_view::npos ? std::string_view{} : text.substr(cut + 1);
            if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
            // Numbers start at 1, which lets 0 in context_line_ mean that no topic serves the
            // context.
            Line(++number, line);
        }
        if (out_.document.topics.empty()) Error(0, texts::kHelpNoTopics);
        for (const PendingRef& r : refs_)
            if (context_line_[r.target] == 0)
                Error(r.line, FillIn(texts::kHelpUnknownTarget, {std::to_string(r.target)}));
        // Unknown targets were appended after the errors of later lines, so the list is put in
        // line order here. The stable sort keeps errors of the same line in the order they were
        // found.
        std::stable_sort(out_.errors.begin(), out_.errors.end(),
                         [](const HelpError& a, const HelpError& b) { return a.line < b.line; });
        return std::move(out_);
    }

private:
    void Error(int line, std::string message) { out_.errors.push_back({line, std::move(message)}); }

    // Handles one line in a fixed order: encoding, tabs, comment, command, blank line, then text.
    // Tabs go first, so a line that begins with a tab counts as an indented one.
    void Line(int number, std::string_view raw) {
        if (!text::IsValidUtf8(raw)) return Error(number, texts::kHelpBadUtf8);
        std::string line;
        if (!ExpandTabs(raw, line)) return Error(number, texts::kHelpControlChar);
        std::string_view text = line;
        // A comment line changes no state, so a paragraph goes on across it and it does not count
        // as a blank line.
        if (!text.empty() && text.front() == ';') return;
        if (!text.empty() && text.front() == '.') {
            if (text.substr(0, 6) == ".topic" && (text.size() == 6 || text[6] == ' '))
                return Header(number, text.substr(6));
            // A doubled dot, or a dot before a semicolon, lets text begin with these characters:
            // "..x" becomes ".x" and ".;x" becomes ";x". Other words after a dot, ".topics" among
            // them, are unknown commands.
            if (text.size() < 2 || (text[1] != '.' && text[1] != ';')) {
                const std::string word(text.substr(0, text.find(' ')));
                return Error(number, FillIn(texts::kHelpUnknownCommand, {word}));
            }
            text.remove_prefix(1);
        }
        if (IsBlankLine(text)) {
            open_paragraph_ = false;
            gap_ = true;
            return;
        }
        if (topic() == nullptr) {
            // Reported once for the whole text, so that a long preamble does not give an error for
            // each of its lines.
            if (!outside_reported_) Error(number, texts::kHelpTextOutsideTopic);
            outside_reported_ = true;
            return;
        }
        HelpBlock piece;
        // The line is built apart from the topic, so a malformed one adds nothing to the blocks.
        if (!Inline(number, text, piece)) return;
        auto& blocks = topic()->blocks;
        if (text.front() == ' ') {
            piece.kept_line = true;
            piece.gap_before = gap_;
            blocks.push_back(std::move(piece));
            // Text after a kept line starts a new paragraph. This also keeps blocks.back() a
            // paragraph whenever open_paragraph_ is set.
            open_paragraph_ = false;
        } else if (open_paragraph_) {
            HelpBlock& b = blocks.back();
            // The joining blank goes in before the offsets are shifted, and the new text after.
            // With "See" in the block and a reference at [0, 5) in the new line, the text becomes
            // "See " and the reference moves to [4, 9).
            b.text += ' ';
            for (HelpRef r : piece.refs) {
                r.begin += b.text.size();
                r.end += b.text.size();
                b.refs.push_back(r);
            }
            b.text += piece.text;
        } else {
            piece.gap_before = gap_;
            blocks.push_back(std::move(piece));
            open_paragraph_ = true;
        }
        gap_ = false;
    }

    // Splits the rest of the header at its first blank into a context list and a title: "3,10-12
    // Files" gives contexts 3, 10, 11, 12 and the title "Files". The list itself therefore cannot
    // contain blanks.
    void Header(int number, std::string_view rest) {
        // The topic is added before its header is checked, so the text below a faulty header still
        // has a topic and is not reported as standing outside one.
        out_.document.topics.emplace_back();
        HelpTopic& t = out_.document.topics.back();
        t.line = number;
        // Paragraph and gap state belong to the topic before; a paragraph left open here would
        // make the next line join a block that the new topic does not have.
        open_paragraph_ = false;
        gap_ = false;

        while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
        const std::size_t blank = rest.find(' ');
        std::string_view list = rest.substr(0, blank);
        std::string_view title = blank == std::string_view::npos ? "" : rest.substr(blank);
        while (!title.empty() && title.front() == ' ') title.remove_prefix(1);
        while (!title.empty() && title.back() == ' ') title.remove_suffix(1);
        t.title = title;

        if (list.empty()) Error(number, texts::kHelpNoContexts);
        while (!list.empty()) {
            const std::size_t comma = list.find(',');
            const std::string_view item = list.substr(0, comma);
            list = comma == std::string_view::npos ? std::string_view{} : list.substr(comma + 1);
            const std::size_t dash = item.find('-');
            std::uint16_t first = 0, last = 0;
            if (!ParseNumber(item.substr(0, dash), first) ||
                (dash != std::string_view::npos && !ParseNumber(item.substr(dash + 1), last))) {
                Error(number, FillIn(texts::kHelpBadContext, {std::string(item)}));
                // A bad item is skipped and the remaining ones are still read, so one header can
                // report several faults.
                continue;
            }
            if (dash == std::string_view::npos) last = first;
            if (last < first) {
                Error(number, FillIn(texts::kHelpBadRange, {std::string(item)}));
                continue;
            }
            // The counter is wider than 16 bits on purpose: with a range ending at 65535, a
            // std::uint16_t would wrap to 0 and the loop would not end.
            for (unsigned c = first; c <= last; ++c) {
                // The first header to claim a context keeps it; the error names that header's
                // line. A context repeated within one header is caught as well.
                if (context_line_[c] != 0) {
                    Error(number, FillIn(texts::kHelpDuplicateContext,
                                         {std::to_string(c), std::to_string(context_line_[c])}));
                    continue;
                }
                context_line_[c] = number;
                t.contexts.push_back(static_cast<std::uint16_t>(c));
            }
        }
        if (t.title.empty()) Error(number, texts::kHelpNoTitle);
    }

    // Braces into cross-references; false (with an error) when the line is malformed.
    bool Inline(int number, std::string_view text, HelpBlock& out) {
        for (std::size_t i = 0; i < text.size(); ++i) {
            const char c = text[i];
            if (c == '}') {
                if (i + 1 < text.size() && text[i + 1] == '}') {
                    out.text += '}';
                    ++i;
                    continue;
                }
                Error(number, texts::kHelpStrayBrace);
                return false;
            }
            if (c != '{') {
                out.text += c;
                continue;
            }
            if (i + 1 < text.size() && text[i + 1] == '{') {
                out.text += '{';
                ++i;
                continue;
            }
            // The search stops at either brace, so an opening one before the closing one shows a
            // nested reference. Doubled braces are not an escape inside a reference.
            const std::size_t close = text.find_first_of("{}", i + 1);
            if (close == std::string_view::npos || text[close] == '{') {
                Error(number, close == std::string_view::npos ? texts::kHelpUnclosedRef
                                                              : texts::kHelpNestedRef);
                return false;
            }
            const std::string_view inner = text.substr(i + 1, close - i - 1);
            // The last colon separates the target, so the label may hold colons itself: "{C:
            // drive:7}" shows "C: drive" and leads to 7.
            const std::size_t colon = inner.rfind(':');
            HelpRef ref;
            if (colon == std::string_view::npos ||
                !ParseNumber(inner.substr(colon + 1), ref.target)) {
                Error(number, FillIn(texts::kHelpBadRef, {std::string(inner)}));
                return false;
            }
            if (colon == 0) {
                Error(number, texts::kHelpEmptyRef);
                return false;
            }
            // Offsets are taken in the output text, where braces and targets are already gone, not
            // in the source line.
            ref.begin = out.text.size();
            out.text += inner.substr(0, colon);
            ref.end = out.text.size();
            out.refs.push_back(ref);
            refs_.push_back({number, ref.target});
            i = close;
        }
        return true;
    }

    // The topic being filled, nullptr before the first header. The pointer must not be kept over a
    // Header call, which may reallocate the vector.
    HelpTopic* topic() {
        return out_.document.topics.empty() ? nullptr : &out_.document.topics.back();
    }

    HelpParse out_;
    std::vector<int> context_line_;  // header line of the topic serving each context, 0 if none
    std::vector<PendingRef> refs_;
    // The last block of the current topic is a paragraph that the next unindented line joins.
    bool open_paragraph_ = false;
    // A blank line has been read since the last block was added to; the next new block takes this
    // as its gap_before.
    bool gap_ = false;
    bool outside_reported_ = false;
};

}  // namespace

// The pointer leads into this document's own vector, so it holds only as long as the document
// lives and its topics are not changed.
const HelpTopic* HelpDocument::Find(std::uint16_t context) const {
    for (const HelpTopic& t : topics)
        if (std::find(t.contexts.begin(), t.contexts.end(), context) != t.contexts.end()) return &t;
    return nullptr;
}

std::string HelpError::Text() const {
    if (line <= 0) return message;
    return FillIn(texts::kHelpLine, {std::to_string(line), message});
}

HelpParse ParseHelp(std::string_view text) { return Parser().Run(text); }

// Checks the open descriptor rather than the path, so what is examined is the very file that is
// read. A failed open, a folder or a read error leaves opened_ false; a refusal through Refuse or
// TooLarge sets it.
HelpFile::HelpFile(const std::string& path) : name_(path) {
    // Not blocking on a FIFO that nobody writes; a regular file ignores the flag.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        status_ = Status::Error(FillIn(texts::kHelpCannotOpen, {DisplayName(path)}));
        return;
    }
    std::string text;
    struct stat st;
    bool read = false;
    if (::fstat(fd, &st) != 0) {
        status_ = Status::Error(FillIn(texts::kHelpReadError, {DisplayName(name_)}));
    } else if (S_ISDIR(st.st_mode)) {
        status_ = Status::Error(FillIn(texts::kHelpIsFolder, {DisplayName(path)}));
    } else if (!S_ISREG(st.st_mode)) {
        Refuse(FillIn(texts::kHelpNotRegular, {DisplayName(path)}));
    } else if (!TooLarge(static_cast<std::size_t>(st.st_size))) {
        // The size said may be wrong (files of /proc say 0), so the read has its own bound.
        char chunk[8192];
        // Reading goes on until end of file, a real error or the first chunk that passes the
        // limit. An interrupted read is retried, so a negative `got` after the loop is a real
        // error. A file of exactly the limit still passes.
        ssize_t got = 0;
        while (text.size() <= kMaxHelpFileSize &&
               ((got = ::read(fd, chunk, sizeof chunk)) > 0 || (got < 0 && errno == EINTR)))
            if (got > 0) text.append(chunk, static_cast<std::size_t>(got));
        if (got < 0)
            status_ = Status::Error(FillIn(texts::kHelpReadError, {DisplayName(name_)}));
        else
            read = !TooLarge(text.size());
    }
    ::close(fd);
    if (read) Parse(text);
}

HelpFile::HelpFile(std::unique_ptr<std::istream> stream, std::string name)
    : stream_(std::move(stream)), name_(std::move(name)) {
    // The stream tests false when it has already failed, for example an std::ifstream whose file
    // could not be opened.
    if (!stream_ || !*stream_) {
        status_ = Status::Error(FillIn(texts::kHelpCannotOpen, {DisplayName(name_)}));
        return;
    }
    Read(*stream_);
}

void HelpFile::Refuse(std::string message) {
    // Opened, but no help file: what is wrong is worth a message of its own.
    opened_ = true;
    status_ = Status::Error(std::move(message));
}

bool HelpFile::TooLarge(std::size_t size) {
    if (size <= kMaxHelpFileSize) return false;
    // The shift turns the limit in bytes into mebibytes for the message, 4 here.
    Refuse(
        FillIn(texts::kHelpTooLarge, {DisplayName(name_), std::to_string(kMaxHelpFileSize >> 20)}));
    return true;
}

void HelpFile::Read(std::istream& in) {
    std::string text;
    char chunk[8192];
    // The last chunk is usually short: read() then reports failure but gcount() is above 0, so the
    // bytes are still taken. End of input sets the fail bit too, which is why only bad() is taken
    // as a read error below.
    while (text.size() <= kMaxHelpFileSize && (in.read(chunk, sizeof chunk) || in.gcount() > 0))
        text.append(chunk, static_cast<std::size_t>(in.gcount()));
    if (in.bad()) {
        status_ = Status::Error(FillIn(texts::kHelpReadError, {DisplayName(name_)}));
        return;
    }
    if (!TooLarge(text.size())) Parse(text);
}

// Either the document or the errors are stored. With faults document_ stays empty, so Topic finds
// nothing. The message quotes the first fault by line and adds how many more there are: for three
// errors, the number 2.
void HelpFile::Parse(const std::string& text) {
    opened_ = true;
    HelpParse parse = ParseHelp(text);
    if (!parse.ok()) {
        errors_ = std::move(parse.errors);
        std::string message =
            FillIn(texts::kHelpMalformed, {DisplayName(name_), errors_.front().Text()});
        if (errors_.size() > 1)
            message += FillIn(texts::kHelpMoreErrors, {std::to_string(errors_.size() - 1)});
        message += '.';
        status_ = Status::Error(std::move(message));
        return;
    }
    document_ = std::move(parse.document);
}

namespace {

// Text of one block as characters, each with the index of the cross-reference it belongs to
// (-1 for none).
struct Marked {
    // Both members have the same length: ref[i] belongs to chars[i].
    std::u32string chars;
    std::vector<int> ref;
};

// Turns the byte offsets of the references into marks on characters, so wrapping can count
// columns. It walks the text once and needs the references in ascending order without overlap, as
// the parser makes them. The k-th reference of the block gets the index first_ref + k.
Marked Mark(const HelpBlock& b, int first_ref) {
    Marked m;
    std::size_t pos = 0;
    auto take = [&](std::size_t end, int ref) {
        const std::u32string part =
            DecodeUtf8Lossless(std::string_view(b.text).substr(pos, end - pos));
        m.chars += part;
        m.ref.insert(m.ref.end(), part.size(), ref);
        pos = end;
    };
    for (std::size_t k = 0; k < b.refs.size(); ++k) {
        take(b.refs[k].begin, -1);
        take(b.refs[k].end, first_ref + static_cast<int>(k));
    }
    take(b.text.size(), -1);
    return m;
}

// Characters [from, to) as one screen line, behind `indent` blanks.
HelpLine MakeLine(const Marked& m, std::size_t from, std::size_t to, std::size_t indent = 0) {
    HelpLine line;
    line.text.assign(indent, ' ');
    for (std::size_t i = from; i < to; ++i) {
        text::AppendUtf8(line.text, m.chars[i]);
        const int ref = m.ref[i];
        if (ref < 0) continue;
        const int col = static_cast<int>(indent + i - from);
        if (!line.spans.empty() && line.spans.back().ref == ref && line.spans.back().end == col)
            ++line.spans.back().end;
        else
            line.spans.push_back({col, col + 1, ref});
    }
    return line;
}

// Breaks the text into lines of at most `width` columns, only at blanks; the lines after the
// first start with `hang` blanks (less than the width). The text's own leading blanks stay on its
// first line. A word longer than the room of its line is cut.
void WrapWords(const Marked& m, std::size_t width, std::size_t hang, std::vector<HelpLine>& out) {
    const std::size_t n = m.chars.size();
    std::size_t first_word = 0;
    while (first_word < n && m.chars[first_word] == U' ') ++first_word;
    std::size_t start = 0;
    for (bool first = true; start < n; first = false) {
        const std::size_t indent = first ? 0 : hang;
        const std::size_t room = width - indent;
        // A line never breaks inside the leading blanks of the text.
        const std::size_t words_from = first ? first_word : start;
        std::size_t end = std::min(n, start + room);
        std::size_t next = end;
        if (end < n && m.chars[end] != U' ') {
            const std::size_t blank = m.chars.rfind(U' ', end - 1);
            // Only a blank after the start of the words is a place to break. Without one the line
            // stays full and the word is cut at `end`.
            if (blank != std::u32string::npos && blank > words_from) end = next = blank;
        }
        std::size_t trimmed = end;
        while (trimmed > words_from && m.chars[trimmed - 1] == U' ') --trimmed;
        out.push_back(MakeLine(m, start, trimmed, indent));
        // Blanks at the break are dropped, so a further line starts with a word right after its
        // hang.
        start = next;
        while (start < n && m.chars[start] == U' ') ++start;
    }
}

// Where the further lines of a kept line wider than the window begin: under its last column (the
// text after its last run of two or more blanks), else under its own first character; at most
// half the width, else at the left edge.
std::size_t KeptLineHang(const std::u32string& line, std::size_t width) {
    std::size_t indent = 0;
    while (indent < line.size() && line[indent] == U' ') ++indent;
    std::size_t column = indent;
    for (std::size_t i = indent; i + 2 < line.size(); ++i)
        if (line[i] == U' ' && line[i + 1] == U' ' && line[i + 2] != U' ') column = i + 2;
    if (column <= width / 2) return column;
    return indent <= width / 2 ? indent : 0;
}

}  // namespace

WrappedTopic WrapTopic(const HelpTopic& topic, int width) {
    const std::size_t w = static_cast<std::size_t>(std::max(width, 1));
    WrappedTopic out;
    HelpBlock title;
    title.text = topic.title;
    WrapWords(Mark(title, 0), w, 0, out.lines);
    out.title_lines = static_cast<int>(out.lines.size());
    // This blank line under the title also means out.lines is not empty when the loop below looks
    // at its last line.
    out.lines.emplace_back();
    for (const HelpBlock& b : topic.blocks) {
        // No second blank line is added after an empty one, so a gap between the header and the
        // first block does not double the one under the title.
        if (b.gap_before && !out.lines.back().text.empty()) out.lines.emplace_back();
        // The block is marked before its targets are added, because the count so far is the index
        // of its first reference. This keeps span indices and `targets` in step across blocks.
        const Marked m = Mark(b, static_cast<int>(out.targets.size()));
        for (const HelpRef& r : b.refs) out.targets.push_back(r.target);
        WrapWords(m, w, b.kept_line ? KeptLineHang(m.chars, w) : 0, out.lines);
    }
    return out;
}

}  // namespace tui
