// File names for the file dialog: UTF-8 handling, wildcards, path normalisation, name checks.
#include "tui/files/file_names.h"

#include <climits>
#include <filesystem>
#include <system_error>
#include <vector>

#include "tui/terminal/texts.h"

namespace tui {

namespace fs = std::filesystem;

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

// Decodes one UTF-8 sequence at pos; returns false (pos unchanged) when the bytes there do not
// form a valid one.
bool DecodeOne(std::string_view s, std::size_t& pos, char32_t& out) {
    const auto b0 = static_cast<unsigned char>(s[pos]);
    if (b0 < 0x80) {
        out = b0;
        ++pos;
        return true;
    }
    int len = 0;
    char32_t c = 0;
    char32_t min = 0;
    if ((b0 & 0xE0) == 0xC0) {
        len = 2, c = b0 & 0x1F, min = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        len = 3, c = b0 & 0x0F, min = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        len = 4, c = b0 & 0x07, min = 0x10000;
    } else {
        return false;
    }
    if (pos + len > s.size()) return false;
    for (int k = 1; k < len; ++k) {
        const auto b = static_cast<unsigned char>(s[pos + k]);
        if ((b & 0xC0) != 0x80) return false;
        c = (c << 6) | (b & 0x3F);
    }
    if (c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return false;
    out = c;
    pos += len;
    return true;
}

bool IsControl(char32_t c) { return c < 0x20 || c == 0x7F || (c >= 0x80 && c <= 0x9F); }

bool MatchFolded(const std::u32string& p, const std::u32string& n) {
    std::size_t pi = 0, ni = 0;
    std::size_t star = std::u32string::npos, resume = 0;
    while (ni < n.size()) {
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
    return pi == p.size();
}

std::u32string Folded(std::string_view text) {
    std::u32string out = DecodeUtf8Lossless(text);
    for (auto& c : out) c = FoldCase(c);
    return out;
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

std::u32string DecodeUtf8Lossless(std::string_view text) {
    std::u32string out;
    out.reserve(text.size());
    std::size_t pos = 0;
    while (pos < text.size()) {
        char32_t c = 0;
        if (DecodeOne(text, pos, c)) {
            out += c;
        } else {
            out += static_cast<char32_t>(0xDC00 + static_cast<unsigned char>(text[pos]));
            ++pos;
        }
    }
    return out;
}

bool IsValidUtf8(std::string_view text) {
    std::size_t pos = 0;
    char32_t c = 0;
    while (pos < text.size())
        if (!DecodeOne(text, pos, c)) return false;
    return true;
}

char32_t FoldCase(char32_t c) {
    if (c >= U'A' && c <= U'Z') return c + 0x20;
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 0x20;  // Latin-1, except ×
    if (c >= 0x410 && c <= 0x42F) return c + 0x20;             // А..Я
    if (c >= 0x400 && c <= 0x40F) return c + 0x50;             // Ѐ..Џ, Ё among them
    return c;
}

std::string DisplayName(std::string_view raw) {
    std::string out;
    out.reserve(raw.size());
    std::size_t pos = 0;
    while (pos < raw.size()) {
        const std::size_t start = pos;
        char32_t c = 0;
        if (!DecodeOne(raw, pos, c)) {
            AppendUtf8(out, kNameSubstitute);
            ++pos;
        } else if (IsControl(c)) {
            AppendUtf8(out, kNameSubstitute);
        } else {
            out.append(raw.substr(start, pos - start));
        }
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
    if (p.size() >= 2 && p.compare(p.size() - 2, 2, U".*") == 0 && n.find(U'.') == n.npos)
        return MatchFolded(p.substr(0, p.size() - 2), n);
    return false;
}

bool NameLess(std::string_view a, std::string_view b) {
    const std::u32string fa = Folded(a);
    const std::u32string fb = Folded(b);
    if (fa != fb) return fa < fb;
    return a < b;
}

std::string NormalizePath(std::string_view path, std::string_view base) {
    std::string joined;
    if (path.empty() || path.front() != '/') {
        joined.assign(base);
        if (joined.empty() || joined.back() != '/') joined += '/';
    }
    joined.append(path);

    std::vector<std::string_view> parts;
    std::string_view rest = joined;
    // A path naming a folder keeps saying so: "sub/", "sub/." and "sub/.." all end in '/'.
    bool trailing = joined.back() == '/';
    while (!rest.empty()) {
        const std::size_t cut = rest.find('/');
        const std::string_view part = rest.substr(0, cut);
        rest = cut == std::string_view::npos ? std::string_view{} : rest.substr(cut + 1);
        if (part.empty()) continue;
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
    if (trailing && !parts.empty()) out += '/';
    return out;
}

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

NameResolution Refuse(Status why) {
    NameResolution r;
    r.status = std::move(why);
    return r;
}

Status Problem(const char* text, const std::string& shown) {
    return Status::Error(FillIn(text, {shown}));
}

// Ok for a folder that can be listed into, else which folder-level reason applies.
Status FolderProblem(const std::string& folder) {
    // Without the trailing '/', a file in the folder's place shows as a file, not as missing.
    std::string bare = folder;
    while (bare.size() > 1 && bare.back() == '/') bare.pop_back();
    std::error_code ec;
    const fs::file_status st = fs::status(bare, ec);
    if (st.type() == fs::file_type::directory) return Status::Ok();
    const std::string shown = DisplayName(folder);
    if (st.type() == fs::file_type::not_found) return Problem(texts::kNoSuchFolder, shown);
    if (ec) return Problem(texts::kNoAccess, shown);
    return Problem(texts::kNotAFolder, shown);
}

Status LengthProblem(const std::string& full) {
    if (full.size() >= PATH_MAX) return Problem(texts::kPathTooLong, DisplayName(full));
    std::string_view rest = full;
    while (!rest.empty()) {
        const std::size_t cut = rest.find('/');
        const std::string_view part = rest.substr(0, cut);
        if (part.size() > NAME_MAX)
            return Problem(texts::kNameTooLong, DisplayName(std::string(part)));
        if (cut == std::string_view::npos) break;
        rest = rest.substr(cut + 1);
    }
    return Status::Ok();
}

}  // namespace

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
    if (Status problem = FolderProblem(DirectoryOf(full)); !problem) return problem;
    if (st.type() != fs::file_type::not_found && st.type() != fs::file_type::regular) {
        if (ec) return Problem(texts::kNoAccess, shown);
        return Problem(texts::kNotARegularFile, shown);
    }
    return Status::Ok();
}

NameResolution ResolveName(std::string_view typed, std::string_view folder, FileDialogMode mode) {
    while (!typed.empty() && IsBlank(typed.front())) typed.remove_prefix(1);
    while (!typed.empty() && IsBlank(typed.back())) typed.remove_suffix(1);
    if (typed.empty()) return Refuse(Status::Error(texts::kNoName));
    if (typed.find('\0') != std::string_view::npos)
        return Refuse(Status::Error(texts::kBadCharacter));

    const std::string full = NormalizePath(typed, folder);
    const std::string dir = DirectoryOf(full);
    const std::string last = LastComponent(full);
    if (HasWildcard(dir)) return Refuse(Problem(texts::kWildcardInFolder, DisplayName(dir)));
    if (Status problem = LengthProblem(full); !problem) return Refuse(std::move(problem));

    NameResolution r;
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
