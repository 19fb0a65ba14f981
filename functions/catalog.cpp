// The catalog in registration order.  Each record joins the bridge's
// registration list when the module loads.
#include "functions/catalog.h"

#include "bridge/manager.h"
#include "functions/bessel_wrappers.h"
#include "functions/elliptic_wrappers.h"
#include "functions/gamma_wrappers.h"
#include "functions/incomplete_wrappers.h"
#include "functions/integral_wrappers.h"
#include "functions/legendre_wrappers.h"
#include "functions/utility_wrappers.h"

namespace kestrum::functions {

namespace {

// A record whose result and arguments are all complex scalars; the argument
// count is the wrapper's arity.
template <class... Args>
tagFUNCTIONINFO scalar(const char* name, const char* parameters, const char* description,
                       std::int32_t (*entry)(S*, Args...)) {
    // The braces value-initialize the record, so a field the lines below leave alone, and each
    // argType slot past the last argument, does not hold stack garbage. Without them, a reader of
    // the record could meet random values there.
    tagFUNCTIONINFO r{};
    // This string, not the wrapper's C++ name, is what the record carries as its name: "Jv" is
    // served by JvcFunction and "Ae" by AieFunction. The table passes string literals, which live
    // as long as the program, so the text outlasts this call.
    r.lpstrName = name;
    // Nothing here compares this list with the wrapper's signature, so names must be written by
    // hand in argument order. For "LegendreP" the text "x,n,k" matches LegPFunction(c, x, n, k),
    // whose result codes count from 1 in the same order: a complex k is reported as argument 3.
    r.lpstrParameters = parameters;
    // The ranges quoted in a description are text only and no field is set from them. A wrapper
    // has to test its own domain, as LegPcFunction does when it refuses n >= 1, so a changed limit
    // must be edited in both places.
    r.lpstrDescription = description;
    // The cast puts wrappers of different arity into one field type and erases their signature. A
    // call is valid only after casting back to the real signature, and returnType, nArgs and
    // argType are what the record keeps to tell a caller which one that is.
    r.lpfnMyCFunction = reinterpret_cast<LPCFUNCTION>(entry);
    // This agrees with the S* that the template demands as the wrapper's first parameter. A
    // wrapper that writes its result to another type does not match this template, so the mismatch
    // is caught at compile time.
    r.returnType = COMPLEX_SCALAR;
    // The compiler deduces the pack from the wrapper's own type, so the count can't drift from the
    // code. RjFunction takes c, x, y, z and p; c is matched by S* and left out, which gives nArgs
    // = 4.
    r.nArgs = sizeof...(Args);
    // For nArgs = 2 this fills argType[0] and argType[1] and leaves the rest zeroed; with an empty
    // pack it does nothing. The parameter types in Args are not examined, so a wrapper whose
    // argument is not a complex scalar must not be registered through this helper. The arity must
    // also fit the length of argType, since the loop has no bound of its own.
    for (std::uint32_t i = 0; i < r.nArgs; ++i) r.argType[i] = COMPLEX_SCALAR;
    // The record goes back by value and becomes an element of CatalogTable. Only the element's
    // address is stable, so pointers to a record must be taken from the table, never from r.
    return r;
}

// The same with a matrix result.
template <class... Args>
tagFUNCTIONINFO matrix(const char* name, const char* parameters, const char* description,
                       std::int32_t (*entry)(tagCOMPLEXARRAY*, Args...)) {
    // Same zeroed start as in scalar. The two helpers differ in the result type they accept and
    // record, so a change to how one fills its fields normally belongs in the other too.
    tagFUNCTIONINFO r{};
    r.lpstrName = name;
    r.lpstrParameters = parameters;
    r.lpstrDescription = description;
    // The result parameter's type is lost here as well, so a caller must read returnType before it
    // decides what kind of result record to pass as the first argument.
    r.lpfnMyCFunction = reinterpret_cast<LPCFUNCTION>(entry);
    // This value is what separates a matrix function from a scalar one once the pointer has been
    // cast. "Yl", which yields a sequence for m = 0..l, is the one table entry built this way.
    r.returnType = COMPLEX_ARRAY;
    r.nArgs = sizeof...(Args);
    // Only the result is a matrix; the arguments are still marked as complex scalars. The three
    // names "l,theta,phi" of "Yl" correspond to slots 0 to 2.
    for (std::uint32_t i = 0; i < r.nArgs; ++i) r.argType[i] = COMPLEX_SCALAR;
    return r;
}

// The length comes from the initializer, so a new function needs just one more entry, and its
// position fixes its place in the registration order. Names must stay distinct with case taken
// into account: "Jv" and "jv", "H1v" and "h1v", "Plm" and "plm" are different functions. The array
// has static storage, which keeps the addresses handed out below valid for the whole run.
tagFUNCTIONINFO CatalogTable[] = {
    // Bessel, Hankel, Airy and Struve functions.
    scalar("H1v", "v,z",
           "Hankel function of real order v and complex argument z (1st kind). Argument z must be "
           "nonzero and is considered in the cut plane -pi < arg(z) <= pi.",
           H1vFunction),
    scalar("H1e", "v,z",
           "Exponentially scaled Hankel function of real order v and complex argument z (1st kind). "
           "Argument z must be nonzero and is considered in the cut plane -pi < arg(z) <= pi.",
           H1eFunction),
    scalar("H2v", "v,z",
           "Hankel function of real order v and complex argument z (2nd kind). Argument z must be "
           "nonzero and is considered in the cut plane -pi < arg(z) <= pi.",
           H2vFunction),
    scalar("H2e", "v,z",
           "Exponentially scaled Hankel function of real order v and complex argument z (2nd kind). "
           "Argument z must be nonzero and is considered in the cut plane -pi < arg(z) <= pi.",
           H2eFunction),
    scalar("Jv", "v,z",
           "Bessel function of real order v and complex argument z. Argument z is considered in the "
           "cut plane -pi < arg(z) <= pi.",
           JvcFunction),
    scalar("Je", "v,z",
           "Exponentially scaled Bessel function of real order v and complex argument z. Argument z "
           "is considered in the cut plane -pi < arg(z) <= pi.",
           JveFunction),
    scalar("Yv", "v,z",
           "Neumann function of real order v and complex argument z. Argument z must be nonzero and "
           "is considered in the cut plane -pi < arg(z) <= pi.",
           YvcFunction),
    scalar("Ye", "v,z",
           "Exponentially scaled Neumann function of real order v and complex argument z. Argument z "
           "must be nonzero and is considered in the cut plane -pi < arg(z) <= pi.",
           YveFunction),
    scalar("Iv", "v,z",
           "Modified Bessel function of real order v and complex argument z. Argument z is "
           "considered in the cut plane -pi < arg(z) <= pi.",
           IvcFunction),
    scalar("Ie", "v,z",
           "Exponentially scaled modified Bessel function of real order v and complex argument z. "
           "Argument z is considered in the cut plane -pi < arg(z) <= pi.",
           IveFunction),
    scalar("Kv", "v,z",
           "Modified Bessel function of the third kind of real order v and complex argument z. "
           "Argument z must be nonzero and is considered in the cut plane -pi < arg(z) <= pi.",
           KvcFunction),
    scalar("Ke", "v,z",
           "Exponentially scaled modified Bessel function of the third kind of real order v and "
           "complex argument z. Argument z must be nonzero and is considered in the cut plane -pi < "
           "arg(z) <= pi.",
           KveFunction),
    scalar("jv", "v,x",
           "Spherical Bessel function of real order v and complex argument z. Argument z is "
           "considered in the cut plane -pi < arg(z) <= pi.",
           jsphFunction),
    scalar("yv", "v,x",
           "Spherical Neumann function of real order v and complex argument z. Argument z must be "
           "nonzero and is considered in the cut plane -pi < arg(z) <= pi.",
           ysphFunction),
    scalar("h1v", "v,x",
           "Spherical Hankel function of real order v and complex argument z (1st kind). Argument z "
           "must be nonzero and is considered in the cut plane -pi < arg(z) <= pi.",
           h1sphFunction),
    scalar("h2v", "v,x",
           "Spherical Hankel function of real order v and complex argument z (2nd kind). Argument z "
           "must be nonzero and is considered in the cut plane -pi < arg(z) <= pi.",
           h2sphFunction),
    scalar("Ai", "x",
           "First Airy function, solution of the differential equation y\"=xy. The argument can be "
           "complex",
           AiFunction),
    scalar("Ae", "x", "Exponentially scaled first Airy function of complex argument.", AieFunction),
    scalar("Bi", "x",
           "Second Airy function, solution of the differential equation y\"=xy. The argument can be "
           "complex",
           BiFunction),
    scalar("Be", "x", "Exponentially scaled second Airy function of complex argument.", BieFunction),
    scalar("Aip", "x",
           "Derivative of the first Airy function, solution of the differential equation y\"=xy. The "
           "argument can be complex",
           AipFunction),
    scalar("Aep", "x", "Exponentially scaled derivative of first Airy function of complex argument.", AipeFunction),
    scalar("Bip", "x",
           "Derivative of the second Airy function, solution of the differential equation y\"=xy. "
           "The argument can be complex",
           BipFunction),
    scalar("Bep", "x",
           "Exponentially scaled first derivative of second Airy function of complex argument.",
           BipeFunction),
    scalar("Struve", "v,x",
           "Computes the Struve function of real order v and real argument x. Negative x is rejected "
           "unless v is an integer.",
           struvecFunction),


    // Gamma family.
    scalar("lgam", "z",
           "Natural logarithm of gamma function. Argument z is considered in the cut plane -pi < "
           "arg(z) <= pi.",
           lgFunction),
    scalar("rgam", "x", "Returns one divided by the gamma function of the argument.", rgamFunction),
    scalar("binomial", "a,k", "Binomial coefficient, a is real k must be a non negative integer.",
           binomialFunction),
    scalar("beta", "x,y", "Beta function or Euler's integral of the first kind.  The arguments can be complex",
           Beta1Function),
    scalar("lbeta", "x,y",
           "Natural logarithm of beta function. Arguments are considered in the cut plane -pi < "
           "arg(z) <= pi.",
           lbeta1Function),
    scalar("Psi", "z", "Logarithmic derivative of the gamma function. The argument can be complex",
           psicFunction),


    // Incomplete gamma and beta, hypergeometric functions.
    scalar("igam", "a,x", "Incomplete gamma integral; both arguments must be real and positive.", igammaFunction),
    scalar("igamc", "a,x", "Complemented incomplete gamma integral; both arguments must be real and positive.",
           igammacFunction),
    scalar("igami", "a,x", "Inverse of complemented imcomplete gamma integral of real arguments.",
           igammaiFunction),
    scalar("ibeta", "a,b,x", "Incomplete beta integral; the domain of definition is 0<=x<=1, a>0 and b>0.",
           ibetaFunction),
    scalar("ibetai", "a,b,x", "Inverse of incomplete beta integral; the domain of definition is a>0 and b>0.",
           ibetaiFunction),
    scalar("hyp1f1", "a,b,x", "Confluent hypergeometric function 1F1 with real arguments.", hyp1c1Function),
    scalar("hyp2f0", "a,b,x", "Hypergeometric function 2F0 with real arguments.", hyp2c0Function),
    scalar("hyp2f1", "a,b,c,x", "Gauss hypergeometric function 2F1 with real arguments.", hyp2c1Function),
    scalar("hyp1f2", "a,b,c,x", "Hypergeometric function 1F2 with real arguments.", hyp1c2Function),
    scalar("hyp3f0", "a,b,c,x", "Hypergeometric function 3F0 with real arguments.", hyp3c0Function),


    // Elliptic integrals, Jacobian functions, Carlson's integrals.
    scalar("LegendreE", "x,k",
           "Legendre's canonical incomplete elliptic integral of the second kind with real arguments.",
           LegEFunction),
    scalar("LegendreF", "x,k",
           "Legendre's canonical incomplete elliptic integral of the first kind with real arguments.",
           LegFFunction),
    scalar("LegendreP", "x,n,k",
           "Legendre's canonical incomplete elliptic integral of the third kind with real arguments.",
           LegPFunction),
    scalar("LegendreEc", "k", "Legendre's complete elliptic integral of the second kind with real argument.",
           LegEcFunction),
    scalar("LegendreEc1", "k",
           "Associated Legendre's complete elliptic integral of the second kind with real argument.",
           LegEc1Function),
    scalar("LegendreKc", "k", "Legendre's complete elliptic integral of the first kind with real argument.",
           LegKcFunction),
    scalar("LegendreKc1", "k",
           "Associated Legendre's complete elliptic integral of the first kind with real argument.",
           LegKc1Function),
    scalar("LegendrePc", "n,k", "Legendre's complete elliptic integral of the third kind with real arguments.",
           LegPcFunction),
    scalar("LegendrePc1", "n,k",
           "Associated Legendre's complete elliptic integral of the third kind with real arguments.",
           LegPc1Function),
    scalar("Rf", "x,y,z", "Carlson's incomplete elliptic integral of the first kind with real arguments.",
           RfFunction),
    scalar("Rd", "x,y,z", "Carlson's incomplete elliptic integral of the second kind with real argument.",
           RdFunction),
    scalar("Rj", "x,y,z,p", "Carlson's incomplete elliptic integral of the third kind with real argument.",
           RjFunction),
    scalar("sn", "u,k", "Jacobian elliptic functions sn(u,k) of real arguments.", snFunction),
    scalar("cn", "u,k", "Jacobian elliptic functions cn(u,k) of real arguments.", cnFunction),
    scalar("dn", "u,k", "Jacobian elliptic functions dn(u,k) of real arguments.", dnFunction),
    scalar("phi", "u,k", "Amplitude of jacobian elliptic functions phi(u,k) of real arguments.", phiFunction),


    // Integrals, dilogarithm and zeta.
    scalar("Dawson", "x", "Dawson's Integral of real argument.", DawsonFunction),
    scalar("FresnelC", "x", "Fresnel integral C(x) of real argument.", FresnelCFunction),
    scalar("FresnelS", "x", "Fresnel integral S(x) of real argument.", FresnelSFunction),
    scalar("dilog", "x", "Dilogarithm function of real argument.", dilogFunction),
    scalar("Zeta", "x", "Riemann zeta function of real argument. x must be positive", RiezetaFunction),
    scalar("Zeta2", "x,q",
           "Riemann zeta function of two arguments. It is the sum, for k integer ranging from 0 to "
           "infinity, of (k+q)^-x where q is a positive integer and x > 1.",
           Riezeta2Function),
    scalar("Ei", "n,x", "Exponential integral Ei. n in an integer, x is real.", expintFunction),
    scalar("Si", "x", "Sine integral of real argument.", sinintFunction),
    scalar("Ci", "x", "Cosine integral of real argument.", cosintFunction),
    scalar("Shi", "x", "Hyperbolic sine integral of real argument.", sinhintFunction),
    scalar("Chi", "x", "Hyperbolic cosine integral of real argument.", coshintFunction),

    // Legendre functions and spherical harmonics.
    scalar("Plm", "l,m,x",
           "First kind Legendre polynomials and associated functions of degree l and integer order m. "
           "Plm(l,m,x) = (-1)^m (1-x^2)^(m/2) d^m( Pn(n,x) )/dx^m where l and x must be real and Pn(n,x) "
           "is the Legendre polynomial.",
           PlmFunction),
    scalar("Qlm", "l,m,x", "Second kind Legendre functions of degree l, integer order m and argument 0<=x<1. ",
           QlmFunction),
    scalar("plm", "l,m,x",
           "Normalized first kind Legendre polynomials and associated functions of integer degree l and "
           "integer order m.",
           pnormFunction),
    scalar("Ylm", "l,m,theta,phi",
           "Spherical harmonic of integer degree l, integer order m, latitude theta in [-PI,PI] and longitude phi.",
           YlmFunction),
    matrix("Yl", "l,theta,phi",
           "Sequence of spherical harmonic of integer degree l, integer order m=0..l, latitude theta in [-PI,PI] "
           "and longitude phi.",
           YlFunction),

    // Utilities.
    scalar("round", "x", "Round real x to nearest or even integer number.", arrotFunction),
    scalar("signum", "x", "Sign of x.", signumFunction),
    scalar("csgn", "x", "Complex sign of x.", csgnFunction),

    // Semifactorial.
    scalar("sfact", "n", "Semifactorial of integer n.", sfactFunction),


    // The partial-loss switch.
    scalar("mask", "x",
           "Masks and unmasks the partial loss of precision error. If called with x = 0 that error "
           "message is disabled, if called with x != 0 that error message is enabled. Returns the "
           "previous state; default is unmasked.",
           maskFunction),
};

// The type exists for its constructor's side effect. Its object has to be defined after
// CatalogTable: within one source file, namespace-scope objects are initialized from top to
// bottom, so the records are already filled when their addresses are taken.
struct Registration {
    // Runs once, during static initialization. An exception leaving it, for example from a failed
    // allocation while the list grows, would end the program through std::terminate.
    Registration() {
        // The reference matters: with a plain auto, the list would receive the address of a loop
        // copy that dies at the end of each pass. Appending keeps the table's order for these
        // records, but where the block lands relative to records added by other source files is
        // not fixed, because initialization order across files is unspecified.
        for (auto& record : CatalogTable) Porvane::FunctionList().push_back(&record);
    }
} registration;

} // namespace

// Gives code outside the unnamed namespace a read-only view of the same elements whose addresses
// were registered, so &Catalog()[0] equals the first pointer pushed above. A static initializer in
// another source file should not rely on it, since the table may not be filled yet at that point.
std::span<const tagFUNCTIONINFO> Catalog() {
    // The array converts to a span that takes its length from the array type, so no count has to
    // be maintained here. Nothing is copied, and the view stays valid because the table is never
    // resized or moved.
    return CatalogTable;
}

} // namespace kestrum::functions
