// What the data files' writer refuses to store, and how its message names it.
#include <gtest/gtest.h>

#include <string>

#include "run/cp866.h"

namespace {

using trafo::to_cp866;

TEST(Cp866, RefusesWhatTheCodePageCannotHoldAndNamesIt) {
    struct Case {
        const char* what;
        std::string text;
        const char* in_message;
    } const cases[] = {
        {"euro sign after ASCII and Cyrillic", "1.5 кг €", "«€» (U+20AC)"},
        {"Latin letter with accent", "é", "«é» (U+00E9)"},
        {"outside the Basic Multilingual Plane", "ok \U0001F600", "(U+1F600)"},
        {"cut-off UTF-8 sequence", "ab\xD0", "0xD0"},
        {"overlong encoding", "\xC0\xAF", "0xC0"},
        // A control character would break the file's lines (CR, LF) or end it (Ctrl+Z).
        {"line feed", "1\n2", "Управляющий символ (U+000A)"},
        {"end-of-file mark", "1\x1A", "(U+001A)"},
        // iconv turns a tag character into nothing at all: it would vanish from the file.
        {"tag character", "1\U000E0041", "(U+E0041)"},
    };
    for (const Case& c : cases) {
        std::string out = "old";
        const trafo::Status st = to_cp866(c.text, out);
        ASSERT_FALSE(st.ok()) << c.what;
        EXPECT_NE(st.message().find(c.in_message), std::string::npos)
            << c.what << ": " << st.message();
        EXPECT_TRUE(out.empty()) << c.what;
    }
}

}  // namespace
