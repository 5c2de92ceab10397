// The level's pause: the pause button in the top corner, Escape or the
// phone's back key open a small dialog (Resume / Retry / Home) while game
// time stands still. Retry and Home leave through the level's own Retry and
// GoTitle, so the advert rules are those of the result panel's buttons.
#pragma once

#include "platform/core/Component.h"

namespace tv {

class ButtonManager;
class GameManager;
class GameObject;
class SESystem;

class PauseMenu : public Component {
 public:
  PauseMenu();

  // Set by the scene: the dialog (shown while paused).
  GameObject* dialog = nullptr;

  bool paused() const { return paused_; }

  void Start() override;
  void Update() override;
  void OnDestroy() override;

  // Handlers of the pause button and the dialog's buttons.
  void Pause();
  void Resume();
  void Retry();
  void Home();

 private:
  // Until the result panel takes over: it has its own way out.
  bool LevelRunning() const;
  void Leave();

  GameManager* gameManager_ = nullptr;
  ButtonManager* buttonManager_ = nullptr;
  SESystem* se_ = nullptr;
  bool paused_ = false;
};

}  // namespace tv
