// Reading and writing the input data file and the results report.
#include "run/datafile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/i18n.h"
#include "run/MyProc2.h"
#include "run/cp866.h"
#include "run/fields.h"
#include "run/file_writer.h"
#include "run/texts.h"
#include "text/cp866.h"

namespace trafo {

namespace {

constexpr char kCtrlZ = 26;             // counts as the end of the file wherever it stands
constexpr std::size_t kMaxRun = 64;     // a number is at most this many characters
constexpr std::size_t kFieldWidth = 8;  // characters of a field of Par and MyBound
constexpr int kMaxExponent = 4999;      // the exponent of a number in the file stays below this
// A real input data file is about a kilobyte; anything far larger is some other file.
constexpr std::size_t kMaxInputFileSize = std::size_t{1} << 20;

std::string quoted(const std::string& s) { return in_quotes(s); }

// --- the number syntax of the file -----------------------------------------------------------

enum class RunSyntax { number, not_a_number, exponent_too_large };

// A number of the file is a run in the one number syntax that is all number. Unlike a field it
// may be a point without digits (signed, with an exponent or not), which reads 0, and its
// exponent must stay below 4999 in magnitude.
RunSyntax run_syntax(std::string_view run, bool& has_digits) {
    const MyProc2::NumberSyntax n = MyProc2::scan_number(run);
    has_digits = n.digits > 0;
    if ((n.digits == 0 && !n.point) || !n.exponent_digits || n.end != run.size())
        return RunSyntax::not_a_number;
    return n.exponent >= kMaxExponent ? RunSyntax::exponent_too_large : RunSyntax::number;
}

std::string_view trim_leading_blanks(std::string_view s) {
    const std::size_t b = s.find_first_not_of(' ');
    return b == std::string_view::npos ? std::string_view() : s.substr(b);
}

// --- reading ---------------------------------------------------------------------------------

// Walks the file line by line. Within a line a number is sought by skipping codes 0 to 32; the
// line end (CR LF, CR or LF) stops the search, so a blank line gives no number rather than the
// next line's.
class LineScanner {
public:
    explicit LineScanner(std::string_view bytes) : s_(bytes.substr(0, bytes.find(kCtrlZ))) {}

    int line() const { return line_; }

    // The next run of codes above 32 on this line, at most 64 of them; empty when the line or
    // the file ends first.
    std::string_view next_run() {
        while (!at_line_end() && static_cast<unsigned char>(s_[i_]) <= 32) ++i_;
        const std::size_t start = i_;
        while (i_ < s_.size() && static_cast<unsigned char>(s_[i_]) > 32 && i_ - start < kMaxRun)
            ++i_;
        return s_.substr(start, i_ - start);
    }

    // Skips the rest of the line and its line end.
    void next_line() {
        while (!at_line_end()) ++i_;
        if (i_ < s_.size() && s_[i_] == '\r') ++i_;
        if (i_ < s_.size() && s_[i_] == '\n') ++i_;
        ++line_;
    }

private:
    bool at_line_end() const { return i_ >= s_.size() || s_[i_] == '\r' || s_[i_] == '\n'; }

