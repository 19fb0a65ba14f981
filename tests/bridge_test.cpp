// The bridge: services, registry, dispatch (with test-only records) and the
// message formats.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "bridge/manager.h"
#include "functions/catalog.h"
#include "tests/support/reference.h"

using Porvane::FunctionInfo;
using Porvane::Manager;
using Tabrix::Math::Numeric::ConversionError;
using Tabrix::Math::Numeric::TComplex;
using Tabrix::Math::Numeric::TDouble;
using Tabrix::Math::Numeric::TMatrix;
using Tabrix::Math::Numeric::TNumber;
using Tabrix::Math::Numeric::TNumberArray;

namespace {

const double NaN = std::numeric_limits<double>::quiet_NaN();

// Registers the catalog once per process: other test files may have done so
// already through the shared evaluation support.
void ensureInitialized() {
    // Initialize appends to the registry's lists and does not replace them, so without this check
    // a second caller would double every entry.
    if (Manager::TermInfos.empty()) Manager::Initialize();
}

// ---- test-only user functions ------------------------------------------

// What the last test function saw.
std::string seenText;
// The seen variables are shared by the test functions and keep their values until the next call
// overwrites them, so a test must read them right after its own evaluation.
bool seenImag = false;
std::uint32_t seenRows = 0, seenCols = 0;
double seenSum = 0;
// Running count that is not reset between tests: compare it with a value taken beforehand.
// textResultFunction and sevenFunction do not count themselves.
int calls = 0;

std::int32_t textFunction(tagCOMPLEXSCALAR* c, const tagMCSTRING* s) {
    ++calls;
    // Copied into a std::string because the argument record belongs to the caller, while the test
    // reads the text after the evaluation has returned.
    seenText = s->str;
    c->real = static_cast<double>(std::strlen(s->str));
    return 0;
}

// Kind 13 hands over the bare path pointer, whereas kind 8 wraps its text in a tagMCSTRING record.
std::int32_t fileFunction(tagCOMPLEXSCALAR* c, const char* path) {
    ++calls;
    seenText = path;
    c->real = 1;
    return 0;
}

std::int32_t matrixArgFunction(tagCOMPLEXSCALAR* c, const tagCOMPLEXARRAY* a) {
    ++calls;
    seenImag = a->hImag != nullptr;
    seenRows = a->rows;
    seenCols = a->cols;
    seenSum = 0;
    // Tables are indexed column first. The weight 1 + r + 10 col differs for each cell as long as
    // there are fewer than ten rows, so swapped rows and columns or a misplaced element change the
    // sum, which a plain total would not show.
    for (std::uint32_t col = 0; col < a->cols; ++col)
        for (std::uint32_t r = 0; r < a->rows; ++r) seenSum += a->hReal[col][r] * (1 + r + 10 * col);
    c->real = seenSum;
    return 0;
}

// A 2 x 3 matrix result with element (r, c) = r + 10 c + i (r - c).
std::int32_t matrixResultFunction(tagCOMPLEXARRAY* out, const tagCOMPLEXSCALAR*) {
    ++calls;
    // Both flags are 1, so both tables exist before the loop writes to them. Returning 2, with
    // nothing in the high 16 bits, reports a failure that names no argument.
    if (!MathcadArrayAllocate(out, 2, 3, 1, 1)) return 2;
    for (std::uint32_t c = 0; c < 3; ++c)
        for (std::uint32_t r = 0; r < 2; ++r) {
            out->hReal[c][r] = r + 10.0 * c;
            // The cast comes before the subtraction because r and c are unsigned: at r = 0, c = 1
            // an integer difference would wrap to 4294967295 instead of giving -1.
            out->hImag[c][r] = static_cast<double>(r) - c;
        }
    return 0;
}

// Allocates its matrix result, then fails and releases the tables itself.
std::int32_t matrixFailFunction(tagCOMPLEXARRAY* out, const tagCOMPLEXSCALAR*) {
    ++calls;
    MathcadArrayAllocate(out, 4, 4, 1, 1);
    MathcadArrayFree(out);
    // resultCode packs the argument number above the low 16 bits and the message number into them;
    // the dispatch turns this one into "overflow: [1]".
    return kestrum::resultCode(1, kestrum::OVERFLOW);
}

// Returns its argument's real part as the result code.
std::int32_t codeFunction(tagCOMPLEXSCALAR* c, const tagCOMPLEXSCALAR* x) {
    ++calls;
    // Set even when the code below reports a failure, so that raised can check that no value
    // reaches the result. On success the 42 also identifies this function among records of the
    // same name.
    c->real = 42;
    // Goes through a 64-bit integer, so that a value beyond the 32-bit range is first converted
    // whole and then cut to its low 32 bits.
    return static_cast<std::int32_t>(static_cast<std::int64_t>(x->real));
}

std::int32_t textResultFunction(tagMCSTRING* out, const tagCOMPLEXSCALAR*) {
    // Static because the dispatch reads the text after this function has returned; an automatic
    // array would be gone by then.
    static char text[] = "hello";
    out->str = text;
    return 0;
}

// The name and parameter pointers are stored as they are, so the texts must outlive the record;
// literals do. The kinds must fit argType, and the slots behind them stay 0 from the value
// initialization. Tests that need an argument count of eleven set nArgs afterwards instead of
// passing eleven kinds.
tagFUNCTIONINFO record(const char* name, const char* params, LPCFUNCTION f, std::uint32_t ret,
                       std::initializer_list<std::uint32_t> kinds) {
    tagFUNCTIONINFO r{};
    r.lpstrName = name;
    r.lpstrParameters = params;
    r.lpstrDescription = "test-only function";
    r.lpfnMyCFunction = f;
    r.returnType = ret;
    r.nArgs = static_cast<std::uint32_t>(kinds.size());
    std::uint32_t i = 0;
    for (auto k : kinds) r.argType[i++] = k;
    return r;
}

// The cast removes the compiler's check of the signature, so the kinds given to record must match
// the parameters of the function passed here.
template <class F>
LPCFUNCTION entry(F* f) {
    return reinterpret_cast<LPCFUNCTION>(f);
}

// Kinds as the functions above receive them: 1 is a tagCOMPLEXSCALAR, 2 a tagCOMPLEXARRAY, 8 a
// tagMCSTRING and 13 a bare character pointer. The number before the braces is the result kind,
// the ones inside are the arguments.
tagFUNCTIONINFO textRecord = record("t_text", "s", entry(textFunction), 1, {8});
tagFUNCTIONINFO fileRecord = record("t_file", "f", entry(fileFunction), 1, {13});
tagFUNCTIONINFO matrixArgRecord = record("t_marg", "m", entry(matrixArgFunction), 1, {2});
tagFUNCTIONINFO matrixResultRecord = record("t_mres", "x", entry(matrixResultFunction), 2, {1});
tagFUNCTIONINFO matrixFailRecord = record("t_mfail", "x", entry(matrixFailFunction), 2, {1});
tagFUNCTIONINFO codeRecord = record("t_code", "x", entry(codeFunction), 1, {1});
tagFUNCTIONINFO textResultRecord = record("t_tres", "x", entry(textResultFunction), 8, {1});
// This record and the next register without complaint and are refused only when evaluated. Their
// entry is codeFunction because it counts its calls, which lets a test prove that the refusal
// comes first.
tagFUNCTIONINFO infileResultRecord = record("t_fres", "x", entry(codeFunction), 13, {1});
tagFUNCTIONINFO badResultRecord = record("t_bres", "x", entry(codeFunction), 7, {1});

// Restores the registry's lists to their size at construction, for tests
// that register more.
struct RegistryGuard {
    // The sizes are taken here, so everything a test wants to keep must be registered before the
    // guard is built. Restoring works by length alone: appended entries go, but an entry replaced
    // further down stays replaced.
    std::size_t terms = Manager::TermInfos.size(), infos = Manager::FuncInfos.size(),
                messages = Manager::ErrorMessages.size();
    ~RegistryGuard() {
        // This form of resize needs a fill value. Shrinking makes no element from it, and the
        // condition keeps front() from being called on an empty list.
        Manager::TermInfos.resize(terms, Manager::TermInfos.empty() ? Tabrix::Manager::TermInfo("", 0, "", 0, false, {})
                                                                     : Manager::TermInfos.front());
        Manager::FuncInfos.resize(infos);
        Manager::ErrorMessages.resize(messages);
    }
};

void registerTestRecords() {
    // The catalog has to come first: the registry tests expect it at index 0 of the lists, with
    // other records behind it.
    ensureInitialized();
    // The initializer runs on the first call only. Later calls do not notice records that have
    // since been removed from the lists.
    static bool done = [] {
        for (auto* r : {&textRecord, &fileRecord, &matrixArgRecord, &matrixResultRecord, &matrixFailRecord,
                        &codeRecord, &textResultRecord, &infileResultRecord, &badResultRecord})
            Manager::CreateUserFunction(r);
        return true;
    }();
    (void)done;
}

bool eval(const std::string& name, std::vector<TNumber> args, TNumber& result) {
    registerTestRecords();
    // The term's argument count comes from the vector, so passing more or fewer arguments looks up
    // a different function. No match gives false; a reported failure arrives as an exception.
    return Manager::NumericEvaluation(Tabrix::Manager::Term(name, static_cast<int>(args.size())), args, result);
}

// Returns the message of an EvaluationError. Other exceptions, ConversionError among them, are not
// meant to be caught here, and a lookup without a match also ends in "(nothing raised)", since the
// false from eval is dropped.
std::string raised(const std::string& name, std::vector<TNumber> args) {
    TNumber result;
    try {
        eval(name, std::move(args), result);
    } catch (const Porvane::EvaluationError& e) {
        EXPECT_EQ(result.obj, nullptr) << "result was touched on failure";
        return e.what();
    }
    return "(nothing raised)";
}

// The string must bring its own surrounding quotes, as the host's text values do; the dispatch
// strips them before the call.
TNumber text(const std::string& s) { return TNumber(std::make_shared<TDouble>(s)); }
TNumber num(double re, double im = 0) { return TNumber::Complex(re, im); }

TNumber matrix(int rows, int cols, std::vector<std::complex<double>> byRows) {
    TNumberArray u(rows, cols);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            // The list is read row by row and must hold rows * cols values. In a 2 x 3 matrix,
            // element (1, 0) is entry 1 * 3 + 0 = 3, the fourth value.
            auto z = byRows[static_cast<std::size_t>(r) * cols + c];
            u.at(r, c) = num(z.real(), z.imag());
        }
    return TNumber(std::make_shared<TMatrix>(std::move(u)));
}

