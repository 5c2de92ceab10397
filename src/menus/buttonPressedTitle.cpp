/*
 * Maps a title button's action number to a method of TitleUIManger. A press starts the pulse, and
 * the action runs only in PulseEnded, which reads buttonNum and does nothing without a manager.
 */
#include "menus/buttonPressedTitle.h"

#include "audio/SESystem.h"
#include "menus/TitleUIManger.h"
#include "platform/core/GameObject.h"

namespace tv {

buttonPressedTitle::buttonPressedTitle() {
  RegisterHandler("ButtonPressed", &buttonPressedTitle::ButtonPressed);
  RegisterHandler("ChallengePressed", &buttonPressedTitle::ChallengePressed);
}

void buttonPressedTitle::Start() {
  if (GameObject* o = GameObject::FindWithTag("SEAudio")) _SESystem = o->GetComponent<SESystem>();
  if (GameObject* o = GameObject::FindWithTag("TitleManager")) _titleUiManager = o->GetComponent<TitleUIManger>();
}

void buttonPressedTitle::ButtonPressed(int _buttonNum) {
  // A press in the frame the button appeared comes before Start.
  if (!_SESystem) Start();
  // While no sound system is found, each press repeats the lookups above before the pulse begins.
  BeginPulse(_buttonNum);
}

// A second handler name for the same press; the number alone decides the action.
void buttonPressedTitle::ChallengePressed(int _buttonNum) { ButtonPressed(_buttonNum); }

void buttonPressedTitle::PulseEnded() {
  TitleUIManger* ui = _titleUiManager;
  if (!ui) return;
  switch (buttonNum) {
    case 0: ui->StartPressed(); break;
    case 1: ui->StageSelect(); break;
    case 2: ui->SelectSetting(); break;
    case 3: ui->Stagetomain(); break;
    case 4: ui->StagePressed(); break;
    case 5: ui->SettingToMain(); break;
    case 6: ui->MainToChallenge(); break;
    // Loads the challenge scene directly, whereas action 4 first plays the stage_to_play animation
    // and leaves the loading to its finish handler.
    case 7: ui->ChallengeToPlay(); break;
    case 8: ui->ChallengeToMain(); break;
    case 9: ui->Rate(); break;
    case 10: ui->Twitter(); break;
    case 12: ui->MainToUser(); break;
    case 13: ui->UserToMain(); break;
    case 14: ui->UserToEdit(); break;
    case 15: ui->EditToUser(); break;
    case 16: ui->StageToLevel(); break;
    case 17: ui->LevelToStage(); break;
    case 18: ui->challengeUnlock(); break;
    case 19: ui->BackChallengeSelect(); break;
    case 20: ui->UnlockStage(); break;
    case 21: ui->OpenStoreMardle(); break;
    default: break;  // 11 and anything above 21: only the pulse and the sound
  }
}

}  // namespace tv
