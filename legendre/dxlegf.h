// Legendre functions on the cut -1 < x < 1 in extended-range arithmetic:
// dxlegf_ for real degree nu >= -1/2 and integer order mu >= 0 at an angle
// 0 < theta <= pi/2 (x = cos theta), for a run of degrees at one order or a
// run of orders at one degree; dxnrmp_ for normalised functions of integer
// degree and a run of orders.  Each value is a mantissa with an exponent of
// 2; where the value fits a double the exponent is 0.  Every argument is
// passed by address; failures are reported in ierror (0: none).
#pragma once

#include <cstdint>

namespace kestrum::legendre {

enum LegendreError : std::int32_t {
    LG_ARGUMENT = 210,    // dxlegf_: degree, order, kind or ranges invalid
    LG_ANGLE = 211,       // dxlegf_: theta not in (0, pi/2]
    LG_NRM_ARGUMENT = 212,  // dxnrmp_: degree, orders or mode invalid
    LG_NRM_RANGE = 213,   // dxnrmp_: argument outside its mode's range
};

// Kinds of dxlegf_.
enum LegendreKind : std::int32_t {
    KIND_P_NEGATIVE = 1,  // P^(-mu)_nu
    KIND_Q = 2,           // Q^mu_nu
    KIND_P = 3,           // P^mu_nu, with the factor (-1)^mu
    KIND_NORMALISED = 4,  // sqrt((nu + 1/2)(nu - mu)!/(nu + mu)!) P^mu_nu (-1)^mu, integer nu
};

// Values for degrees dnu1 ... dnu1 + nudiff and orders mu1 ... mu2 (one of
// the two runs has a single member): (mu2 - mu1) + nudiff + 1 entries of
// pqa and ipqa, by increasing degree or order.
std::int32_t dxlegf_(const double* dnu1, const std::int32_t* nudiff, const std::int32_t* mu1,
                     const std::int32_t* mu2, const double* theta, const std::int32_t* id, double* pqa,
                     std::int32_t* ipqa, std::int32_t* ierror);

// sqrt((2n + 1)/2 (n - mu)!/(n + mu)!) (1 - x^2)^(mu/2) d^mu P_n(x)/dx^mu for
// mu = mu1 ... mu2, at x = darg (mode 1, |x| <= 1) or x = cos(darg) (mode 2,
// |darg| <= pi).  isig estimates the decimal digits lost.
std::int32_t dxnrmp_(const std::int32_t* nu, const std::int32_t* mu1, const std::int32_t* mu2,
                     const double* darg, const std::int32_t* mode, double* dpn, std::int32_t* ipn,
                     std::int32_t* isig, std::int32_t* ierror);

// The helpers, for runs of degrees (dxpqnu_, dxqnu_) or of orders (dxqmu_,
// dxpmu_), the conversions of P^(-mu) into P^mu (dxpmup_) and into
// normalised values (dxpnrm_), and the digamma function for a > 0.
std::int32_t dxpqnu_(const double* nu1, const double* nu2, const std::int32_t* mu, const double* theta,
                     const std::int32_t* id, double* pqa, std::int32_t* ipqa, std::int32_t* ierror);
std::int32_t dxqnu_(const double* nu1, const double* nu2, const std::int32_t* mu1, const double* theta,
                    const double* x, const double* sx, const std::int32_t* id, double* pqa,
                    std::int32_t* ipqa, std::int32_t* ierror);
std::int32_t dxqmu_(const double* nu1, const double* nu2, const std::int32_t* mu1, const std::int32_t* mu2,
                    const double* theta, const double* x, const double* sx, const std::int32_t* id,
                    double* pqa, std::int32_t* ipqa, std::int32_t* ierror);
std::int32_t dxpmu_(const double* nu1, const double* nu2, const std::int32_t* mu1, const std::int32_t* mu2,
                    const double* theta, const double* x, const double* sx, const std::int32_t* id,
                    double* pqa, std::int32_t* ipqa, std::int32_t* ierror);
std::int32_t dxpmup_(const double* nu1, const double* nu2, const std::int32_t* mu1, const std::int32_t* mu2,
                     double* pqa, std::int32_t* ipqa, std::int32_t* ierror);
std::int32_t dxpnrm_(const double* nu1, const double* nu2, const std::int32_t* mu1, const std::int32_t* mu2,
                     double* pqa, std::int32_t* ipqa, std::int32_t* ierror);
double dxpsi_(const double* a, const std::int32_t* ipsik, const std::int32_t* ipsix);

} // namespace kestrum::legendre
