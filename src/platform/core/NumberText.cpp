// std::to_chars where the standard library has it for floating point; the
// browser toolchain's libc++ does not, so there the shortest printf precision
// that reads back the same value stands in.
#include "platform/core/NumberText.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>

namespace tv {
namespace {

template <typename T>
std::string Shortest(T value) {
  char buf[40];
#ifndef __EMSCRIPTEN__
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
  if (ec == std::errc()) return std::string(buf, end);
#endif
  constexpr int kMaxDigits = sizeof(T) == sizeof(float) ? 9 : 17;
  for (int digits = 1; digits <= kMaxDigits; ++digits) {
    std::snprintf(buf, sizeof buf, "%.*g", digits, double(value));
    T back = sizeof(T) == sizeof(float) ? T(std::strtof(buf, nullptr)) : T(std::strtod(buf, nullptr));
    if (back == value) break;
  }
  return buf;
}

}  // namespace

std::string ShortestText(double value) { return Shortest(value); }
std::string ShortestText(float value) { return Shortest(value); }

}  // namespace tv
