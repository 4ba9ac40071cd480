// File names for the file dialog: lossless decoding, names made safe to show, wildcards, path
// normalisation, name checks.
#include "tui/files/file_names.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <filesystem>
#include <system_error>
#include <vector>

#include "text/chars.h"
#include "text/utf8.h"
#include "tui/terminal/texts.h"

namespace tui {

namespace fs = std::filesystem;

// Only the pattern is scanned, never the inserted text: "%s: 5%" with "a%s" gives "a%s: 5%".
// Placeholders beyond the last argument stay as written, and surplus arguments are dropped.
std::string FillIn(std::string_view pattern, std::initializer_list<std::string_view> args) {
    std::string out;
    auto next = args.begin();
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == '%' && i + 1 < pattern.size() &&
            (pattern[i + 1] == 's' || pattern[i + 1] == 'd' || pattern[i + 1] == 'u') &&
            next != args.end()) {
            out += *next++;
            ++i;
        } else {
            out += pattern[i];
        }
    }
    return out;
}

namespace {

// Walks both texts once and, on a mismatch, goes back to the latest '*' and lets it swallow one
// character more. Earlier stars need no second try, because the latest one can take up whatever
// they would. With "*.in" and "a.b.in", the first '.' matches but 'i' fails against 'b'; the star
// then grows to "a.b" and the rest fits.
bool MatchFolded(const std::u32string& p, const std::u32string& n) {
    std::size_t pi = 0, ni = 0;
    std::size_t star = std::u32string::npos, resume = 0;
    while (ni < n.size()) {
        // Tested before the literal comparison, so that a '*' in the pattern stays a wildcard even
        // where the name itself holds a '*'.
        if (pi < p.size() && p[pi] == U'*') {
            star = pi++;
            resume = ni;
        } else if (pi < p.size() && (p[pi] == U'?' || p[pi] == n[ni])) {
            ++pi, ++ni;
        } else if (star != std::u32string::npos) {
            pi = star + 1;
            ni = ++resume;
        } else {
            return false;
        }
    }
    while (pi < p.size() && p[pi] == U'*') ++pi;
    // The name is used up; only stars may remain, since they match an empty run. "a?" against "a"
    // ends here with '?' left over and fails.
    return pi == p.size();
}

// One code point in, one out, so '?' counts characters as the user sees them in the text, and two
// different broken bytes stay different.
std::u32string Folded(std::string_view text) {
    std::u32string out = DecodeUtf8Lossless(text);
    for (auto& c : out) c = FoldCase(c);
    return out;
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// The text without the blanks around it.
std::string_view TrimBlanks(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    return text;
}

}  // namespace

std::u32string DecodeUtf8Lossless(std::string_view text) {
    std::u32string out;
    // Enough for any text, as each code point uses up at least one byte.
    out.reserve(text.size());
    std::size_t pos = 0;
    while (pos < text.size()) {
        const text::Decoded d = text::DecodeUtf8At(text, pos);
        // A length of 0 marks a byte that starts no valid sequence: FF becomes 0xDCFF. Without the
        // cast, a signed char would make it -1 and give 0xDBFF.
        out += d.length ? d.c : 0xDC00 + static_cast<unsigned char>(text[pos]);
        // At least one byte is passed in each round, so broken input cannot stall the loop.
        pos += d.length ? d.length : 1;
    }
    return out;
}

char32_t FoldCase(char32_t c) {
    if (c >= U'A' && c <= U'Z') return c + 0x20;
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 0x20;  // Latin-1, except ×
    if (c >= 0x410 && c <= 0x42F) return c + 0x20;             // А..Я
    // This row lies 0x50 below its small letters, not 0x20: Ё is 0x401 and ё is 0x451.
    if (c >= 0x400 && c <= 0x40F) return c + 0x50;             // Ѐ..Џ, Ё among them
    return c;
}

// Not reversible, as several names can give the same result; the dialog therefore goes back to the
// listed entry to find the name on disk.
std::string DisplayName(std::string_view raw) {
    std::string out;
    out.reserve(raw.size());
    std::size_t pos = 0;
    while (pos < raw.size()) {
        const text::Decoded d = text::DecodeUtf8At(raw, pos);
        // The length is tested first, because d.c means nothing for a broken byte. Each such byte
        // gets its own substitute, while a C1 control, two bytes long, gets a single one.
        if (d.length == 0 || text::IsControl(d.c))
            text::AppendUtf8(out, kNameSubstitute);
        else
            out.append(raw.substr(pos, d.length));
        pos += d.length ? d.length : 1;
    }
    return out;
}

bool HasWildcard(std::string_view text) {
    return text.find_first_of("*?") != std::string_view::npos;
}

bool MatchWildcard(std::string_view pattern, std::string_view name) {
    const std::u32string p = Folded(pattern);
    const std::u32string n = Folded(name);
    if (MatchFolded(p, n)) return true;
    // The second try drops the ".*". It is limited to names without a dot, otherwise "*a.*" would
    // be cut to "*a" and wrongly match "b.a". The size test keeps the subtraction from wrapping
    // round.
    if (p.size() >= 2 && p.compare(p.size() - 2, 2, U".*") == 0 && n.find(U'.') == n.npos)
        return MatchFolded(p.substr(0, p.size() - 2), n);
    return false;
}

bool NameLess(std::string_view a, std::string_view b) {
    const std::u32string fa = Folded(a);
    const std::u32string fb = Folded(b);
    // The bytes decide only between names that fold alike: "README" comes before "Readme", since
    // 'E' is less than 'e'. Two names are thus equivalent only when they are identical.
    if (fa != fb) return fa < fb;
    return a < b;
}

// Works on the text alone and follows no links, so ".." after a link removes the link's name.
// "../b/./c" with the base "/x/y/" becomes "/x/b/c"; an empty path gives the base itself, as a
// folder.
std::string NormalizePath(std::string_view path, std::string_view base) {
    std::string joined;
    if (path.empty() || path.front() != '/') {
        joined.assign(base);
        if (joined.empty() || joined.back() != '/') joined += '/';
    }
    joined.append(path);

    // The parts are views into joined, which must not change until out has been built.
    std::vector<std::string_view> parts;
    std::string_view rest = joined;
    // A path naming a folder keeps saying so: "sub/", "sub/." and "sub/.." all end in '/'.
    bool trailing = joined.back() == '/';
    while (!rest.empty()) {
        const std::size_t cut = rest.find('/');
        const std::string_view part = rest.substr(0, cut);
        rest = cut == std::string_view::npos ? std::string_view{} : rest.substr(cut + 1);
        if (part.empty()) continue;
        // An empty rest means that this is the last component, the only one that decides about the
        // trailing '/'.
        if (rest.empty()) trailing = trailing || part == "." || part == "..";
        if (part == ".") continue;
        if (part == "..") {
            if (!parts.empty()) parts.pop_back();
            continue;
        }
        parts.push_back(part);
    }
    std::string out = "/";
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i > 0) out += '/';
        out.append(parts[i]);
    }
    // At the root out already ends in '/', and a second one would make "//".
    if (trailing && !parts.empty()) out += '/';
    return out;
}

