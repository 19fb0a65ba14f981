/*
 * Builds and converts the values passed around as TNumber, which points to a complex, a real or
 * text, or a matrix entry. Matrix cells sit in a TNumberArray, itself made of TNumber. ToMatrix
 * relies on ToComplex for non-matrix values, so its conversion errors come from there.
 */
#include "host/tabrix.h"

#include <typeinfo>

namespace Tabrix {

Manager::TermInfo::TermInfo(std::string name, TermType type, std::string description,
                            FunctionSections sections, bool isUserFunction,
                            std::vector<ArgumentInfo> arguments)
    : Name(std::move(name)), Type(type), Description(std::move(description)),
      Sections(sections), IsUserFunction(isUserFunction), Arguments(std::move(arguments)) {}

namespace Math::Numeric {

BaseEntry::~BaseEntry() = default;
TComplex::~TComplex() = default;
TDouble::~TDouble() = default;
TMatrix::~TMatrix() = default;

// Negative sizes become 0. items_ is sized from rows_ and cols_, so both must be declared before
// it.
TNumberArray::TNumberArray(std::int32_t rows, std::int32_t cols)
    : rows_(rows < 0 ? 0 : rows), cols_(cols < 0 ? 0 : cols),
      items_(static_cast<std::size_t>(rows_) * static_cast<std::size_t>(cols_)) {}

TNumber& TNumberArray::at(std::int32_t r, std::int32_t c) {
    if (r < 0 || c < 0 || r >= rows_ || c >= cols_) throw std::out_of_range("matrix index out of range");
    // Row by row: with 3 columns, (1, 2) is item 1 * 3 + 2 = 5.
    return items_[static_cast<std::size_t>(r) * cols_ + c];
}

const TNumber& TNumberArray::at(std::int32_t r, std::int32_t c) const {
    return const_cast<TNumberArray*>(this)->at(r, c);
}

TMatrix::TMatrix(TNumberArray u) : unit(std::move(u)) {}

TComplex TNumber::ToComplex() const {
    // The common case without the cost of a dynamic_cast.
    if (obj && typeid(*obj) == typeid(TComplex)) return static_cast<const TComplex&>(*obj);
    // Catches classes derived from TComplex, which the exact typeid test misses.
    if (auto c = dynamic_cast<const TComplex*>(obj.get())) return *c;
    if (auto d = dynamic_cast<const TDouble*>(obj.get())) {
        if (d->isText) throw ConversionError("cannot convert text to a number");
        return TComplex(d->Value, 0.0);
    }
    if (dynamic_cast<const TMatrix*>(obj.get())) throw ConversionError("cannot convert a matrix to a number");
    // A null obj ends here, since dynamic_cast of a null pointer yields null.
    throw ConversionError("cannot convert an empty value to a number");
}

TMatrix TNumber::ToMatrix() const {
    if (auto m = dynamic_cast<const TMatrix*>(obj.get())) return *m;
    // Text and empty values throw here, before the 1 by 1 array is built.
    const TComplex z = ToComplex();
    TNumberArray one(1, 1);
    one.at(0, 0) = TNumber::Complex(z.Re.ToDouble(), z.Im.ToDouble());
    return TMatrix(std::move(one));
}

} // namespace Math::Numeric
} // namespace Tabrix
