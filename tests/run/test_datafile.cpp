// The input data file and the results report on a temporary folder: exact bytes written, what
// loads back, files from other editors, refusals and failed saves that must leave things as they
// were.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "model/Unit1.h"
#include "run/MyProc2.h"
#include "run/datafile.h"
#include "run/texts.h"
#include "text/cp866.h"

namespace {

namespace fs = std::filesystem;
using trafo::Status;
using trafo::TMyBound;
using trafo::TPar;
using trafo::TRes;

// The texts the dialogs fill in on an empty record.
const char* const kDefaultPar[18] = {"0.250", "0.650", "1.110",   "1",     "1270",   "0.50",
                                     "2",     "11000", "13000",   "1.400", "1.400",  "8.600",
                                     "1000",  "0.850", "0.00117", "8.800", "54.400", "12000"};
// Lower and upper bounds alternate: variable i has its lower bound at index 2i-2 and its upper one
// at 2i-1.
const char* const kDefaultBound[10] = {"0.10", "0.50", "0.10", "7", "1", "3", "1", "4", "1", "3"};

const std::string kDefaultFile =
    "0.250\r\n0.650\r\n1.110\r\n1\r\n1270\r\n0.50\r\n2\r\n11000\r\n13000\r\n1.400\r\n1.400\r\n"
    "8.600\r\n1000\r\n0.850\r\n0.00117\r\n8.800\r\n54.400\r\n12000\r\n"
    " 1.00000000000023E-0001 5.00000000000000E-0001\r\n"
    " 1.00000000000023E-0001 7.00000000000000E+0000\r\n"
    " 1.00000000000000E+0000 3.00000000000000E+0000\r\n"
    " 1.00000000000000E+0000 4.00000000000000E+0000\r\n"
    " 1.00000000000000E+0000 3.00000000000000E+0000\r\n";

// The records count from 1 and the array from 0, hence the i - 1.
TPar default_par() {
    TPar p;
    for (int i = 1; i <= 18; ++i) p[i] = kDefaultPar[i - 1];
    return p;
}

TMyBound default_bound() {
    TMyBound b;
    for (int k = 1; k <= 10; ++k) b[k] = kDefaultBound[k - 1];
    return b;
}

// The line end follows the last line as well, so the result is a complete file and not lines with
// separators between them.
std::string join_lines(std::initializer_list<const char*> lines, const char* end = "\r\n") {
    std::string s;
    for (const char* l : lines) s += std::string(l) + end;
    return s;
}

// The status of the reading is dropped here, so this suits texts already known to be numbers.
Unit1::Real number(const char* text) { return MyProc2::read_number(text).value; }

// bytes with the first `from` replaced by `to`.
std::string with_text(std::string bytes, const std::string& from, const std::string& to) {
    // The text must occur in the bytes: otherwise find gives npos and replace throws
    // std::out_of_range. As the first match is the one replaced, a text that also occurs earlier
    // needs its neighbours included, as in "\n1000\r".
    return bytes.replace(bytes.find(from), from.size(), to);
}

bool contains(const std::string& s, const std::string& part) {
    return s.find(part) != std::string::npos;
}

// Gives each test a folder of its own, named after the process and the test, so tests running side
// by side do not meet. The module's numbers are global and loading writes to them, so they are
// reset both before and after.
class DataFile : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("trafo-datafile-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A run that was killed may have left a folder with the same name, and its files would
        // upset the checks on the folder's contents.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        Unit1::reset_state();
    }
    void TearDown() override {
        // With an error code remove_all reports a failure instead of throwing, so cleaning up
        // cannot fail the test.
        std::error_code ec;
        fs::remove_all(dir_, ec);
        Unit1::reset_state();
    }

    std::string path(const char* name) const { return (dir_ / name).string(); }

