// The batch command's messages through gettext, in the locale's language.
#include "tools/language.h"

#include <libintl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <clocale>

#include "base/i18n.h"

#ifndef TRAFO_LOCALEDIR
#define TRAFO_LOCALEDIR "/usr/local/share/locale"
#endif

namespace trafo_calc {

namespace {

constexpr const char* kDomain = "trafo-calc";

std::string g_folder;

bool is_folder(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string beside_executable() {
    char buf[PATH_MAX];
    const ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) return "";
    std::string exe(buf, static_cast<std::size_t>(n));
    const std::size_t slash = exe.rfind('/');
    if (slash == std::string::npos) return "";
    return exe.substr(0, slash) + "/../share/locale";
}

const char* text(const char* msgid) { return ::dgettext(kDomain, msgid); }

const char* plural(const char* singular, const char* plural_form, unsigned long n) {
    return ::dngettext(kDomain, singular, plural_form, n);
}

}  // namespace

void speak_the_locale_language() {
    const std::string local = beside_executable();
    speak_the_locale_language(!local.empty() && is_folder(local) ? local : TRAFO_LOCALEDIR);
}

void speak_the_locale_language(const std::string& folder) {
    // Only the language and the character type follow the locale: LC_NUMERIC stays "C", so every
    // number keeps its decimal point whatever the user's conventions.
    if (!std::setlocale(LC_CTYPE, "")) std::setlocale(LC_CTYPE, "C.UTF-8");
    std::setlocale(LC_MESSAGES, "");
    g_folder = folder;
    ::bindtextdomain(kDomain, g_folder.c_str());
    ::bind_textdomain_codeset(kDomain, "UTF-8");
    base::set_translator({&text, &plural});
}

std::string catalogue_folder() { return g_folder; }

}  // namespace trafo_calc