    std::string_view s_;
    std::size_t i_ = 0;
    int line_ = 1;
};

Status read_run(std::string_view run, const std::string& name, int line, Unit1::Real& out,
                std::string& text) {
    out = 0;
    text.assign(run);
    if (run.empty()) return Status::Ok();
    const auto where = [&] {
        return base::format(base::tr("In the file {1} on line {2}"),
                            {quoted(name), std::to_string(line)});
    };
    const auto shown = [&] { return quoted(text::FromCodePage866(run)); };
    bool has_digits = false;
    switch (run_syntax(run, has_digits)) {
        case RunSyntax::not_a_number:
            return Status::Error(
                base::format(base::tr("{1}, {2} is not a number."), {where(), shown()}));
        case RunSyntax::exponent_too_large:
            return Status::Error(base::format(
                base::tr("{1}, the exponent of {2} must be less than 4999 in magnitude."),
                {where(), shown()}));
        case RunSyntax::number:
            break;
    }
    if (!has_digits) return Status::Ok();  // a lone point, possibly signed: 0
    // The syntax above admits nothing that this reader refuses, so only the size can fail.
    const MyProc2::NumberRead r = MyProc2::read_number(run);
    if (r.outcome == MyProc2::NumberRead::Outcome::too_small)
        return Status::Error(base::format(base::tr("{1}, the number {2} is {3}."),
                                          {where(), shown(), base::tr(kTooSmall)}));
    if (!r.ok())
        return Status::Error(base::format(
            base::tr("{1}, the number {2} is too large: the largest allowed is about 1.7E+38."),
            {where(), shown()}));
    out = r.value;
    return Status::Ok();
}

// Reads what fd gives, up to the end mark (nothing after it counts) or the end; more than
// kMaxInputFileSize bytes before either is refused.
Status read_all(int fd, const std::string& name, std::string& bytes) {
    std::string data;
    char chunk[16384];
    for (;;) {
        const ssize_t got = ::read(fd, chunk, sizeof chunk);
        if (got < 0) {
            if (errno == EINTR) continue;
            return Status::Error(base::format(base::tr("Could not read the file {1}: {2}."),
                                              {quoted(name), system_reason(errno)}));
        }
        const std::size_t n = static_cast<std::size_t>(got);
        const void* end_mark = std::memchr(chunk, kCtrlZ, n);
        data.append(chunk, end_mark ? static_cast<const char*>(end_mark) - chunk : n);
        if (data.size() > kMaxInputFileSize)
            return Status::Error(base::format(
                base::tr("The file {1} is too large for an input data file (over 1 MB)."),
                {quoted(name)}));
        if (got == 0 || end_mark) break;
    }
    bytes = std::move(data);
    return Status::Ok();
}

Status read_whole_file(const std::string& path, std::string& bytes) {
    // Not waiting on a FIFO that nobody writes: it is refused below, as any other file that is
    // not a regular one.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return Status::Error(base::format(base::tr("Could not open the file {1}: {2}."),
                                          {quoted(path), system_reason(errno)}));
    struct stat st;
    Status result = Status::Ok();
    if (::fstat(fd, &st) != 0)
        result = Status::Error(base::format(base::tr("Could not read the file {1}: {2}."),
                                            {quoted(path), system_reason(errno)}));
    else if (!S_ISREG(st.st_mode))
        result = Status::Error(
            base::format(base::tr("The file {1} is not read: it is a {2}, not a regular file."),
                         {quoted(path), kind_of_file(st.st_mode)}));
    else
        result = read_all(fd, path, bytes);
    ::close(fd);
    return result;
}

// Parses the bytes of a file and puts its values into the module and the records.
Status load_input_data(std::string_view bytes, const std::string& name, TPar& par,
                       TMyBound& bound) {
    // Blanks, line ends and NULs alone would read as a file of zeros.
    if (std::all_of(bytes.begin(), bytes.end(),
                    [](char c) { return static_cast<unsigned char>(c) <= 32; }))
        return Status::Error(base::format(
            base::tr("The file {1} is empty: it holds not a single number."), {quoted(name)}));
    InputData in;
    if (Status st = parse_input_data(bytes, name, in); !st) return st;
    Unit1::state.pr = in.numbers.pr;
    Unit1::state.xl = in.numbers.xl;
    Unit1::state.xp = in.numbers.xp;
    input_texts(in, par, bound);
    return Status::Ok();
}

// --- writing ---------------------------------------------------------------------------------

Status encode_line(const std::string& field, const std::string& text, std::string& out) {
    std::string bytes;
    if (Status st = to_cp866(text, bytes); !st)
        return Status::Error(base::format(base::tr("The field {1}. {2}"), {field, st.message()}));
    out += bytes;
    out += "\r\n";
    return Status::Ok();
}

}  // namespace

Status parse_input_data(std::string_view bytes, const std::string& name, InputData& out) {
    InputData in;
    InputNumbers& v = in.numbers;
    LineScanner scan(bytes);
    for (int i = 1; i <= Unit1::np; ++i) {
        if (Status st = read_run(scan.next_run(), name, scan.line(), v.pr[i], in.par_text[i]); !st)
            return st;
        scan.next_line();
    }
    for (int i = 1; i <= Unit1::n; ++i) {
        const int line = scan.line();
        if (Status st = read_run(scan.next_run(), name, line, v.xl[i], in.bound_text[2 * i - 1]);
            !st)
            return st;
        if (Status st = read_run(scan.next_run(), name, line, v.xp[i], in.bound_text[2 * i]); !st)
            return st;
        scan.next_line();
    }
    out = std::move(in);
    return Status::Ok();
}