    // Binary mode keeps the CR and LF bytes as given. The temporary stream is closed at the end of
    // the statement, so the bytes are in the file before anything reads it.
    static void put(const std::string& p, const std::string& bytes) {
        std::ofstream(p, std::ios::binary) << bytes;
    }
    // A file that cannot be opened gives an empty string, the same as an empty file.
    static std::string get(const std::string& p) {
        std::ifstream f(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(f), {});
    }
    // The order of a directory listing is unspecified, so a test expecting several names must sort
    // them first.
    std::vector<std::string> folder_names() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir_)) names.push_back(e.path().filename());
        return names;
    }

    // Loads bytes as a file into fresh records.
    Status load(const std::string& bytes, TPar& par, TMyBound& bound) {
        // The name is the same for every load, so the tests of messages can expect this path in
        // them.
        put(path("in.inp"), bytes);
        return trafo::read_input_file(path("in.inp"), par, bound);
    }

    fs::path dir_;
};

TEST_F(DataFile, DefaultTextsAreWrittenExactlyAndLoadBack) {
    ASSERT_TRUE(trafo::write_input_file(path("a.inp"), default_par(), default_bound()));
    EXPECT_EQ(get(path("a.inp")), kDefaultFile);

    TPar par;
    TMyBound bound;
    ASSERT_TRUE(trafo::read_input_file(path("a.inp"), par, bound));
    EXPECT_EQ(par, default_par());
    EXPECT_EQ(bound, default_bound());
    for (int i = 1; i <= 18; ++i)
        EXPECT_EQ(Unit1::state.pr[i], number(kDefaultPar[i - 1])) << "pr " << i;
    // Loading also fills the module's numbers. For i = 2 the lower bound is element 2, "0.10", and
    // the upper one element 3, "7".
    for (int i = 1; i <= 5; ++i) {
        EXPECT_EQ(Unit1::state.xl[i], number(kDefaultBound[2 * i - 2])) << "xl " << i;
        EXPECT_EQ(Unit1::state.xp[i], number(kDefaultBound[2 * i - 1])) << "xp " << i;
    }
}

TEST_F(DataFile, ALonePointReadsAsZeroAndTextAfterABlankIsIgnored) {
    TPar par;
    TMyBound bound;
    ASSERT_TRUE(load(join_lines({"0.25", "1 5  text after a blank is ignored", "+.5E1", ".",
                                 "-.E+12", "0E-4998"}),  // the largest exponent the file takes
                     par, bound));
    const char* const want[] = {"0.250", "1", "5", "0", "0", "0"};
    for (int i = 1; i <= 6; ++i) EXPECT_EQ(par[i].str(), want[i - 1]) << "Par" << i;
}

// A loaded value's text: its display text where that gives the value back, else the file's own
// text where a field takes it, else the shortest text that gives it back, else the nearest.
TEST_F(DataFile, EachLoadedValueGetsTheFirstTextThatGivesItBack) {
    struct Case {
        const char* text;  // put in line 5 (Par5), or as the lower bound of line 19
        const char* kept;
    } const cases[] = {
        // The display text.
        {"0.25", "0.250"},
        {"1270", "1270"},
        {"0.001", "0.001000"},
        {"0.1", "0.10"},
        {"+13700.0", "13700"},
        {"-3", "-3"},
        {"-0.00001", "-0.00001"},  // cut from -0.000010, still the same value
        {"0", "0"},
        {"-0.0", "0"},
        // The file's own text: a display text rounded, or cut, would change the value.
        {"0.001167", "0.001167"},
        {"0.2146", "0.2146"},
        {"1E9", "1E9"},
        {"-2E8", "-2E8"},
        {"1E38", "1E38"},  // its display text is in exponent form, 38 digits of it
        {"1e-7", "1e-7"},
        {"3e-39", "3e-39"},  // near the smallest real
        {".2146e0", ".2146e0"},
        // The shortest text that gives the value back, where the file's is longer than a field.
        {"0.00116700", "0.001167"},
        {"1.16700000000000E-0003", "0.001167"},  // as a save writes a bound
        {"1.00000000000000E+0009", "1e9"},
        {"123450000", "1.2345e8"},
        {"0.0000015", "1.5e-6"},  // not cut to 0.000001
        {"-0.00000050", "-5e-7"},
        // The nearest text: no text of 8 characters gives the value back.
        {"123456.789", "123456.8"},  // not cut to 123456.7
        {"123456789", "123457e3"},   // cut, its display text would lose a digit before the point
        {"-1234567.5", "-1234568"},
        {"12345678.9", "12345679"},
        {"0.333333333", ".3333333"},
    };
    for (const Case& c : cases) {
        for (const bool in_bounds : {false, true}) {
            std::string bytes = kDefaultFile;
            if (in_bounds)
                bytes.replace(bytes.find(" 1.00000000000023E-0001 5.0"), 23,
                              std::string(" ") + c.text + " ");
            else
                bytes.replace(bytes.find("1270"), 4, c.text);
            TPar par = default_par();
            TMyBound bound = default_bound();
            const Status st = load(bytes, par, bound);
            const std::string what = std::string(c.text) + (in_bounds ? " as a bound" : "");
            ASSERT_TRUE(st.ok()) << what << ": " << st.message();
            EXPECT_EQ(in_bounds ? bound.Boundl(1).str() : par[5].str(), c.kept) << what;
            // The calculation gets the number as read.
            EXPECT_EQ(in_bounds ? Unit1::state.xl[1] : Unit1::state.pr[5], number(c.text)) << what;
        }
    }
}

