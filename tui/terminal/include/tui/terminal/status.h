// The framework's failures travel as the one status value of the base layer.
#pragma once

#include "base/status.h"

namespace tui {
using Status = base::Status;
}  // namespace tui
