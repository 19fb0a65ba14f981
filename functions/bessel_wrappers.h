// Bessel, Neumann, Hankel and modified Bessel functions of real order and
// complex argument (plain and exponentially scaled), the spherical Bessel,
// Neumann and Hankel functions, the Airy functions and their derivatives,
// and the Struve function.  Every wrapper takes the result record and one
// record per argument and returns a result code; it is named after its
// catalog record identifier followed by "Function".
#pragma once

#include <cstdint>

#include "bridge/records.h"

namespace kestrum::functions {

using S = tagCOMPLEXSCALAR;

// Order v (argument 1) and argument z (argument 2).
std::int32_t H1vFunction(S* c, const S* v, const S* x);
std::int32_t H1eFunction(S* c, const S* v, const S* x);
std::int32_t H2vFunction(S* c, const S* v, const S* x);
std::int32_t H2eFunction(S* c, const S* v, const S* x);
std::int32_t JvcFunction(S* c, const S* v, const S* x);
std::int32_t JveFunction(S* c, const S* v, const S* x);
std::int32_t YvcFunction(S* c, const S* v, const S* x);
std::int32_t YveFunction(S* c, const S* v, const S* x);
std::int32_t IvcFunction(S* c, const S* v, const S* x);
std::int32_t IveFunction(S* c, const S* v, const S* x);
std::int32_t KvcFunction(S* c, const S* v, const S* x);
std::int32_t KveFunction(S* c, const S* v, const S* x);
std::int32_t jsphFunction(S* c, const S* v, const S* x);
std::int32_t ysphFunction(S* c, const S* v, const S* x);
std::int32_t h1sphFunction(S* c, const S* v, const S* x);
std::int32_t h2sphFunction(S* c, const S* v, const S* x);

// Argument x (argument 1).
std::int32_t AiFunction(S* c, const S* x);
std::int32_t AieFunction(S* c, const S* x);
std::int32_t BiFunction(S* c, const S* x);
std::int32_t BieFunction(S* c, const S* x);
std::int32_t AipFunction(S* c, const S* x);
std::int32_t AipeFunction(S* c, const S* x);
std::int32_t BipFunction(S* c, const S* x);
std::int32_t BipeFunction(S* c, const S* x);

// Order v (argument 1) and real argument x (argument 2).
std::int32_t struvecFunction(S* c, const S* v, const S* x);

} // namespace kestrum::functions