// What a typed text loads back as, through a saved file, as a parameter (Par5, written as typed)
// and as an upper bound (j, written in exponent form).
struct LoadedBack {
    // Both start as Ok, so after a refused save loaded still says Ok although nothing was read.
    // Check saved first; the texts are filled once both steps have succeeded.
    Status saved = Status::Ok(), loaded = Status::Ok();
    std::string par, bound;
};
LoadedBack save_and_load(const std::string& typed) {
    TPar par = default_par();
    TMyBound bound = default_bound();
    par[5] = typed;
    bound.Boundr(2) = typed;
    LoadedBack r;
    std::string bytes;
    r.saved = trafo::format_input_data(par, bound, bytes);
    if (!r.saved) return r;
    trafo::InputData data;
    r.loaded = trafo::parse_input_data(bytes, "typed.inp", data);
    if (!r.loaded) return r;
    trafo::input_texts(data, par, bound);
    r.par = par[5].str();
    r.bound = bound.Boundr(2).str();
    return r;
}

TEST_F(DataFile, TypedTextsSavedLoadBackAsTheSameNumbers) {
    const struct {
        const char* typed;
        const char* par;    // written as typed
        const char* bound;  // written in exponent form
    } cases[] = {
        {"0.001167", "0.001167", "0.001167"},
        {"0.2146", "0.2146", "0.2146"},
        {"1e9", "1e9", "1e9"},
        {"1E9", "1E9", "1e9"},
        {"-1e9", "-1e9", "-1e9"},
        {"1e-7", "1e-7", "1e-7"},
        {"1.5e-6", "1.5e-6", "1.5e-6"},
        {"1.7e38", "1.7e38", "1.7e38"},
        {"3e-39", "3e-39", "3e-39"},
        {"12345678", "12345678", "12345678"},
        {"12345.67", "12345.67", "12345.67"},
        {"0.123456", "0.123456", "0.123456"},
        {"0.25", "0.250", "0.250"},  // the display text where it gives the same number
        {"-0.00001", "-0.00001", "-0.00001"},
        {".5", "0.50", "0.50"},
        {"7.", "7", "7"},
        {"0.00", "0", "0"},
    };
    for (const auto& c : cases) {
        // Through real files, as the dialogs' save and load go.
        TPar par = default_par();
        TMyBound bound = default_bound();
        par[5] = c.typed;
        bound.Boundr(2) = c.typed;
        ASSERT_TRUE(trafo::write_input_file(path("typed.inp"), par, bound)) << c.typed;
        TPar par_back;
        TMyBound bound_back;
        const Status st = trafo::read_input_file(path("typed.inp"), par_back, bound_back);
        ASSERT_TRUE(st.ok()) << c.typed << ": " << st.message();
        EXPECT_EQ(par_back[5].str(), c.par) << c.typed;
        EXPECT_EQ(bound_back.Boundr(2).str(), c.bound) << c.typed << " as a bound";
        EXPECT_EQ(par_back[1].str(), "0.250") << c.typed;
    }
}

