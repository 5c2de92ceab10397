// Every level and challenge of the shipped table builds and plays: its first
// round answered right by taps, as a player would.
#include <gtest/gtest.h>

#include "support/PlayFixture.h"
#include "play/LevelTable.h"

namespace tv::test {
namespace {

using EveryLevel = PlayFixture;

TEST_F(EveryLevel, TheFirstRoundOfEachRowIsPlayedRight) {
  std::string error;
  auto table = LevelTable::Load(LevelTable::DefaultPath(), error);
  ASSERT_TRUE(table) << error;
  bundles->CacheShape0 = GeneratedBundle("shape0");
  bundles->CacheShape1 = GeneratedBundle("shape1");
  bundles->CacheShape2 = GeneratedBundle("shape2");
  bundles->CacheShape3 = GeneratedBundle("shape3");
  for (const LevelConfig& row : table->rows()) {
    SCOPED_TRACE((row.challenge ? "challenge " : "level ") + std::to_string(row.level));
    LevelConfig played = row;
    played.challenge = false;  // registered by number here; the scene is the same
    Load(played);
    StartPlay();
    ToAnswer();
    EnterQuestion();
    Confirm();
    WaitForNextRoundButton();
    EXPECT_EQ(gm->corrects, 1);
    if (HasFatalFailure() || gm->corrects != 1) return;
  }
}

}  // namespace
}  // namespace tv::test
