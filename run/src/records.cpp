// The three text records.
#include "run/records.h"

namespace trafo {

TPar::TPar() { fields.fill(ShortString(8)); }

TMyBound::TMyBound() { fields.fill(ShortString(8)); }

TRes::TRes() {
    fields.fill(ShortString(15));
    for (std::size_t i = 3; i <= 5; ++i) (*this)[i] = ShortString(8);
}

}  // namespace trafo
