/*
 * Picks a background at random from the bands a player has reached and creates the overlay
 * registered under the same number. Start loads the save, turns the player level into a number of
 * choices and hands it to BackGorundSet as an exclusive upper bound. An overlay appears only when
 * a template exists under its path, and RegisterOverlays makes one for each built-in picture found
 * on disk.
 */
#include "play/BackGround.h"

#include <filesystem>

#include "content/AssetBundleManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Template.h"
#include "platform/resources/Resources.h"
#include "platform/ui/SpriteRenderer.h"
#include "playerdata/SaveManager.h"

namespace tv {

namespace {
constexpr int kLevelBands = 20;
constexpr int kChallengeBackgrounds = 3;
}  // namespace

int BackGround::LevelBand(int level) {
  if (level < 1 || level > 5 * kLevelBands) return -1;
  // Levels 1 to 5 give 0, level 6 gives 1 and level 100 gives 19.
  return (level - 1) / 5;
}

void BackGround::Start() {
  if (GameObject* o = GameObject::FindWithTag("AssetBundle")) assetBundleManager = o->GetComponent<AssetBundleManager>();
  if (GameObject* o = GameObject::FindWithTag("Setting")) saveManager = o->GetComponent<SaveManager>();
  if (saveManager) saveManager->Load();
  bg = gameObject()->GetComponent<SpriteRenderer>();
  BackGorundSet(saveManager ? Choices(saveManager->save.playerLevel) : 0);
}

// Level 1 gives 1 choice, level 6 gives 2 and level 101 gives 20; level 0 gives 0, which
// BackGorundSet treats as background 0.
int BackGround::Choices(int playerLevel) {
  // Past the last level (101 once level 100 is won) every band has been reached.
  return playerLevel > 5 * kLevelBands ? kLevelBands : LevelBand(playerLevel) + 1;
}

void BackGround::BackGorundSet(int max) {
  int n = max > 1 ? Random::Range(0, max) : 0;
  if (debug) n = _bgNum;
  if (Template::Find(Path + std::to_string(n))) GameObject::Instantiate(Path + std::to_string(n));
  if (bg && assetBundleManager) bg->SetSprite(assetBundleManager->GetSpriteFromAssetBundle(std::to_string(n)));
}

void BackGround::RegisterOverlays() {
  auto add = [](const std::string& path, int seed) {
    std::error_code ec;
    // An overlay without a picture file is skipped, and the error code argument keeps a failed
    // disk check from throwing.
    if (!std::filesystem::exists(Resources::root() + "/" + path + ".png", ec)) return;
    Template::Register(Template(path, [path, seed](GameObject& root) {
      auto picture = Resources::LoadSprite(path);
      // Fixed places per overlay, so a screen looks the same each time.
      static constexpr float kSpots[][3] = {{-380, 700, 1.6f}, {320, 520, 1.0f}, {-120, 150, 2.2f},
                                            {410, -260, 1.4f}, {-400, -620, 1.0f}, {150, -820, 1.8f}};
      int i = 0;
      for (const auto& spot : kSpots) {
        GameObject* p = GameObject::Create("Particle" + std::to_string(i++), &root);
        // The counter was already raised when the particle was named, so seed 0 starts with factor
        // 1 and seed 1 with -1, which mirrors neighbouring overlays.
        float flip = (seed + i) % 2 ? 1.0f : -1.0f;
        p->transform().SetLocalPosition({spot[0] * flip, spot[1], 0});
        p->transform().SetLocalScale({spot[2], spot[2], 1});
        auto* r = p->AddComponent<SpriteRenderer>();
        r->SetSprite(picture);
        r->SetSortingOrder(1);
        r->SetAlpha(0.55f);
      }
    }));
  };
  for (int n = 0; n < kLevelBands; ++n) add("prefabs/BGEffect" + std::to_string(n), n);
  for (int r = 0; r < kChallengeBackgrounds; ++r) add("prefabs/CHEffect" + std::to_string(r), r);
}

}  // namespace tv
