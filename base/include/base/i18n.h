// The words a message is made of, in the user's language. Every message text in the code is its
// English form, marked with tr() or trn() so that xgettext finds it; what the user reads is that
// text through the translator in force. By default that is the built-in Russian catalogue (the
// interactive program speaks Russian whatever the locale); the batch command puts gettext in its
// place, so it speaks the locale's language.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace base {

// Looks a message up: its text, and the form of a plural for a count.
struct Translator {
    const char* (*text)(const char* msgid);
    const char* (*plural)(const char* singular, const char* plural, unsigned long n);
};

// The translator in force from now on; {nullptr, nullptr} gives the English texts themselves.
void set_translator(Translator translator);

// The translator in force now. A shared object with its own copy of this library has its own
// translator too: the program hands it this one, so that both speak one language.
Translator current_translator();

// The built-in Russian catalogue, made from po/ru.po when the program is built.
Translator russian_translator();

// Marks a text that is translated later, where it is used (a table of names): the text itself.
constexpr const char* tr_mark(const char* msgid) { return msgid; }

// Which of the Russian catalogue's three plural forms a count takes (its Plural-Forms rule): 0 for
// 1, 21, 101 ..., 1 for 2-4, 22-24 ..., 2 for the rest, 11-14 included.
int russian_plural_form(unsigned long n);

// The text of a message, and its plural form for a count.
const char* tr(const char* msgid);
const char* trn(const char* singular, const char* plural, unsigned long n);

// A message's pattern with its places filled: {1} is the first argument, {2} the second and so
// on (a translation may put them in another order); {{ stands for {. A place with no argument is
// left as it stands, so a faulty translation shows, and never reads past the arguments.
std::string format(std::string_view pattern, std::initializer_list<std::string_view> args);

}  // namespace base
