// The help file reader and the wrapping of its topics on any bytes: the first byte chooses the
// window's width (1 to 128 columns), the rest is the file. The reader never fails to answer: its
// faults are in line order, the file's own first; a text it takes has valid cross-references to
// topics that exist, and every topic wraps to lines no wider than the window that keep every
// character but blanks.
#include "tui/help/help_file.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <string_view>

#include "check.h"
#include "text/utf8.h"

namespace {

// The characters of a text other than blanks, in order.
std::u32string printed(std::string_view utf8) {
    std::u32string out;
    for (char32_t c : text::DecodeUtf8(utf8))
        if (c != U' ') out += c;
    return out;
}

void check_wrapping(const tui::HelpTopic& topic, int width) {
    const tui::WrappedTopic w = tui::WrapTopic(topic, width);
    std::size_t refs = 0;
    std::u32string given = printed(topic.title);
    for (const tui::HelpBlock& b : topic.blocks) {
        given += printed(b.text);
        refs += b.refs.size();
    }
    FUZZ_CHECK(w.targets.size() == refs);
    FUZZ_CHECK(w.title_lines >= 0 && static_cast<std::size_t>(w.title_lines) <= w.lines.size());
    std::u32string shown;
    int last_ref = -1;
    for (const tui::HelpLine& line : w.lines) {
        FUZZ_CHECK(fuzz::valid_utf8(line.text));
        const int columns = static_cast<int>(text::CharCount(line.text));
        FUZZ_CHECK(columns <= width);
        int after = 0;
        for (const tui::HelpLine::Span& s : line.spans) {
            FUZZ_CHECK(s.begin >= after && s.begin < s.end && s.end <= columns);
            FUZZ_CHECK(s.ref >= 0 && static_cast<std::size_t>(s.ref) < refs);
            FUZZ_CHECK(s.ref >= last_ref);  // in reading order
            after = s.end;
            last_ref = s.ref;
        }
        shown += printed(line.text);
    }
    FUZZ_CHECK(shown == given);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const int width = 1 + data[0] % 128;
    const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);

    const tui::HelpParse parse = tui::ParseHelp(text);
    // Line 0 is the file as a whole (no topic in it), first.
    const int lines = static_cast<int>(std::count(text.begin(), text.end(), '\n')) + 1;
    int line = 0;
    for (const tui::HelpError& e : parse.errors) {
        FUZZ_CHECK(e.line >= line && e.line <= lines);
        FUZZ_CHECK(!e.message.empty() && fuzz::valid_utf8(e.Text()));
        line = e.line;
    }

    // The file read through a stream is the same text.
    tui::HelpFile file(std::make_unique<std::istringstream>(std::string(text)), "fuzz.hlp");
    FUZZ_CHECK(file.ok() == parse.ok() && file.opened());
    FUZZ_CHECK(file.ok() || fuzz::valid_utf8(file.message()));
    if (!parse.ok()) return 0;

    const tui::HelpDocument& doc = parse.document;
    FUZZ_CHECK(!doc.topics.empty());
    std::set<std::uint16_t> served;
    for (const tui::HelpTopic& t : doc.topics) {
        FUZZ_CHECK(!t.title.empty() && !t.contexts.empty() && fuzz::valid_utf8(t.title));
        for (std::uint16_t c : t.contexts) {
            FUZZ_CHECK(served.insert(c).second);  // one topic for each context
            FUZZ_CHECK(doc.Find(c) == &t);
        }
    }
    for (const tui::HelpTopic& t : doc.topics) {
        for (const tui::HelpBlock& b : t.blocks) {
            FUZZ_CHECK(fuzz::valid_utf8(b.text));
            std::size_t after = 0;
            for (const tui::HelpRef& r : b.refs) {
                FUZZ_CHECK(r.begin >= after && r.begin < r.end && r.end <= b.text.size());
                FUZZ_CHECK(served.count(r.target) == 1);
                after = r.end;
            }
        }
        check_wrapping(t, width);
    }
    return 0;
}
