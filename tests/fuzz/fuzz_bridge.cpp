// libFuzzer target: the input bytes choose a catalog function and its
// arguments, which are evaluated through the bridge.  Besides the
// sanitizers' findings, a pending report left in the error cell or an
// exception other than the bridge's own is a failure.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <vector>

#include "bridge/manager.h"
#include "functions/catalog.h"
#include "functions/error_model.h"

using Porvane::Manager;
using Tabrix::Math::Numeric::TNumber;

namespace {

const double specials[] = {
    std::numeric_limits<double>::quiet_NaN(),
    std::numeric_limits<double>::infinity(),
    -std::numeric_limits<double>::infinity(),
    0.0, -0.0, 1.0, -1.0, 0.5, -0.5, 2.0, -2.0,
    std::numeric_limits<double>::denorm_min(),
    -std::numeric_limits<double>::denorm_min(),
    std::numeric_limits<double>::max(),
    -std::numeric_limits<double>::max(),
    std::numeric_limits<double>::min(),
    1e300, -1e300, 1e-300, 1e-17, 1e17, 1e8, 13.0, 33.0, 34.84425627277176, 171.6243769563027,
    172.0, -34.034, 1000.0, 0.9999999999999999, 1.0000000000000002, 4503599627370496.5,
    2147483647.0, 2147483648.0, -2147483649.0, 300.0, 299.0, 1e5, 710.0, -710.0,
};
constexpr unsigned nSpecials = sizeof specials / sizeof specials[0];

struct Reader {
    const std::uint8_t* p;
    std::size_t n;
    std::uint8_t byte() {
        if (!n) return 0;
        --n;
        return *p++;
    }
    double raw() {
        std::uint8_t b[8] = {};
        for (auto& x : b) x = byte();
        double d;
        std::memcpy(&d, b, sizeof d);
        return d;
    }
    // Mostly special values and small integers and half-integers, sometimes
    // any double at all, sometimes a scaled special value.
    double value() {
        std::uint8_t s = byte();
        if (s < 96) return specials[s % nSpecials];
        if (s < 176) return (static_cast<int>(s) - 136) / 2.0;
        if (s < 208) return specials[byte() % nSpecials] * (1.0 + (byte() - 128) / 256.0);
        return raw();
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool initialized = [] {
        Manager::Initialize();
        return true;
    }();
    (void)initialized;
    Reader r{data, size};
    auto catalog = kestrum::functions::Catalog();
    const auto& record = catalog[r.byte() % catalog.size()];
    std::vector<TNumber> args;
    for (std::uint32_t i = 0; i < record.nArgs; ++i) {
        double re = r.value();
        double im = r.byte() < 192 ? 0.0 : r.value();
        args.push_back(TNumber::Complex(re, im));
    }
    TNumber result;
    try {
        Manager::NumericEvaluation(Tabrix::Manager::Term(record.lpstrName, static_cast<int>(record.nArgs)), args,
                                   result);
    } catch (const Porvane::EvaluationError&) {
        // A message for the user: fine.
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s raised a foreign exception: %s\n", record.lpstrName, e.what());
        std::abort();
    }
    if (kestrum::merror != kestrum::NO_ERROR) {
        std::fprintf(stderr, "%s left report %d pending in the error cell\n", record.lpstrName, kestrum::merror);
        std::abort();
    }
    return 0;
}
