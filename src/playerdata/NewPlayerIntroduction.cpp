/*
 * Stores the name a new player enters and moves the title animator on. Start finds the record, the
 * animator and the sound system by tag and fills the input field; after that the messages
 * "InPutOk" and "NewPlayerEnd" each set an animator flag and play a sound. InPutOk does nothing
 * without a SaveManager, while NewPlayerEnd does not need one.
 */
#include "playerdata/NewPlayerIntroduction.h"

#include "audio/SESystem.h"
#include "base/Localizer.h"
#include "base/MenuText.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"
#include "playerdata/SaveManager.h"

namespace tv {

NewPlayerIntroduction::NewPlayerIntroduction() {
  RegisterHandler("InPutOk", &NewPlayerIntroduction::InPutOk);
  RegisterHandler("NewPlayerEnd", &NewPlayerIntroduction::NewPlayerEnd);
}

void NewPlayerIntroduction::Start() {
  if (GameObject* o = GameObject::FindWithTag("TitleManager")) {
    _animator = o->GetComponent<Animator>();
    titleUIManger = o;
  }
  if (GameObject* o = GameObject::FindWithTag("Setting")) saveManager = o->GetComponent<SaveManager>();
  if (GameObject* o = GameObject::FindWithTag("SEAudio")) _SESystem = o->GetComponent<SESystem>();
  if (!saveManager) {
    Log::Warning("NewPlayerIntroduction: no SaveManager on the object tagged \"Setting\"");
    return;
  }
  // The record is loaded first, because the field below is filled from it.
  saveManager->Load();
  if (inputField) inputField->SetText(ShownPlayerName(saveManager->save.playerName));
}

void NewPlayerIntroduction::InPutOk() {
  if (!saveManager) return;
  // Stored as typed: an empty name or any characters are the player's choice.
  std::string name = inputField ? inputField->text() : saveManager->save.playerName;
  // With no input field, name is a copy of the recorded one and this changes nothing.
  saveManager->save.playerName = name;
  saveManager->Save();
  if (welcomeMessage) {
    // Any language value other than 1 gets the English greeting.
    if (saveManager->save.language == 1) {
      SetMenuText(welcomeMessage, "Tolvaneへようこそ" + ShownPlayerName(name) + "さん!!", true);
      if (TextSize != 0) welcomeMessage->SetFontSize(static_cast<float>(TextSize));
    } else {
      SetMenuText(welcomeMessage, "Welcome to Tolvane " + name + "!!", false);
    }
  }
  if (_animator) _animator->SetBool("NewInputEnd", true);
  if (_SESystem) _SESystem->SEPlay(15);
}

void NewPlayerIntroduction::NewPlayerEnd() {
  if (_animator) _animator->SetBool("NewPlayerEnd", true);
  if (_SESystem) _SESystem->SEPlay(15);
}

}  // namespace tv
