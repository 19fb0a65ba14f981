// TEMPORARY placeholders until the real routines land; delete this file then.
#include "bessel/zbessel.h"

namespace kestrum::bessel {

double dgamln_(const double* z, i32* ierr) {
    (void)z;
    (void)ierr;
    *ierr = 5;
    return 0;
}

double z1abs_(const double* zr, const double* zi) {
    (void)zr;
    (void)zi;
    return 0;
}

int zdiv_(const double* ur, const double* ui, const double* vr, const double* vi, double* wr, double* wi) {
    (void)ur;
    (void)ui;
    (void)vr;
    (void)vi;
    (void)wr;
    (void)wi;
    return 0;
}

int zmlt_(const double* ur, const double* ui, const double* vr, const double* vi, double* wr, double* wi) {
    (void)ur;
    (void)ui;
    (void)vr;
    (void)vi;
    (void)wr;
    (void)wi;
    return 0;
}

int zexp_(const double* ur, const double* ui, double* wr, double* wi) {
    (void)ur;
    (void)ui;
    (void)wr;
    (void)wi;
    return 0;
}

int zlog_(const double* ur, const double* ui, double* wr, double* wi, i32* ierr) {
    (void)ur;
    (void)ui;
    (void)wr;
    (void)wi;
    (void)ierr;
    *ierr = 1;
    return 0;
}

int zsqrt_(const double* ur, const double* ui, double* wr, double* wi) {
    (void)ur;
    (void)ui;
    (void)wr;
    (void)wi;
    return 0;
}

int zshch_(const double* zr, const double* zi, double* cshr, double* cshi, double* cchr, double* cchi) {
    (void)zr;
    (void)zi;
    (void)cshr;
    (void)cshi;
    (void)cchr;
    (void)cchi;
    return 0;
}

int zuchk_(const double* yr, const double* yi, i32* nz, const double* ascle, const double* tol) {
    (void)yr;
    (void)yi;
    (void)nz;
    (void)ascle;
    (void)tol;
    *nz = 0;
    return 0;
}

int zs1s2_(const double* zrr, const double* zri, double* s1r, double* s1i, double* s2r, double* s2i, i32* nz, const double* ascle, const double* alim, i32* iuf) {
    (void)zrr;
    (void)zri;
    (void)s1r;
    (void)s1i;
    (void)s2r;
    (void)s2i;
    (void)nz;
    (void)ascle;
    (void)alim;
    (void)iuf;
    *nz = 0;
    return 0;
}

int zkscl_(const double* zrr, const double* zri, const double* fnu, const i32* n, double* yr, double* yi, i32* nz, const double* rzr, const double* rzi, const double* ascle, const double* tol, const double* elim) {
    (void)zrr;
    (void)zri;
    (void)fnu;
    (void)n;
    (void)yr;
    (void)yi;
    (void)nz;
    (void)rzr;
    (void)rzi;
    (void)ascle;
    (void)tol;
    (void)elim;
    *nz = 0;
    return 0;
}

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
