// Start panel: the press pulse of its button and the black-out into play.
#include "play/PlayStartAnime.h"

#include "audio/SESystem.h"
#include "base/PressPulse.h"
#include "base/Setting.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/resources/Resources.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/Text.h"
#include "play/GameManager.h"

namespace tv {

// The handlers follow one another: appearAnimeFinish ends the entrance, ButtonPressed starts the
// pulse, animeFinish starts the black-out and blackAnimeFinish hands over to the countdown.
// ButtonScale also calls animeFinish directly.
PlayStartAnime::PlayStartAnime() {
  RegisterHandler("appearAnimeFinish", &PlayStartAnime::appearAnimeFinish);
  RegisterHandler("ButtonPressed", &PlayStartAnime::ButtonPressed);
  RegisterHandler("animeFinish", &PlayStartAnime::animeFinish);
  RegisterHandler("blackAnimeFinish", &PlayStartAnime::blackAnimeFinish);
}

void PlayStartAnime::Start() {
  button = gameObject()->FindChild("StartButton");
  animator = gameObject()->GetComponent<Animator>();
  _rawImage = gameObject()->GetComponent<RawImage>();
  if (GameObject* o = GameObject::FindWithTag("GameController")) _gameManager = o->GetComponent<GameManager>();
  if (GameObject* o = GameObject::FindWithTag("SEAudio")) _SESystem = o->GetComponent<SESystem>();
  if (GameObject* o = GameObject::FindWithTag("Setting")) setting = o->GetComponent<Setting>();
  // Has to follow the look-ups above, as it reads both `setting` and `button`.
  LanguageSet();
}

void PlayStartAnime::Update() { ButtonScale(); }

void PlayStartAnime::appearAnimeFinish() {
  if (animator) animator->SetEnabled(false);
}

void PlayStartAnime::ButtonPressed() {
  // Only sets the phase; the pulse itself is stepped from Update, through ButtonScale.
  animePhase = 1;
  if (_SESystem) _SESystem->SEPlay(15);
}

void PlayStartAnime::ButtonScale() {
  // animeFinish runs when StepPressPulse returns true; without a button there is no pulse, and the
  // black-out is not started from here.
  if (button && StepPressPulse(button->transform(), animePhase, scaleSpeed, maxScale, defaultScale)) animeFinish();
}

void PlayStartAnime::animeFinish() {
  if (!animator) return;
  // appearAnimeFinish left the animator switched off, so it is turned on again for "StartPressed"
  // to take effect.
  animator->SetEnabled(true);
  animator->SetBool("StartPressed", true);
}

void PlayStartAnime::blackAnimeFinish() {
  if (_gameManager) _gameManager->CountDownAnimeStart();
  if (animator) animator->SetEnabled(false);
  // Cleared so that a later animeFinish returns at once instead of starting the black-out again.
  animator = nullptr;
  if (_rawImage) _rawImage->SetMaterial(Material::None);
  for (int i = 0; i < gameObject()->childCount(); ++i) GameObject::Destroy(gameObject()->GetChild(i));
  // The button goes with the destroyed children, so the pointer is dropped and ButtonScale skips
  // the pulse from now on.
  button = nullptr;
  gameObject()->SetActive(false);
  if (_rawImage) _rawImage->SetColor(Color::Black());
}

void PlayStartAnime::LanguageSet() {
  // Language 1 brings in the Japanese wording and font; any other value, or no Setting at all,
  // keeps the texts the scene gave.
  if (!setting || setting->language != 1) return;
  auto japanese = Resources::LoadFont("Fonts/hgp");
  if (GameObject* ready = gameObject()->FindChild("ReadyText")) {
    if (Text* t = ready->GetComponent<Text>()) {
      t->SetText("ゲームをはじめますか？");
      t->SetFont(japanese);
    }
  }
  if (GameObject* label = button ? button->FindChild("Text") : nullptr) {
    if (Text* t = label->GetComponent<Text>()) {
      t->SetText("スタート");
      t->SetFont(japanese);
    }
  }
}

}  // namespace tv
