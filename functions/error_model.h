// The wrappers' side of the error model: the kernels' error cell turned
// into a result code.
#pragma once

#include <cstdint>

#include "bridge/records.h"
#include "kernels/error_model.h"

namespace kestrum {

// The common wrapper pattern: 0 when no error is pending, else the code
// naming argument 1 with message merror + 4; the cell is reset.
std::int32_t takeError();

} // namespace kestrum
