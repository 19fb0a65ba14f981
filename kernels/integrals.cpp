// Fresnel, Dawson, exponential, sine/cosine and hyperbolic sine/cosine
// integrals, and Spence's integral.
#include "kernels/integrals.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "kernels/double_double.h"
#include "kernels/error_model.h"
#include "kernels/fma_clones.h"
#include "kernels/foundation.h"
#include "kernels/gamma.h"
#include "kernels/ci_pieces.h"
#include "kernels/integral_zeros.h"

namespace kestrum::kernels {

namespace {

constexpr double EULER = 0.5772156649015329;
constexpr double PI2O6 = 1.6449340668482264;  // pi^2/6, correctly rounded
constexpr double INF = std::numeric_limits<double>::infinity();

// Fresnel integrals, x^2 < 2.5625, in t = x^4: S = x^3 sn/sd, C = x cn/cd.
const double sn[6] = {-2991.8191940101983, 708840.04525773856, -62974148.620586254,
                      2548908805.7337637, -44297951805.96978, 318016297876.56781};
const double sd[6] = {281.37626888999432, 45584.781080653258, 5173438.8877009638,
                      419320245.89811122, 22441179564.534092, 607366389490.08459};
const double cn[6] = {-4.9884311457357354e-08, 9.5042806282985963e-06, -0.00064519143568396507,
                      0.018884331939670384,    -0.20552590095501388,  1.0};
const double cd[7] = {3.9998296897249597e-12, 9.1543921577465745e-10, 1.2500186247959882e-07,
                      1.2226278902417902e-05, 0.00086802954294178428, 0.041214209072219982,
                      1.0};

// Auxiliary functions f and g of the Fresnel integrals in u = 1/(pi x^2)^2.
const double fn[10] = {0.42154355504367752,   0.1434079197807589,     0.011522095507358577,
                       0.00034501793978257401, 4.6361374928786735e-06, 3.0556898379025758e-08,
                       1.0230451416490724e-10, 1.7201074326816183e-13, 1.3428327623306275e-16,
                       3.763297112699879e-20};
const double fd[10] = {0.75158639835337893,   0.11688892585919138,    0.0064405152650885865,
                       0.00015593440916415301, 1.8462756734893055e-06, 1.1269922476399903e-08,
                       3.6014002958937136e-11, 5.8875453362157839e-14, 4.5200143407412973e-17,
                       1.2544323709001127e-20};
const double gn[11] = {0.50444207364338323,    0.19710283352552341,    0.018764858409257526,
                       0.00068407938091539307, 1.1513882611188428e-05, 9.8285244368842225e-08,
                       4.4534441586175015e-10, 1.0826804113902088e-12, 1.375554606332618e-15,
                       8.3635443563067741e-19, 1.8695871016278324e-22};
const double gd[11] = {1.4749575992512833,     0.33774898912001999,    0.025360374142033879,
                       0.00081467910718430615, 1.2754507566772912e-05, 1.0431458965757199e-07,
                       4.6068072814652043e-10, 1.1027321506624028e-12, 1.3879653125957886e-15,
                       8.3915881628311874e-19, 1.8695871016278324e-22};

// Dawson's integral: |x| < 3.25 in x^2.
const double AN1[10] = {1.1368149897175597e-11, 8.4926226766747382e-10, 1.9443420417555306e-08,
                        9.5315174125448438e-07, 3.0782830987491322e-06, 0.00035251336852028877,
                        -0.00085014984672441088, 0.042261822300554662, -0.09174803717734524,
                        1.0};
const double AD1[11] = {2.4037207306676261e-11, 1.488646813684934e-09,  5.2126528101054163e-08,
                        1.2725847827318697e-06, 2.324902498207895e-05,  0.00032552474182605793,
                        0.003488058146571626,   0.027944853119882897,   0.15887424196012057,
                        0.57491862948932038,    1.0};
// 3.25 <= |x| < 6.25 in 1/x^2.
const double BN[11] = {0.5089551564179009,     -0.24475441814269785,   0.094151233530353443,
                       -0.021871125514203903,  0.003662076123295692,   -0.00042320911446038878,
                       3.5964130479389666e-05, -2.1464035171996896e-06, 9.1001078007639139e-08,
                       -2.4027452082825098e-09, 3.5923338544092839e-11};
const double BD[10] = {-0.63183986987336815,   0.2367067882282487,     -0.053180636700322324,
                       0.008480417185862954,   -0.00094799676848666536, 7.8102559294455237e-05,
                       -4.5587515325244263e-06, 1.8910035811142186e-07, -4.913246913319206e-09,
                       7.1846640323573451e-11};
// 6.25 <= |x| <= 1e9 in 1/x^2.
const double CN1[5] = {-0.59059286053477322, 0.62923524272436882, -0.17285897538038814,
                       0.016483704782518965, -0.00048682761302046269};
const double CD1[5] = {-2.6982005719754492, 1.7327079904594784, -0.3937085822819395,
                       0.034427892404123341, -0.0009736552260409412};

// Sine and cosine integrals, x <= 4, in z = x^2.
const double SN1[6] = {-8.3916782791030386e-11, 4.6259171442701283e-08, -9.7575930384363278e-06,
                       0.00097694543817043538,  -0.041347031622940657,  1.0};
const double SD1[6] = {2.0326926619595193e-12, 1.2799789117994331e-09, 4.4182784280121888e-07,
                       9.9641212204387556e-05, 0.014208523932614989,   1.0};
const double CN2[6] = {2.0252400238910228e-11, -1.3524950491579076e-08, 3.5932505141999309e-06,
                       -0.00047400720687340792, 0.028915965260755523,   -1.0};
const double CD2[6] = {4.0774604006188059e-12, 3.0678099758188782e-09, 1.2321035568588342e-06,
                       0.00031744202477503275, 0.051002805623644606,   4.0};
// Auxiliary functions, 4 < x < 8, in z = 1/x^2.
const double FN4[7] = {4.2361286289221658,    5.4593771716181285,     1.6208328770153833,
                       0.16700661183132304,   0.0068102013247251817,  0.00010893658065032867,
                       5.489002234213736e-07};
const double FD4[7] = {8.1649663420539103,    7.3082882250556453,     1.8679225795018419,
                       0.1787920529631499,    0.0070171066832278974,  0.00011003435715391573,
                       5.489002527562557e-07};
const double GN4[8] = {0.087100169897311425,  0.61137910995221934,    0.39718029639233748,
                       0.074852773762846908,  0.005388686814621773,   0.00016199979459893403,
                       1.9796387414096365e-06, 7.8257904074409026e-09};
const double GD4[7] = {1.6440220241335535,    0.66629670126898799,    0.098877176127768876,
                       0.0062239634544176839, 0.00017322108147417711, 2.0265918208634397e-06,
                       7.8257921893353456e-09};
// Auxiliary functions, x >= 8, in z = 1/x^2.
const double FN8[9] = {0.4558808734704653,    0.71371527410014668,    0.16030015822231947,
                       0.01160642294081244,   0.00034955644244785906, 4.8621543082645475e-06,
                       3.2009279009100487e-08, 9.4177957612851299e-11, 9.7050711088195197e-14};
const double FD8[8] = {0.91746361187368408,   0.17868554533207454,    0.012225359477197129,
                       0.00035869648188185157, 4.924350643178815e-06, 3.2195693910104599e-08,
                       9.4372059035027673e-11, 9.7050711088195197e-14};
const double GN8[9] = {0.69735995344327617,   0.33041097930563207,    0.038487876764997431,
                       0.001717182390523479,  3.4894116550227946e-05, 3.4713116708411668e-07,
                       1.7040445278204452e-09, 3.8594592543027663e-12, 3.1404009894636335e-15};
const double GD8[9] = {1.6854889881101165,    0.48785225869530496,    0.046791319425962583,
                       0.0019028442667439953, 3.6847550444256108e-05, 3.5704322344374083e-07,
                       1.7269374896631615e-09, 3.8783016602395467e-12, 3.1404009894636335e-15};

// Chebyshev expansions of x e^-x Shi(x) (S) and x e^-x (Chi(x) - gamma - ln x)
// (C): 8 <= x < 18 at (576/x - 52)/10, 18 <= x <= 88 at (6336/x - 212)/70.
const double S11[22] = {
    1.8388923017339947e-17, -9.5548553227965561e-17, 2.0432610598087988e-16,
    1.0989694907490535e-15, -1.313135343440926e-14, 5.9397622626431432e-14,
    -3.4719701049774914e-14, -1.4005976461311712e-12, 9.490446262242236e-12,
    -1.6159618114543546e-11, -1.7789978443643032e-10, 1.3545546976724696e-09,
    -1.032571217928195e-09, -3.5669961111498254e-08, 1.4481887738426735e-07,
    7.8201821518405125e-07, -5.3991911840380505e-06, -3.1245820216895986e-05,
    8.9013674195072758e-05, 0.0020255847474384687, 0.029606444085563326,
    1.1184775104725704};
const double C11[23] = {
    -8.1243538522586405e-18, 2.1758641329033921e-17, 5.2262439492407218e-17,
    -9.4881211059169059e-16, 5.3554631164746523e-15, -1.2100997011373292e-14,
    -6.0086517855344741e-14, 7.1633964915602854e-13, -2.9349607260759987e-12,
    -1.4035943813649127e-12, 8.7630228860905491e-11, -4.4009247621328235e-10,
    -1.8799207564056929e-10, 1.3145815098947459e-08, -4.7551393092476546e-08,
    -2.2177501880184887e-07, 1.9463553137327251e-06, 4.3350588925731641e-06,
    -6.133870010764944e-05, -0.00031308547749299745, 0.00049716478982311612,
    0.026434749603137454, 1.1144615087669922};
const double S2[23] = {
    -1.0531157415485094e-17, 2.6244609559635521e-17, 8.820901356253682e-17,
    -3.3845981187810305e-16, -8.3060802636693577e-16, 3.9339787543705003e-15,
    1.0176556596972905e-14, -4.211281703076408e-14, -1.6081820451980247e-13,
    3.3471495417599449e-13, 2.7260035212915307e-12, 1.6689495475283908e-12,
    -3.4927814102473093e-11, -1.5858066166648271e-10, -1.7928943718335563e-10,
    1.7628162914426453e-09, 1.6905022887942129e-08, 1.2539177122848704e-07,
    1.1622994706867733e-06, 1.6103826011737631e-05, 0.00034981037560105399,
    0.012847806525964761, 1.0366572258879834};
const double C21[24] = {
    8.0691340825515559e-18, -2.0807416818014817e-17, -5.9811132965827231e-17,
    2.6853395108594575e-16, 4.5231394169890468e-16, -3.1073491733529946e-15,
    -4.4282320733253195e-15, 3.4963969541080694e-14, 6.634067317189116e-14,
    -3.7190244809311924e-13, -1.271354181323383e-12, 2.7485114193531538e-12,
    2.3378184398545344e-11, 2.7143600637761244e-11, -2.56600180000356e-10,
    -1.6102137516380345e-09, -4.7254306487627174e-09, -3.0009517802868167e-09,
    7.7938747439091493e-08, 1.0694276556640151e-06, 1.5950316480231319e-05,
    0.00034959257515377798, 0.012847538753006526, 1.0366569391793428};

// Spence's integral in w.
const double A1[8] = {4.6512858607399003e-05, 0.0073158904523809472, 0.13384763957830903,
                      0.8796913117545303,     2.7114985119655346,    4.2569715600812179,
                      3.2977134098522511,     1.0};
const double B1[8] = {0.00069099048891255329, 0.025404376393254439, 0.2829748606025681,
                      1.4117259775183106,     3.6380053334513707,   5.0327888014331696,
                      3.5477134098522511,     1.0};

// Rescaling threshold of the continued fraction of E_n (2^57).
constexpr double EXPN_BIG = 1.4411518807585587e+17;

// sin(pi r) and cos(pi r) for |r| of a few units: r is split exactly into a
// multiple of 1/2 and a remainder of at most 1/4, so that the only rounding
// left is that of pi times the remainder.
void sincospi(double r, double* s, double* c) {
    if (!std::isfinite(r)) {
        *s = *c = std::numeric_limits<double>::quiet_NaN();
        return;
    }
    const double n = kernels::round(2.0 * r);
    const double d = r - 0.5 * n;
    const double sd = std::sin(PI * d);
    const double cd = std::cos(PI * d);
    switch (static_cast<int>(std::fmod(std::fmod(n, 4.0) + 4.0, 4.0))) {
    case 0: *s = sd; *c = cd; break;
    case 1: *s = cd; *c = -sd; break;
    case 2: *s = -sd; *c = -cd; break;
    default: *s = -cd; *c = sd; break;
    }
}

// sin and cos of pi x^2/2 for 0 <= x < 2^54.  x^2 is formed exactly as
// hi + lo and each half is reduced modulo 2 (the period of the phase in
// units of pi) before anything is rounded; the phase is thus exact to a few
// units of 2^-52 for every x, where pi*x*x/2 would lose all its digits.
void fresnelPhase(double x, double* s, double* c) {
    const double hi = x * x;
    const double lo = std::fma(x, x, -hi);
    const double r = std::fmod(0.5 * hi, 2.0) + std::fmod(0.5 * lo, 2.0);
    sincospi(r, s, c);
}

// pi = PI + PI_1 + PI_2 + PI_3 to about 215 bits.
constexpr double PI_1 = 1.2246467991473532e-16;
constexpr double PI_2 = -2.9947698097183397e-33;
constexpr double PI_3 = 1.1124542208633653e-49;

// Zeros of Ci are treated below 2^52.  The ordinary formula is off by a few
// units of 2^-52/x^2, as if the zero were moved by K 2^-52/x (K about 2), so
// a double at distance h from a zero loses about K/(x h) units.  Between X
// and 2X lie X/pi zeros and, on average, 2K 2^52/(pi X) doubles closer than
// K/X to one of them: fewer than one per binade from 2^52 on.
constexpr double CI_ZERO_LIMIT = 0x1p52;

// Integral from x0 to x0 + h of cos(t)/t (hyperbolic: cosh(t)/t), with
// c = cos x0, s = sin x0 (cosh x0, sinh x0), by its Taylor series in h.
// With y(t) = cos(t)/t, t y^(m) + m y^(m-1) = cos^(m)(t); the terms
// E_m = y^(m)(x0) h^m/m! therefore follow x0 E_m = cos^(m)(x0) h^m/m! - h E_{m-1},
// a recurrence that damps its errors by |h|/x0 <= 1/2.  The value is
// h sum E_m/(m + 1); its first two terms, which carry nearly all of it, are
// formed in double-double, so that the result is rounded about once.  By
// Leibniz's rule |E_m| <= (M/x0) B_m with M = max |cos^(j)(x0)| and
// B_m = sum_j |h|^(m-j)/(m-j)! (|h|/x0)^j, so that
// B_m = (|h|/x0) B_{m-1} + |h|^m/m!; the series stops once twice the next
// bound is below 2^-57 of the sum.  The windows keep |h| <= 1.7 and
// |h| <= x0/2, so that B_m falls by half or more per term from m = 3 on and
// the loop ends long before its 100 passes (about 60 at most).
KESTRUM_FMA_CLONES double zeroTaylor(DD x0, DD c, double s, DD h, bool hyperbolic) {
    const double ah = std::fabs(h.hi);
    const double x = x0.hi;
    const double r = ah / x;
    const double amp = std::fmax(std::fabs(c.hi), std::fabs(s));
    // cos^(m) = c, -s, -c, s, ...; cosh^(m) = c, s, c, s, ...
    const double d[4] = {c.hi, hyperbolic ? s : -s, hyperbolic ? c.hi : -c.hi, s};
    // E_0 = c/x0 and E_1 = h (cos'(x0) - E_0)/x0 in double-double.
    const DD e0 = ddDiv(c, x0);
    const DD e1 = ddDiv(ddMul(h, ddSubExact({d[1], 0.0}, e0)), x0);
    double p = h.hi;      // h^m/m!
    double b = r + ah;    // B_m
    double e = e1.hi;
    DD rest = {0.0, 0.0};  // sum over m >= 2, with the roundings of the
                           // many small late terms carried
    for (int m = 2; m < 100; ++m) {
        p *= h.hi / m;
        b = r * b + std::fabs(p);
        e = (d[m & 3] * p - h.hi * e) / x;
        rest = ddAddD(rest, e / (m + 1));
        const double bnext = r * b + std::fabs(p) * ah / (m + 1);
        if (2.0 * amp * bnext <= 0x1p-57 * x * std::fabs(e0.hi + e1.hi / 2.0 + rest.hi)) break;
    }
    const DD lead = ddMul(h, ddAdd(e0, {0.5 * e1.hi, 0.5 * e1.lo}));
    return lead.hi + (lead.lo + h.hi * (rest.hi + rest.lo));
}

// x - x0 for a tabled zero x0 = z[0] + z[1] + z[2]; x - z[0] is exact, as x
// lies within a factor 2 of the zero.
DD distance(double x, const double* z) { return ddAddD(ddTwoSum(x - z[0], -z[1]), -z[2]); }

// polevl(x, c, 5) inlined, the same operations in the same order.
inline double horner5(double x, const double* c) {
    return ((((c[0] * x + c[1]) * x + c[2]) * x + c[3]) * x + c[4]) * x + c[5];
}

// Ci(x) = h Q(x) in the window of the first zero (first) or the second, with
// h = x - x0 in double-double and Q = q0 + t P(t), t = x - c, from the piece
// of kernels/ci_pieces.h that holds x.  t P(t) is a few hundredths of Q at
// most, so that only the final product is rounded noticeably: the wide
// windows of these zeros would otherwise take the Taylor series from the
// zero to some fifty terms.
[[gnu::always_inline]] inline double ciFirstZeros(double x, bool first, DD h) {
    const double lo = first ? CI_PIECE0_LO : CI_PIECE1_LO;
    const double scale = first ? CI_PIECE0_SCALE : CI_PIECE1_SCALE;
    const int count = first ? CI_PIECE0_COUNT : CI_PIECE1_COUNT;
    int i = static_cast<int>((x - lo) * scale);
    i = i < 0 ? 0 : (i >= count ? count - 1 : i);
    const double* pc = CI_PIECES[first ? i : CI_PIECE0_COUNT + i];
    const double t = x - pc[0];  // exact: x lies within a factor 2 of c
    const int n = static_cast<int>(pc[3]);
    double p = pc[3 + n];
    for (int j = n - 2; j >= 0; --j) p = p * t + pc[4 + j];
    return ddMul(h, ddAddD({pc[1], pc[2]}, t * p)).hi;
}

// Ci(x) next to one of its zeros, x > 0: false if x is in no window.  Its
// double-double work is also compiled for FMA (kernels/fma_clones.h).
KESTRUM_FMA_CLONES bool ciNearZero(double x, double* v) {
    if (!(x < CI_ZERO_LIMIT)) return false;  // also NaN
    // The zero next to x: beyond the second, the k with x0 near k pi + 1/(k pi).
    const double k = x < 1.5 ? 0.0 : x < 4.5 ? 1.0 : kernels::round((x - 1.0 / x) / PI);
    if (k < CI_ZERO_COUNT) {
        const double* z = CI_ZERO[static_cast<int>(k)];
        if (x < z[6] || x > z[7]) return false;
        if (k < 2.0) {
            *v = ciFirstZeros(x, k == 0.0, distance(x, z));
            return true;
        }
        *v = zeroTaylor({z[0], z[1]}, {z[3], z[4]}, z[5], distance(x, z), false);
        return true;
    }
    // The zero next to b = k pi is x0 = b + psi, psi = e + a_3 e^3 + ...,
    // e = 1/b (about 1/x).  First a rough test against the window.
    const double width = CI_ZERO_WINDOW / x;
    if (std::fabs((std::fma(-k, PI, x) - k * PI_1) - 1.0 / (k * PI)) > 2.0 * width) return false;
    // e = 1/(k pi) and w = e^2; the tail of the expansion in doubles, the
    // leading coefficients (where a rounding of the double would show at
    // 2^-104 of psi) in double-double.
    const DD a = ddTwoProd(k, PI);
    const DD b = ddTwoProd(k, PI_1);
    const DD c = ddTwoProd(k, PI_2);
    const double e0 = 1.0 / a.hi;
    const double res = std::fma(-a.hi, e0, 1.0) - (a.lo + b.hi) * e0;
    const DD e = ddNorm(e0, e0 * res);
    const DD w = ddMul(e, e);
    constexpr int EXACT = 6;
    double tail = CI_ZERO_ASYM[CI_ZERO_ASYM_TERMS - 1][0];
    for (int j = CI_ZERO_ASYM_TERMS - 2; j >= EXACT; --j) tail = tail * w.hi + CI_ZERO_ASYM[j][0];
    DD poly = {tail, 0.0};
    for (int j = EXACT - 1; j >= 0; --j)
        poly = ddAdd(ddMul(poly, w), {CI_ZERO_ASYM[j][0], CI_ZERO_ASYM[j][1]});
    const DD psi = ddMul(e, ddAdd({1.0, 0.0}, ddMul(poly, w)));
    // h = x - k pi - psi with nothing of the size of x ever rounded: the
    // products k PI, k PI_1, k PI_2 are exact, x - (k PI).hi is exact, the
    // two large cancelling terms are subtracted exactly and every piece left
    // is below about 2^-104 x or of the size of psi.  h is thus exact to
    // about 2^-104 of max(psi, 2^-104 x), at most 2^-104/x for x < 2^52.
    const DD s1 = ddTwoSum(x - a.hi, -a.lo);
    const DD s2 = ddTwoSum(s1.hi, -b.hi);
    DD acc = {s2.hi, 0.0};
    const double pieces[6] = {s2.lo, s1.lo, -b.lo, -c.hi, -c.lo, -k * PI_3};
    for (const double piece : pieces) acc = ddAddD(acc, piece);
    const DD h = ddSubExact(acc, psi);
    if (std::fabs(h.hi) > width) return false;
    // cos x0 = (-1)^k cos psi = (-1)^k (1 - 2 sin^2(psi/2)) and
    // sin x0 = (-1)^k sin psi; psi is below 0.01.
    const double sign = std::fmod(k, 2.0) == 0.0 ? 1.0 : -1.0;
    const double sh = std::sin(0.5 * psi.hi);
    const DD cx = ddNorm(sign, -sign * 2.0 * sh * sh);
    *v = zeroTaylor(ddNorm(a.hi, (a.lo + b.hi) + psi.hi), cx, sign * std::sin(psi.hi), h, false);
    return true;
}

} // namespace

std::int32_t fresnl(double xxa, double* ssa, double* cca) {
    const double x = std::fabs(xxa);
    const double x2 = x * x;
    double ss, cc;
    if (x2 < 2.5625) {
        const double t = x2 * x2;
        ss = x * x2 * polevl(t, sn, 5) / p1evl(t, sd, 6);
        cc = x * polevl(t, cn, 5) / polevl(t, cd, 6);
    } else if (x >= 0x1p54) {
        // The correction below is under 1/(pi x) < 2^-55, less than half a
        // unit of 0.5: the rounded value is 0.5 itself (also at infinity).
        ss = 0.5;
        cc = 0.5;
    } else {
        double t = PI * x2;
        const double u = 1.0 / (t * t);
        t = 1.0 / t;
        const double f = 1.0 - u * polevl(u, fn, 9) / p1evl(u, fd, 10);
        const double g = t * polevl(u, gn, 10) / p1evl(u, gd, 11);
        double s, c;
        fresnelPhase(x, &s, &c);
        t = PI * x;
        cc = 0.5 + (f * s - g * c) / t;
        ss = 0.5 - (f * c + g * s) / t;
    }
    if (std::signbit(xxa)) {
        cc = -cc;
        ss = -ss;
    }
    *cca = cc;
    *ssa = ss;
    return 0;
}

double dawsn(double xx) {
    double sign = 1.0;
    if (std::signbit(xx)) {
        sign = -1.0;
        xx = -xx;
    }
    if (xx < 3.25) {
        const double x = xx * xx;
        return sign * xx * polevl(x, AN1, 9) / polevl(x, AD1, 10);
    }
    const double x = 1.0 / (xx * xx);
    if (xx < 6.25) {
        const double y = 1.0 / xx + x * polevl(x, BN, 10) / (p1evl(x, BD, 10) * xx);
        return sign * 0.5 * y;
    }
    if (xx > 1.0e9) return sign * 0.5 / xx;
    const double y = 1.0 / xx + x * polevl(x, CN1, 4) / (p1evl(x, CD1, 5) * xx);
    return sign * 0.5 * y;
}

double expnbig(double n, double x) {
    if (n < 0.0 || x < 0.0) {
        mtherr("expn", KERR_DOMAIN);
        return MAXNUM;
    }
    if (std::isnan(n) || std::isnan(x)) return n + x;
    if (x > MAXLOG) return 0.0;
    if (x == 0.0) return 1.0 / (n - 1.0);
    // E_n(x) = e^-x/(x + n) (1 + sum_k A_k/(x + n)^2k), A_1 = n,
    // A_2 = n(n - 2x), A_3 = n(n^2 - 8nx + 6x^2),
    // A_4 = n(n^3 - 22n^2 x + 58n x^2 - 24x^3), written in r = n/(x + n),
    // v = x/(x + n) and e = 1/(x + n) so that no power of n can overflow.
    // The first omitted term is below 2^-60 for n > 5000.
    const double xk = x + n;
    const double e = 1.0 / xk;
    const double r = n / xk;
    const double v = x / xk;
    const double a1 = r;
    const double a2 = r * (r - 2.0 * v);
    const double a3 = r * ((6.0 * v - 8.0 * r) * v + r * r);
    const double a4 = r * (((58.0 * r - 24.0 * v) * v - 22.0 * r * r) * v + r * r * r);
    const double sum = 1.0 + e * (a1 + e * (a2 + e * (a3 + e * a4)));
    return sum * std::exp(-x) * e;
}

double expn(std::int32_t n, double x) {
    if (n < 0 || x < 0.0) {
        mtherr("expn", KERR_DOMAIN);
        return MAXNUM;
    }
    if (std::isnan(x)) return x;
    if (x > MAXLOG) return 0.0;
    if (x == 0.0) {
        if (n < 2) {
            mtherr("expn", KERR_SING);
            return MAXNUM;
        }
        return 1.0 / (n - 1.0);
    }
    if (n == 0) {
        const double y = std::exp(-x) / x;
        if (std::isinf(y)) {
            mtherr("expn", KERR_OVERFLOW);
            return MAXNUM;
        }
        return y;
    }
    if (n > 5000) return expnbig(n, x);

    if (x <= 1.0) {
        // Power series.
        // psi(n) - ln x, psi(n) = -gamma + 1 + 1/2 + ... + 1/(n-1): the sum
        // itself for small n, the digamma kernel beyond (the sum's n
        // divisions were most of the time of large orders).
        double psi;
        if (n <= 16) {
            psi = -EULER - std::log(x);
            for (std::int32_t i = 1; i < n; ++i) psi += 1.0 / i;
        } else {
            psi = kernels::psi(n) - std::log(x);
        }
        const double z = -x;
        double k = 0.0;
        double yk = 1.0;
        double pk = 1.0 - n;
        double ans = n == 1 ? 0.0 : 1.0 / pk;
        bool more;
        int passes = 0;
        do {
            k += 1.0;
            yk *= z / k;
            pk += 1.0;
            if (pk != 0.0) ans += yk / pk;
            // |yk / ans| > 2^-53 without the division (the product is exact).
            more = ans != 0.0 ? std::fabs(yk) > MACHEP * std::fabs(ans) : true;
        } while (more && ++passes < 200);
        // (-x)^(n-1) psi / (n-1)!: gamma(n) overflows beyond n = 171, so the
        // large orders go through logarithms (psi > 0 for n >= 2).
        double lead;
        if (n <= 170) {
            lead = std::pow(z, n - 1.0) * psi / gamma(n);
        } else {
            lead = std::exp((n - 1.0) * std::log(x) + std::log(psi) - lgam(n));
            if ((n - 1) % 2 != 0) lead = -lead;
        }
        return lead - ans;
    }

    // Continued fraction, its convergents p/q by the three-term recurrence
    // p(k) = y p(k-1) + x(k) p(k-2) with y = x, x(k) = k/2 at even k and
    // y = 1, x(k) = n + (k-1)/2 at odd k; the two kinds of step written out
    // in turn, so that the odd one is a single addition on the chain.
    double pkm2 = 1.0;
    double qkm2 = x;
    double pkm1 = 1.0;
    double qkm1 = x + n;
    double ans = pkm1 / qkm1;
    // One step: stops when the convergent no longer moves by 2^-53 of
    // itself (the product is exact, so no division), rescales past 2^57.
    auto step = [&](double pk, double qk) {
        bool moved = true;
        if (qk != 0.0) {
            const double r = pk / qk;
            moved = std::fabs(ans - r) > MACHEP * std::fabs(r);
            ans = r;
        }
        pkm2 = pkm1;
        pkm1 = pk;
        qkm2 = qkm1;
        qkm1 = qk;
        if (std::fabs(pk) > EXPN_BIG) {
            pkm2 /= EXPN_BIG;
            pkm1 /= EXPN_BIG;
            qkm2 /= EXPN_BIG;
            qkm1 /= EXPN_BIG;
        }
        return moved;
    };
    for (std::int32_t j = 1; j < 5000; ++j) {
        const double xe = j;
        if (!step(pkm1 * x + pkm2 * xe, qkm1 * x + qkm2 * xe)) break;
        const double xo = n + j;
        if (!step(pkm1 + pkm2 * xo, qkm1 + qkm2 * xo)) break;
    }
    return ans * std::exp(-x);
}

std::int32_t shichi(double x, double* si, double* ci) {
    const bool negative = std::signbit(x);
    x = std::fabs(x);
    if (x == 0.0) {
        *si = negative ? -0.0 : 0.0;
        *ci = -MAXNUM;
        return 0;
    }
    double s, c;
    if (x < 8.0) {
        // Power series.
        const double z = x * x;
        double a = 1.0;
        s = 1.0;
        c = 0.0;
        double k = 2.0;
        do {
            a *= z / k;
            c += a / k;
            k += 1.0;
            a /= k;
            s += a / k;
            k += 1.0;
        } while (std::fabs(a / s) > MACHEP && k < 200.0);
        s *= x;
    } else if (x < 18.0) {
        const double a = (576.0 / x - 52.0) / 10.0;
        const double h = std::exp(x) / x;
        s = h * chbevl(a, S11, 22);
        c = h * chbevl(a, C11, 23);
    } else if (x <= 88.0) {
        const double a = (6336.0 / x - 212.0) / 70.0;
        const double h = std::exp(x) / x;
        s = h * chbevl(a, S2, 23);
        c = h * chbevl(a, C21, 24);
    } else {
        // Shi and Chi both equal Ei(x)/2 here (they differ by E_1(x), below
        // e^-2x of their size): e^x/(2x) times the asymptotic series
        // sum k!/x^k, whose terms fall below 2^-53 long before they grow.
        double v = INF;
        if (!(x >= 720.0)) {  // NaN goes through and stays NaN
            double sum = 1.0;
            double term = 1.0;
            for (int k = 1; k < 60; ++k) {
                term *= k / x;
                sum += term;
                if (term < MACHEP * sum) break;
            }
            // e^x overflows before the value does (x up to about 717.1).
            const double h = std::exp(0.5 * x);
            v = h * (sum / (2.0 * x)) * h;
        }
        if (std::isinf(v)) {
            mtherr("shichi", KERR_OVERFLOW);
            v = MAXNUM;
        }
        *si = negative ? -v : v;
        *ci = v;
        return 0;
    }
    *si = negative ? -s : s;
    if (x >= CHI_ZERO[6] && x <= CHI_ZERO[7]) {
        // Next to the zero of Chi: integrate cosh(t)/t from it.
        *ci = zeroTaylor({CHI_ZERO[0], CHI_ZERO[1]}, {CHI_ZERO[3], CHI_ZERO[4]}, CHI_ZERO[5],
                         distance(x, CHI_ZERO), true);
    } else {
        *ci = EULER + std::log(x) + c;
    }
    return 0;
}

std::int32_t sici(double x, double* si, double* ci) {
    // Either place may be null where that value is not wanted: below 4 each
    // has its own work, beyond it Ci's windows about its zeros.
    double unused;
    const bool wantSi = si != nullptr, wantCi = ci != nullptr;
    if (!wantSi) si = &unused;
    if (!wantCi) ci = &unused;
    const bool negative = std::signbit(x);
    x = std::fabs(x);
    if (x == 0.0) {
        *si = negative ? -0.0 : 0.0;
        *ci = -MAXNUM;
        return 0;
    }
    if (x <= 4.0) {
        const double z = x * x;
        if (wantSi) {
            const double s = x * horner5(z, SN1) / horner5(z, SD1);
            *si = negative ? -s : s;
        }
        if (wantCi && !ciNearZero(x, ci)) *ci = EULER + std::log(x) + z * horner5(z, CN2) / horner5(z, CD2);
        return 0;
    }
    if (std::isinf(x)) {
        *si = negative ? -PIO2 : PIO2;
        *ci = 0.0;
        return 0;
    }
    const double s = std::sin(x);
    const double c = std::cos(x);
    const double z = 1.0 / (x * x);
    double f, g;
    if (x < 8.0) {
        f = polevl(z, FN4, 6) / (x * p1evl(z, FD4, 7));
        g = z * polevl(z, GN4, 7) / p1evl(z, GD4, 7);
    } else {
        f = polevl(z, FN8, 8) / (x * p1evl(z, FD8, 8));
        g = z * polevl(z, GN8, 8) / p1evl(z, GD8, 9);
    }
    const double sv = PIO2 - f * c - g * s;
    *si = negative ? -sv : sv;
    if (wantCi && !ciNearZero(x, ci)) *ci = f * s - g * c;
    return 0;
}

double spence(double x) {
    if (std::isnan(x)) return x;
    if (x < 0.0) {
        mtherr("spence", KERR_DOMAIN);
        return 0.0;
    }
    if (x == 1.0) return 0.0;
    if (x == 0.0) return PI2O6;
    // Li2(1 - x) falls like -ln(x)^2/2 without bound.
    if (std::isinf(x)) return -INF;
    bool inverted = false;
    bool reflected = false;
    if (x > 2.0) {
        x = 1.0 / x;
        inverted = true;
    }
    double w;
    if (x > 1.5) {
        w = 1.0 / x - 1.0;
        inverted = true;
    } else if (x < 0.5) {
        w = -x;
        reflected = true;
    } else {
        w = x - 1.0;
    }
    double y = -w * polevl(w, A1, 7) / polevl(w, B1, 7);
    if (reflected) y = PI2O6 - std::log(x) * std::log1p(-x) - y;
    if (inverted) {
        const double z = std::log(x);
        y = -0.5 * z * z - y;
    }
    return y;
}

} // namespace kestrum::kernels
