// Evaluation of one call: lookup, conversion of host numbers into records,
// the call, and conversion of the result or of the result code.
#include <array>
#include <cstring>
#include <typeinfo>
#include <vector>

#include "bridge/manager.h"

namespace Porvane {

using Tabrix::Math::Numeric::TComplex;
using Tabrix::Math::Numeric::TDouble;
using Tabrix::Math::Numeric::TMatrix;
using Tabrix::Math::Numeric::TNumber;
using Tabrix::Math::Numeric::TNumberArray;

namespace {

// Host strings are UTF-8; the 8-bit code page of our users' records is
// Latin-1.  Characters without a Latin-1 equivalent, and malformed
// sequences, become '?'.
std::string toEightBit(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        unsigned char b = static_cast<unsigned char>(text[i]);
        if (b < 0x80) {
            out += static_cast<char>(b);
            ++i;
            continue;
        }
        int len = (b & 0xE0) == 0xC0 ? 2 : (b & 0xF0) == 0xE0 ? 3 : (b & 0xF8) == 0xF0 ? 4 : 0;
        std::uint32_t cp = len == 2 ? b & 0x1F : len == 3 ? b & 0x0F : b & 0x07;
        bool ok = len != 0 && i + len <= text.size();
        for (int k = 1; ok && k < len; ++k) {
            unsigned char cont = static_cast<unsigned char>(text[i + k]);
            if ((cont & 0xC0) != 0x80) ok = false;
            cp = (cp << 6) | (cont & 0x3F);
        }
        if (!ok) {
            out += '?';
            ++i;
            continue;
        }
        out += cp <= 0xFF ? static_cast<char>(cp) : '?';
        i += len;
    }
    return out;
}

std::string trimQuotes(const std::string& text) {
    std::size_t b = 0, e = text.size();
    while (b < e && text[b] == '"') ++b;
    while (e > b && text[e - 1] == '"') --e;
    return text.substr(b, e - b);
}

// The 11 slots of one call (result, then up to 10 arguments) with the kind
// of each; whatever is recorded here is released when the call ends, on
// every way out.
struct Slots {
    void* slot[1 + MAX_ARGS] = {};
    std::uint32_t kind[1 + MAX_ARGS] = {};
    // After a failed call, the function has already released the tables of
    // a matrix result; only its record is left.
    bool resultTablesReleased = false;

    ~Slots() {
        for (std::size_t i = 0; i <= MAX_ARGS; ++i) release(i);
    }

