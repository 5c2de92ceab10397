// A background for a screen outside play: one of the level backgrounds the
// player has reached, at random, with its optional overlay.
#pragma once

#include <cstdint>
#include <string>

#include "platform/core/Component.h"

namespace tv {

class AssetBundleManager;
class SaveManager;
class SpriteRenderer;

class BackGround : public Component {
 public:
  std::int32_t _bgNum = 0;
  SpriteRenderer* bg = nullptr;
  bool debug = false;
  std::string Path = "prefabs/BGEffect";
  SaveManager* saveManager = nullptr;
  AssetBundleManager* assetBundleManager = nullptr;

  void Start() override;
  void BackGorundSet(int max);

  // The background band (0 to 19) of levels 1 to 100, five levels a band;
  // -1 for any other level. The one rule for level scenes and this screen.
  static int LevelBand(int level);
  // How many backgrounds this screen picks among for a player at `playerLevel`.
  static int Choices(int playerLevel);

  // Registers an overlay template for every built-in overlay picture
  // ("prefabs/BGEffect<n>", "prefabs/CHEffect<r>"): a few soft, still
  // particles drawn above the background and below every canvas. Safe to
  // call again.
  static void RegisterOverlays();
};

}  // namespace tv
