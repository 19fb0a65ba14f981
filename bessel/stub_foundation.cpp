// TEMPORARY placeholders until the real routines land; delete this file then.
#include "bessel/zbessel.h"

namespace kestrum::bessel {

// Gives three routines bodies that touch no argument and return 0, so calls to them link and come
// back without a result. The (void) casts only keep the compiler quiet about unused parameters.
// Output variables therefore hold after the call what the caller put there.
int zunik_(const double* zrr, const double* zri, const double* fnu, const i32* ikflg, const i32* phionly, const double* tol, i32* init, double* phir, double* phii, double* zeta1r, double* zeta1i, double* zeta2r, double* zeta2i, double* sumr, double* sumi, double* cwrkr, double* cwrki) {
    (void)zrr;
    (void)zri;
    (void)fnu;
    (void)ikflg;
    (void)phionly;
    (void)tol;
    (void)init;
    (void)phir;
    (void)phii;
    (void)zeta1r;
    (void)zeta1i;
    (void)zeta2r;
    (void)zeta2i;
    (void)sumr;
    (void)sumi;
    (void)cwrkr;
    (void)cwrki;
    return 0;
}

int zunhj_(const double* zr, const double* zi, const double* fnu, const i32* phionly, const double* tol, double* phir, double* phii, double* argr, double* argi, double* zeta1r, double* zeta1i, double* zeta2r, double* zeta2i, double* asumr, double* asumi, double* bsumr, double* bsumi) {
    (void)zr;
    (void)zi;
    (void)fnu;
    (void)phionly;
    (void)tol;
    (void)phir;
    (void)phii;
    (void)argr;
    (void)argi;
    (void)zeta1r;
    (void)zeta1i;
    (void)zeta2r;
    (void)zeta2i;
    (void)asumr;
    (void)asumi;
    (void)bsumr;
    (void)bsumi;
    return 0;
}

// Since nuf is not written, the caller reads back its own starting value: zbinu_ passes nw, and
// where that is 0 its order test takes it that no member was dropped and keeps nn as it is.
int zuoik_(const double* zr, const double* zi, const double* fnu, const i32* kode, const i32* ikflg, const i32* n, double* yr, double* yi, i32* nuf, const double* tol, const double* elim, const double* alim) {
    (void)zr;
    (void)zi;
    (void)fnu;
    (void)kode;
    (void)ikflg;
    (void)n;
    (void)yr;
    (void)yi;
    (void)nuf;
    (void)tol;
    (void)elim;
    (void)alim;
    return 0;
}

} // namespace kestrum::bessel