// ---- services ---------------------------------------------------------------

TEST(Services, ArrayAllocateHonoursEachFlag) {
    tagCOMPLEXARRAY a{};
    // With neither flag set the call still succeeds and records the dimensions. No table exists
    // afterwards, so the record can be reused below without a release.
    ASSERT_TRUE(Manager::MathcadArrayAllocate(&a, 3, 2, false, false));
    EXPECT_EQ(a.rows, 3u);
    EXPECT_EQ(a.cols, 2u);
    EXPECT_EQ(a.hReal, nullptr);
    EXPECT_EQ(a.hImag, nullptr);

    ASSERT_TRUE(Manager::MathcadArrayAllocate(&a, 3, 2, false, true));
    EXPECT_EQ(a.hReal, nullptr);
    ASSERT_NE(a.hImag, nullptr);
    for (int c = 0; c < 2; ++c)
        for (int r = 0; r < 3; ++r) EXPECT_EQ(a.hImag[c][r], 0.0);
    // Released before the record is used again, because the next allocation stores new table
    // pointers over these.
    Manager::MathcadArrayFree(&a);

    // The free function takes a flag as true only when it is exactly 1.
    ASSERT_EQ(MathcadArrayAllocate(&a, 2, 2, 1, 2), 1);
    EXPECT_NE(a.hReal, nullptr);
    EXPECT_EQ(a.hImag, nullptr);
    MathcadArrayFree(&a);
    ASSERT_EQ(MathcadArrayAllocate(&a, 2, 2, -1, 0), 1);
    EXPECT_EQ(a.hReal, nullptr);
}

