// Elliptic, Jacobian and Carlson user functions.
#pragma once

#include <cstdint>

#include "bridge/records.h"

namespace kestrum::functions {

using S = tagCOMPLEXSCALAR;

// Legendre's incomplete integrals, x = sin(amplitude), k the modulus.
std::int32_t LegEFunction(S* c, const S* x, const S* k);
std::int32_t LegFFunction(S* c, const S* x, const S* k);
std::int32_t LegPFunction(S* c, const S* x, const S* n, const S* k);
// Complete integrals of the modulus k and of the complementary modulus.
std::int32_t LegEcFunction(S* c, const S* k);
std::int32_t LegEc1Function(S* c, const S* k);
std::int32_t LegKcFunction(S* c, const S* k);
std::int32_t LegKc1Function(S* c, const S* k);
std::int32_t LegPcFunction(S* c, const S* n, const S* k);
std::int32_t LegPc1Function(S* c, const S* n, const S* k);
// Carlson's symmetric integrals.
std::int32_t RfFunction(S* c, const S* x, const S* y, const S* z);
std::int32_t RdFunction(S* c, const S* x, const S* y, const S* z);
std::int32_t RjFunction(S* c, const S* x, const S* y, const S* z, const S* p);
// Jacobian elliptic functions and the amplitude.
std::int32_t snFunction(S* c, const S* u, const S* k);
std::int32_t cnFunction(S* c, const S* u, const S* k);
std::int32_t dnFunction(S* c, const S* u, const S* k);
std::int32_t phiFunction(S* c, const S* u, const S* k);

} // namespace kestrum::functions