// Any text of 1 to 8 characters that a save accepts loads back, as a parameter and as a bound,
// as a text of at most 8 characters that reads as the very number the typed one read as.
TEST_F(DataFile, EveryTextASaveAcceptsLoadsBackAsTheSameNumber) {
    std::mt19937 random(20261225);
    const auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    std::array<int, 9> accepted{};
    for (int i = 0; i < 20000; ++i) {
        std::string t;
        if (pick(3) == 0) t += pick(4) == 0 ? "+" : "-";
        const int digits = pick(8);
        const int point = pick(digits + 2);  // digits + 1: no point
        for (int d = 0; d <= digits; ++d) {
            if (d == point) t += '.';
            if (d < digits) t += static_cast<char>('0' + (d == 0 && pick(2) ? 0 : pick(10)));
        }
        if (pick(2)) {
            t += pick(2) ? 'e' : 'E';
            if (pick(2)) t += "-+"[pick(2)];
            t += std::to_string(pick(pick(2) ? 10 : 45));
        }
        if (t.size() > 8) continue;
        const LoadedBack r = save_and_load(t);
        if (!r.saved) continue;  // not a number, or one a real cannot hold
        ++accepted[t.size()];
        ASSERT_TRUE(r.loaded) << "«" << t << "»: " << r.loaded.message();
        const Unit1::Real v = number(t.c_str());
        for (const std::string& l : {r.par, r.bound}) {
            EXPECT_LE(l.size(), 8u) << "«" << t << "» as «" << l << "»";
            EXPECT_TRUE(MyProc2::read_number(l).ok()) << "«" << t << "» as «" << l << "»";
            EXPECT_EQ(number(l.c_str()), v) << "«" << t << "» as «" << l << "»";
        }
    }
    for (std::size_t size = 1; size <= 8; ++size) EXPECT_GT(accepted[size], 50) << size;
}

TEST_F(DataFile, EveryValueComesFromItsOwnLine) {
    struct Case {
        const char* what;
        std::string bytes;
    };
    std::string lf = kDefaultFile;
    // Removes the CR of each pair and leaves the LF, so the number of lines is unchanged; the loop
    // ends when no pair is left.
    for (std::size_t p; (p = lf.find("\r\n")) != std::string::npos;) lf.erase(p, 1);
    std::string lone_cr = lf;
    for (char& c : lone_cr)
        if (c == '\n') c = '\r';
    const Case same_as_default[] = {
        {"lines ending in LF alone", lf},
        {"lines ending in CR alone", lone_cr},
        {"blanks and tabs around the numbers, an end mark",
         [] {
             std::string s = kDefaultFile;
             // The first five characters are "0.250"; the blanks and tabs around it must not alter
             // the value.
             s.replace(0, 5, " \t0.250\t ");
             return s + "\x1A" + "garbage after the end mark";
         }()},
    };
    for (const Case& c : same_as_default) {
        TPar par;
        TMyBound bound;
        ASSERT_TRUE(load(c.bytes, par, bound)) << c.what;
        EXPECT_EQ(par, default_par()) << c.what;
        EXPECT_EQ(bound, default_bound()) << c.what;
    }

    // An empty and a blank parameter line read as 0 for their own parameter only.
    std::string gaps = kDefaultFile;
    // The digits go but the line end stays, so the lines below keep their numbers. If empty lines
    // were skipped, every later parameter would move up by one.
    gaps.replace(gaps.find("1.110"), 5, "");
    gaps.replace(gaps.find("13000"), 5, " \t ");
    TPar par;
    TMyBound bound;
    ASSERT_TRUE(load(gaps, par, bound));
    TPar want = default_par();
    want[3] = "0";
    want[9] = "0";
    EXPECT_EQ(par, want);
    EXPECT_EQ(bound, default_bound());

    // A short file: what is missing reads as 0; the second bound of a line may be missing too.
    ASSERT_TRUE(load("0.5\n1270\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n0.2", par, bound));
    EXPECT_EQ(par[1].str(), "0.50");
    EXPECT_EQ(par[2].str(), "1270");
    // The records still hold the previous load, where this was 12000 and the first upper bound
    // 0.50. The zeros show that missing values are written over the old texts and not left out.
    EXPECT_EQ(par[18].str(), "0");
    EXPECT_EQ(bound.Boundl(1).str(), "0.20");
    EXPECT_EQ(bound.Boundr(1).str(), "0");
    EXPECT_EQ(bound.Boundl(5).str(), "0");
}

