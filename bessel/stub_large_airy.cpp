// TEMPORARY placeholders until the real routines land; delete this file then.
#include "bessel/zbessel.h"

namespace kestrum::bessel {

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

int zbesy_(const double* zr, const double* zi, const double* fnu, const i32* kode, const i32* n, double* cyr, double* cyi, i32* nz, double* cwrkr, double* cwrki, i32* ierr) {
    (void)zr;
    (void)zi;
    (void)fnu;
    (void)kode;
    (void)n;
    (void)cyr;
    (void)cyi;
    (void)nz;
    (void)cwrkr;
    (void)cwrki;
    (void)ierr;
    *ierr = 5;
    *nz = 0;
    return 0;
}

int zairy_(const double* zr, const double* zi, const i32* id, const i32* kode, double* air, double* aii, i32* nz, i32* ierr) {
    (void)zr;
    (void)zi;
    (void)id;
    (void)kode;
    (void)air;
    (void)aii;
    (void)nz;
    (void)ierr;
    *ierr = 5;
    *nz = 0;
    return 0;
}

int zbiry_(const double* zr, const double* zi, const i32* id, const i32* kode, double* bir, double* bii, i32* ierr) {
    (void)zr;
    (void)zi;
    (void)id;
    (void)kode;
    (void)bir;
    (void)bii;
    (void)ierr;
    *ierr = 5;
    return 0;
}

int zacai_(const double* zr, const double* zi, const double* fnu, const i32* kode, const i32* mr, const i32* n, double* yr, double* yi, i32* nz, const double* rl, const double* tol, const double* elim, const double* alim) {
    (void)zr;
    (void)zi;
    (void)fnu;
    (void)kode;
    (void)mr;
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

} // namespace kestrum::bessel
