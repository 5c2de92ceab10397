/*
 * Stops and restarts play by setting the global time scale to 0 and 1, with paused_ recording
 * which of the two this menu last chose. The handlers check that flag first, so a repeated press
 * of the same one changes nothing. Retry and Home go through Leave, which ends the pause before
 * ButtonManager takes over.
 */
#include "play/PauseMenu.h"

#include "audio/SESystem.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/ui/Input.h"
#include "play/ButtonManager.h"
#include "play/GameManager.h"

namespace tv {

PauseMenu::PauseMenu() {
  RegisterHandler("Pause", &PauseMenu::Pause);
  RegisterHandler("Resume", &PauseMenu::Resume);
  RegisterHandler("Retry", &PauseMenu::Retry);
  RegisterHandler("Home", &PauseMenu::Home);
}

void PauseMenu::Start() {
  gameManager_ = gameObject()->GetComponent<GameManager>();
  buttonManager_ = gameObject()->GetComponent<ButtonManager>();
  if (GameObject* o = GameObject::FindWithTag("SEAudio")) se_ = o->GetComponent<SESystem>();
  if (dialog) dialog->SetActive(false);
}

// Resuming by key relies on Update still being called while the time scale is 0.
void PauseMenu::Update() {
  for (SDL_Keycode key : Input::keysDownThisFrame()) {
    if (key != SDLK_ESCAPE && key != SDLK_AC_BACK) continue;
    if (paused_) {
      Resume();
    } else {
      Pause();
    }
  }
}

// A scene left while paused must not take the stopped clock along.
void PauseMenu::OnDestroy() {
  if (paused_) Time::timeScale = 1;
}

// A missing resultUI counts as a running level; a missing GameManager does not, so Pause then does
// nothing.
bool PauseMenu::LevelRunning() const {
  return gameManager_ && !(gameManager_->resultUI && gameManager_->resultUI->activeSelf());
}

void PauseMenu::Pause() {
  if (paused_ || !LevelRunning()) return;
  paused_ = true;
  Time::timeScale = 0;
  if (dialog) dialog->SetActive(true);
  if (se_) se_->SEPlay(15);
}

void PauseMenu::Resume() {
  if (!paused_) return;
  paused_ = false;
  Time::timeScale = 1;
  if (dialog) dialog->SetActive(false);
  if (se_) se_->SEPlay(15);
}

void PauseMenu::Leave() {
  paused_ = false;
  Time::timeScale = 1;
  if (dialog) dialog->SetActive(false);
  if (se_) se_->SEPlay(15);
}

void PauseMenu::Retry() {
  // Tested before Leave, so that without a ButtonManager the dialog stays open and Resume still
  // works.
  if (!paused_ || !buttonManager_) return;
  Leave();
  buttonManager_->Retry();
}

void PauseMenu::Home() {
  if (!paused_ || !buttonManager_) return;
  Leave();
  buttonManager_->GoTitle();
}

}  // namespace tv
