// Incomplete gamma and beta, and hypergeometric user functions.  Every
// wrapper takes the result record and one record per argument and returns a
// result code; it is named after its catalog record identifier followed by
// "Function".
#pragma once

#include <cstdint>

#include "bridge/records.h"

namespace kestrum::functions {

using S = tagCOMPLEXSCALAR;

std::int32_t igammaFunction(S* c, const S* a, const S* x);
std::int32_t igammacFunction(S* c, const S* a, const S* x);
std::int32_t igammaiFunction(S* c, const S* a, const S* x);
std::int32_t ibetaFunction(S* c, const S* a, const S* b, const S* x);
std::int32_t ibetaiFunction(S* c, const S* a, const S* b, const S* x);
std::int32_t hyp1c1Function(S* c, const S* a, const S* b, const S* x);
std::int32_t hyp2c0Function(S* c, const S* a, const S* b, const S* x);
std::int32_t hyp2c1Function(S* c, const S* a, const S* b, const S* cc, const S* x);
std::int32_t hyp1c2Function(S* c, const S* a, const S* b, const S* cc, const S* x);
std::int32_t hyp3c0Function(S* c, const S* a, const S* b, const S* cc, const S* x);

} // namespace kestrum::functions
