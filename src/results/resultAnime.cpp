// The result panel's black-out end: show the interstitial and change scene.
#include "results/resultAnime.h"

#include "ads/ad.h"
#include "audio/SESystem.h"
#include "base/ConfigKeys.h"
#include "platform/anim/Animator.h"
#include "platform/core/Config.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/device/Device.h"
#include "play/GameManager.h"

namespace tv {

resultAnime::resultAnime() {
  RegisterHandler("animeFinish", &resultAnime::animeFinish);
  RegisterHandler("BlackOutFinish", &resultAnime::BlackOutFinish);
  RegisterHandler("ButtonTypeSet", &resultAnime::ButtonTypeSet);
  RegisterHandler("SE", &resultAnime::SE);
}

void resultAnime::Start() { Refs(); }

void resultAnime::Refs() {
  _animator = gameObject()->GetComponent<Animator>();
  if (GameObject* o = GameObject::FindWithTag("GameController")) {
    _ad = o->GetComponent<ad>();
    gamemanager = o->GetComponent<GameManager>();
  }
  if (GameObject* o = GameObject::FindWithTag("SEAudio")) _SESystem = o->GetComponent<SESystem>();
}

void resultAnime::animeFinish() {
  // ResultButtons::ButtonSet enables the animator again when a button starts the black-out.
  if (_animator) _animator->SetEnabled(false);
}

void resultAnime::AdCheck() {
  // Does nothing without an advert component or a prepared interstitial. Callers do not wait for
  // an outcome: they ask for the next scene right after this returns.
  if (_ad && _ad->interstitial) _ad->interstitial->Show();
}

// Stores the choice only; the scene changes when BlackOutFinish runs.
void resultAnime::ButtonTypeSet(int type) { ButtonType = type; }

// Acts on the choice stored earlier. With the initial -1, or another value outside 0 to 3, no
// advert is shown and no scene is loaded.
void resultAnime::BlackOutFinish() {
  // Covers a controller that was not found at Start; case 1 needs its level.
  if (!gamemanager) Refs();
  switch (ButtonType) {
    case 0:
      AdCheck();
      // Retry loads the active scene again by its own name, so it works for whichever scene is
      // running.
      if (Scene* scene = SceneManager::GetActiveScene()) SceneManager::LoadScene(scene->name());
      Log::Info("Retry pressed!");
      break;
    case 1:
      AdCheck();
      // The level doubles as a scene number here: from level 4, scene 5 is loaded. Without a game
      // manager no scene is loaded.
      if (gamemanager) SceneManager::LoadScene(gamemanager->level + 1);
      Log::Info("Next Button Pressed");
      break;
    case 2:
      AdCheck();
      SceneManager::LoadScene("Title");
      Log::Info("Home Button Pressed");
      break;
    case 3:
      // No advert here: the player is on the way to the store.
      ApplicationActions::OpenURL(Config::Get(Device::platform() == RuntimePlatform::IPhonePlayer ? GameLinks::kStoreIos
                                                                                                 : GameLinks::kStoreAndroid));
      SceneManager::LoadScene(0);
      Log::Info("Rate Us Pressed");
      break;
    default: break;
  }
}

void resultAnime::SE(int _seNum) {
  if (_SESystem) _SESystem->SEPlay(_seNum);
}

}  // namespace tv