TEST(Services, ArrayFreeOfEmptyRecordKeepsItsFields) {
    tagCOMPLEXARRAY a{5, 7, nullptr, nullptr};
    // The sizes claim seven columns but there are no tables, so the release must go by the
    // pointers; a walk over the columns would read through null.
    MathcadArrayFree(&a);
    EXPECT_EQ(a.rows, 5u);
    EXPECT_EQ(a.cols, 7u);
    EXPECT_EQ(a.hReal, nullptr);
    EXPECT_EQ(a.hImag, nullptr);
}

TEST(Services, AllocateZeroesAndFreeAcceptsNull) {
    auto* p = static_cast<unsigned char*>(Manager::MathcadAllocate(64));
    ASSERT_NE(p, nullptr);
    for (int i = 0; i < 64; ++i) EXPECT_EQ(p[i], 0);
    Manager::MathcadFree(p);
    Manager::MathcadFree(nullptr);
    EXPECT_FALSE(Manager::isUserInterrupted());
}

TEST(Services, FunctionInfoCopiesArgumentKindsAndRefusesElevenArguments) {
    tagFUNCTIONINFO r = record("f", "a,b,c", nullptr, 1, {1, 2, 8});
    r.argType[5] = 99;  // beyond nArgs: not copied
    FunctionInfo info(&r);
    // Compares the pointers, not the characters: the copy shares the name text with the record,
    // which therefore has to outlive it.
    EXPECT_EQ(info.lpstrName, r.lpstrName);
    EXPECT_EQ(info.nArgs, 3u);
    const std::uint32_t expected[10] = {1, 2, 8, 0, 0, 0, 0, 0, 0, 0};
    for (int i = 0; i < 10; ++i) EXPECT_EQ(info.argType[i], expected[i]) << i;
    // Ten arguments are the limit, one for each slot compared above; the constructor throws at
    // eleven.
    r.nArgs = 11;
    EXPECT_ANY_THROW(FunctionInfo{&r});
}