// A number is at most 64 characters: the 65th is no part of it. On a parameter's line it goes
// with the rest of the line; on a line of bounds it starts the next number.
TEST_F(DataFile, ANumberEndsAfterItsSixtyFourthCharacter) {
    // Sixty zeros and "1270" make 64 characters, so the 9 is dropped. Were it counted, the
    // parameter would be 12709.
    const std::string par5 = std::string(60, '0') + "1270" + "9";  // 65 characters
    // "0.2" and 61 zeros make 64 characters; the 7 is the 65th.
    const std::string lower = "0.2" + std::string(61, '0') + "7";
    ASSERT_EQ(par5.size(), 65u);
    ASSERT_EQ(lower.size(), 65u);
    std::string bytes = with_text(kDefaultFile, "1270", par5);
    bytes = with_text(bytes, " 1.00000000000023E-0001 7.00000000000000E+0000", lower + " 5");
    TPar par;
    TMyBound bound;
    ASSERT_TRUE(load(bytes, par, bound));
    EXPECT_EQ(par[5].str(), "1270");
    EXPECT_EQ(par[6].str(), "0.50");
    EXPECT_EQ(bound.Boundl(2).str(), "0.20");
    EXPECT_EQ(bound.Boundr(2).str(), "7");  // the 65th character, not the 5 after it
    // The unused 5 does not spill over: the next pair of bounds starts on its own line.
    EXPECT_EQ(bound.Boundl(3).str(), "1");
}

TEST_F(DataFile, NegativeUpperBoundIsWrittenApartAndReadsBack) {
    TMyBound bound = default_bound();
    bound.Boundl(2) = "-7";
    bound.Boundr(2) = "-2.5";
    ASSERT_TRUE(trafo::write_input_file(path("neg.inp"), default_par(), bound));
    const std::string bytes = get(path("neg.inp"));
    // A positive number has a blank where the sign would be, and that blank separates the two
    // bounds. A minus takes its place, so a negative upper bound needs one more blank in front to
    // stay apart from the lower bound's exponent.
    EXPECT_TRUE(contains(bytes, "\r\n-7.00000000000000E+0000 -2.50000000000000E+0000\r\n"));

    TPar par;
    TMyBound back;
    ASSERT_TRUE(trafo::read_input_file(path("neg.inp"), par, back));
    EXPECT_EQ(back.Boundl(2).str(), "-7");
    EXPECT_EQ(back.Boundr(2).str(), "-2.500");
    EXPECT_EQ(back.Boundr(1).str(), "0.50");
}

