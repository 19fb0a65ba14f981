// Memory services and the message table.
#include <cstdlib>

#include "bridge/manager.h"

namespace kestrum {

const char* const ErrorMessageTable[ERROR_MESSAGE_COUNT] = {
    "argument must be real",
    "insufficient memory",
    "interrupted",
    "unknown",
    "domain",
    "singularity",
    "overflow",
    "underflow",
    "total loss of precision",
    "partial loss of precision",
    "argument must be integer",
    "not converging",
};

} // namespace kestrum

namespace Porvane {

void* Manager::MathcadAllocate(std::uint32_t size) {
    // calloc never hands back a block for size 0 that could be mistaken for
    // failure on the platforms we serve; ask for one byte in that case.
    return std::calloc(1, size == 0 ? 1 : size);
}

void Manager::MathcadFree(void* block) {
    std::free(block);
}

namespace {

// A zeroed table of cols columns of rows doubles; null when memory runs out
// (then nothing stays allocated).
double** allocateTable(std::uint32_t rows, std::uint32_t cols) {
    auto table = static_cast<double**>(std::calloc(cols == 0 ? 1 : cols, sizeof(double*)));
    if (!table) return nullptr;
    for (std::uint32_t c = 0; c < cols; ++c) {
        table[c] = static_cast<double*>(std::calloc(rows == 0 ? 1 : rows, sizeof(double)));
        if (!table[c]) {
            for (std::uint32_t k = 0; k < c; ++k) std::free(table[k]);
            std::free(table);
            return nullptr;
        }
    }
    return table;
}

void freeTable(double** table, std::uint32_t cols) {
    if (!table) return;
    for (std::uint32_t c = 0; c < cols; ++c) std::free(table[c]);
    std::free(table);
}

} // namespace

bool Manager::MathcadArrayAllocate(tagCOMPLEXARRAY* const& array, std::uint32_t rows,
                                   std::uint32_t cols, bool allocateReal, bool allocateImag) {
    array->rows = rows;
    array->cols = cols;
    array->hReal = nullptr;
    array->hImag = nullptr;
    if (allocateReal) {
        array->hReal = allocateTable(rows, cols);
        if (!array->hReal) return false;
    }
    if (allocateImag) {
        array->hImag = allocateTable(rows, cols);
        if (!array->hImag) {
            freeTable(array->hReal, cols);
            array->hReal = nullptr;
            return false;
        }
    }
    return true;
}

void Manager::MathcadArrayFree(tagCOMPLEXARRAY* const& array) {
    freeTable(array->hReal, array->cols);
    freeTable(array->hImag, array->cols);
}

bool Manager::isUserInterrupted() {
    return false;
}

bool Manager::CreateUserErrorMessageTable(std::uint32_t count, const char* const* messages) {
    for (std::uint32_t i = 0; i < count; ++i) ErrorMessages.emplace_back(messages[i]);
    return true;
}

} // namespace Porvane

std::int32_t MathcadArrayAllocate(tagCOMPLEXARRAY* pComplexArray, std::uint32_t rows,
                                  std::uint32_t cols, std::int32_t allocateReal,
                                  std::int32_t allocateImag) {
    return Porvane::Manager::MathcadArrayAllocate(pComplexArray, rows, cols, allocateReal == 1,
                                                  allocateImag == 1)
               ? 1
               : 0;
}

void MathcadArrayFree(tagCOMPLEXARRAY* pComplexArray) {
    Porvane::Manager::MathcadArrayFree(pComplexArray);
}
