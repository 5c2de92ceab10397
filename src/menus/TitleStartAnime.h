// The handlers that the title animator's transitions call when they end:
// they show and hide the pages, clear the flags and switch the animator off
// after forward transitions. On the object tagged "TitleManager".
#pragma once

#include "platform/core/Component.h"

namespace tv {

class Animator;
class TitleUIManger;

class TitleStartAnime : public Component {
 public:
  TitleStartAnime();

  Animator* _animator = nullptr;
  TitleUIManger* _titleUiManager = nullptr;
  // The profile editor and the player info of the player info page. Reached
  // through their handlers "Set" and "UserInfoUpdate", so either may be
  // missing (nothing happens then).
  Component* profileEdit = nullptr;
  Component* userInfo = nullptr;

  void Awake() override;

  void finish();
  void finishMainToPlay();
  void finish_main_to_stage();
  void finish_stage_to_main();
  void finish_stage_to_level();
  void finish_level_to_stage();
  void finish_stage_to_play();
  void finish_main_to_challenge();
  void finish_challenge_to_main();
  void finish_challenge_to_play();
  void finish_to_user();
  void finish_user_to_main();
  void finish_edit_to_user();
  void finish_main_to_setting();
  void finish_setting_to_main();
  void finishBonus();
  void finish_new_intro();
  void DestroyNewIntro();
  void ProfileUpdate();
  void UserInfoUpdate();

 private:
  void Off();
  void Clear(const char* parameter);
};

}  // namespace tv
