// Values of the real Bessel and Airy functions from the kestrum kernels (as
// the benchmark rows call them), Boost.Math (double policy) and GSL, for
// tools/bessel_peer_accuracy.py.  Reads lines "name v x", writes
// "kestrum boost gsl" with 17 digits.  Built by hand against the objects of
// a bench build tree:
//   g++ -std=c++20 -O2 -ffp-contract=off -I. tools/bessel_peer_values.cpp \
//       $(find build-bench/CMakeFiles/kestrum_objects.dir/kernels \
//              build-bench/CMakeFiles/kestrum_objects.dir/bessel -name '*.o') \
//       -lgsl -lgslcblas -o peervals
#include <boost/math/special_functions/airy.hpp>
#include <boost/math/special_functions/bessel.hpp>
#include <gsl/gsl_errno.h>
#include <gsl/gsl_mode.h>
#include <gsl/gsl_sf_airy.h>
#include <gsl/gsl_sf_bessel.h>

#include <cmath>
#include <complex>
#include <cstdio>
#include <string>

#include "bench/peers.h"
#include "bench/real_axis_calls.h"
#include "kernels/bessel.h"
#include "kernels/error_model.h"
#include "kernels/foundation.h"

namespace kk = kestrum::kernels;
using kbench::boostPolicy;
using kbench::driverK;
using kbench::driverY;
using kbench::sphericalY;

namespace {

double airy(int which, double x) {
    double a[4];
    kk::airy(x, &a[0], &a[1], &a[2], &a[3]);
    return a[which];
}

} // namespace

int main() {
    gsl_set_error_handler_off();
    char name[16];
    double v, x;
    while (std::scanf("%15s %lf %lf", name, &v, &x) == 3) {
        const std::string f = name;
        const int n = static_cast<int>(v);
        double k = NAN, b = NAN, g = NAN;
        if (f == "Jn") k = kk::jv(v, x), b = boost::math::cyl_bessel_j(n, x, boostPolicy), g = gsl_sf_bessel_Jn(n, x);
        else if (f == "Jv") k = kk::jv(v, x), b = boost::math::cyl_bessel_j(v, x, boostPolicy), g = gsl_sf_bessel_Jnu(v, x);
        else if (f == "Yn") k = kk::yv(v, x), b = boost::math::cyl_neumann(n, x, boostPolicy), g = gsl_sf_bessel_Yn(n, x);
        else if (f == "Yv") k = driverY(v, x), b = boost::math::cyl_neumann(v, x, boostPolicy), g = gsl_sf_bessel_Ynu(v, x);
        else if (f == "Yvreal") k = kk::yv(v, x);
        else if (f == "In") k = kk::iv(v, x), b = boost::math::cyl_bessel_i(n, x, boostPolicy), g = gsl_sf_bessel_In(n, x);
        else if (f == "Iv") k = kk::iv(v, x), b = boost::math::cyl_bessel_i(v, x, boostPolicy), g = gsl_sf_bessel_Inu(v, x);
        else if (f == "Kn") k = kk::kn(n, x), b = boost::math::cyl_bessel_k(n, x, boostPolicy), g = gsl_sf_bessel_Kn(n, x);
        else if (f == "Kv") k = driverK(v, x), b = boost::math::cyl_bessel_k(v, x, boostPolicy), g = gsl_sf_bessel_Knu(v, x);
        else if (f == "yl") k = sphericalY(v, x), b = boost::math::sph_neumann(n, x, boostPolicy), g = gsl_sf_bessel_yl(n, x);
        else if (f == "Ai") k = airy(0, x), b = boost::math::airy_ai(x, boostPolicy), g = gsl_sf_airy_Ai(x, GSL_PREC_DOUBLE);
        else if (f == "Aip") k = airy(1, x), b = boost::math::airy_ai_prime(x, boostPolicy), g = gsl_sf_airy_Ai_deriv(x, GSL_PREC_DOUBLE);
        else if (f == "Bi") k = airy(2, x), b = boost::math::airy_bi(x, boostPolicy), g = gsl_sf_airy_Bi(x, GSL_PREC_DOUBLE);
        else if (f == "Bip") k = airy(3, x), b = boost::math::airy_bi_prime(x, boostPolicy), g = gsl_sf_airy_Bi_deriv(x, GSL_PREC_DOUBLE);
        kestrum::merror = -1;
        std::printf("%.17g %.17g %.17g\n", k, b, g);
    }
    return 0;
}