TEST_F(DataFile, BadFileNamesFileLineAndTextAndChangesNothing) {
    std::string old_negative = kDefaultFile;  // as saved before upper bounds were kept apart
    old_negative[old_negative.find(" 5.000")] = '-';
    std::string long_number = kDefaultFile;
    long_number.replace(long_number.find("1270"), 4, "1E39");
    std::string comma = kDefaultFile;
    comma.replace(comma.find("8.600"), 5, "8,6");
    std::string cyrillic = kDefaultFile;
    cyrillic.replace(cyrillic.find("0.650"), 5, "\xA0\xA1\xA2");  // "абв" in code page 866
    std::string huge_exponent = kDefaultFile;
    // The leading zero checks that the exponent is judged by its value, 4999, and not by how many
    // digits it has. An exponent of 4998 is still accepted elsewhere in these tests.
    huge_exponent.replace(0, 5, "1E-04999");
    std::string e_without_digits = kDefaultFile;
    e_without_digits.replace(kDefaultFile.find("\n1000\r") + 1, 4, ".E");
    struct Case {
        const char* what;
        std::string bytes;
        std::vector<std::string> in_message;
    } const cases[] = {
        {"decimal comma", comma, {"«8,6»", "строке 12", "не число"}},
        {"Cyrillic letters", cyrillic, {"«абв»", "строке 2"}},
        {"negative upper bound touching the lower one",
         old_negative,
         {"строке 19", "«1.00000000000023E-0001-5.00000000000000E-0001»"}},
        {"too large for a real", long_number, {"«1E39»", "строке 5", "слишком велико"}},
        {"exponent of 4999 or more", huge_exponent, {"«1E-04999»", "строке 1", "4999"}},
        {"exponent without digits", e_without_digits, {"«.E»", "строке 13", "не число"}},
        {"too near 0 for a real",
         with_text(kDefaultFile, "\n1000\r", "\n1e-39\r"),
         {"«1e-39»", "строке 13", "слишком близко к нулю"}},
        {"far too near 0",
         with_text(kDefaultFile, "0.650", "-1E-300"),
         {"«-1E-300»", "строке 2", "слишком близко к нулю"}},
        {"too near 0 as a bound",
         with_text(kDefaultFile, " 1.00000000000000E+0000 4", " 1E-4998 4"),
         {"«1E-4998»", "строке 22", "слишком близко к нулю"}},
    };
    for (const Case& c : cases) {
        TPar par = default_par();
        TMyBound bound = default_bound();
        // No load could produce this text, so it is lost if the record is written at all before
        // the file is accepted.
        par[7] = "keep";
        // Marker numbers, 101 to 118 here and -1 to -5 against 1 to 5 for the bounds, reveal a
        // load that stored the lines before the bad one and then gave up.
        for (int i = 1; i <= 18; ++i) Unit1::state.pr[i] = 100 + i;
        for (int i = 1; i <= 5; ++i) Unit1::state.xl[i] = -i, Unit1::state.xp[i] = i;
        const Status st = load(c.bytes, par, bound);
        ASSERT_FALSE(st.ok()) << c.what;
        EXPECT_TRUE(contains(st.message(), "«" + path("in.inp") + "»")) << st.message();
        for (const std::string& part : c.in_message)
            EXPECT_TRUE(contains(st.message(), part)) << c.what << ": " << st.message();
        EXPECT_EQ(par[7].str(), "keep") << c.what;
        EXPECT_EQ(par[1].str(), "0.250") << c.what;
        EXPECT_EQ(bound, default_bound()) << c.what;
        for (int i = 1; i <= 18; ++i) EXPECT_EQ(Unit1::state.pr[i], 100 + i) << c.what;
        for (int i = 1; i <= 5; ++i)
            EXPECT_TRUE(Unit1::state.xl[i] == -i && Unit1::state.xp[i] == i)
                << c.what << " bound " << i;
    }
}

TEST_F(DataFile, FileThatCannotBeReadGivesTheSystemsReason) {
    TPar par = default_par();
    TMyBound bound;
    Status st = trafo::read_input_file(path("missing.inp"), par, bound);
    ASSERT_FALSE(st.ok());
    EXPECT_TRUE(contains(st.message(), path("missing.inp")));
    EXPECT_TRUE(contains(st.message(), "нет такого файла или папки")) << st.message();

    // A folder can be opened for reading on Linux, so a successful open alone does not prove that
    // there is a file to read.
    st = trafo::read_input_file(dir_.string(), par, bound);
    ASSERT_FALSE(st.ok());
    EXPECT_TRUE(contains(st.message(), "это папка, а не обычный файл")) << st.message();
    EXPECT_EQ(par, default_par());

    // A FIFO is refused at once instead of waited on.
    ASSERT_EQ(::mkfifo(path("fifo.inp").c_str(), 0644), 0);
    // Nothing has the other end open, so a plain blocking open for reading would wait for a writer
    // and hang the test.
    st = trafo::read_input_file(path("fifo.inp"), par, bound);
    ASSERT_FALSE(st.ok());
    EXPECT_TRUE(contains(st.message(), "это канал, а не обычный файл")) << st.message();
    EXPECT_EQ(par, default_par());
}

