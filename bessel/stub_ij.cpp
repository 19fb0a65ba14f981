// TEMPORARY placeholders until the real routines land; delete this file then.
#include "bessel/zbessel.h"

namespace kestrum::bessel {

int zbesi_(const double* zr, const double* zi, const double* fnu, const i32* kode, const i32* n, double* cyr, double* cyi, i32* nz, i32* ierr) {
    (void)zr;
    (void)zi;
    (void)fnu;
    (void)kode;
    (void)n;
    (void)cyr;
    (void)cyi;
    (void)nz;
    (void)ierr;
    *ierr = 5;
    *nz = 0;
    return 0;
}

int zbesj_(const double* zr, const double* zi, const double* fnu, const i32* kode, const i32* n, double* cyr, double* cyi, i32* nz, i32* ierr) {
    (void)zr;
    (void)zi;
    (void)fnu;
    (void)kode;
    (void)n;
    (void)cyr;
    (void)cyi;
    (void)nz;
    (void)ierr;
    *ierr = 5;
    *nz = 0;
    return 0;
}

// An nz of 0 reads as success with no member set to zero, since callers test for nz < 0. zbiry_
// starts cyr and cyi at 0, so its sums are then formed from zeros.
int zbinu_(const double* zr, const double* zi, const double* fnu, const i32* kode, const i32* n, double* cyr, double* cyi, i32* nz, const double* rl, const double* fnul, const double* tol, const double* elim, const double* alim) {
    (void)zr;
    (void)zi;
    (void)fnu;
    (void)kode;
    (void)n;
    (void)cyr;
    (void)cyi;
    (void)nz;
    (void)rl;
    (void)fnul;
    (void)tol;
    (void)elim;
    (void)alim;
    *nz = 0;
    return 0;
}

// zacai_ goes straight on to K after this call and combines it with the yr and yi it passed in.
int zseri_(const double* zr, const double* zi, const double* fnu, const i32* kode, const i32* n, double* yr, double* yi, i32* nz, const double* tol, const double* elim, const double* alim) {
    (void)zr;
    (void)zi;
    (void)fnu;
    (void)kode;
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

int zmlri_(const double* zr, const double* zi, const double* fnu, const i32* kode, const i32* n, double* yr, double* yi, i32* nz, const double* tol) {
    (void)zr;
    (void)zi;
    (void)fnu;
    (void)kode;
    (void)n;
    (void)yr;
    (void)yi;
    (void)nz;
    (void)tol;
    *nz = 0;
    return 0;
}

int zasyi_(const double* zr, const double* zi, const double* fnu, const i32* kode, const i32* n, double* yr, double* yi, i32* nz, const double* rl, const double* tol, const double* elim, const double* alim) {
    (void)zr;
    (void)zi;
    (void)fnu;
    (void)kode;
    (void)n;
    (void)yr;
    (void)yi;
    (void)nz;
    (void)rl;
    (void)tol;
    (void)elim;
    (void)alim;
    *nz = 0;
    return 0;
}

int zwrsk_(const double* zrr, const double* zri, const double* fnu, const i32* kode, const i32* n, double* yr, double* yi, i32* nz, double* cwr, double* cwi, const double* tol, const double* elim, const double* alim) {
    (void)zrr;
    (void)zri;
    (void)fnu;
    (void)kode;
    (void)n;
    (void)yr;
    (void)yi;
    (void)nz;
    (void)cwr;
    (void)cwi;
    (void)tol;
    (void)elim;
    (void)alim;
    *nz = 0;
    return 0;
}

// There is no nz or ierr in this signature, so a caller has no status to test and finds cyr and
// cyi unchanged.
int zrati_(const double* zr, const double* zi, const double* fnu, const i32* n, double* cyr, double* cyi, const double* tol) {
    (void)zr;
    (void)zi;
    (void)fnu;
    (void)n;
    (void)cyr;
    (void)cyi;
    (void)tol;
    return 0;
}

} // namespace kestrum::bessel