// A path ending in '/' is its own directory and has an empty last component; ResolveName
// recognises a folder by that. Without any '/', the root is returned.
std::string DirectoryOf(std::string_view path) {
    const std::size_t cut = path.rfind('/');
    if (cut == std::string_view::npos) return "/";
    return std::string(path.substr(0, cut + 1));
}

std::string LastComponent(std::string_view path) {
    const std::size_t cut = path.rfind('/');
    return std::string(cut == std::string_view::npos ? path : path.substr(cut + 1));
}

std::string AsFolder(std::string_view path) {
    std::string out = NormalizePath(path);
    // NormalizePath returns at least "/", so back() has a character to look at.
    if (out.back() != '/') out += '/';
    return out;
}

std::string CurrentDirectory() {
    std::error_code ec;
    const fs::path cwd = fs::current_path(ec);
    if (ec || cwd.empty() || !cwd.is_absolute()) return "/";
    return AsFolder(cwd.native());
}

namespace {

// Leaves kind at its default, file, so callers must look at status before kind.
NameResolution Refuse(Status why) {
    NameResolution r;
    r.status = std::move(why);
    return r;
}

// Expects `shown` to have passed through DisplayName already, because the message goes to the
// terminal.
Status Problem(const char* text, const std::string& shown) {
    return Status::Error(FillIn(text, {shown}));
}

// Without the trailing '/', a file in the folder's place shows as a file, not as missing.
std::string WithoutTrailingSlashes(std::string folder) {
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    return folder;
}

// Ok for a folder that can be listed into, else which folder-level reason applies.
Status FolderProblem(const std::string& folder) {
    std::error_code ec;
    const fs::file_status st = fs::status(WithoutTrailingSlashes(folder), ec);
    if (st.type() == fs::file_type::directory) return Status::Ok();
    const std::string shown = DisplayName(folder);
    // Tested before ec, since the library may set ec for a missing path as well; the other order
    // would report it as an access problem.
    if (st.type() == fs::file_type::not_found) return Problem(texts::kNoSuchFolder, shown);
    if (ec) return Problem(texts::kNoAccess, shown);
    return Problem(texts::kNotAFolder, shown);
}

// Ok for a folder a new file can be written into, else why not, in the one wording of saving.
Status SaveFolderProblem(const std::string& folder) {
    const std::string bare = WithoutTrailingSlashes(folder);
    std::error_code ec;
    const fs::file_status st = fs::status(bare, ec);
    const char* why = nullptr;
    // Creating a file needs both write and search permission on the folder, hence the two flags.
    // `why` stays null only when the system grants both.
    if (st.type() == fs::file_type::directory) {
        // Asked as the effective user, who is the one that writes.
        if (::faccessat(AT_FDCWD, bare.c_str(), W_OK | X_OK, AT_EACCESS) != 0)
            why = errno == EACCES || errno == EPERM || errno == EROFS ? texts::kFolderReadOnly
                                                                      : texts::kFolderNoAccess;
    } else if (st.type() == fs::file_type::not_found) {
        why = texts::kFolderMissing;
    } else if (ec) {
        why = texts::kFolderNoAccess;
    } else {
        why = texts::kFolderIsAFile;
    }
    if (!why) return Status::Ok();
    return Status::Error(FillIn(texts::kCannotSaveIn, {DisplayName(folder), why}));
}

Status LengthProblem(const std::string& full) {
    // PATH_MAX counts the terminating null character, so a path of exactly that size is already
    // too long; NAME_MAX below does not count it, hence the different comparison.
    if (full.size() >= PATH_MAX) return Problem(texts::kPathTooLong, DisplayName(full));
    std::string_view rest = full;
    while (!rest.empty()) {
        const std::size_t cut = rest.find('/');
        const std::string_view part = rest.substr(0, cut);
        // Measured in bytes, as the system does: where NAME_MAX is 255, a name of 128 Cyrillic
        // letters takes 256 bytes and is refused.
        if (part.size() > NAME_MAX)
            return Problem(texts::kNameTooLong, DisplayName(std::string(part)));
        if (cut == std::string_view::npos) break;
        rest = rest.substr(cut + 1);
    }
    return Status::Ok();
}

}  // namespace

