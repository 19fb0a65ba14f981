// Memory services and the message table.
#include <malloc.h>

#include <cstdlib>
#include <cstring>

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

namespace {

// Every evaluation allocates and releases a few records of 16 or 24 bytes;
// released blocks of at least SmallBlock usable bytes wait on a short stack
// for the next small request instead of going back to the C heap.  Under
// the address sanitizer every block goes back at once, so that a use after
// release is still caught.
#if defined(__SANITIZE_ADDRESS__)
#define KESTRUM_POOL 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KESTRUM_POOL 0
#endif
#endif
#ifndef KESTRUM_POOL
#define KESTRUM_POOL 1
#endif

constexpr std::uint32_t SmallBlock = 32;
constexpr int PoolSize = 16;
void* pool[PoolSize];
int pooled = 0;

} // namespace

void* Manager::MathcadAllocate(std::uint32_t size) {
    if (KESTRUM_POOL && size <= SmallBlock) {
        if (pooled > 0) {
            void* block = pool[--pooled];
            std::memset(block, 0, SmallBlock);
            return block;
        }
        return std::calloc(1, SmallBlock);
    }
    // calloc never hands back a block for size 0 that could be mistaken for
    // failure on the platforms we serve; ask for one byte in that case.
    return std::calloc(1, size == 0 ? 1 : size);
}

void Manager::MathcadFree(void* block) {
    if (KESTRUM_POOL && block && pooled < PoolSize && malloc_usable_size(block) >= SmallBlock) {
        pool[pooled++] = block;
        return;
    }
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