std::string loaded_text(Unit1::Real value, std::string_view own) {
    // Cut, a display text longer than the field would lose the value's last digits or its
    // magnitude (1E9 would become 10000000); rounded to a few digits, a short one can lose the
    // user's (0.001167 shows as 0.00117). Either way the field would not give back the value.
    const auto gives_back = [&](std::string_view t) {
        const MyProc2::NumberRead r = MyProc2::read_number(t);
        return r.ok() && r.value == value;
    };
    std::string shown = MyProc2::PStr(value);
    if (shown.size() > kFieldWidth) shown.resize(kFieldWidth);
    if (gives_back(shown)) return shown;
    if (own.size() <= kFieldWidth && gives_back(own)) return std::string(own);
    return MyProc2::field_text(value);
}

void input_texts(const InputData& in, TPar& par, TMyBound& bound) {
    for (int i = 1; i <= Unit1::np; ++i) par[i] = loaded_text(in.numbers.pr[i], in.par_text[i]);
    for (int i = 1; i <= Unit1::n; ++i) {
        bound.Boundl(i) = loaded_text(in.numbers.xl[i], in.bound_text[2 * i - 1]);
        bound.Boundr(i) = loaded_text(in.numbers.xp[i], in.bound_text[2 * i]);
    }
}

Status format_input_data(const TPar& par, const TMyBound& bound, std::string& bytes) {
    bytes.clear();
    // The parameters are written as typed, so each must also be a number the reader takes back.
    const ParTextCheck readable = [](const std::string& name, std::string_view text) {
        bool has_digits = false;
        if (run_syntax(trim_leading_blanks(text), has_digits) != RunSyntax::number)
            return Status::Error(base::format(
                base::tr("The field {1} holds {2}: the exponent must be less than 4999 in "
                         "magnitude."),
                {name, quoted(std::string(text))}));
        return Status::Ok();
    };
    InputNumbers numbers;
    if (Status st = read_fields(par, bound, numbers, readable); !st) return st;
    std::string out;
    out.reserve(std::size_t{18 * 10 + 5 * 49});
    for (int i = 1; i <= Unit1::np; ++i)
        if (Status st = encode_line(par_field_name(i), par[i].str(), out); !st) return st;
    for (int i = 1; i <= Unit1::n; ++i) {
        out += MyProc2::exponent_text(numbers.xl[i]);
        // A negative upper bound's "-" would otherwise touch the lower bound's last digit and
        // the two would read back as one run that is not a number.
        if (numbers.xp[i] < 0) out += ' ';
        out += MyProc2::exponent_text(numbers.xp[i]);
        out += "\r\n";
    }
    bytes = std::move(out);
    return Status::Ok();
}

Status format_results(const TRes& res, std::string& bytes, const std::vector<std::string>& notes) {
    bytes.clear();
    std::string out;
    out.reserve(std::size_t{18 * 17});
    for (std::size_t i = 1; i <= TRes::size(); ++i)
        if (Status st = encode_line(quoted(kResults[i - 1].label), res[i].str(), out); !st)
            return st;
    for (std::size_t i = 0; i < notes.size(); ++i) {
        std::string line;
        if (Status st = to_cp866(notes[i], line); !st)
            return Status::Error(
                base::format(base::tr("Line {1} of the report. {2}"),
                             {std::to_string(TRes::size() + i + 1), st.message()}));
        out += line + "\r\n";
    }
    bytes = std::move(out);
    return Status::Ok();
}

Status read_input_file(const std::string& path, TPar& par, TMyBound& bound) {
    std::string bytes;
    if (Status st = read_whole_file(path, bytes); !st) return st;
    return load_input_data(bytes, path, par, bound);
}

Status read_input_stream(int fd, const std::string& name, TPar& par, TMyBound& bound) {
    std::string bytes;
    if (Status st = read_all(fd, name, bytes); !st) return st;
    return load_input_data(bytes, name, par, bound);
}

Status write_input_file(const std::string& path, const TPar& par, const TMyBound& bound) {
    std::string bytes;
    if (Status st = format_input_data(par, bound, bytes); !st)
        return Status::Error(base::format(base::tr("The file {1} is not written. {2}"),
                                          {quoted(path), st.message()}));
    return replace_file(path, bytes);
}

Status write_results_file(const std::string& path, const TRes& res,
                          const std::vector<std::string>& notes) {
    std::string bytes;
    if (Status st = format_results(res, bytes, notes); !st)
        return Status::Error(base::format(base::tr("The file {1} is not written. {2}"),
                                          {quoted(path), st.message()}));
    return replace_file(path, bytes);
}

}  // namespace trafo
