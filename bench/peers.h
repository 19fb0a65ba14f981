// The peers' calling conventions.
//
// Boost.Math is used with a policy that computes in double (its default
// promotes double arguments to long double internally, which neither kestrum
// nor GSL does) and reports failures through errno instead of throwing; the
// inputs are chosen so that no peer fails.  GSL runs with its error handler
// off (see main.cpp).
#pragma once

#include <boost/math/policies/policy.hpp>

namespace kbench {

namespace bmp = boost::math::policies;
using BoostPolicy =
    bmp::policy<bmp::promote_double<false>, bmp::promote_float<false>, bmp::domain_error<bmp::errno_on_error>,
                bmp::pole_error<bmp::errno_on_error>, bmp::overflow_error<bmp::errno_on_error>,
                bmp::evaluation_error<bmp::errno_on_error>, bmp::rounding_error<bmp::errno_on_error>>;

inline constexpr BoostPolicy boostPolicy{};

} // namespace kbench
