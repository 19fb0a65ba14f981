// The catalog: one record per user function, in registration order.
#pragma once

#include <cstddef>
#include <span>

#include "bridge/records.h"

namespace kestrum::functions {

std::span<const tagFUNCTIONINFO> Catalog();

} // namespace kestrum::functions
