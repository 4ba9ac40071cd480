// Reading the fields' numbers. Messages for texts that are not numbers. A Russian keyboard habit is
// the decimal comma, so a text that reads as a number once its comma is a point gets that fix
// spelled out.
#include "run/fields.h"

#include <algorithm>

#include "base/i18n.h"
#include "run/MyProc2.h"
#include "run/texts.h"

namespace trafo {

// Sets out only on success; otherwise it picks the most specific message. Size failures come
// first, then a blank field, then a decimal comma, and the general message is what remains.
Status read_field(const std::string& name, std::string_view text, Unit1::Real& out) {
    const MyProc2::NumberRead r = MyProc2::read_number(text);
    if (r.ok()) {
        out = r.value;
        return Status::Ok();
    }
    const std::string shown(text);
    if (r.outcome == MyProc2::NumberRead::Outcome::too_small)
        return Status::Error(base::format(base::tr("The number {1} in the field {2} is {3}."),
                                          {in_quotes(shown), name, base::tr(kTooSmall)}));
    if (r.outcome == MyProc2::NumberRead::Outcome::too_large)
        return Status::Error(
            base::format(base::tr("The number {1} in the field {2} is too large: the largest "
                                  "allowed is about 1.7E+38."),
                         {in_quotes(shown), name}));
    if (shown.find_first_not_of(' ') == std::string::npos)
        return Status::Error(
            base::format(base::tr("The field {1} is empty: type a number."), {name}));
    // The fix is offered only if the text really reads as a number once every comma is a point:
    // "1,5" leads to the suggestion "1.5". The field itself is not changed and the text is still
    // refused.
    std::string with_point = shown;
    std::replace(with_point.begin(), with_point.end(), ',', '.');
    if (with_point != shown && MyProc2::read_number(with_point).ok())
        return Status::Error(
            base::format(base::tr("The field {1} holds {2}, which is not a number: separate the "
                                  "fraction with a point, {3}."),
                         {name, in_quotes(shown), in_quotes(with_point)}));
    return Status::Error(base::format(base::tr("The field {1} holds {2}, which is not a number."),
                                      {name, in_quotes(shown)}));
}

// Reads the parameters first, then each pair of bounds, and stops at the first refusal. out is
// assigned only after every field has been read, and refused is written only on failure, so a
// caller should look at it only then. Lower and upper bounds are not compared here.
Status read_fields(const TPar& par, const TMyBound& bound, InputNumbers& out,
                   ParTextCheck par_check, FieldRef* refused) {
    InputNumbers in;
    const auto refuse = [&](FieldRef::Record record, int index, Status st) {
        if (refused) *refused = {record, index};
        return st;
    };
    // A field's name is looked up in the catalogue only for a message about it.
    const auto read = [](std::string (*name_of)(int), int index, std::string_view text,
                         Unit1::Real& value) {
        const MyProc2::NumberRead r = MyProc2::read_number(text);
        if (r.ok()) {
            value = r.value;
            return Status::Ok();
        }
        // Reads the same text a second time, now to have read_field word the refusal.
        return read_field(name_of(index), text, value);
    };
    for (int i = 1; i <= Unit1::np; ++i) {
        if (Status st = read(par_field_name, i, par[i].str(), in.pr[i]); !st)
            return refuse(FieldRef::Record::par, i, st);
        // The caller's extra check sees only texts that have already read as numbers, and it gets
        // the text as typed, not the value.
        if (par_check)
            if (Status st = par_check(par_field_name(i), par[i].str()); !st)
                return refuse(FieldRef::Record::par, i, st);
    }
    for (int k = 1; k <= Unit1::n; ++k) {
        // Bounds are numbered in one sequence, lower before upper: pair 3 has fields 5 and 6. The
        // same number selects the name in the message and the field reported through refused.
        if (Status st = read(bound_field_name, 2 * k - 1, bound.Boundl(k).str(), in.xl[k]); !st)
            return refuse(FieldRef::Record::bound, 2 * k - 1, st);
        if (Status st = read(bound_field_name, 2 * k, bound.Boundr(k).str(), in.xp[k]); !st)
            return refuse(FieldRef::Record::bound, 2 * k, st);
    }
    out = in;
    return Status::Ok();
}

}  // namespace trafo
