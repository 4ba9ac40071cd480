// The built-in Russian catalogue as a table: generated from po/ru.po into russian_catalogue.cpp.
#pragma once

#include <cstddef>

namespace base::catalogue {

struct Entry {
    const char* msgid;
    const char* forms[3];  // a text without plural has its one form first
};

// Sorted by msgid, compared as bytes; the first entry is an empty msgid that no message has.
extern const Entry kRussian[];
extern const std::size_t kRussianSize;

}  // namespace base::catalogue