TEST_F(DataFile, SizeLimitIsExactAndAFileWithoutANumberIsEmpty) {
    constexpr std::size_t kLimit = std::size_t{1} << 20;
    std::string full = kDefaultFile;
    full.resize(kLimit, ' ');
    struct Case {
        const char* what;
        std::string bytes;
        const char* refused;  // part of the message, or nullptr when it loads
    } const cases[] = {
        {"1 MiB", full, nullptr},
        {"1 MiB and a byte", full + " ", "слишком велик для файла исходных данных (больше 1 МБ)"},
        {"1 MiB up to the end mark, more after it", full + "\x1A" + std::string(kLimit, 'x'),
         nullptr},
        {"no bytes", "", "пуст: в нем нет ни одного числа"},
        {"only CR", "\r\r\r", "пуст"},
        {"only NULs", std::string(40, '\0'), "пуст"},
        {"only blanks and line ends", " \t\r\n \r\n", "пуст"},
        {"an end mark first", "\x1A" + kDefaultFile, "пуст"},
    };
    for (const Case& c : cases) {
        TPar par;
        TMyBound bound;
        const Status st = load(c.bytes, par, bound);
        if (!c.refused) {
            ASSERT_TRUE(st.ok()) << c.what << ": " << st.message();
            EXPECT_EQ(par, default_par()) << c.what;
            continue;
        }
        ASSERT_FALSE(st.ok()) << c.what;
        EXPECT_TRUE(contains(st.message(), "«" + path("in.inp") + "» " + c.refused))
            << c.what << ": " << st.message();
        EXPECT_EQ(par, TPar()) << c.what;
    }
}

TEST_F(DataFile, SavingRefusesTextsThatWouldNotReadBack) {
    struct Case {
        const char* what;
        int field;  // 1..18 a parameter, 19..28 MyBound 1..10
        const char* text;
        std::string field_name;
    } const cases[] = {
        {"decimal comma", 5, "12,5", trafo::par_field_name(5)},
        {"empty parameter", 18, "", trafo::par_field_name(18)},
        {"exponent the file cannot hold", 2, "1E-5000", trafo::par_field_name(2)},
        {"bound that is not a number", 18 + 6, "три", trafo::bound_field_name(6)},
    };
    // Every case saves over this file, so a save that opened or cut it before checking the texts
    // would be caught.
    put(path("old.inp"), "old contents");
    for (const Case& c : cases) {
        TPar par = default_par();
        TMyBound bound = default_bound();
        // Field 24, for instance, is bound 6: the upper bound of the third variable.
        if (c.field <= 18)
            par[c.field] = c.text;
        else
            bound[c.field - 18] = c.text;
        const Status st = trafo::write_input_file(path("old.inp"), par, bound);
        ASSERT_FALSE(st.ok()) << c.what;
        EXPECT_TRUE(contains(st.message(), c.field_name)) << c.what << ": " << st.message();
        EXPECT_TRUE(contains(st.message(), "не записан")) << c.what << ": " << st.message();
        EXPECT_EQ(get(path("old.inp")), "old contents") << c.what;
    }
    // The refused saves must not have left a temporary file behind either.
    EXPECT_EQ(folder_names(), std::vector<std::string>{"old.inp"});
}

