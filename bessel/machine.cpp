// Machine parameters: IEEE double and single precision, 32-bit integers.
#include "bessel/machine.h"

namespace kestrum::bessel {

namespace {

const double DoubleTable[5] = {
    2.2250738585072014e-308,  // 2^-1022, smallest positive normalised
    1.7976931348623157e+308,  // largest finite
    1.1102230246251565e-16,   // 2^-53
    2.2204460492503131e-16,   // 2^-52
    0.30102999566398120,      // log10(2)
};

const std::int32_t IntegerTable[16] = {
    5,     6,  7,    0,  32,   1,    2,  31, 2147483647,
    2,    24, -125, 128, 53, -1021, 1024,
};

const float SingleTable[5] = {
    1.17549435e-38f,  // 2^-126
    3.40282347e+38f,  // largest finite single
    5.96046448e-08f,  // 2^-24
    1.1920929e-07f,   // 2^-23
    0.30103001f,      // log10(2)
};

} // namespace

// An index outside the table answers 0; every caller passes a constant
// index within range.
double d1mach_(const std::int32_t* i) {
    return (*i >= 1 && *i <= 5) ? DoubleTable[*i - 1] : 0.0;
}

std::int32_t i1mach_(const std::int32_t* i) {
    return (*i >= 1 && *i <= 16) ? IntegerTable[*i - 1] : 0;
}

double r1mach_(const std::int32_t* i) {
    return (*i >= 1 && *i <= 5) ? static_cast<double>(SingleTable[*i - 1]) : 0.0;
}

} // namespace kestrum::bessel
