// Entry points of the utility functions. Every wrapper takes the result
// record and one record per argument and returns a result code; it is
// named after its catalog record identifier followed by "Function".
#pragma once

#include <cstdint>

#include "bridge/records.h"

namespace kestrum::functions {

using S = tagCOMPLEXSCALAR;

// Utilities.
std::int32_t arrotFunction(S* c, const S* x);
std::int32_t signumFunction(S* c, const S* x);
std::int32_t csgnFunction(S* c, const S* x);
std::int32_t maskFunction(S* c, const S* x);

} // namespace kestrum::functions
