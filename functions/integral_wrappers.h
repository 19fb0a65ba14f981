// Integral, dilogarithm and zeta user functions.
#pragma once

#include <cstdint>

#include "bridge/records.h"

namespace kestrum::functions {

using S = tagCOMPLEXSCALAR;

} // namespace kestrum::functions
