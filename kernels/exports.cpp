// The module's only two plain C exports: thin shims over the kernels, which
// the module itself calls under their C++ names.
#include "kernels/foundation.h"

extern "C" {

__attribute__((visibility("default"))) double cbrt(double x) {
    return kestrum::kernels::cbrt(x);
}

__attribute__((visibility("default"))) double round(double x) {
    return kestrum::kernels::round(x);
}

}
