/*
 * Ends the title screen's page changes: each handler is registered under a name, and when called
 * it sets which pages are active, lowers the flags of the finished transition or switches the
 * animator off. TitleUIManger begins a change by enabling the animator and raising a flag; the
 * handlers here complete it through the manager's page pointers. The handlers that lead into play
 * hand control back to the manager, which loads the scene. Without a manager the page work is
 * skipped.
 */
#include "menus/TitleStartAnime.h"

#include "menus/TitleUIManger.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"

namespace tv {

namespace {

void Show(GameObject* page, bool shown) {
  if (page) page->SetActive(shown);
}

// Reaches the component by handler name alone and passes 0 as the argument. A null component or an
// unregistered name does nothing.
void Call(Component* c, const char* handler) {
  if (!c) return;
  if (const Component::Handler* h = c->FindHandler(handler)) (*h)(0);
}

}  // namespace

// The strings are the names by which the methods are found at run time. Changing one breaks its
// caller without a compile error.
TitleStartAnime::TitleStartAnime() {
  RegisterHandler("finish", &TitleStartAnime::finish);
  RegisterHandler("finishMainToPlay", &TitleStartAnime::finishMainToPlay);
  RegisterHandler("finish_main_to_stage", &TitleStartAnime::finish_main_to_stage);
  RegisterHandler("finish_stage_to_main", &TitleStartAnime::finish_stage_to_main);
  RegisterHandler("finish_stage_to_level", &TitleStartAnime::finish_stage_to_level);
  RegisterHandler("finish_level_to_stage", &TitleStartAnime::finish_level_to_stage);
  RegisterHandler("finish_stage_to_play", &TitleStartAnime::finish_stage_to_play);
  RegisterHandler("finish_main_to_challenge", &TitleStartAnime::finish_main_to_challenge);
  RegisterHandler("finish_challenge_to_main", &TitleStartAnime::finish_challenge_to_main);
  RegisterHandler("finish_challenge_to_play", &TitleStartAnime::finish_challenge_to_play);
  RegisterHandler("finish_to_user", &TitleStartAnime::finish_to_user);
  RegisterHandler("finish_user_to_main", &TitleStartAnime::finish_user_to_main);
  RegisterHandler("finish_edit_to_user", &TitleStartAnime::finish_edit_to_user);
  RegisterHandler("finish_main_to_setting", &TitleStartAnime::finish_main_to_setting);
  RegisterHandler("finish_setting_to_main", &TitleStartAnime::finish_setting_to_main);
  RegisterHandler("finishBonus", &TitleStartAnime::finishBonus);
  RegisterHandler("finish_new_intro", &TitleStartAnime::finish_new_intro);
  RegisterHandler("DestroyNewIntro", &TitleStartAnime::DestroyNewIntro);
  RegisterHandler("ProfileUpdate", &TitleStartAnime::ProfileUpdate);
  RegisterHandler("UserInfoUpdate", &TitleStartAnime::UserInfoUpdate);
}

// Creation hook: the animator may call a handler in the first frame, before any Start.
void TitleStartAnime::Awake() {
  // An animator assigned beforehand is kept.
  if (!_animator) _animator = gameObject()->GetComponent<Animator>();
  if (GameObject* o = GameObject::FindWithTag("TitleManager")) _titleUiManager = o->GetComponent<TitleUIManger>();
  // Falls back to this object when the tagged one is absent or has no manager.
  if (!_titleUiManager) _titleUiManager = gameObject()->GetComponent<TitleUIManger>();
}

// The manager's Begin enables the animator again before it raises the next flag.
void TitleStartAnime::Off() {
  if (_animator) _animator->SetEnabled(false);
}

void TitleStartAnime::Clear(const char* parameter) {
  if (_animator) _animator->SetBool(parameter, false);
}

void TitleStartAnime::finish() { Off(); }

void TitleStartAnime::finishMainToPlay() {
  if (_titleUiManager) _titleUiManager->PlayStart();
}

void TitleStartAnime::finish_main_to_stage() {
  // Comes before the manager check, so the animator stops even when there are no pages to switch.
  Off();
  if (!_titleUiManager) return;
  Show(_titleUiManager->mainUI, false);
  Show(_titleUiManager->stageSelect, true);
}

// The main page is not shown here, because Stagetomain activated it before the animation began.
// Both flags of the round trip are lowered, stage_select from the way in and stage_to_main from
// the way back, so neither is still raised when the next visit begins. The animator stays enabled.
void TitleStartAnime::finish_stage_to_main() {
  if (_titleUiManager) Show(_titleUiManager->stageSelect, false);
  Clear("stage_select");
  Clear("stage_to_main");
}

void TitleStartAnime::finish_stage_to_level() {
  Off();
  Clear("stage_to_level");
}

void TitleStartAnime::finish_level_to_stage() {
  Off();
  Clear("level_to_stage");
  // Empties the level list on the way back to the stages; a press on a stage builds its own list.
  if (GameObject* list = GameObject::FindWithTag("LevelContents")) {
    for (const auto& child : list->children()) GameObject::Destroy(child.get());
  }
}

void TitleStartAnime::finish_stage_to_play() {
  if (_titleUiManager) _titleUiManager->StageToPlay();
}

void TitleStartAnime::finish_main_to_challenge() {
  Off();
  if (!_titleUiManager) return;
  Show(_titleUiManager->mainUI, false);
  Show(_titleUiManager->stageSelect, false);
  Show(_titleUiManager->challenge, true);
}

// Same pattern as the return from the stages: the page is hidden and the flags of both directions
// are lowered, while ChallengeToMain has already shown the main page.
void TitleStartAnime::finish_challenge_to_main() {
  if (_titleUiManager) Show(_titleUiManager->challenge, false);
  Clear("main_to_challenge");
  Clear("challenge_to_main");
}

void TitleStartAnime::finish_challenge_to_play() {
  if (_titleUiManager) _titleUiManager->ChallengeToPlay();
}

void TitleStartAnime::finish_to_user() {
  Off();
  if (!_titleUiManager) return;
  Show(_titleUiManager->mainUI, false);
  Show(_titleUiManager->userInfo, true);
}

void TitleStartAnime::finish_user_to_main() {
  if (_titleUiManager) Show(_titleUiManager->userInfo, false);
  Clear("main_to_user");
  Clear("user_to_main");
}

// No page is switched and the animator stays enabled; only the two edit flags are lowered.
void TitleStartAnime::finish_edit_to_user() {
  Clear("user_to_edit");
  Clear("edit_to_user");
}

void TitleStartAnime::finish_main_to_setting() {
  Off();
  if (!_titleUiManager) return;
  Show(_titleUiManager->mainUI, false);
  Show(_titleUiManager->gameSetting, true);
}

// Unlike the other returns, this one shows the main page itself, since SettingToMain only starts
// the animation. It also switches the animator off.
void TitleStartAnime::finish_setting_to_main() {
  Clear("setting_to_main");
  Clear("main_to_setting");
  Off();
  if (_titleUiManager) Show(_titleUiManager->mainUI, true);
  // Unconfirmed switches go back to the stored values.
  if (GameObject* ui = GameObject::FindWithTag("GameSettingUI")) ui->SendMessage("InitialSet");
  // Hidden last, after the settings have been told to reset.
  if (_titleUiManager) Show(_titleUiManager->gameSetting, false);
}

void TitleStartAnime::finishBonus() {
  if (GameObject* confetti = GameObject::FindWithTag("correctEffect")) GameObject::Destroy(confetti);
}

void TitleStartAnime::finish_new_intro() {
  Clear("NewInputEnd");
  Clear("NewPlayer");
  Clear("NewPlayerEnd");
}

void TitleStartAnime::DestroyNewIntro() {
  if (GameObject* intro = GameObject::FindWithTag("NewIntro")) intro->SetActive(false);
}

// Both updates go through the handler name, so this class needs no header of the profile editor or
// the player info.
void TitleStartAnime::ProfileUpdate() { Call(profileEdit, "Set"); }
void TitleStartAnime::UserInfoUpdate() { Call(userInfo, "UserInfoUpdate"); }

}  // namespace tv
