// The four utility functions: rounding half to even, the sign, the complex
// sign and the partial-loss switch.
#include "functions/error_model.h"
#include "functions/utility_wrappers.h"
#include "kernels/foundation.h"

namespace kestrum::functions {

std::int32_t arrotFunction(S* c, const S* x) {
    if (!(x->imag == 0.0)) return resultCode(1, MUST_BE_REAL);
    c->real = kernels::round(x->real);
    return takeError();
}

std::int32_t signumFunction(S* c, const S* x) {
    if (!(x->imag == 0.0)) return resultCode(1, MUST_BE_REAL);
    c->real = x->real >= 0.0 ? 1.0 : -1.0;
    return takeError();
}

std::int32_t csgnFunction(S* c, const S* x) {
    if (!(x->real == 0.0))
        c->real = x->real >= 0.0 ? 1.0 : -1.0;
    else
        c->real = x->imag >= 0.0 ? 1.0 : -1.0;
    return takeError();
}

std::int32_t maskFunction(S* c, const S* x) {
    c->real = static_cast<double>(maskploss);
    maskploss = (x->real == 0.0 && x->imag == 0.0) ? 0 : 1;
    return 0;
}

} // namespace kestrum::functions
