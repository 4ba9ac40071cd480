// Messages for texts that are not numbers. A Russian keyboard habit is the decimal comma, so a
// text that reads as a number once its comma is a point gets that fix spelled out.
#include "run/fields.h"

#include <algorithm>

#include "run/MyProc2.h"

namespace trafo {

Status read_field(const std::string& name, std::string_view text, Unit1::Real& out) {
    const MyProc2::NumberRead r = MyProc2::read_number(text);
    if (r.ok()) {
        out = r.value;
        return Status::Ok();
    }
    const std::string shown(text);
    if (r.outcome == MyProc2::NumberRead::Outcome::too_large)
        return Status::Error("Число «" + shown + "» в поле " + name +
                             " слишком велико: наибольшее допустимое около 1.7E+38.");
    if (shown.find_first_not_of(' ') == std::string::npos)
        return Status::Error("Поле " + name + " не заполнено: введите число.");
    std::string with_point = shown;
    std::replace(with_point.begin(), with_point.end(), ',', '.');
    if (with_point != shown && MyProc2::read_number(with_point).ok())
        return Status::Error("В поле " + name + " записано «" + shown +
                             "», а не число: дробную часть отделяйте точкой, «" + with_point +
                             "».");
    return Status::Error("В поле " + name + " записано «" + shown + "», а не число.");
}

}  // namespace trafo
