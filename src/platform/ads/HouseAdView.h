// The simulated provider's overlay, drawn over the scene: the banner, and the
// full-screen house advert with its countdown and close control. Built from
// plain UI elements in the game's colours; the provider keeps it up to date.
#pragma once

#include <string>

#include "platform/ads/AdTypes.h"
#include "platform/core/Component.h"

namespace tv {

class Button;
class GameObject;
class Text;

class HouseAdView : public Component {
 public:
  // Over the scene's canvases (order 0), under the diagnostics console.
  static constexpr int kSortingOrder = 50;

  // A new overlay canvas under `root`, with nothing shown yet.
  static HouseAdView* Create(GameObject& root);

  // The banner spans the canvas width; its height keeps the size's proportions.
  void ShowBanner(bool visible, AdSize size, AdPosition position);
  void ShowFullScreen(bool visible, bool rewarded, int secondsLeft);

  GameObject* banner() const { return banner_; }
  GameObject* fullScreen() const { return fullScreen_; }
  Button* closeButton() const { return close_; }
  Text* countdown() const { return countdown_; }
  Text* caption() const { return caption_; }

  void OnDestroy() override;

 private:
  void Build();
  void Reword();

  GameObject* banner_ = nullptr;
  GameObject* fullScreen_ = nullptr;
  Text* bannerTagline_ = nullptr;
  Text* bannerMark_ = nullptr;
  Text* tagline_ = nullptr;
  Text* fullScreenMark_ = nullptr;
  Text* caption_ = nullptr;
  Text* countdown_ = nullptr;
  Button* close_ = nullptr;

  // What is shown now, so that a frame with no change changes nothing.
  AdSize bannerSize_{};
  AdPosition bannerPosition_ = AdPosition::Bottom;
  bool rewarded_ = false;
  int secondsLeft_ = -1;
  int wordedRevision_ = -1;
};

}  // namespace tv
