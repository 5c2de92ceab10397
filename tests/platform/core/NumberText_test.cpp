// The shortest decimal text of a number reads back as the same number.
#include "platform/core/NumberText.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace tv {
namespace {

TEST(NumberText, ShortestTextOfDoubles) {
  const struct {
    double value;
    const char* text;
  } cases[] = {{2.5, "2.5"}, {2, "2"}, {0, "0"}, {0.1, "0.1"}, {12.25, "12.25"}, {-3.75, "-3.75"},
               {1.0 / 3, "0.3333333333333333"}, {1234567, "1234567"}, {30, "30"}, {123456, "123456"},
               // scientific where it is shorter, as to_chars does
               {100000, "1e+05"}, {1e20, "1e+20"}, {0.0001, "1e-04"}, {0.00125, "0.00125"}};
  for (const auto& c : cases) {
    EXPECT_EQ(ShortestText(c.value), c.text) << c.value;
    EXPECT_EQ(std::strtod(ShortestText(c.value).c_str(), nullptr), c.value);
  }
}

TEST(NumberText, ShortestTextOfFloatsUsesFloatPrecision) {
  EXPECT_EQ(ShortestText(59.5f), "59.5");
  EXPECT_EQ(ShortestText(0.1f), "0.1");  // not the double nearest 0.1f
  EXPECT_EQ(ShortestText(60.0f), "60");
  EXPECT_EQ(std::strtof(ShortestText(1.0f / 3).c_str(), nullptr), 1.0f / 3);
}

}  // namespace
}  // namespace tv