// ---- registry -------------------------------------------------------------

TEST(Registry, InitializeRegistersMessagesAndCatalogInOrder) {
    ensureInitialized();
    ASSERT_GE(Manager::ErrorMessages.size(), 12u);
    // Result codes count messages from 1 while the list counts from 0: code 1 gives entry 0, and
    // code 12 gives entry 11, "not converging".
    EXPECT_EQ(Manager::ErrorMessages[0], "argument must be real");
    EXPECT_EQ(Manager::ErrorMessages[11], "not converging");
    auto catalog = kestrum::functions::Catalog();
    ASSERT_GE(Manager::TermInfos.size(), catalog.size());
    ASSERT_GE(Manager::FuncInfos.size(), catalog.size());
    for (std::size_t i = 0; i < catalog.size(); ++i) {
        const auto& t = Manager::TermInfos[i];
        EXPECT_EQ(t.Name, catalog[i].lpstrName);
        // Pointer equality again: the registered entry refers to the catalog's own text, while the
        // term's name above is compared by content.
        EXPECT_EQ(Manager::FuncInfos[i]->lpstrName, catalog[i].lpstrName);
        EXPECT_EQ(t.Type, 3);
        EXPECT_EQ(t.Sections, 0);
        EXPECT_TRUE(t.IsUserFunction);
        // With parameters "x" and the description "test-only function" the text would be "[ x ]
        // test-only function".
        EXPECT_EQ(t.Description, std::string("[ ") + catalog[i].lpstrParameters + " ] " + catalog[i].lpstrDescription);
        ASSERT_EQ(t.Arguments.size(), catalog[i].nArgs);
        for (const auto& a : t.Arguments) EXPECT_EQ(a.Section, 1u);
    }
    EXPECT_EQ(Manager::TermInfos[catalog.size() - 1].Name, "mask");
}

TEST(Registry, CatalogRecordsAreWellFormed) {
    for (const auto& r : kestrum::functions::Catalog()) {
        std::string params = r.lpstrParameters;
        std::uint32_t count = params.empty() ? 0 : 1;
        // One more than the number of commas: "v,z" gives 1 + 1 = 2, and an empty text starts and
        // stays at 0.
        for (char ch : params) count += ch == ',';
        EXPECT_EQ(r.nArgs, count) << r.lpstrName;
        EXPECT_EQ(r.returnType, std::string(r.lpstrName) == "Yl" ? 2u : 1u) << r.lpstrName;
        // Every catalog argument is a complex scalar, and the slots beyond nArgs must be 0.
        for (std::uint32_t i = 0; i < 10; ++i) EXPECT_EQ(r.argType[i], i < r.nArgs ? 1u : 0u) << r.lpstrName;
        EXPECT_NE(r.lpfnMyCFunction, nullptr) << r.lpstrName;
    }
}