    void release(std::size_t i) {
        void* p = slot[i];
        if (!p) return;
        switch (kind[i]) {
        case kestrum::COMPLEX_ARRAY:
            if (!(i == 0 && resultTablesReleased)) {
                auto* a = static_cast<tagCOMPLEXARRAY*>(p);
                Manager::MathcadArrayFree(a);
            }
            break;
        case kestrum::STRING:
            if (i != 0) Manager::MathcadFree(static_cast<tagMCSTRING*>(p)->str);
            break;
        default:
            break;
        }
        Manager::MathcadFree(p);
        slot[i] = nullptr;
    }
};

[[noreturn]] void raise(const std::string& format, const std::vector<FormatValue>& values) {
    throw EvaluationError(Format(format, values));
}

[[noreturn]] void raiseInsufficientMemory() {
    throw EvaluationError(Manager::ErrorMessages.size() >= 2 ? Manager::ErrorMessages[1] : "insufficient memory");
}

void* allocateOrRaise(std::uint32_t size) {
    void* p = Manager::MathcadAllocate(size);
    if (!p) raiseInsufficientMemory();
    return p;
}

// The text of a string or input-file argument, as an 8-bit block.
char* textArgument(const TNumber& arg, std::uint32_t index) {
    const auto* entry = arg.obj.get();
    if (!entry || typeid(*entry) != typeid(TDouble))
        raise("arg[{0}] is not a string.", {static_cast<std::int64_t>(index)});
    const auto* d = static_cast<const TDouble*>(entry);
    if (!d->isText) throw EvaluationError("var[" + std::to_string(index) + "] is not a string.");
    std::string text = toEightBit(trimQuotes(d->Text));
    auto* block = static_cast<char*>(allocateOrRaise(static_cast<std::uint32_t>(text.size() + 1)));
    std::memcpy(block, text.c_str(), text.size() + 1);
    return block;
}

std::int32_t call(LPCFUNCTION f, std::uint32_t n, void* const* s) {
    using V = void*;
    switch (n) {
    case 0: return reinterpret_cast<std::int32_t (*)(V)>(f)(s[0]);
    case 1: return reinterpret_cast<std::int32_t (*)(V, V)>(f)(s[0], s[1]);
    case 2: return reinterpret_cast<std::int32_t (*)(V, V, V)>(f)(s[0], s[1], s[2]);
    case 3: return reinterpret_cast<std::int32_t (*)(V, V, V, V)>(f)(s[0], s[1], s[2], s[3]);
    case 4: return reinterpret_cast<std::int32_t (*)(V, V, V, V, V)>(f)(s[0], s[1], s[2], s[3], s[4]);
    case 5:
        return reinterpret_cast<std::int32_t (*)(V, V, V, V, V, V)>(f)(s[0], s[1], s[2], s[3], s[4], s[5]);
    case 6:
        return reinterpret_cast<std::int32_t (*)(V, V, V, V, V, V, V)>(f)(s[0], s[1], s[2], s[3], s[4],
                                                                          s[5], s[6]);
    case 7:
        return reinterpret_cast<std::int32_t (*)(V, V, V, V, V, V, V, V)>(f)(s[0], s[1], s[2], s[3], s[4],
                                                                             s[5], s[6], s[7]);
    case 8:
        return reinterpret_cast<std::int32_t (*)(V, V, V, V, V, V, V, V, V)>(f)(
            s[0], s[1], s[2], s[3], s[4], s[5], s[6], s[7], s[8]);
    case 9:
        return reinterpret_cast<std::int32_t (*)(V, V, V, V, V, V, V, V, V, V)>(f)(
            s[0], s[1], s[2], s[3], s[4], s[5], s[6], s[7], s[8], s[9]);
    default:
        return reinterpret_cast<std::int32_t (*)(V, V, V, V, V, V, V, V, V, V, V)>(f)(
            s[0], s[1], s[2], s[3], s[4], s[5], s[6], s[7], s[8], s[9], s[10]);
    }
}

// Position in FuncInfos of the first record for each name and argument
// count, so that a lookup costs the same whatever the catalog's size: an
// open-addressing table of names hashed with FNV-1a.  It follows the list as
// it grows; when the list has shrunk, its last indexed entry was replaced, or
// an entry no longer matches its key, it is rebuilt.
struct LookupIndex {
    struct Slot {
        const char* name = nullptr;  // the record's own text; null: empty slot
        std::size_t length = 0;
        std::uint64_t hash = 0;
        std::array<std::int32_t, MAX_ARGS + 1> position{};
    };
    std::vector<Slot> slots;  // a power of two in size, at most half full
    std::size_t used = 0;
    std::size_t indexed = 0;
    const FunctionInfo* last = nullptr;  // the entry indexed last

    static std::uint64_t hashOf(const char* p, std::size_t n) {
        std::uint64_t h = 14695981039346656037ull;
        for (std::size_t i = 0; i < n; ++i) h = (h ^ static_cast<unsigned char>(p[i])) * 1099511628211ull;
        return h;
    }

    // The slot holding the name, or the empty slot where it would go.
    Slot& probe(const char* p, std::size_t n, std::uint64_t h) {
        const std::size_t mask = slots.size() - 1;
        for (std::size_t i = h & mask;; i = (i + 1) & mask) {
            Slot& s = slots[i];
            if (!s.name || (s.hash == h && s.length == n && std::memcmp(s.name, p, n) == 0)) return s;
        }
    }

    void clear() {
        slots.assign(16, Slot{});
        used = 0;
        indexed = 0;
    }

    void add(std::size_t i) {
        const FunctionInfo* f = Manager::FuncInfos[i].get();
        if (!f || !f->lpstrName || f->nArgs > MAX_ARGS) return;
        if (2 * (used + 1) > slots.size()) {
            std::vector<Slot> old(2 * slots.size());
            old.swap(slots);
            for (const Slot& s : old)
                if (s.name) probe(s.name, s.length, s.hash) = s;
        }
        const std::size_t n = std::strlen(f->lpstrName);
        const std::uint64_t h = hashOf(f->lpstrName, n);
        Slot& s = probe(f->lpstrName, n, h);
        if (!s.name) {
            s.name = f->lpstrName;
            s.length = n;
            s.hash = h;
            s.position.fill(-1);
            ++used;
        }
        if (s.position[f->nArgs] < 0) s.position[f->nArgs] = static_cast<std::int32_t>(i);
    }

