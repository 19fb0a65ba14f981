// Bessel, Hankel and Airy functions of complex argument and non-negative
// real order, for a run of n consecutive orders fnu, fnu + 1, ...,
// fnu + n - 1, with underflow and overflow control and exponential scaling
// (kode = 1 plain, kode = 2 scaled).  Every argument is passed by address;
// a complex value is two doubles, a run of values two parallel arrays.
// Drivers report through ierr (0 normal, 1 input error, 2 overflow, 3 values
// computed with loss of significance, 4 complete loss of significance,
// 5 no convergence) and count underflowed members in nz.
#pragma once

#include <complex>
#include <cstdint>

#include "bessel/machine.h"

namespace kestrum::bessel {

using i32 = std::int32_t;

// ln 2 = LN2_HI + LN2_LO, LN2_HI with 21 significant bits (so that small
// integer multiples of it are exact).
inline constexpr double LN2_HI = 6.93147180369123816490e-01;
inline constexpr double LN2_LO = 1.90821492927058770002e-10;

// ---- Driver limits -------------------------------------------------------------
// What every driver derives from the machine parameters: the tolerance tol,
// the exponent limits elim and alim, the digits dig, the asymptotic and
// uniform thresholds rl and fnul, and the size limit of |z| and of the
// largest order with its square root.  Integers pass through single
// precision on their way to double.
struct Limits {
    double tol, elim, alim, dig, rl, fnul, size, rsize;
};
Limits limits();
// The size test of a driver at |z| = az with largest order fn: beyond
// l.size the call is refused (ierr 4, nz 0, false); beyond l.rsize the
// values are computed and flagged as of reduced accuracy (ierr 3).
// The input test the Bessel drivers share: true (refuse, ierr 1) for a NaN
// argument or order, which passes every range test and would never end a
// series or recurrence, a negative order, kode other than 1 or 2, or n < 1.
bool badInput(const double* zr, const double* zi, const double* fnu, const i32* kode, const i32* n);
bool withinSize(double az, double fn, const Limits& l, i32* nz, i32* ierr);

// ---- Complex helpers and underflow tests --------------------------------
double z1abs_(const double* zr, const double* zi);
int zdiv_(const double* ur, const double* ui, const double* vr, const double* vi, double* wr, double* wi);
int zmlt_(const double* ur, const double* ui, const double* vr, const double* vi, double* wr, double* wi);
int zexp_(const double* ur, const double* ui, double* wr, double* wi);
int zlog_(const double* ur, const double* ui, double* wr, double* wi, i32* ierr);
int zsqrt_(const double* ur, const double* ui, double* wr, double* wi);
int zshch_(const double* zr, const double* zi, double* cshr, double* cshi, double* cchr, double* cchi);
int zuchk_(const double* yr, const double* yi, i32* nz, const double* ascle, const double* tol);
// ln|z| as hi + lo (z != 0).
void lnAbsZ(double zr, double zi, double& hi, double& lo);
// ln Gamma(x) as hi + lo for finite x > 0.
void lnGammaDD(double x, double& hi, double& lo);
// 2/z to about 106 bits: hi parts rr, ri and low parts rrlo, rilo.
void twoOverZ(double zr, double zi, double& rr, double& ri, double& rrlo, double& rilo);
int zs1s2_(const double* zrr, const double* zri, double* s1r, double* s1i, double* s2r, double* s2i, i32* nz,
           const double* ascle, const double* alim, i32* iuf);
int zkscl_(const double* zrr, const double* zri, const double* fnu, const i32* n, double* yr, double* yi,
           i32* nz, const double* rzr, const double* rzi, const double* ascle, const double* tol,
           const double* elim);

// ---- Uniform asymptotic expansions ----------------------------------------
int zunik_(const double* zrr, const double* zri, const double* fnu, const i32* ikflg, const i32* phionly,
           const double* tol, i32* init, double* phir, double* phii, double* zeta1r, double* zeta1i,
           double* zeta2r, double* zeta2i, double* sumr, double* sumi, double* cwrkr, double* cwrki);
int zunhj_(const double* zr, const double* zi, const double* fnu, const i32* phionly, const double* tol,
           double* phir, double* phii, double* argr, double* argi, double* zeta1r, double* zeta1i,
           double* zeta2r, double* zeta2i, double* asumr, double* asumi, double* bsumr, double* bsumi);
int zuoik_(const double* zr, const double* zi, const double* fnu, const i32* kode, const i32* ikflg,
           const i32* n, double* yr, double* yi, i32* nuf, const double* tol, const double* elim,
           const double* alim);

// ---- K and H ---------------------------------------------------------------
int zbesk_(const double* zr, const double* zi, const double* fnu, const i32* kode, const i32* n, double* cyr,
           double* cyi, i32* nz, i32* ierr);
int zbesh_(const double* zr, const double* zi, const double* fnu, const i32* kode, const i32* m, const i32* n,
           double* cyr, double* cyi, i32* nz, i32* ierr);
int zbknu_(const double* zr, const double* zi, const double* fnu, const i32* kode, const i32* n, double* yr,
           double* yi, i32* nz, const double* tol, const double* elim, const double* alim);
int zacon_(const double* zr, const double* zi, const double* fnu, const i32* kode, const i32* mr, const i32* n,
           double* yr, double* yi, i32* nz, const double* rl, const double* fnul, const double* tol,
           const double* elim, const double* alim);

// ---- I and J ---------------------------------------------------------------
int zbesi_(const double* zr, const double* zi, const double* fnu, const i32* kode, const i32* n, double* cyr,
           double* cyi, i32* nz, i32* ierr);
int zbesj_(const double* zr, const double* zi, const double* fnu, const i32* kode, const i32* n, double* cyr,
           double* cyi, i32* nz, i32* ierr);
int zbinu_(const double* zr, const double* zi, const double* fnu, const i32* kode, const i32* n, double* cyr,
           double* cyi, i32* nz, const double* rl, const double* fnul, const double* tol, const double* elim,
           const double* alim);
int zseri_(const double* zr, const double* zi, const double* fnu, const i32* kode, const i32* n, double* yr,
           double* yi, i32* nz, const double* tol, const double* elim, const double* alim);
int zmlri_(const double* zr, const double* zi, const double* fnu, const i32* kode, const i32* n, double* yr,
           double* yi, i32* nz, const double* tol);
int zasyi_(const double* zr, const double* zi, const double* fnu, const i32* kode, const i32* n, double* yr,
           double* yi, i32* nz, const double* rl, const double* tol, const double* elim, const double* alim);
int zwrsk_(const double* zrr, const double* zri, const double* fnu, const i32* kode, const i32* n, double* yr,
           double* yi, i32* nz, double* cwr, double* cwi, const double* tol, const double* elim,
           const double* alim);
int zrati_(const double* zr, const double* zi, const double* fnu, const i32* n, double* cyr, double* cyi,
           const double* tol);

// ---- Large orders ----------------------------------------------------------
int zbuni_(const double* zr, const double* zi, const double* fnu, const i32* kode, const i32* n, double* yr,
           double* yi, i32* nz, const i32* nui, i32* nlast, const double* fnul, const double* tol,
           const double* elim, const double* alim);
int zuni1_(const double* zr, const double* zi, const double* fnu, const i32* kode, const i32* n, double* yr,
           double* yi, i32* nz, i32* nlast, const double* fnul, const double* tol, const double* elim,
           const double* alim);
int zuni2_(const double* zr, const double* zi, const double* fnu, const i32* kode, const i32* n, double* yr,
           double* yi, i32* nz, i32* nlast, const double* fnul, const double* tol, const double* elim,
           const double* alim);
int zbunk_(const double* zr, const double* zi, const double* fnu, const i32* kode, const i32* mr, const i32* n,
           double* yr, double* yi, i32* nz, const double* tol, const double* elim, const double* alim);
int zunk1_(const double* zr, const double* zi, const double* fnu, const i32* kode, const i32* mr, const i32* n,
           double* yr, double* yi, i32* nz, const double* tol, const double* elim, const double* alim);
int zunk2_(const double* zr, const double* zi, const double* fnu, const i32* kode, const i32* mr, const i32* n,
           double* yr, double* yi, i32* nz, const double* tol, const double* elim, const double* alim);

// ---- Y and Airy --------------------------------------------------------------
int zbesy_(const double* zr, const double* zi, const double* fnu, const i32* kode, const i32* n, double* cyr,
           double* cyi, i32* nz, double* cwrkr, double* cwrki, i32* ierr);
int zairy_(const double* zr, const double* zi, const i32* id, const i32* kode, double* air, double* aii,
           i32* nz, i32* ierr);
int zbiry_(const double* zr, const double* zi, const i32* id, const i32* kode, double* bir, double* bii,
           i32* ierr);
int zacai_(const double* zr, const double* zi, const double* fnu, const i32* kode, const i32* mr, const i32* n,
           double* yr, double* yi, i32* nz, const double* rl, const double* tol, const double* elim,
           const double* alim);

// ---- One-value face for the wrappers ----------------------------------------
// A single order fnu >= 0 (n = 1); ierr and nz as the driver left them.  The
// value is (0, 0) when the driver wrote nothing (ierr 1, 2, 4, 5).
std::complex<double> cbesj(double fnu, std::complex<double> z, int kode, i32& ierr, i32& nz);
std::complex<double> cbesy(double fnu, std::complex<double> z, int kode, i32& ierr, i32& nz);
std::complex<double> cbesi(double fnu, std::complex<double> z, int kode, i32& ierr, i32& nz);
std::complex<double> cbesk(double fnu, std::complex<double> z, int kode, i32& ierr, i32& nz);
// m = 1: H^(1), m = 2: H^(2).
std::complex<double> cbesh(double fnu, std::complex<double> z, int kode, int m, i32& ierr, i32& nz);
// id = 0: Ai or Bi, id = 1: their derivatives.
std::complex<double> cairy(std::complex<double> z, int id, int kode, i32& ierr, i32& nz);
std::complex<double> cbiry(std::complex<double> z, int id, int kode, i32& ierr);

} // namespace kestrum::bessel