TEST(Registry, BadRecordIsSkippedAndLaterRecordsRegister) {
    ensureInitialized();
    tagFUNCTIONINFO bad = record("t_bad", "a,b", entry(codeFunction), 1, {1, 5});
    tagFUNCTIONINFO tooMany = record("t_many", "", entry(codeFunction), 1, {});
    tooMany.nArgs = 11;
    tagFUNCTIONINFO good = record("t_good", "", entry(codeFunction), 1, {1});
    auto& list = Porvane::FunctionList();
    // RegistryGuard does not cover the function list, so it is saved by hand. It must be put back
    // before this test ends, since it points to local records in the meantime.
    const auto saved = list;
    RegistryGuard guard;
    const std::size_t terms = Manager::TermInfos.size(), infos = Manager::FuncInfos.size();
    const std::size_t messages = Manager::ErrorMessages.size();
    list = {&bad, &tooMany, &good};
    // Loading reports success although two of the three records are refused; a bad record costs
    // only itself.
    EXPECT_TRUE(Manager::LoadFunctions());
    list = saved;
    ASSERT_EQ(Manager::FuncInfos.size(), infos + 1);
    ASSERT_EQ(Manager::TermInfos.size(), terms + 1);
    EXPECT_STREQ(Manager::FuncInfos.back()->lpstrName, "t_good");
    // An empty parameter text gives the "[...] " prefix.
    EXPECT_EQ(Manager::TermInfos.back().Description, "[...] test-only function");
    // The message texts are appended again, behind the first set.
    ASSERT_EQ(Manager::ErrorMessages.size(), messages + 12);
    EXPECT_EQ(Manager::ErrorMessages[messages], "argument must be real");

    try {
        // Registered directly, the same record lets its exception out, which loading the list had
        // absorbed.
        Manager::CreateUserFunction(&bad);
        ADD_FAILURE() << "a kind-5 argument was accepted";
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "Unknown argument type.");
    }
}

TEST(Registry, SecondInitializeDoublesTheListsButEvaluationIsUnchanged) {
    ensureInitialized();
    // Done before the guard takes its sizes, so that the test records survive the cut at the end.
    registerTestRecords();
    RegistryGuard guard;
    const std::size_t n = Manager::TermInfos.size();
    Manager::Initialize();
    EXPECT_EQ(Manager::TermInfos.size(), n + kestrum::functions::Catalog().size());
    TNumber result;
    ASSERT_TRUE(eval("round", {num(2.5)}, result));
    // Each function now has two entries, and the lookup still finds one that works. 2.5 rounds to
    // 2 because halves go to the even neighbour.
    EXPECT_EQ(result.ToComplex().Re.ToDouble(), 2.0);
    EXPECT_EQ(raised("round", {num(1, 1)}), "argument must be real: [1]");
}

// ---- dispatch -------------------------------------------------------------

TEST(Dispatch, LookupIsByExactNameAndCount) {
    // Starts with a value, so that the object's identity can show that a lookup without a match
    // leaves the result alone.
    TNumber result = num(7);
    auto before = result.obj;
    EXPECT_FALSE(eval("Round", {num(2.5)}, result));
    EXPECT_FALSE(eval("round", {num(2.5), num(1)}, result));
    EXPECT_FALSE(eval("round", {}, result));
    EXPECT_EQ(result.obj, before) << "result touched without a match";
    // A name with an embedded NUL is not the name before it.
    EXPECT_FALSE(eval(std::string("round\0x", 7), {num(2.5)}, result));
    // A shorter and a longer name would both match if only the common leading characters were
    // compared.
    EXPECT_FALSE(eval("roun", {num(2.5)}, result));
    EXPECT_FALSE(eval("rounds", {num(2.5)}, result));
    EXPECT_EQ(result.obj, before) << "result touched without a match";
    ASSERT_TRUE(eval("round", {num(3.5)}, result));
    EXPECT_EQ(result.ToComplex().Re.ToDouble(), 4.0);
}