std::string DefaultExtension(std::string_view wildcard) {
    // The shortest filter that has an extension is three characters long, such as "*.c"; "*." has
    // none to give.
    if (wildcard.size() < 3 || wildcard.substr(0, 2) != "*.") return {};
    const std::string_view ext = wildcard.substr(1);
    // The search for a second dot starts after the leading one, so "*.out" gives ".out", while
    // "*.tar.gz" gives nothing.
    if (HasWildcard(ext) || ext.find('/') != std::string_view::npos ||
        ext.find('.', 1) != std::string_view::npos)
        return {};
    return std::string(ext);
}

bool LacksExtension(std::string_view path) {
    // Only the last component counts: the dot in "/v1.2/report" belongs to a folder.
    const std::string last = LastComponent(path);
    const std::size_t dot = last.rfind('.');
    return dot == std::string::npos || dot == 0;
}

bool NamesOnlyAFolder(std::string_view typed) {
    typed = TrimBlanks(typed);
    if (typed.empty()) return false;
    if (typed.back() == '/') return true;
    const std::string last = LastComponent(typed);
    return last == "." || last == "..";
}

// Checks from the general to the particular: the length before the disk is asked, then for saving
// the folder before the file. A missing file is an error for opening and the normal case for
// saving.
Status CheckFileName(std::string_view path, FileDialogMode mode) {
    const std::string full(path);
    const std::string shown = DisplayName(full);
    if (Status problem = LengthProblem(full); !problem) return problem;
    std::error_code ec;
    const fs::file_status st = fs::status(full, ec);
    if (mode == FileDialogMode::open) {
        if (st.type() == fs::file_type::not_found) return Problem(texts::kNoSuchFile, shown);
        if (ec) return Problem(texts::kNoAccess, shown);
        if (st.type() != fs::file_type::regular) return Problem(texts::kNotARegularFile, shown);
        return Status::Ok();
    }
    if (Status problem = SaveFolderProblem(DirectoryOf(full)); !problem) return problem;
    // A type other than these two may also mean that the status could not be read, so ec decides
    // which reason is given.
    if (st.type() != fs::file_type::not_found && st.type() != fs::file_type::regular) {
        if (ec) return Problem(texts::kNoAccess, shown);
        return Problem(texts::kNotARegularFile, shown);
    }
    // An existing file the user may not write is said before anyone is asked to replace it: a
    // file that nobody may write (refused to root too), or one the effective user may not.
    if (st.type() == fs::file_type::regular) {
        // Judged by the permission bits, because the system's own access check lets root write
        // whatever they say.
        const bool nobody = (st.permissions() & (fs::perms::owner_write | fs::perms::group_write |
                                                 fs::perms::others_write)) == fs::perms::none;
        if (nobody ||
            (::geteuid() != 0 && ::faccessat(AT_FDCWD, full.c_str(), W_OK, AT_EACCESS) != 0 &&
             (errno == EACCES || errno == EPERM)))
            return Problem(texts::kFileReadOnly, shown);
    }
    return Status::Ok();
}

