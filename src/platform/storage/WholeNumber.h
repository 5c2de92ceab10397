// Stored files hold integers; a writer may give one as 4321.0. This reads such
// a number as the integer it names, held at the int64 bounds.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

namespace tv {

// Nothing for a fraction or a value that is not finite.
inline std::optional<std::int64_t> WholeNumber(double v) {
  if (!std::isfinite(v) || std::trunc(v) != v) return std::nullopt;
  // 2^63 is the first double beyond int64.
  if (v >= 9223372036854775808.0) return std::numeric_limits<std::int64_t>::max();
  if (v < -9223372036854775808.0) return std::numeric_limits<std::int64_t>::min();
  return static_cast<std::int64_t>(v);
}

}  // namespace tv
