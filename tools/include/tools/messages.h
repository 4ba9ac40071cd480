// Where trafo-calc's messages leave the program. Names, file contents and system texts come
// from outside, so everything printed here has its control characters made visible: a file
// name must not be able to retitle or clear the user's terminal.
#pragma once

#include <ostream>
#include <string>
#include <string_view>

namespace trafo_calc {

// The text with every character that could act on a terminal, or hide or reorder what is shown,
// written as an escape: C0 controls and DEL as \ooo (\033), C1 controls and invisible or
// reordering marks as \uXXXX (\u009b, \u202e), bytes that are not UTF-8 as \xNN, and the
// backslash itself as \\. Line breaks are kept only when asked for.
std::string visible(std::string_view text, bool keep_line_breaks = false);

// One message on standard error: "trafo-calc: " and the message on one line.
void print_error(std::string_view message);

// A usage error on standard error, as print_error gives a message (prefixed and kept to one
// line: it quotes the arguments), and a line saying where to find help.
void print_usage_error(std::string_view what);

// Lines of text as they are (usage, help, the program's own multi-line notices), made visible.
void print_lines(std::ostream& out, std::string_view text);

// Says on standard error that standard output could not be written, and why (errno err).
void print_output_error(int err);

// Flushes standard output; when it could not take everything (a full disk, /dev/full) says so
// on standard error and returns false.
bool flush_standard_output();

}  // namespace trafo_calc
