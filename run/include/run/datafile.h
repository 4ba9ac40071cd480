// The input data file (the texts of Par and MyBound as numbers, 23 lines) and the results report
// (the 18 texts of Res): what is written, how it is read back, and the file operations.
// Files are code page 866 with CR LF line ends.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "run/fields.h"
#include "run/records.h"
#include "run/status.h"

namespace trafo {

// The numbers of an input data file, each with the text it was read from (empty for a value
// missing from its line or from the file).
struct InputData {
    InputNumbers numbers;
    std::array<std::string, Unit1::np + 1> par_text;       // [1..18], as TPar counts
    std::array<std::string, 2 * Unit1::n + 1> bound_text;  // [1..10]: Boundl1, Boundr1, ..
};

// Reads the bytes of an input data file. Parameter i comes from line i and the bounds of
// variable i from line 18 + i (lines may end with CR LF, CR or LF); a value missing from its
// line or from the file reads as 0. A run of characters that is not a number, or a number too
// large or, other than 0, too small for a real (1E39, 1E-39) fails with a message naming
// `name`, the line and the text; out is then left as it was.
Status parse_input_data(std::string_view bytes, const std::string& name, InputData& out);

// The text a load puts into a field of 8 characters for a value read from the text `own`:
// 1. its display text (PStr) cut to the field, where that reads as the same real (0.250,
//    13700, 0.10: the look of every number the program shows);
// 2. else `own`, where a field takes it as it stands (0.001167, 0.2146, 1e9: what a save of
//    typed texts wrote);
// 3. else MyProc2::field_text: the shortest text that reads as the same real, or, for a value
//    no text of 8 characters gives back, the nearest one (123456.789 as 123456.8).
std::string loaded_text(Unit1::Real value, std::string_view own);

// The texts a load puts into par and bound: loaded_text of every number.
void input_texts(const InputData& in, TPar& par, TMyBound& bound);

// The bytes of the input data file for par and bound. Refuses (bytes left empty) a text that is
// not a number or that the file could not give back.
Status format_input_data(const TPar& par, const TMyBound& bound, std::string& bytes);

// The bytes of the results report: the 18 texts of res, then the lines of `notes` (what a
// calculation beyond the dialogs' adds, such as the core it rated), each as a line of its own.
// Refuses a text that code page 866 cannot hold.
Status format_results(const TRes& res, std::string& bytes,
                      const std::vector<std::string>& notes = {});

// Loads an input data file into Unit1::state.pr, xl, xp and, as their loaded texts, into par
// and bound. The file must be a regular one of at most 1 MiB (up to its
// end mark, Ctrl-Z) holding at least one number. On failure nothing of them changes.
Status read_input_file(const std::string& path, TPar& par, TMyBound& bound);
// The same from an open descriptor of any kind (standard input), named `name` in messages.
Status read_input_stream(int fd, const std::string& name, TPar& par, TMyBound& bound);

// Save the input data file or the results report with replace_file (run/file_writer.h): a
// failed or refused save leaves any previous file as it was.
Status write_input_file(const std::string& path, const TPar& par, const TMyBound& bound);
Status write_results_file(const std::string& path, const TRes& res,
                          const std::vector<std::string>& notes = {});

}  // namespace trafo
