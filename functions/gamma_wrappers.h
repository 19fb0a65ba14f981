// Gamma-family user functions.  Every wrapper takes the result record and
// one record per argument and returns a result code; it is named after its
// catalog record identifier followed by "Function".
#pragma once

#include <cstdint>

#include "bridge/records.h"

namespace kestrum::functions {

using S = tagCOMPLEXSCALAR;

std::int32_t lgFunction(S* c, const S* z);
std::int32_t rgamFunction(S* c, const S* x);
std::int32_t binomialFunction(S* c, const S* a, const S* k);
std::int32_t Beta1Function(S* c, const S* x, const S* y);
std::int32_t lbeta1Function(S* c, const S* x, const S* y);
std::int32_t psicFunction(S* c, const S* z);
std::int32_t sfactFunction(S* c, const S* x);

} // namespace kestrum::functions