    void sync() {
        const auto& list = Manager::FuncInfos;
        if (slots.empty() || list.size() < indexed || (indexed > 0 && list[indexed - 1].get() != last)) clear();
        for (; indexed < list.size(); ++indexed) add(indexed);
        last = indexed > 0 ? list[indexed - 1].get() : nullptr;
    }

    // The record the index names for the term, with whether the index
    // named one at all.
    const FunctionInfo* at(const std::string& name, std::int64_t count, bool& named) {
        const Slot& s = probe(name.data(), name.size(), hashOf(name.data(), name.size()));
        named = s.name && s.position[count] >= 0;
        if (!named) return nullptr;
        // The probe compared the text; the entry must still be a record of
        // that name (its own text) and count.
        const auto pos = static_cast<std::size_t>(s.position[count]);
        const auto& list = Manager::FuncInfos;
        const FunctionInfo* f = pos < list.size() ? list[pos].get() : nullptr;
        return f && f->lpstrName == s.name && static_cast<std::int64_t>(f->nArgs) == count ? f : nullptr;
    }

    const FunctionInfo* find(const std::string& name, std::int64_t count) {
        if (count < 0 || count > MAX_ARGS) return nullptr;
        sync();
        bool named = false;
        if (const FunctionInfo* f = at(name, count, named)) return f;
        if (!named) return nullptr;
        // The entry changed under the index: index the list afresh.
        clear();
        sync();
        return at(name, count, named);
    }
};

const FunctionInfo* lookup(const std::string& name, std::int64_t count) {
    static LookupIndex index;
    return index.find(name, count);
}

} // namespace

