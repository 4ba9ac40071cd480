// The translator in force, the built-in Russian catalogue and the filling of a pattern.
#include "base/i18n.h"

#include <algorithm>
#include <atomic>
#include <cstring>

#include "catalogue.h"

namespace base {

namespace {

using catalogue::Entry;

// Binary search by strcmp, so it depends on the table's byte order. lower_bound stops at the first
// entry not less than msgid, which may be a different text, hence the equality test; null means
// not found.
const Entry* find_russian(const char* msgid) {
    const Entry* first = catalogue::kRussian;
    const Entry* last = first + catalogue::kRussianSize;
    const auto less = [](const Entry& e, const char* key) { return std::strcmp(e.msgid, key) < 0; };
    const Entry* it = std::lower_bound(first, last, msgid, less);
    return it != last && std::strcmp(it->msgid, msgid) == 0 ? it : nullptr;
}

const char* russian_text(const char* msgid) {
    const Entry* e = find_russian(msgid);
    return e && e->forms[0] ? e->forms[0] : msgid;
}

// The entry is looked up by the singular alone. If it or the wanted form is missing, the English
// pair is used with the English rule, so 21 takes the plural there although its Russian form is 0.
const char* russian_plural(const char* singular, const char* plural, unsigned long n) {
    const Entry* e = find_russian(singular);
    const int form = russian_plural_form(n);
    if (e && e->forms[form]) return e->forms[form];
    return n == 1 ? singular : plural;
}

// Both start at the Russian functions, so tr() and trn() work before set_translator() is first
// called.
std::atomic<const char* (*)(const char*)> g_text{&russian_text};
std::atomic<const char* (*)(const char*, const char*, unsigned long)> g_plural{&russian_plural};

}  // namespace

int russian_plural_form(unsigned long n) {
    // 111 ends in 1 but 111 % 100 is 11, so it fails here and below and takes form 2.
    if (n % 10 == 1 && n % 100 != 11) return 0;
    // 22 passes because 22 % 100 is at least 20; 12 also ends in 2 but lies in 10-19, so it takes
    // form 2.
    if (n % 10 >= 2 && n % 10 <= 4 && (n % 100 < 10 || n % 100 >= 20)) return 1;
    return 2;
}

void set_translator(Translator translator) {
    g_text.store(translator.text);
    g_plural.store(translator.plural);
}

Translator current_translator() { return {g_text.load(), g_plural.load()}; }

Translator russian_translator() { return {&russian_text, &russian_plural}; }

const char* tr(const char* msgid) {
    // Loaded once, so the null test and the call see the same pointer even if another thread sets
    // a translator in between.
    const auto text = g_text.load();
    return text ? text(msgid) : msgid;
}

const char* trn(const char* singular, const char* plural, unsigned long n) {
    const auto form = g_plural.load();
    if (form) return form(singular, plural, n);
    return n == 1 ? singular : plural;
}

std::string format(std::string_view pattern, std::initializer_list<std::string_view> args) {
    std::string out;
    out.reserve(pattern.size() + 16 * args.size());
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const char c = pattern[i];
        // Tested before the places, so "{{1}" comes out as "{1}" and is not filled.
        if (c == '{' && i + 1 < pattern.size() && pattern[i + 1] == '{') {
            out += '{';
            ++i;
            continue;
        }
        if (c == '{' && i + 2 < pattern.size() && pattern[i + 2] == '}' && pattern[i + 1] >= '1' &&
            pattern[i + 1] <= '9') {
            const std::size_t k = static_cast<std::size_t>(pattern[i + 1] - '1');
            // With two arguments "{3}" gives k = 2 and falls through: the brace is copied here and
            // the rest in later rounds. "{10}" never gets this far, as a place has one digit.
            if (k < args.size()) {
                out += *(args.begin() + k);
                i += 2;
                continue;
            }
        }
        out += c;
    }
    return out;
}

}  // namespace base
