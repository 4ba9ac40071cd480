// trafo-calc speaks the language of the user's locale: Russian under ru_*, English otherwise
// (C, C.UTF-8, en_*). Its messages are English texts looked up through gettext in the
// catalogues installed beside it; numbers are always written with a decimal point.
#pragma once

#include <string>

namespace trafo_calc {

// Takes the language (and the character type) from the environment and puts gettext in place of
// the built-in Russian texts. The catalogues are looked for in ../share/locale from the
// executable's folder, then in the installation's locale folder.
void speak_the_locale_language();
// The same with the catalogues in this folder (<folder>/<lang>/LC_MESSAGES/trafo-calc.mo): for
// the Python module, whose catalogues travel with its package.
void speak_the_locale_language(const std::string& folder);

// The folder that holds the catalogues, as speak_the_locale_language chose it.
std::string catalogue_folder();

}  // namespace trafo_calc
