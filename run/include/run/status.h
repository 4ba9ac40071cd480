// The program's failures travel as the one status value of the base layer.
#pragma once

#include "base/status.h"

namespace trafo {
using Status = base::Status;
}  // namespace trafo