// Returns 7 + its argument, to tell two records of one name apart.
std::int32_t sevenFunction(tagCOMPLEXSCALAR* c, const tagCOMPLEXSCALAR* x) {
    c->real = 7 + x->real;
    return 0;
}

TEST(Dispatch, FirstRecordWinsAsTheListChanges) {
    ensureInitialized();
    RegistryGuard guard;
    static tagFUNCTIONINFO first = record("t_dup", "x", entry(codeFunction), 1, {1});
    static tagFUNCTIONINFO second = record("t_dup", "x", entry(sevenFunction), 1, {1});
    static tagFUNCTIONINFO other = record("t_dup", "x,y", entry(sevenFunction), 1, {1, 1});
    auto value = [](const std::string& name, std::vector<TNumber> args) {
        TNumber result;
        // -1 stands for no match; the two functions return 42 or at least 7 for the arguments used
        // here, so it cannot be mistaken for a result.
        if (!eval(name, std::move(args), result)) return -1.0;
        return result.ToComplex().Re.ToDouble();
    };
    const std::size_t base = Manager::FuncInfos.size();
    Manager::CreateUserFunction(&first);
    Manager::CreateUserFunction(&second);
    EXPECT_EQ(value("t_dup", {num(0)}), 42.0);
    EXPECT_EQ(value("t_dup", {num(0), num(1)}), -1.0);
    Manager::CreateUserFunction(&other);
    EXPECT_EQ(value("t_dup", {num(1), num(0)}), 8.0);
    // Entries taken away or replaced between lookups are seen at once.
    Manager::FuncInfos.resize(base);
    EXPECT_EQ(value("t_dup", {num(0)}), -1.0);
    Manager::FuncInfos.push_back(std::make_shared<FunctionInfo>(&second));
    EXPECT_EQ(value("t_dup", {num(0)}), 7.0);
    // Replacing the last entry leaves the list's size as it was, so a lookup that noticed changes
    // by size alone would still find the one-argument record.
    Manager::FuncInfos.back() = std::make_shared<FunctionInfo>(&other);
    EXPECT_EQ(value("t_dup", {num(0)}), -1.0);
    EXPECT_EQ(value("t_dup", {num(2), num(0)}), 9.0);
    // Inserted ahead of the two-argument record, which shifts it by one position; the lookup must
    // find the new entry, and the catalog's round before it must still work.
    Manager::FuncInfos.insert(Manager::FuncInfos.begin() + static_cast<std::ptrdiff_t>(base),
                              std::make_shared<FunctionInfo>(&first));
    EXPECT_EQ(value("t_dup", {num(0)}), 42.0);
    EXPECT_EQ(value("round", {num(2.5)}), 2.0);
}

TEST(Dispatch, AResultHeldElsewhereIsNotOverwritten) {
    ensureInitialized();
    TNumber result;
    ASSERT_TRUE(eval("round", {num(2.5)}, result));
    // A second owner of the object. Writing the next result in place would change the value seen
    // through this pointer, so the dispatch has to make a new object.
    const auto held = result.obj;
    ASSERT_TRUE(eval("round", {num(3.5)}, result));
    EXPECT_EQ(TNumber(held).ToComplex().Re.ToDouble(), 2.0);
    EXPECT_EQ(result.ToComplex().Re.ToDouble(), 4.0);
    EXPECT_NE(result.obj, held);
    // Not held elsewhere: the same object carries the new value.
    const auto* before = result.obj.get();
    ASSERT_TRUE(eval("round", {num(-1.5)}, result));
    EXPECT_EQ(result.obj.get(), before);
    EXPECT_EQ(result.ToComplex().Re.ToDouble(), -2.0);
}

