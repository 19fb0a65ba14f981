// Legendre function and spherical harmonic user functions.
#pragma once

#include <cstdint>

#include "bridge/records.h"

namespace kestrum::functions {

using S = tagCOMPLEXSCALAR;

// A noninteger degree below -0.5 is reflected, -2.5 becoming 1.5, and needs x in [0, 1].
std::int32_t PlmFunction(S* c, const S* n, const S* m, const S* x);
std::int32_t QlmFunction(S* c, const S* n, const S* m, const S* x);
std::int32_t pnormFunction(S* c, const S* n, const S* m, const S* x);
std::int32_t YlmFunction(S* c, const S* n, const S* m, const S* theta, const S* phi);
// Allocates c with l + 1 rows; a later failure frees it again.
std::int32_t YlFunction(tagCOMPLEXARRAY* c, const S* l, const S* theta, const S* phi);

} // namespace kestrum::functions