bool Manager::NumericEvaluation(const Tabrix::Manager::Term& value, const std::vector<TNumber>& args,
                                TNumber& result) {
    // 1. Lookup: first copy with the exact name and argument count.
    const FunctionInfo* info = lookup(value.Text, value.ArgsCount);
    if (!info) return false;
    if (args.size() < info->nArgs)
        raise("{0} arguments expected, {1} passed",
              {static_cast<std::int64_t>(info->nArgs), static_cast<std::int64_t>(args.size())});

    Slots slots;

    // 2. Result record.
    switch (info->returnType) {
    case kestrum::COMPLEX_SCALAR: slots.slot[0] = allocateOrRaise(sizeof(tagCOMPLEXSCALAR)); break;
    case kestrum::COMPLEX_ARRAY: slots.slot[0] = allocateOrRaise(sizeof(tagCOMPLEXARRAY)); break;
    case kestrum::STRING: slots.slot[0] = allocateOrRaise(sizeof(tagMCSTRING)); break;
    case kestrum::INFILE:
        raise("INFILE type as returned value is not supported: {0:X}", {static_cast<std::int64_t>(info->returnType)});
    default:
        raise("Unknown type of return parameter: {0:X}", {static_cast<std::int64_t>(info->returnType)});
    }
    slots.kind[0] = info->returnType;

    // 3. Arguments.
    for (std::uint32_t i = 0; i < info->nArgs; ++i) {
        const std::uint32_t kind = info->argType[i];
        const TNumber& arg = args[i];
        switch (kind) {
        case kestrum::COMPLEX_SCALAR: {
            TComplex z = arg.ToComplex();
            auto* s = static_cast<tagCOMPLEXSCALAR*>(allocateOrRaise(sizeof(tagCOMPLEXSCALAR)));
            slots.slot[i + 1] = s;
            slots.kind[i + 1] = kind;
            s->real = z.Re.ToDouble();
            s->imag = z.Im.ToDouble();
            break;
        }
        case kestrum::COMPLEX_ARRAY: {
            TMatrix m = arg.ToMatrix();
            const TNumberArray& u = m.unit;
            const std::int32_t rows = u.GetLength(0), cols = u.GetLength(1);
            bool complex = false;
            for (std::int32_t r = 0; r < rows && !complex; ++r)
                for (std::int32_t c = 0; c < cols && !complex; ++c)
                    if (!(u.at(r, c).ToComplex().Im.ToDouble() == 0.0)) complex = true;
            auto* a = static_cast<tagCOMPLEXARRAY*>(allocateOrRaise(sizeof(tagCOMPLEXARRAY)));
            slots.slot[i + 1] = a;
            slots.kind[i + 1] = kind;
            if (!MathcadArrayAllocate(a, static_cast<std::uint32_t>(rows), static_cast<std::uint32_t>(cols),
                                      true, complex))
                raiseInsufficientMemory();
            for (std::int32_t r = 0; r < rows; ++r) {
                for (std::int32_t c = 0; c < cols; ++c) {
                    TComplex z = u.at(r, c).ToComplex();
                    a->hReal[c][r] = z.Re.ToDouble();
                    if (complex) a->hImag[c][r] = z.Im.ToDouble();
                }
            }
            break;
        }
        case kestrum::STRING: {
            char* text = textArgument(arg, i);
            auto* s = static_cast<tagMCSTRING*>(Manager::MathcadAllocate(sizeof(tagMCSTRING)));
            if (!s) {
                MathcadFree(text);
                raiseInsufficientMemory();
            }
            s->str = text;
            slots.slot[i + 1] = s;
            slots.kind[i + 1] = kind;
            break;
        }
        case kestrum::INFILE:
            slots.slot[i + 1] = textArgument(arg, i);
            slots.kind[i + 1] = kind;
            break;
        default:
            raise("Unknown type of parameter [{0:D}]: {1:X}",
                  {static_cast<std::int64_t>(i), static_cast<std::int64_t>(kind)});
        }
    }

    // 4. The call.
    const std::int32_t code = call(info->lpfnMyCFunction, info->nArgs, slots.slot);

    // 5. A nonzero code becomes the error with its message text.
    if (code != 0) {
        const std::int32_t message = code & 0xFFFF;
        const std::int32_t argument = static_cast<std::int32_t>(static_cast<std::uint32_t>(code) >> 16);
        std::string text;
        if (message == 0 || static_cast<std::size_t>(message) > ErrorMessages.size()) {
            text = Format("Error in mathcad efi function: {0:X}", {static_cast<std::int64_t>(code)});
        } else {
            text = ErrorMessages[message - 1];
            if (argument != 0) text += Format(": [{0:D}]", {static_cast<std::int64_t>(argument)});
        }
        slots.resultTablesReleased = true;
        throw EvaluationError(text);
    }

    // 6. Conversion of the result.
    switch (info->returnType) {
    case kestrum::COMPLEX_SCALAR: {
        auto* s = static_cast<tagCOMPLEXSCALAR*>(slots.slot[0]);
        // A result object that nobody else holds is overwritten in place
        // instead of being replaced by a new one.
        if (result.obj && result.obj.use_count() == 1 && typeid(*result.obj) == typeid(TComplex))
            *static_cast<TComplex*>(result.obj.get()) = TComplex(s->real, s->imag);
        else
            result = TNumber::Complex(s->real, s->imag);
        break;
    }
    case kestrum::COMPLEX_ARRAY: {
        auto* a = static_cast<tagCOMPLEXARRAY*>(slots.slot[0]);
        const auto rows = static_cast<std::int32_t>(a->rows), cols = static_cast<std::int32_t>(a->cols);
        TNumberArray u(rows, cols);
        for (std::int32_t r = 0; r < rows; ++r)
            for (std::int32_t c = 0; c < cols; ++c)
                u.at(r, c) = TNumber::Complex(a->hReal ? a->hReal[c][r] : 0.0, a->hImag ? a->hImag[c][r] : 0.0);
        result = TNumber(std::make_shared<TMatrix>(std::move(u)));
        break;
    }
    case kestrum::STRING: {
        auto* s = static_cast<tagMCSTRING*>(slots.slot[0]);
        // The text a function returns is static storage of that function;
        // the bridge copies it and releases only the record.
        result = TNumber(std::make_shared<TDouble>("\"" + std::string(s->str ? s->str : "") + "\""));
        break;
    }
    }
    // 7. Release happens in Slots' destructor.
    return true;
}

} // namespace Porvane