// Settles the meaning in a fixed order: unusable text, then a wildcard, then a folder, and a file
// last. Only the result's status and the fields of its kind are to be relied on.
NameResolution ResolveName(std::string_view typed, std::string_view folder, FileDialogMode mode) {
    typed = TrimBlanks(typed);
    if (typed.empty()) return Refuse(Status::Error(texts::kNoName));
    // System calls take the path as a C string and would stop at the null character, so another
    // file than the one typed would be meant.
    if (typed.find('\0') != std::string_view::npos)
        return Refuse(Status::Error(texts::kBadCharacter));

    const std::string full = NormalizePath(typed, folder);
    const std::string dir = DirectoryOf(full);
    const std::string last = LastComponent(full);
    if (HasWildcard(dir)) return Refuse(Problem(texts::kWildcardInFolder, DisplayName(dir)));
    if (Status problem = LengthProblem(full); !problem) return Refuse(std::move(problem));

    NameResolution r;
    // Decided before any file is looked for, so a typed '*' or '?' always makes a filter here.
    if (HasWildcard(last)) {
        if (Status problem = FolderProblem(dir); !problem) return Refuse(std::move(problem));
        r.kind = NameResolution::Kind::filter;
        r.folder = dir;
        r.wildcard = last;
        return r;
    }
    // A name ending in '/' has to be a folder.
    if (last.empty()) {
        if (Status problem = FolderProblem(full); !problem) return Refuse(std::move(problem));
    }
    std::error_code ec;
    // A folder typed without its '/' is recognised on disk, and AsFolder then adds the '/'.
    // Anything else, a missing name included, goes on to the file check.
    if (last.empty() || fs::is_directory(full, ec)) {
        r.kind = NameResolution::Kind::change_dir;
        r.folder = AsFolder(full);
        return r;
    }
    if (Status problem = CheckFileName(full, mode); !problem) return Refuse(std::move(problem));
    r.kind = NameResolution::Kind::file;
    r.folder = dir;
    r.path = full;
    return r;
}

}  // namespace tui
