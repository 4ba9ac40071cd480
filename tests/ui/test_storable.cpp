// The input line and the data files' writer agree on every character: what can be typed into a
// field is what a file stores, and nothing else.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "run/datafile.h"
#include "text/utf8.h"
#include "tui/views/input_line.h"

namespace {

TEST(Storable, InputLineAdmitsExactlyWhatTheWriterStores) {
    tui::InputLine line(tui::Rect{0, 0, 10, 1}, 8);
    std::vector<char32_t> disagree;
    std::size_t admitted = 0;
    for (char32_t c = 0; c <= 0xFFFF; ++c) {
        line.SetText("");
        const bool typed = line.InsertChar(c);
        trafo::TRes res;
        std::string utf8;
        text::AppendUtf8(utf8, c);
        res[1] = utf8;
        std::string bytes;
        const bool written = trafo::format_results(res, bytes).ok();
        if (typed != written || (typed && line.Text() != utf8)) disagree.push_back(c);
        admitted += typed;
    }
    EXPECT_TRUE(disagree.empty()) << disagree.size() << " characters, the first U+" << std::hex
                                  << static_cast<unsigned>(disagree.front());
    // The printable ASCII characters and the 128 of the upper half.
    EXPECT_EQ(admitted, 95u + 128u);
}

}  // namespace
