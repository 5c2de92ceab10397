// The --ads modes as provider options; anything else is refused.
#include <gtest/gtest.h>

#include "ads/AdsMode.h"

namespace tv {
namespace {

TEST(AdsMode, EachModeSetsItsBehaviourAndOthersAreRefused) {
  auto ok = ParseAdsMode("ok");
  ASSERT_TRUE(ok);
  EXPECT_TRUE(ok->enabled);
  EXPECT_FALSE(ok->failLoad);
  auto fail = ParseAdsMode("fail");
  ASSERT_TRUE(fail);
  EXPECT_TRUE(fail->enabled);
  EXPECT_TRUE(fail->failLoad);
  auto off = ParseAdsMode("off");
  ASSERT_TRUE(off);
  EXPECT_FALSE(off->enabled);
  for (const char* bad : {"", "OK", "on", "fail "}) EXPECT_FALSE(ParseAdsMode(bad)) << bad;
}

}  // namespace
}  // namespace tv