TEST(Dispatch, ResultCodesBecomeMessages) {
    struct Case {
        // The low 16 bits choose the message and the high 16 bits give the argument: 65541 = 1 *
        // 65536 + 5 is message 5 on argument 1, and 12 names no argument. A low half of 0 or 13
        // matches no message, so the whole code is shown in hexadecimal. -65531 is FFFF0005, hence
        // argument 65535.
        double code;
        const char* text;
    } cases[] = {
        {65541, "domain: [1]"},
        {5, "domain"},
        {131078, "singularity: [2]"},
        {65537, "argument must be real: [1]"},
        {12, "not converging"},
        {65549, "Error in mathcad efi function: 1000D"},
        {13, "Error in mathcad efi function: D"},
        {65536, "Error in mathcad efi function: 10000"},
        {-1, "Error in mathcad efi function: FFFFFFFF"},
        {-65531, "domain: [65535]"},  // the high 16 bits read as the argument number
    };
    for (const auto& c : cases) EXPECT_EQ(raised("t_code", {num(c.code)}), c.text) << c.code;
}

TEST(Dispatch, ResultKindsThatCannotBeReturned) {
    const int before = calls;
    // The kind is written in hexadecimal, so 13 appears as D.
    EXPECT_EQ(raised("t_fres", {num(0)}), "INFILE type as returned value is not supported: D");
    EXPECT_EQ(raised("t_bres", {num(0)}), "Unknown type of return parameter: 7");
    EXPECT_EQ(calls, before) << "a function was called";
}

TEST(Dispatch, UnknownArgumentKindInACopyIsRefused) {
    // Must come before the entries are pushed: if raised registered the test records on its first
    // use, they would land behind these entries and the two pop_back calls would remove the wrong
    // ones.
    registerTestRecords();
    tagFUNCTIONINFO r = record("t_kind", "a,b", entry(codeFunction), 1, {1, 1});
    Manager::FuncInfos.push_back(std::make_shared<FunctionInfo>(&r));
    // Changed in the registered copy, after the constructor has seen a valid record, so the check
    // made during evaluation is the one that answers.
    Manager::FuncInfos.back()->argType[1] = 0x1F;
    Manager::FuncInfos.push_back(nullptr);  // null entries are skipped
    // Parameters are counted from 0 here, so [1] is the second one, unlike the argument numbers in
    // result codes, which count from 1.
    EXPECT_EQ(raised("t_kind", {num(0), num(0)}), "Unknown type of parameter [1]: 1F");
    Manager::FuncInfos.pop_back();
    Manager::FuncInfos.pop_back();
}

TEST(Dispatch, StringArguments) {
    TNumber result;
    // All quotes at both ends are stripped, three on each side here, not just one pair; the next
    // case shows that a quote inside the text stays.
    ASSERT_TRUE(eval("t_text", {text("\"\"\"a\"\"\"")}, result));
    EXPECT_EQ(seenText, "a");
    ASSERT_TRUE(eval("t_text", {text("\"x\"y\"")}, result));
    EXPECT_EQ(seenText, "x\"y");
    // Non-Latin-1 characters become the default character.
    ASSERT_TRUE(eval("t_text", {text("\"caf\xC3\xA9 \xE2\x82\xAC\"")}, result));
    // The two UTF-8 bytes of the accented letter become the single byte E9, while the euro sign,
    // which Latin-1 lacks, becomes a question mark.
    EXPECT_EQ(seenText, "caf\xE9 ?");
    ASSERT_TRUE(eval("t_file", {text("\"/tmp/data.txt\"")}, result));
    EXPECT_EQ(seenText, "/tmp/data.txt");

    EXPECT_EQ(raised("t_text", {num(1)}), "arg[0] is not a string.");
    EXPECT_EQ(raised("t_file", {TNumber(std::make_shared<TDouble>(2.0))}), "var[0] is not a string.");
    // A derived class holding valid text is still refused, so the check is for the exact type and
    // not for anything convertible to TDouble.
    struct DerivedText : TDouble {
        DerivedText() : TDouble(std::string("\"a\"")) {}
    };
    EXPECT_EQ(raised("t_text", {TNumber(std::make_shared<DerivedText>())}), "arg[0] is not a string.");
}

