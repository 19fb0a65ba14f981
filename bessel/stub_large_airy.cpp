// TEMPORARY placeholders until the real routines land; delete this file then.
#include "bessel/zbessel.h"

namespace kestrum::bessel {

// Supplies six routines that set nz to 0 and change nothing else, which a caller reads as success
// with no member underflowed. Of these zbinu_ calls zbuni_ directly, for orders or arguments above
// fnul. It sets nlast to 0 before the call and takes 0 afterwards as no members left over, so it
// returns; a value such as 3 would make it continue with nn = 3. That preset matters because nlast
// is not written here.
int zbuni_(const double* zr, const double* zi, const double* fnu, const i32* kode, const i32* n, double* yr, double* yi, i32* nz, const i32* nui, i32* nlast, const double* fnul, const double* tol, const double* elim, const double* alim) {
    (void)zr;
    (void)zi;
    (void)fnu;
    (void)kode;
    (void)n;
    (void)yr;
    (void)yi;
    (void)nz;
    (void)nui;
    (void)nlast;
    (void)fnul;
    (void)tol;
    (void)elim;
    (void)alim;
    *nz = 0;
    return 0;
}

// nlast is an output that stays untouched, so the caller has to initialise it before reading it
// back.
int zuni1_(const double* zr, const double* zi, const double* fnu, const i32* kode, const i32* n, double* yr, double* yi, i32* nz, i32* nlast, const double* fnul, const double* tol, const double* elim, const double* alim) {
    (void)zr;
    (void)zi;
    (void)fnu;
    (void)kode;
    (void)n;
    (void)yr;
    (void)yi;
    (void)nz;
    (void)nlast;
    (void)fnul;
    (void)tol;
    (void)elim;
    (void)alim;
    *nz = 0;
    return 0;
}

int zuni2_(const double* zr, const double* zi, const double* fnu, const i32* kode, const i32* n, double* yr, double* yi, i32* nz, i32* nlast, const double* fnul, const double* tol, const double* elim, const double* alim) {
    (void)zr;
    (void)zi;
    (void)fnu;
    (void)kode;
    (void)n;
    (void)yr;
    (void)yi;
    (void)nz;
    (void)nlast;
    (void)fnul;
    (void)tol;
    (void)elim;
    (void)alim;
    *nz = 0;
    return 0;
}

// The return value carries no status, here as in the drivers, which return 0 on failure too; nz is
// the one to test.
int zbunk_(const double* zr, const double* zi, const double* fnu, const i32* kode, const i32* mr, const i32* n, double* yr, double* yi, i32* nz, const double* tol, const double* elim, const double* alim) {
    (void)zr;
    (void)zi;
    (void)fnu;
    (void)kode;
    (void)mr;
    (void)n;
    (void)yr;
    (void)yi;
    (void)nz;
    (void)tol;
    (void)elim;
    (void)alim;
    *nz = 0;
    return 0;
}

int zunk1_(const double* zr, const double* zi, const double* fnu, const i32* kode, const i32* mr, const i32* n, double* yr, double* yi, i32* nz, const double* tol, const double* elim, const double* alim) {
    (void)zr;
    (void)zi;
    (void)fnu;
    (void)kode;
    (void)mr;
    (void)n;
    (void)yr;
    (void)yi;
    (void)nz;
    (void)tol;
    (void)elim;
    (void)alim;
    *nz = 0;
    return 0;
}

// Neither mr nor the scaling choice kode has an effect: each combination gives the same nz of 0.
int zunk2_(const double* zr, const double* zi, const double* fnu, const i32* kode, const i32* mr, const i32* n, double* yr, double* yi, i32* nz, const double* tol, const double* elim, const double* alim) {
    (void)zr;
    (void)zi;
    (void)fnu;
    (void)kode;
    (void)mr;
    (void)n;
    (void)yr;
    (void)yi;
    (void)nz;
    (void)tol;
    (void)elim;
    (void)alim;
    *nz = 0;
    return 0;
}

} // namespace kestrum::bessel
