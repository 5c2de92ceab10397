// The one reset of process-wide state: what a game or a test leaves behind
// (looks, an injected storage fault, a drill, the scene after the download)
// is gone after it, so the next game or test starts as a new process does.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "base/AccessSettings.h"
#include "content/AssetBundleManager.h"
#include "drill/Drill.h"
#include "platform/anim/Animator.h"
#include "platform/storage/Storage.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "scenes/Scenes.h"
#include "support/EngineFixture.h"

namespace tv::test {
namespace {

class GameReset : public EngineFixture {};

TEST_F(GameReset, LeavesNothingOfThePreviousRunBehind) {
  AccessOptions all;
  all.colourBlind = all.patterns = all.largeText = all.highContrast = all.reducedMotion = true;
  access::Apply(all);
  Storage::SetFaultHook([](Storage::WriteStep, const std::string&) { return 28; });  // ENOSPC on every step
  Drill::Current().kind = Drill::Kind::Span;
  AssetBundleManager::sceneAfterDownload = "Level5";
  const std::string file = (std::filesystem::path(dataDir) / "probe.txt").string();
  ASSERT_FALSE(Storage::WriteAllText(file, "x")) << "the fault hook is in place";

  ResetGameState();

  EXPECT_EQ(access::Current(), AccessOptions{});
  EXPECT_FALSE(Image::strongContrast());
  EXPECT_FALSE(Animator::reducedMotion());
  EXPECT_EQ(Text::look().smallScale, 1.0f);
  EXPECT_EQ(Drill::Current().kind, Drill::Kind::Practice);
  EXPECT_EQ(AssetBundleManager::sceneAfterDownload, "Title");
  EXPECT_TRUE(Storage::WriteAllText(file, "x")) << "no fault is injected any more";
}

}  // namespace
}  // namespace tv::test
