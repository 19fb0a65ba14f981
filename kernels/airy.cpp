// Airy functions Ai, Ai', Bi, Bi' of real argument: rational approximations
// of the modulus and phase for x < -2.09, of the exponential forms for
// x > 8.32 (zeta > 16), and polynomial pieces in between
// (kernels/airy_pieces.h).
#include <cmath>
#include <limits>

#include "kernels/airy_pieces.h"
#include "kernels/bessel.h"
#include "kernels/double_double.h"
#include "kernels/fma_clones.h"
#include "kernels/foundation.h"

namespace kestrum::kernels {

namespace {

// Oscillatory region, in zz = 1/zeta^2: modulus (F) and phase (G) parts of
// Ai, Bi (AF, AG) and of Ai', Bi' (APF, APG).
const double AFN[9] = {-0.13169632341833179, -0.62645654443191234, -0.69315803603693349, -0.27977998154511913, -0.04919001326095003, -0.0040626592359488539, -0.00015927649623926211, -2.7764910815523292e-06, -1.6778769848911465e-08};
const double AFD[9] = {13.356042070655324, 32.682503279522464, 26.736704094149957, 9.1870740290725958, 1.4752914677166642, 0.11568717379518804, 0.0044029164161521117, 7.5472034828741425e-05, 4.5185009297058035e-07};
const double AGN[11] = {0.01973399320916857, 0.39110302961568827, 1.0657989759959559, 0.93916922981665019, 0.35146565610554764, 0.063388891962892546, 0.0058580411304838846, 0.00028285160083673701, 6.9879366999726097e-06, 8.1178923955438924e-08, 3.4155178476592362e-10};
const double AGD[10] = {9.3089290807744192, 19.835292871831214, 15.564662893286462, 5.4768606942297549, 0.95429361161896187, 0.086458082635239214, 0.0041265652382422259, 0.00010125908511650914, 1.1716673321441352e-06, 4.9183457006292999e-09};
const double APFN[9] = {0.18536562402253556, 0.88671218805258412, 0.98739198174739851, 0.40124108231800376, 0.071030492628963118, 0.0059061865799566182, 0.00023305140940177679, 4.0871877828903548e-06, 2.4837993290044246e-08};
const double APFD[9] = {14.734585468750254, 37.542393343548959, 31.465775120304642, 10.996912520729877, 1.7888505476699941, 0.14173327575366262, 0.0054406606701722596, 9.3942129065451119e-05, 5.6597871303602699e-07};
const double APGN[11] = {-0.035561542903308228, -0.63731151812943554, -1.7085673888431236, -1.5022187211731663, -0.56360666582210273, -0.10210103112021689, -0.0094839669596144521, -0.00046032530748678097, -1.1430083648451737e-05, -1.3341551868554742e-07, -5.638038339588935e-10};
const double APGD[10] = {9.8586580169613036, 21.640186735658595, 17.313077638974939, 6.1787217528082881, 1.088486943963215, 0.099500554344088846, 0.0047846819968388665, 0.00011815963332283862, 1.3748067355421944e-06, 5.7991251492914757e-09};
// Exponential region, zeta > 16, in z = 1/zeta: Ai (1 + z AQ/AD), Ai'
// (1 + z APQ/APD), Bi (BN16/BD16) and Bi' (BPPN/BPPD).  AQ and APQ are the
// numerators of the rational forms N/D minus their denominators (exact
// differences), so that the small corrections to 1 are what is rounded.
const double AQ[7] = {-0.22105643111314122, -2.7486609845201393, -8.234291652624009, -9.228863210769873, -4.4783015213652675, -0.9417493985131387, -0.06944444444443576};
const double AD[8] = {0.56759453263877024, 14.75625625848472, 84.51389701414746, 177.31808814540045, 164.23469287152969, 71.477840082557563, 14.095913560783403, 1};
const double APQ[7] = {0.2795555070642988, 3.564437348159716, 10.885677132820092, 12.406696988138066, 6.111419661332576, 1.3026294737322672, 0.09722222222221255};
const double APD[8] = {0.33420367774973697, 11.181029730615816, 71.172735214786002, 158.77808437283832, 153.20642747580922, 68.67523045927804, 13.849863475825945, 1};
const double BN16[5] = {-0.25324079586936415, 0.57528516733246737, -0.32990703687322537, 0.064440406894820002, -0.0038251954664133675};
const double BD16[5] = {-7.1568509505403526, 10.603958071566469, -5.2324663647125149, 0.95739586437838387, -0.055082814716354962};
const double BPPN[5] = {0.4654611627746516, -1.0899217380049393, 0.63880011737182796, -0.12684434955310292, 0.0076248784434210983};
const double BPPD[5] = {-8.7062278763315906, 13.899316270455321, -7.141161446164312, 1.3400859596068051, -0.078427321132334193};

// The polynomial with coefficients c, highest power first, as polevl
// (x, c, N - 1), or with a leading 1 before them (Monic), as p1evl(x, c, N),
// by Estrin's scheme: pairs a + b x, then pairs of those with x^2, x^4,
// ..., shorter chains of dependent operations than Horner's rule.
template <bool Monic, int N>
inline double estrin(double x, const double (&c)[N]) {
    double a[N + 1];  // a[i]: coefficient of x^i
#pragma GCC unroll 16
    for (int i = 0; i < N; ++i) a[i] = c[N - 1 - i];
    int n = N;
    if (Monic) a[n++] = 1.0;
    double p = x;
#pragma GCC unroll 8
    while (n > 1) {
        const int h = (n + 1) / 2;
#pragma GCC unroll 8
        for (int j = 0; j < h; ++j) a[j] = 2 * j + 1 < n ? a[2 * j] + a[2 * j + 1] * p : a[2 * j];
        n = h;
        p = p * p;
    }
    return a[0];
}

// zeta = (2/3) u^(3/2) as hi + lo, s = sqrt(u): hi is (2u s)/3 to within
// an ulp, lo carries the roundings of the root, the product and the
// third (each remainder exact by fma; u e/s is e s to 2^-52 of itself), so
// that the phase and the exponential of the asymptotic forms do not inherit
// an error of zeta ulps.
inline DD zetaOf(double u, double s) {
    const double e = std::fma(-s, s, u);  // u - s^2
    const double q = 2.0 * u * s;
    const double ql = std::fma(2.0 * u, s, -q) + e * s;
    const double hi = q * (1.0 / 3.0);
    return {hi, (std::fma(-3.0, hi, q) + ql) * (1.0 / 3.0)};
}

// pi/4 as hi + lo.
constexpr double PIO4_HI = 0.78539816339744828;
constexpr double PIO4_LO = 3.061616997868383e-17;

// Beyond this, Bi and Bi' leave the double range.
constexpr double MAXAIRY = 103.892;

} // namespace

KESTRUM_FMA_CLONES int airy(double x, double* ai, double* aip, double* bi, double* bip) {
    if (std::isnan(x)) {
        *ai = *aip = *bi = *bip = x;
        return 0;
    }
    if (x == -std::numeric_limits<double>::infinity()) {
        // Ai and Bi decay towards -infinity while they oscillate; the
        // amplitude of their derivatives grows like |x|^(1/4): no limit.
        *ai = *bi = 0.0;
        *aip = *bip = std::numeric_limits<double>::quiet_NaN();
        return 0;
    }
    if (x > MAXAIRY) {
        *ai = 0.0;
        *aip = 0.0;
        *bi = MAXNUM;
        *bip = MAXNUM;
        return -1;
    }
    if (x >= -2.09 && x <= 8.3203353) {  // up to zeta = 16
        // The four polynomials of x's piece side by side, Horner's rule in
        // t = x - c; next to a zero z, times (x - z_hi) - z_lo, or else by
        // m h + (1 - m) = 1.
        const int i = static_cast<int>((x - AIRY_PIECE_LO) * AIRY_PIECE_SCALE);
        const double* p = AIRY_PIECES[i];
        const double t = x - p[0];
        const double* c = p + 21 + 4 * (AIRY_PIECE_TERMS - 1);
        double s[4] = {c[0], c[1], c[2], c[3]};
        for (int k = AIRY_PIECE_TERMS - 1; k > 0; --k) {
            c -= 4;
            for (int j = 0; j < 4; ++j) s[j] = s[j] * t + c[j];
        }
        double v[4];
        for (int j = 0; j < 4; ++j) {
            const double m = p[9 + j];
            const double h = (x - p[13 + j]) - p[17 + j];
            v[j] = (p[1 + j] + (p[5 + j] + t * s[j])) * (m * h + (1.0 - m));
        }
        *ai = v[0];
        *aip = v[1];
        *bi = v[2];
        *bip = v[3];
        return 0;
    }
    if (x < -2.09) {
        double t = std::sqrt(-x);
        const DD zeta = zetaOf(-x, t);
        t = std::sqrt(t);
        double k = sqpii / t;
        const double z = 1.0 / zeta.hi;
        const double zz = z * z;
        double uf = 1.0 + zz * estrin<false>(zz, AFN) / estrin<true>(zz, AFD);
        double ug = z * estrin<false>(zz, AGN) / estrin<true>(zz, AGD);
        // theta = zeta + pi/4 = th + tl: sin and cos of th, turned by tl
        // (sin tl and 1 - cos tl by their series, to 2^-68 while
        // |tl| <= ulp(th) <= 2^-8).  From zeta = 2^45 (x below about
        // -1.3 2^30) the phase has no digits left and th alone is taken.
        const DD th = ddTwoSum(zeta.hi, PIO4_HI);
        const double s0 = std::sin(th.hi), c0 = std::cos(th.hi);
        double f = s0, g = c0;
        if (zeta.hi < 0x1p45) {
            const double tl = th.lo + (zeta.lo + PIO4_LO);
            const double t2 = tl * tl;
            const double sl = tl * (1.0 - t2 * (1.0 / 6.0) * (1.0 - t2 * (1.0 / 20.0)));
            const double om = 0.5 * t2 * (1.0 - t2 * (1.0 / 12.0) * (1.0 - t2 * (1.0 / 30.0)));
            f = s0 + (c0 * sl - s0 * om);
            g = c0 - (s0 * sl + c0 * om);
        }
        *ai = k * (f * uf - g * ug);
        *bi = k * (g * uf + f * ug);
        uf = 1.0 + zz * estrin<false>(zz, APFN) / estrin<true>(zz, APFD);
        ug = z * estrin<false>(zz, APGN) / estrin<true>(zz, APGD);
        k = sqpii * t;
        *aip = -k * (g * uf + f * ug);
        *bip = k * (f * uf - g * ug);
        return 0;
    }

    // Beyond zeta = 16, the exponential forms.
    double t = std::sqrt(x);
    const DD zeta = zetaOf(x, t);
    const double e = std::exp(zeta.hi);
    const double g = e + e * zeta.lo;  // e^zeta
    t = std::sqrt(t);
    double k = 2.0 * t * g;
    const double z = 1.0 / zeta.hi;
    double f = 1.0 + z * estrin<false>(z, AQ) / estrin<false>(z, AD);
    *ai = sqpii * f / k;
    k = -0.5 * sqpii * t / g;
    f = 1.0 + z * estrin<false>(z, APQ) / estrin<false>(z, APD);
    *aip = f * k;
    f = z * estrin<false>(z, BN16) / estrin<true>(z, BD16);
    k = sqpii * g;
    *bi = k * (1.0 + f) / t;
    f = z * estrin<false>(z, BPPN) / estrin<true>(z, BPPD);
    *bip = k * t * (1.0 + f);
    return 0;
}

} // namespace kestrum::kernels
