// What std::to_chars(value) gives (the shorter of fixed and scientific, fixed
// on a tie), done with printf: the browser toolchain's libc++ lacks to_chars
// for floating point, and one way everywhere keeps both builds' texts alike.
#include "platform/core/NumberText.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace tv {
namespace {

template <typename T>
bool ReadsBack(const std::string& text, T value) {
  if constexpr (sizeof(T) == sizeof(float)) return std::strtof(text.c_str(), nullptr) == value;
  return std::strtod(text.c_str(), nullptr) == value;
}

std::string Printed(const char* format, int precision, double value) {
  int n = std::snprintf(nullptr, 0, format, precision, value);
  std::string out(static_cast<size_t>(n > 0 ? n : 0), '\0');
  std::snprintf(out.data(), out.size() + 1, format, precision, value);
  return out;
}

template <typename T>
std::string Shortest(T value) {
  if (!std::isfinite(value)) return std::isnan(value) ? "nan" : (value < 0 ? "-inf" : "inf");
  constexpr int kDigits = sizeof(T) == sizeof(float) ? 9 : 17;  // enough for any value
  std::string scientific;
  for (int p = 0; p < kDigits; ++p) {
    scientific = Printed("%.*e", p, double(value));
    if (ReadsBack(scientific, value)) break;
  }
  // Fixed notation only when it could be as short: no more decimals than that.
  for (int p = 0; p < static_cast<int>(scientific.size()); ++p) {
    std::string fixed = Printed("%.*f", p, double(value));
    if (fixed.size() > scientific.size()) break;
    if (ReadsBack(fixed, value)) return fixed;
  }
  return scientific;
}

}  // namespace

std::string ShortestText(double value) { return Shortest(value); }
std::string ShortestText(float value) { return Shortest(value); }

}  // namespace tv