TEST(Dispatch, MatrixArgumentsCarryImaginaryPartsOnlyWhenPresent) {
    TNumber result;
    ASSERT_TRUE(eval("t_marg", {matrix(2, 3, {1, 2, 3, 4, 5, 6})}, result));
    EXPECT_FALSE(seenImag);
    EXPECT_EQ(seenRows, 2u);
    EXPECT_EQ(seenCols, 3u);
    // element (r, c) weighted by 1 + r + 10 c: checks the column layout.
    EXPECT_EQ(seenSum, 1 * 1 + 4 * 2 + 2 * 11 + 5 * 12 + 3 * 21 + 6 * 22);
    // NaN differs from 0 and so counts as an imaginary part, whereas -0.0 below compares equal to
    // 0 and brings no table.
    ASSERT_TRUE(eval("t_marg", {matrix(1, 2, {1, {2, NaN}})}, result));
    EXPECT_TRUE(seenImag);
    ASSERT_TRUE(eval("t_marg", {matrix(1, 2, {1, {2, -0.0}})}, result));
    EXPECT_FALSE(seenImag);
}

TEST(Dispatch, MatrixResultAndItsFailure) {
    TNumber result;
    ASSERT_TRUE(eval("t_mres", {num(0)}, result));
    auto* m = dynamic_cast<const TMatrix*>(result.obj.get());
    ASSERT_NE(m, nullptr);
    ASSERT_EQ(m->unit.GetLength(0), 2);
    ASSERT_EQ(m->unit.GetLength(1), 3);
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 3; ++c) {
            // The function wrote [column][row] and the host reads (row, column). Element (1, 2)
            // must be 1 + 20 = 21 with imaginary part 1 - 2 = -1; a transposed copy would fail.
            TComplex z = m->unit.at(r, c).ToComplex();
            EXPECT_EQ(z.Re.ToDouble(), r + 10.0 * c);
            EXPECT_EQ(z.Im.ToDouble(), static_cast<double>(r - c));
        }
    // The function released its own tables; the dispatch releases the record
    // only (the sanitizer build checks that nothing is freed twice or leaked).
    EXPECT_EQ(raised("t_mfail", {num(0)}), "overflow: [1]");
}

TEST(Dispatch, TextResultGetsQuotes) {
    TNumber result;
    ASSERT_TRUE(eval("t_tres", {num(0)}, result));
    auto* d = dynamic_cast<const TDouble*>(result.obj.get());
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(d->isText);
    // The added quotes give the result the form that string arguments are written in.
    EXPECT_EQ(d->Text, "\"hello\"");
}

TEST(Dispatch, HostConversionErrorsPassThrough) {
    TNumber result;
    // Calls eval and not raised, since the host's exception is expected here in place of a
    // formatted message.
    EXPECT_THROW(eval("round", {text("\"abc\"")}, result), ConversionError);
    // Even a 1 x 1 matrix is not taken as a scalar.
    EXPECT_THROW(eval("round", {matrix(1, 1, {1})}, result), ConversionError);
    EXPECT_THROW(eval("t_marg", {text("\"abc\"")}, result), ConversionError);
    // A later argument failing releases the earlier ones (sanitizer build).
    EXPECT_THROW(eval("t_code", {TNumber()}, result), ConversionError);
}

// ---- formats --------------------------------------------------------------

TEST(Format, CompositeFormatting) {
    using Porvane::Format;
    EXPECT_EQ(Format("{0:X}", {std::int64_t{13}}), "D");
    EXPECT_EQ(Format("{0:X}", {std::int64_t{65549}}), "1000D");
    // A negative number is written with the eight digits of its 32-bit form, although the argument
    // is 64 bits wide.
    EXPECT_EQ(Format("{0:X}", {std::int64_t{-2}}), "FFFFFFFE");
    EXPECT_EQ(Format("[{0:D}] {1}", {std::int64_t{7}, std::string("x")}), "[7] x");
    // Doubled braces stand for single ones, so the first group is plain text and only the second
    // is replaced.
    EXPECT_EQ(Format("{{0}} {0}", {std::int64_t{1}}), "{0} 1");
    // Malformed formats throw instead of passing through: an index beyond the arguments, an
    // unclosed brace and a lone closing brace.
    EXPECT_THROW(Format("{1}", {std::int64_t{1}}), std::invalid_argument);
    EXPECT_THROW(Format("{0", {std::int64_t{1}}), std::invalid_argument);
    EXPECT_THROW(Format("a}b", {}), std::invalid_argument);
}

} // namespace
