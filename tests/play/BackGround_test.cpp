// Backgrounds: five levels a band, and the title's random pick among the
// bands reached, seen through the overlay template each pick creates.
#include "play/BackGround.h"

#include <set>

#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/Template.h"
#include "platform/ui/SpriteRenderer.h"
#include "playerdata/SaveManager.h"
#include "scenes/Scenes.h"
#include "support/EngineFixture.h"

namespace tv {
namespace {

TEST(BackGroundBand, FiveLevelsABand) {
  const std::pair<int, int> cases[] = {{1, 0}, {5, 0}, {6, 1}, {12, 2}, {100, 19}, {101, -1}, {0, -1}, {-4, -1}};
  for (auto [level, band] : cases) EXPECT_EQ(BackGround::LevelBand(level), band) << level;
}

class BackGroundPick : public test::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    // Each overlay template records which background was picked.
    for (int n = 0; n < 20; ++n) {
      Template::Register(Template("prefabs/BGEffect" + std::to_string(n), [this, n](GameObject&) { picks.push_back(n); }));
    }
    SceneManager::Register("Screen", -1, [this](Scene&) {
      CreateSettingObject();
      GameObject* o = GameObject::Create("BackGround");
      o->AddComponent<SpriteRenderer>();
      component = o->AddComponent<BackGround>();
      component->debug = debug;
      component->_bgNum = 7;
    });
  }
  // Shows the screen `times` times for a player at `playerLevel`.
  void Show(int playerLevel, int times) {
    for (int i = 0; i < times; ++i) {
      LoadScene("Screen");
      auto* m = GameObject::FindWithTag("Setting")->GetComponent<SaveManager>();
      m->save.playerLevel = playerLevel;
      m->Save();
      LoadScene("Screen");
      Frames(1);
    }
  }
  std::vector<int> picks;
  BackGround* component = nullptr;
  bool debug = false;
};

TEST_F(BackGroundPick, ReachedBandsOnly) {
  Show(1, 10);
  for (int n : picks) EXPECT_EQ(n, 0);
  picks.clear();
  Show(12, 40);
  std::set<int> seen(picks.begin(), picks.end());
  EXPECT_EQ(seen, (std::set<int>{0, 1, 2}));
  // Level 100 won leaves playerLevel at 101: every band stays reached.
  for (int level : {100, 101}) {
    picks.clear();
    Show(level, 200);
    seen = std::set<int>(picks.begin(), picks.end());
    EXPECT_EQ(*seen.begin(), 0) << level;
    EXPECT_EQ(*seen.rbegin(), 19) << level;
  }
}

TEST_F(BackGroundPick, DebugShowsItsOwnNumber) {
  debug = true;
  Show(100, 5);
  for (int n : picks) EXPECT_EQ(n, 7);
}

}  // namespace
}  // namespace tv
