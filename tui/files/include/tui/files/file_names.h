// File names as the file dialog sees them: wildcard matching without regard to case, names made
// safe for the terminal, lexical normalisation of POSIX paths, the current directory, and the
// resolution of what the user typed in the name line against the dialog's directory.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "tui/terminal/status.h"

namespace tui {

// Replaces each "%s", "%d" or "%u" of a framework text, in order, with the next argument. The
// arguments are inserted literally, so a file name holding '%' is harmless.
std::string FillIn(std::string_view pattern, std::initializer_list<std::string_view> args);

// Code points of a UTF-8 text; a byte that does not start a valid sequence becomes the value
// 0xDC00 + byte (a lone surrogate, never a real character), so that every name, even a broken
// one, has a distinct code point sequence.
std::u32string DecodeUtf8Lossless(std::string_view text);

// Lower case for ASCII, Latin-1 and Cyrillic letters; every other code point is its own.
char32_t FoldCase(char32_t c);

// The visible substitute for what must never reach the terminal raw.
inline constexpr char32_t kNameSubstitute = U'\uFFFD';
// The name as shown: every byte that is not valid UTF-8, and every control character (C0, DEL,
// C1), is replaced with kNameSubstitute. A name that needs no substitution comes back unchanged.
std::string DisplayName(std::string_view raw);

bool HasWildcard(std::string_view text);
// '*' matches any run of characters, '?' exactly one; letters match without regard to case. A
// pattern ending in ".*" also matches a name without any dot ("*.*" matches every name, and
// "data.*" matches "data"), as users of such dialogs expect.
bool MatchWildcard(std::string_view pattern, std::string_view name);

// Orders names without regard to case; names equal but for case are ordered by their bytes, so
// the order is total and stable across runs.
bool NameLess(std::string_view a, std::string_view b);

// Lexical normalisation of an absolute POSIX path: repeated '/' collapsed, "." removed, ".."
// removing the component before it (".." at the root stays at the root). A trailing '/' is kept.
// A relative path is first taken relative to base (itself absolute).
std::string NormalizePath(std::string_view path, std::string_view base = "/");

// The directory part of a normalised path, ending in '/', and its last component.
std::string DirectoryOf(std::string_view path);
std::string LastComponent(std::string_view path);

// A folder as the dialog keeps it: absolute, normalised, ending in '/' (the root is "/").
std::string AsFolder(std::string_view path);

// The process's current directory ending in '/' (the root stays "/"). Where the system cannot
// say (the directory was removed under us), the root is returned: a dialog then lists something
// the user can leave, instead of nothing.
std::string CurrentDirectory();

enum class FileDialogMode : std::uint8_t { open, save };

// What a typed name means for the dialog.
struct NameResolution {
    enum class Kind : std::uint8_t {
        filter,      // a wildcard: list `folder` again with `wildcard`
        change_dir,  // a folder: list `folder` with the current wildcard
        file,        // an acceptable file: `path`
    };
    // Not ok when the name is not acceptable: the message says why, and nothing else is set.
    Status status = Status::Ok();
    Kind kind = Kind::file;
    std::string folder;
    std::string wildcard;
    std::string path;
};

// Resolves the text of the name line against the dialog's folder (absolute, ending in '/').
// Leading and trailing blanks are ignored. "~" is an ordinary character. A file name is accepted
// for opening when it names an existing regular file, for saving when its folder exists and may
// be written into (by the effective user) and the name is not that of something other than a
// regular file.
NameResolution ResolveName(std::string_view typed, std::string_view folder, FileDialogMode mode);

// The extension a save dialog gives a name typed without one: ".out" for the filter "*.out";
// none ("") for a filter that is not of that form ("*.*", "data*", "*.in?").
std::string DefaultExtension(std::string_view wildcard);

// True when the last component of `path` has no extension: no dot, or only a leading one
// ("report", ".profile"; "v1." has one, empty, as its user wrote it).
bool LacksExtension(std::string_view path);

// True for a text that names nothing but a folder: one ending in '/', or whose last component is
// "." or ".." (blanks around it ignored). Such a text is a step of the way, not a file name.
bool NamesOnlyAFolder(std::string_view typed);

// The acceptance check alone, for a full path (e.g. a file chosen in the list): not ok, with the
// reason, when the file is not acceptable. Saving refuses, besides a folder that cannot take
// the file, an existing file that the user may not write (for root: one that nobody may write).
Status CheckFileName(std::string_view path, FileDialogMode mode);

}  // namespace tui