TEST_F(DataFile, ResultsReportHoldsTheTextsInCodePage866) {
    TRes res;
    const char* const texts[18] = {"0.380",   "2.791",   "1.36412345", "2.104",  "1.677",
                                   "54.396",  "0.00060", "0.0000131",  "0.0123", "0.0146",
                                   "0.00830", "98.937",  "0.000180",   "6.783",  "6.781",
                                   "0.0987",  "0.0712",  "0.0780"};
    for (int i = 1; i <= 18; ++i) res[i] = texts[i - 1];
    ASSERT_TRUE(trafo::write_results_file(path("r.out"), res));
    EXPECT_EQ(get(path("r.out")),
              "0.380\r\n2.791\r\n1.364123\r\n2.104\r\n1.677\r\n54.396\r\n0.00060\r\n"
              "0.0000131\r\n0.0123\r\n0.0146\r\n0.00830\r\n98.937\r\n0.000180\r\n6.783\r\n"
              "6.781\r\n0.0987\r\n0.0712\r\n0.0780\r\n");

    // Before any calculation: 18 empty lines. Saving over keeps the file's permissions.
    ::chmod(path("r.out").c_str(), 0640);
    ASSERT_TRUE(trafo::write_results_file(path("r.out"), TRes()));
    std::string empty;
    for (int i = 0; i < 18; ++i) empty += "\r\n";
    EXPECT_EQ(get(path("r.out")), empty);
    struct stat st;
    ASSERT_EQ(::stat(path("r.out").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    // Through a symbolic link the file it points to is saved; the link stays.
    fs::create_symlink("r.out", dir_ / "link.out");
    res[1] = "via link";
    ASSERT_TRUE(trafo::write_results_file(path("link.out"), res));
    EXPECT_TRUE(fs::is_symlink(dir_ / "link.out"));
    EXPECT_EQ(get(path("r.out")).substr(0, 10), "via link\r\n");
    res[1] = "0.380";

    res[6] = "Перегрев 54°";
    ASSERT_TRUE(trafo::write_results_file(path("r.out"), res));
    const std::string bytes = get(path("r.out"));
    EXPECT_TRUE(contains(bytes, "\r\n\x8F\xA5\xE0\xA5\xA3\xE0\xA5\xA2 54\xF8\r\n"));
    EXPECT_TRUE(contains(text::FromCodePage866(bytes), "\r\nПерегрев 54°\r\n"));

    res[7] = "1 €";
    const Status refused = trafo::write_results_file(path("r.out"), res);
    ASSERT_FALSE(refused.ok());
    EXPECT_TRUE(contains(refused.message(), "«€»")) << refused.message();
    EXPECT_TRUE(contains(refused.message(), trafo::kResults[6].label)) << refused.message();
    EXPECT_EQ(get(path("r.out")), bytes);

    // Lines after the eighteen (a rated core's) are stored the same way, each after its own line
    // end, and refused naming their line.
    res[7] = "0.00060";
    ASSERT_TRUE(trafo::write_results_file(path("r.out"), res, {"Пакет b = 52 мм", "№ 6"}));
    const std::string noted = get(path("r.out"));
    EXPECT_EQ(noted.substr(0, bytes.size()), bytes);
    EXPECT_EQ(text::FromCodePage866(noted.substr(bytes.size())), "Пакет b = 52 мм\r\n№ 6\r\n");
    const Status note_refused = trafo::write_results_file(path("r.out"), res, {"a", "1 €"});
    ASSERT_FALSE(note_refused.ok());
    EXPECT_TRUE(contains(note_refused.message(), "Строка 20 отчета")) << note_refused.message();
    EXPECT_EQ(get(path("r.out")), noted);
}

TEST_F(DataFile, FailedSaveLeavesThePreviousFileAndNoLeftovers) {
    // The target is a folder, or the folder does not exist.
    fs::create_directory(dir_ / "folder.out");
    Status st = trafo::write_results_file(path("folder.out"), TRes());
    ASSERT_FALSE(st.ok());
    EXPECT_TRUE(contains(st.message(), "папка")) << st.message();
    EXPECT_TRUE(fs::is_directory(dir_ / "folder.out"));
    // The folder "none" does not exist, and saving must report that instead of creating it.
    st = trafo::write_input_file(path("none/a.inp"), default_par(), default_bound());
    ASSERT_FALSE(st.ok());
    EXPECT_TRUE(contains(st.message(), "нет такого файла или папки")) << st.message();
    EXPECT_TRUE(contains(st.message(), path("none/a.inp"))) << st.message();

    // The disk takes only part of the new file: the old one stays whole.
    put(path("old.inp"), "old contents");
    struct rlimit saved;
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Going over the size limit raises SIGXFSZ, which ends the process by default. While it is
    // ignored, the write fails with an error that the save can report.
    const auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = saved;
    // The default file is 358 bytes, so the write breaks off partway. The hard limit is left as it
    // was, because an ordinary process cannot raise it again once lowered.
    small.rlim_cur = 100;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    // The limit covers the whole process, so it and the handler are put back before any assertion
    // can leave the test; otherwise later tests could not write their files.
    st = trafo::write_input_file(path("old.inp"), default_par(), default_bound());
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, old_handler);
    ASSERT_FALSE(st.ok());
    EXPECT_TRUE(contains(st.message(), "файл слишком велик")) << st.message();
    EXPECT_EQ(get(path("old.inp")), "old contents");

    std::vector<std::string> names = folder_names();
    std::sort(names.begin(), names.end());
    // One listing covers all three failures: neither a temporary file nor the folder "none" may
    // have appeared.
    EXPECT_EQ(names, (std::vector<std::string>{"folder.out", "old.inp"}));
}

}  // namespace
