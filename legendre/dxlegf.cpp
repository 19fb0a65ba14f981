// Legendre functions in extended-range arithmetic.  The functions of one
// order are started at two degrees next to -1/2 (P) or 0 (Q), where the
// hypergeometric series in sin^2(theta/2) <= 1/2 converges in at most 53
// terms, and carried to the wanted degrees by the three-term recurrence in
// the degree; runs of orders use the recurrence in the order.  Every
// intermediate is a mantissa kept in the band of the extended-range
// arithmetic with a binary exponent, so large degrees and orders neither
// overflow nor underflow on the way.
#include "legendre/dxlegf.h"

#include <algorithm>
#include <cmath>

#include "kernels/foundation.h"
#include "kernels/gamma.h"
#include "legendre/recurrence.h"
#include "legendre/xrange.h"

namespace kestrum::legendre {

namespace {

// An extended-range number: m 2^e.
struct X {
    double m;
    std::int32_t e;
};

// psi(k) = H_(k-1) - gamma for k = 1 ... 53, correctly rounded
// (tools/gen_legendre.py --psi): the terms of the series of Q.
static const double PSI_INTEGER[53] = {
    -0.5772156649015329, 0.42278433509846713, 0.9227843350984671,
    1.2561176684318005, 1.5061176684318005, 1.7061176684318005,
    1.8727843350984672, 2.01564147795561, 2.14064147795561,
    2.251752589066721, 2.351752589066721, 2.442661679975812,
    2.5259950133091453, 2.6029180902322224, 2.6743466616607936,
    2.7410133283274605, 2.8035133283274605, 2.862336857739225,
    2.9178924132947808, 2.970523992242149, 3.020523992242149,
    3.0681430398611966, 3.113597585315742, 3.1570758461853075,
    3.198742512851974, 3.238742512851974, 3.2772040513135123,
    3.3142410883505495, 3.349955374064835, 3.384438132685525,
    3.4177714660188583, 3.4500295305349873, 3.4812795305349873,
    3.5115825608380176, 3.5409943255439, 3.5695657541153283,
    3.5973435318931064, 3.624370558920133, 3.6506863483938177,
    3.676327374034843, 3.701327374034843, 3.725717617937282,
    3.749527141746806, 3.7727829557002943, 3.7955102284275672,
    3.8177324506497894, 3.839471581084572, 3.8607481768292526,
    3.881581510162586, 3.901989673427892, 3.921989673427892,
    3.941597516565147, 3.9608282857959165,
};

// Each step returns false with *ierror set when the exponent leaves its
// range or a mantissa is not finite.
bool adj(X* v, std::int32_t* ierror) {
    dxadj_(&v->m, &v->e, ierror);
    return *ierror == 0;
}

bool scale(X* v, double c, std::int32_t* ierror) {
    v->m *= c;
    return adj(v, ierror);
}

// a b, both adjusted: the product of the mantissas stays inside the double
// range and one adjusting step brings it back into the band.
bool mul(X* a, const X& b, std::int32_t* ierror) {
    a->m *= b.m;
    a->e += b.e;
    return adj(a, ierror);
}

bool add(X* a, const X& b, std::int32_t* ierror) {
    dxadd_(&a->m, &a->e, &b.m, &b.e, &a->m, &a->e, ierror);
    return *ierror == 0;
}

bool setUp(std::int32_t* ierror) {
    const std::int32_t zero = 0;
    const double dzero = 0.0;
    dxset_(&zero, &zero, &dzero, &zero, ierror);
    return *ierror == 0;
}

// (1 - x^2)^(n/2) with s = sqrt(1 - x^2) given adjusted.  Near x = 0 through
// the logarithm (one rounding of a small logarithm, where n products of a
// rounded root would lose up to n units); elsewhere by n products, which
// the conditioning of the power in x covers there.
bool sinePower(double x, const X& s, std::int32_t n, X* p, std::int32_t* ierror) {
    if (std::fabs(x) < 0.5) {
        const double y = 0.5 * static_cast<double>(n) * std::log1p(-x * x);
        const double step = dxblk2_.l2 * kernels::LOGE2;
        // Whole steps of 2^(2L) split off only where exp(y) would underflow:
        // y - k step then is y itself whenever it can be.
        const double k = std::ceil(y / step);
        *p = X{std::exp(y - k * step), static_cast<std::int32_t>(k) * dxblk2_.l2};
        return adj(p, ierror);
    }
    *p = X{1.0, 0};
    for (std::int32_t j = 0; j < n; ++j)
        if (!mul(p, s, ierror)) return false;
    return true;
}

// Degree n0 steps below nu1 from which the recurrence starts: nu1 - n0 lies
// in (-1.5, -0.5] for P and in [-0.5, 0.5) for Q.  Degrees are formed as
// nu1 - (whole number), which is exact, so the recurrence meets nu1 exactly.
double startOffset(double nu1, bool q) {
    const double t = std::trunc(nu1);
    double n0 = t;
    if (nu1 - t >= 0.5) n0 += 1.0;
    if (!q && nu1 - n0 > -0.5) n0 += 1.0;
    return n0;
}

} // namespace

double dxpsi_(const double* a, const std::int32_t* ipsik, const std::int32_t* ipsix) {
    // B(2k)/(2k).
    static const double cnum[12] = {1, -1, 1, -1, 1, -691, 1, -3617, 43867, -174611, 77683, -236364091};
    static const double cdenom[12] = {12, 120, 252, 240, 132, 32760, 12, 8160, 14364, 6600, 276, 65520};
    const double x = *a;
    const std::int32_t n = x >= *ipsix ? 0 : std::max<std::int32_t>(0, *ipsix - static_cast<std::int32_t>(x));
    const double b = x + n;
    double c = 0.0;
    for (std::int32_t k = *ipsik - 1; k >= 1; --k) c = (c + cnum[k - 1] / cdenom[k - 1]) / (b * b);
    double v = std::log(b) - (c + 0.5 / b);
    if (n > 0) {
        double back = 0.0;
        for (std::int32_t i = n - 1; i >= 0; --i) back += 1.0 / (x + i);
        v -= back;
    }
    return v;
}

std::int32_t dxpqnu_(const double* nu1, const double* nu2, const std::int32_t* mu, const double* theta,
                     const std::int32_t* id, double* pqa, std::int32_t* ipqa, std::int32_t* ierror) {
    *ierror = 0;
    const bool kindQ = *id == KIND_Q;
    const std::int32_t terms = dxblk1_.nbitsf;
    const std::int32_t ipsik = terms / 10 + 1, ipsix = 5 * ipsik;
    const std::int32_t m = *mu;
    const double n0 = startOffset(*nu1, kindQ);
    auto degree = [&](double k) { return *nu1 - (n0 - k); };

    // mu! and tan(theta/2)^mu.
    X fact{1.0, 0};
    for (std::int32_t i = 1; i <= m; ++i)
        if (!scale(&fact, i, ierror)) return 0;
    const double half = 0.5 * *theta;
    const double sh = std::sin(half);
    const double y = sh * sh, r = std::tan(half), x = std::cos(*theta);
    X rpow{1.0, 0};
    if (m > 0) {
        X rr{r, 0};
        if (!adj(&rr, ierror)) return 0;
        for (std::int32_t i = 1; i <= m; ++i)
            if (!mul(&rpow, rr, ierror)) return 0;
    }

    // The series in plain doubles: from its first term 1 (P) or its first
    // few (Q, orders 0 and 1), the terms decrease at least like y^i <= 2^-i,
    // so no partial sum leaves the band, and a term that underflows is far
    // below the last place of the sum; the extended sums would round alike.
    // The sums stop once a term is below 2^-62 of the partial sum: the at
    // most 53 terms left, none larger, cannot reach its last place.
    X start[2];
    for (int pass = 0; pass < 2; ++pass) {
        const double nu = degree(pass);
        X s{0.0, 0};
        if (!kindQ) {
            double a = 1.0, sum = 1.0;
            for (std::int32_t i = 2; i <= terms; ++i) {
                a *= y * (i - 2 - nu) * (i - 1 + nu) / ((i - 1.0 + m) * (i - 1.0));
                if (a == 0.0) break;
                sum += a;
                if (std::fabs(a) < 0x1p-62 * std::fabs(sum)) break;
            }
            s = X{sum, 0};
            if (m > 0) {
                if (!mul(&s, rpow, ierror)) return 0;
                s.m /= fact.m;
                s.e -= fact.e;
                if (!adj(&s, ierror)) return 0;
            }
        } else {
            const double z = -std::log(r);
            const double nup1 = nu + 1.0;
            // psi(nu + 1) for nu + 1 in [1/2, 3/2), and psi(k) from the table:
            // dxpsi_ would sum 30 reciprocals for each, cancelling against
            // the logarithm near psi = 0.
            const double w = kernels::psi(nup1);
            double a = 1.0, sum = 0.0;
            for (std::int32_t k = 1; k <= terms; ++k) {
                if (k > 1) a *= y * (k - 2 - nu) * (k - 1 + nu) / ((k - 1.0 + m) * (k - 1.0));
                const double dk = k;
                const double psik = k <= 53 ? PSI_INTEGER[k - 1] : dxpsi_(&dk, &ipsik, &ipsix);
                const double c = m == 0 ? psik - w + z
                                        : nu * (nu + 1.0) * (z - w + psik) + (nu - k + 1.0) * (nu + k) / (2.0 * k);
                sum += a * c;
                if (std::fabs(a * c) < 0x1p-62 * std::fabs(sum) && std::fabs(a) < 0x1p-62 * std::fabs(sum)) break;
            }
            s = X{sum, 0};
            if (!adj(&s, ierror)) return 0;
            if (m == 1) {
                X tail{-1.0 / std::sin(*theta), 0};
                if (!scale(&s, -r, ierror) || !adj(&tail, ierror) || !add(&s, tail, ierror)) return 0;
            }
        }
        start[pass] = s;
    }

    // The recurrence P_nu = (2nu - 1)/(nu + mu) x P_(nu-1) - (nu - 1 - mu)/(nu
    // + mu) P_(nu-2) is that of P^(-mu); Q^mu takes it with -mu.
    const double mr = kindQ ? -m : m;
    const double lo = *nu1 - 0.5, hi = *nu2 - 0.5;
    std::int64_t j = 0;
    auto store = [&](const X& v) {
        pqa[j] = v.m;
        ipqa[j] = v.e;
        ++j;
    };
    if (degree(0) >= lo) store(start[0]);
    if (degree(0) >= hi) return 0;
    // The recurrence is linear, so both terms share one exponent e and the
    // steps run on plain doubles; when the newest term leaves the band the
    // pair is rescaled by a power of 2, which is exact.  Against a sum of
    // two extended numbers per step this is the same arithmetic at a
    // fraction of the cost (degrees run to 2^30).
    const Dxblk2& b = dxblk2_;
    std::int32_t e = std::max(start[0].e, start[1].e);
    double p1 = std::ldexp(start[1].m, start[1].e - e), p2 = std::ldexp(start[0].m, start[0].e - e);
    for (double k = 2.0;; k += 1.0) {
        const double previous = degree(k - 1.0);
        if (previous >= lo) {
            X v{p1, e};
            if (!adj(&v, ierror)) return 0;
            store(v);
        }
        if (previous >= hi) break;
        const double nu = degree(k);
        const double c1 = (2.0 * nu - 1.0) / (nu + mr), c2 = (nu - 1.0 - mr) / (nu + mr);
        const double p = c1 * x * p1 - c2 * p2;
        p2 = p1;
        p1 = p;
        const double ap = std::fabs(p);
        if (ap >= b.radixl || (ap * b.radixl < 1.0 && p != 0.0)) {
            if (!std::isfinite(p)) {
                *ierror = XR_NOT_FINITE;
                return 0;
            }
            int shift;
            std::frexp(p, &shift);
            p1 = std::ldexp(p1, -shift);
            p2 = std::ldexp(p2, -shift);
            e += shift;
            if (std::abs(e) > b.kmax) {
                *ierror = XR_EXPONENT;
                return 0;
            }
        }
    }
    return 0;
}

std::int32_t dxqnu_(const double* nu1, const double* nu2, const std::int32_t* mu1, const double* theta,
                    const double* x, const double* sx, const std::int32_t* id, double* pqa, std::int32_t* ipqa,
                    std::int32_t* ierror) {
    (void)id;
    *ierror = 0;
    const std::int32_t m = *mu1;
    const std::int64_t n = static_cast<std::int64_t>(*nu2 - *nu1) + 1;
    const std::int32_t kind = KIND_Q;
    X q0last{0.0, 0}, q0prev{0.0, 0};
    if (m != 1) {
        const std::int32_t zero = 0;
        dxpqnu_(nu1, nu2, &zero, theta, &kind, pqa, ipqa, ierror);
        if (*ierror != 0 || m == 0) return 0;
        q0last = X{pqa[n - 1], ipqa[n - 1]};
        if (n > 1) q0prev = X{pqa[n - 2], ipqa[n - 2]};
    }
    const std::int32_t one = 1;
    dxpqnu_(nu1, nu2, &one, theta, &kind, pqa, ipqa, ierror);
    if (*ierror != 0 || m == 1) return 0;

    // Q^(mu+1) = -2 mu x/sin(theta) Q^mu - (nu + mu)(nu - mu + 1) Q^(mu-1),
    // stable upwards.
    auto raise = [&](double nu, X lower, X v, X* out) {
        for (std::int32_t k = 1; k < m; ++k) {
            X a{-2.0 * k * *x * *sx * v.m, v.e}, b{-(nu + k) * (nu - k + 1.0) * lower.m, lower.e};
            if (!adj(&a, ierror) || !adj(&b, ierror) || !add(&a, b, ierror)) return false;
            lower = v;
            v = a;
        }
        *out = v;
        return true;
    };
    X top, below;
    if (!raise(*nu2, q0last, X{pqa[n - 1], ipqa[n - 1]}, &top)) return 0;
    pqa[n - 1] = top.m;
    ipqa[n - 1] = top.e;
    if (n == 1) return 0;
    if (!raise(*nu2 - 1.0, q0prev, X{pqa[n - 2], ipqa[n - 2]}, &below)) return 0;
    pqa[n - 2] = below.m;
    ipqa[n - 2] = below.e;
    // Q_(nu-1) = ((2nu + 1) x Q_nu - (nu - m + 1) Q_(nu+1))/(nu + m), downwards.
    for (std::int64_t i = n - 2; i >= 1; --i) {
        const double nu = *nu1 + static_cast<double>(i);
        X a{(2.0 * nu + 1.0) * *x * below.m / (nu + m), below.e};
        X b{-(nu - m + 1.0) * top.m / (nu + m), top.e};
        if (!adj(&a, ierror) || !adj(&b, ierror) || !add(&a, b, ierror)) return 0;
        top = below;
        below = a;
        pqa[i - 1] = a.m;
        ipqa[i - 1] = a.e;
    }
    return 0;
}

std::int32_t dxqmu_(const double* nu1, const double* nu2, const std::int32_t* mu1, const std::int32_t* mu2,
                    const double* theta, const double* x, const double* sx, const std::int32_t* id, double* pqa,
                    std::int32_t* ipqa, std::int32_t* ierror) {
    (void)nu2;
    (void)id;
    *ierror = 0;
    const std::int32_t kind = KIND_Q, zero = 0, one = 1;
    double m0, m1;
    std::int32_t e0, e1;
    dxpqnu_(nu1, nu1, &zero, theta, &kind, &m0, &e0, ierror);
    if (*ierror != 0) return 0;
    dxpqnu_(nu1, nu1, &one, theta, &kind, &m1, &e1, ierror);
    if (*ierror != 0) return 0;
    X lower{m0, e0}, v{m1, e1};
    const double nu = *nu1;
    auto put = [&](std::int32_t mu, const X& q) {
        if (mu >= *mu1 && mu <= *mu2) {
            pqa[mu - *mu1] = q.m;
            ipqa[mu - *mu1] = q.e;
        }
    };
    put(0, lower);
    put(1, v);
    for (std::int32_t k = 1; k < *mu2; ++k) {
        X a{-2.0 * k * *x * *sx * v.m, v.e}, b{-(nu + k) * (nu - k + 1.0) * lower.m, lower.e};
        if (!adj(&a, ierror) || !adj(&b, ierror) || !add(&a, b, ierror)) return 0;
        lower = v;
        v = a;
        put(k + 1, v);
    }
    return 0;
}

std::int32_t dxpmu_(const double* nu1, const double* nu2, const std::int32_t* mu1, const std::int32_t* mu2,
                    const double* theta, const double* x, const double* sx, const std::int32_t* id, double* pqa,
                    std::int32_t* ipqa, std::int32_t* ierror) {
    (void)nu2;
    *ierror = 0;
    const std::int32_t top = *mu2, next = *mu2 - 1;
    const std::int64_t count = static_cast<std::int64_t>(*mu2) - *mu1 + 1;
    dxpqnu_(nu1, nu1, &top, theta, id, pqa + count - 1, ipqa + count - 1, ierror);
    if (*ierror != 0) return 0;
    dxpqnu_(nu1, nu1, &next, theta, id, pqa + count - 2, ipqa + count - 2, ierror);
    if (*ierror != 0) return 0;
    // P^(-(mu-1)) = 2 mu x/sin(theta) P^(-mu) - (nu - mu)(nu + mu + 1) P^(-(mu+1)).
    const double nu = *nu1;
    X upper{pqa[count - 1], ipqa[count - 1]}, v{pqa[count - 2], ipqa[count - 2]};
    for (std::int64_t i = count - 2; i >= 1; --i) {
        const double mu = static_cast<double>(*mu1 + i);
        X a{2.0 * mu * *x * *sx * v.m, v.e}, b{-(nu - mu) * (nu + mu + 1.0) * upper.m, upper.e};
        if (!adj(&a, ierror) || !adj(&b, ierror) || !add(&a, b, ierror)) return 0;
        upper = v;
        v = a;
        pqa[i - 1] = a.m;
        ipqa[i - 1] = a.e;
    }
    return 0;
}

// The number of entries of a run, and the degree and order of entry i (one
// of the two runs is a single value).
namespace {
std::int64_t runLength(const double* nu1, const double* nu2, const std::int32_t* mu1, const std::int32_t* mu2) {
    return static_cast<std::int64_t>(*mu2 - *mu1) + static_cast<std::int64_t>(*nu2 - *nu1) + 1;
}

void entry(const double* nu1, const double* nu2, const std::int32_t* mu1, std::int64_t i, double* nu,
           std::int32_t* mu) {
    const bool degrees = *nu2 > *nu1;
    *nu = degrees ? *nu1 + static_cast<double>(i) : *nu1;
    *mu = degrees ? *mu1 : static_cast<std::int32_t>(*mu1 + i);
}
} // namespace

std::int32_t dxpmup_(const double* nu1, const double* nu2, const std::int32_t* mu1, const std::int32_t* mu2,
                     double* pqa, std::int32_t* ipqa, std::int32_t* ierror) {
    *ierror = 0;
    const std::int64_t count = runLength(nu1, nu2, mu1, mu2);
    for (std::int64_t i = 0; i < count; ++i) {
        double nu;
        std::int32_t mu;
        entry(nu1, nu2, mu1, i, &nu, &mu);
        // P^mu of an integer degree below the order vanishes.
        if (nu == std::floor(nu) && mu >= nu + 1.0) {
            pqa[i] = 0.0;
            ipqa[i] = 0;
            continue;
        }
        // (-1)^mu Gamma(nu + mu + 1)/Gamma(nu - mu + 1), one factor at a time.
        X f{(mu & 1) ? -1.0 : 1.0, 0};
        for (std::int32_t l = 1; l <= 2 * static_cast<std::int64_t>(mu); ++l)
            if (!scale(&f, mu - nu - l, ierror)) return 0;
        X v{pqa[i], ipqa[i]};
        if (!mul(&v, f, ierror)) return 0;
        pqa[i] = v.m;
        ipqa[i] = v.e;
    }
    return 0;
}

std::int32_t dxpnrm_(const double* nu1, const double* nu2, const std::int32_t* mu1, const std::int32_t* mu2,
                     double* pqa, std::int32_t* ipqa, std::int32_t* ierror) {
    *ierror = 0;
    const std::int64_t count = runLength(nu1, nu2, mu1, mu2);
    for (std::int64_t i = 0; i < count; ++i) {
        double nu;
        std::int32_t mu;
        entry(nu1, nu2, mu1, i, &nu, &mu);
        if (mu > nu) {
            pqa[i] = 0.0;
            ipqa[i] = 0;
            continue;
        }
        // sqrt((nu + 1/2)(nu + mu)!/(nu - mu)!): the product of the 2mu
        // factors, then one square root.
        X f{1.0, 0};
        for (std::int32_t l = 1; l <= 2 * static_cast<std::int64_t>(mu); ++l)
            if (!scale(&f, nu + mu + 1.0 - l, ierror)) return 0;
        if (f.e & 1) {
            f.m *= 2.0;
            f.e -= 1;
        }
        f.m = std::sqrt(f.m) * std::sqrt(nu + 0.5);
        f.e /= 2;
        X v{pqa[i], ipqa[i]};
        if (!adj(&f, ierror) || !mul(&v, f, ierror)) return 0;
        pqa[i] = v.m;
        ipqa[i] = v.e;
    }
    return 0;
}

std::int32_t dxlegf_(const double* dnu1, const std::int32_t* nudiff, const std::int32_t* mu1,
                     const std::int32_t* mu2, const double* theta, const std::int32_t* id, double* pqa,
                     std::int32_t* ipqa, std::int32_t* ierror) {
    *ierror = 0;
    if (!setUp(ierror)) return 0;
    const std::int64_t count = static_cast<std::int64_t>(*mu2) - *mu1 + *nudiff + 1;
    for (std::int64_t i = 0; i < count; ++i) {
        pqa[i] = 0.0;
        ipqa[i] = 0;
    }
    // Degrees and orders are counted in 32 bits: from 2^30 on, and for a
    // degree that is not a number at all, the recurrences cannot run.
    const double limit = DEGREE_LIMIT;
    if (*nudiff < 0 || !(*dnu1 >= -0.5) || *mu2 < *mu1 || *mu1 < 0 || !(*dnu1 + *nudiff < limit) ||
        *mu2 >= DEGREE_LIMIT) {
        *ierror = LG_ARGUMENT;
        return 0;
    }
    if (!(*theta > 0.0 && *theta <= 2.0 * std::atan(1.0))) {
        *ierror = LG_ANGLE;
        return 0;
    }
    if (*id < 1 || *id > 4 || (*mu1 != *mu2 && *nudiff > 0)) {
        *ierror = LG_ARGUMENT;
        return 0;
    }
    const double dnu2 = *dnu1 + *nudiff;
    const bool integer = *dnu1 == std::floor(*dnu1);
    if (*id == KIND_NORMALISED && !integer) {
        *ierror = LG_ARGUMENT;
        return 0;
    }
    if ((*id == KIND_P || *id == KIND_NORMALISED) && integer && *mu1 > dnu2) return 0;

    const double x = std::cos(*theta), sx = 1.0 / std::sin(*theta);
    if (*id == KIND_Q) {
        if (*mu1 == *mu2)
            dxqnu_(dnu1, &dnu2, mu1, theta, &x, &sx, id, pqa, ipqa, ierror);
        else
            dxqmu_(dnu1, &dnu2, mu1, mu2, theta, &x, &sx, id, pqa, ipqa, ierror);
    } else {
        if (*mu1 != *mu2)
            dxpmu_(dnu1, &dnu2, mu1, mu2, theta, &x, &sx, id, pqa, ipqa, ierror);
        else
            dxpqnu_(dnu1, &dnu2, mu1, theta, id, pqa, ipqa, ierror);
        if (*ierror == 0 && *id == KIND_P) dxpmup_(dnu1, &dnu2, mu1, mu2, pqa, ipqa, ierror);
        if (*ierror == 0 && *id == KIND_NORMALISED) dxpnrm_(dnu1, &dnu2, mu1, mu2, pqa, ipqa, ierror);
    }
    if (*ierror != 0) return 0;
    for (std::int64_t i = 0; i < count; ++i) {
        dxred_(&pqa[i], &ipqa[i], ierror);
        if (*ierror != 0) return 0;
    }
    return 0;
}

std::int32_t dxnrmp_(const std::int32_t* nu, const std::int32_t* mu1, const std::int32_t* mu2,
                     const double* darg, const std::int32_t* mode, double* dpn, std::int32_t* ipn,
                     std::int32_t* isig, std::int32_t* ierror) {
    *ierror = 0;
    if (!setUp(ierror)) return 0;
    const std::int32_t n = *nu, m1 = *mu1, m2 = *mu2;
    if (n < 0 || m1 < 0 || m1 > m2 || n >= DEGREE_LIMIT || m2 >= DEGREE_LIMIT) {
        *ierror = LG_NRM_ARGUMENT;
        return 0;
    }
    const std::int64_t count = static_cast<std::int64_t>(m2) - m1 + 1;
    bool special = n == 0, negate = false;
    double x = 0.0;
    X s{0.0, 0}, t{0.0, 0};
    if (!special) {
        if (*mode != 1 && *mode != 2) {
            *ierror = LG_NRM_ARGUMENT;
            return 0;
        }
        if (*mode == 1) {
            x = *darg;
            const double ax = std::fabs(x);
            if (!(ax <= 1.0)) {
                *ierror = LG_NRM_RANGE;
                return 0;
            }
            if (ax == 1.0) {
                special = true;
                negate = x < 0.0 && (n & 1);
            } else {
                const double sd = std::sqrt((1.0 + ax) * ((0.5 - ax) + 0.5));
                const double td = x / sd;
                s = X{sd, 0};
                t = X{td, 0};
                *isig = static_cast<std::int32_t>(std::log10(2.0 * n * (td * td + 5.0)));
            }
        } else {
            const double th = *darg;
            if (!(std::fabs(th) <= 4.0 * std::atan(1.0))) {
                *ierror = LG_NRM_RANGE;
                return 0;
            }
            if (th == 0.0) {
                special = true;
            } else {
                // sin(theta) may lie below the band (or be subnormal): keep
                // it and t = cot(theta) in extended form.
                x = std::cos(th);
                const double sd = std::fabs(std::sin(th));
                s = X{sd, 0};
                if (!adj(&s, ierror)) return 0;
                t = X{x / s.m, -s.e};
                *isig = static_cast<std::int32_t>(std::log10(2.0 * n * (std::fabs(x) * std::fabs(th / sd) + 5.0)));
            }
        }
        if (!special && (!adj(&s, ierror) || !adj(&t, ierror))) return 0;
    }
    if (special) {
        for (std::int64_t i = 0; i < count; ++i) {
            dpn[i] = 0.0;
            ipn[i] = 0;
        }
        *isig = 0;
        if (m1 == 0) {
            const double v = std::sqrt(n + 0.5);
            dpn[0] = negate ? -v : v;
            *isig = 1;
        }
        return 0;
    }

    // Orders above the degree vanish.
    for (std::int64_t mu = m2; mu > n && mu >= m1; --mu) {
        dpn[mu - m1] = 0.0;
        ipn[mu - m1] = 0;
    }
    if (m1 > n) {
        *isig = 0;
        return 0;
    }

    // Order n: sqrt((2n + 1)/2 (2n - 1)!!/(2n)!!) (1 - x^2)^(n/2).
    X p;
    if (!sinePower(x, s, n, &p, ierror) || !scale(&p, sectoralNorm(n), ierror)) return 0;
    auto put = [&](std::int64_t mu, const X& v) {
        if (mu <= m2) {
            dpn[mu - m1] = v.m;
            ipn[mu - m1] = v.e;
        }
    };
    put(n, p);
    // Downwards in the order from P^(n+1) = 0.
    X above{0.0, 0};
    const double u = 1.0 / n;
    for (std::int32_t mu = n; mu > m1; --mu) {
        const double q = static_cast<double>(mu) / n;
        X a{2.0 * q * t.m * p.m, t.e + p.e};
        X b{-std::sqrt((1.0 - q) * (1.0 + q + u)) * above.m, above.e};
        if (!adj(&a, ierror) || !adj(&b, ierror) || !add(&a, b, ierror)) return 0;
        a.m /= std::sqrt((1.0 - q + u) * (1.0 + q));
        if (!adj(&a, ierror)) return 0;
        above = p;
        p = a;
        put(mu - 1, p);
    }
    for (std::int64_t i = 0; i < count; ++i) {
        dxred_(&dpn[i], &ipn[i], ierror);
        if (*ierror != 0) return 0;
    }
    return 0;
}

} // namespace kestrum::legendre
