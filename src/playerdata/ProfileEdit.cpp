/*
 * Holds a picture and name choice apart from the record until it is confirmed. Set copies the
 * record into PictureNum, the preview and the name field; PictureButtonPressed changes only
 * PictureNum and the preview; SettingUpdate writes the choice back and saves. Sending "Set" again
 * therefore drops an unconfirmed choice.
 */
#include "playerdata/ProfileEdit.h"

#include "audio/SESystem.h"
#include "base/Localizer.h"
#include "content/AssetBundleManager.h"
#include "platform/bundles/AssetBundle.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "playerdata/SaveManager.h"

namespace tv {

ProfileEdit::ProfileEdit() {
  RegisterHandler("Set", &ProfileEdit::Set);
  RegisterHandler("PictureButtonPressed", &ProfileEdit::PictureButtonPressed);
  RegisterHandler("SettingUpdate", &ProfileEdit::SettingUpdate);
}

void ProfileEdit::Start() {
  if (GameObject* o = GameObject::FindWithTag("AssetBundle")) assetBundleManager = o->GetComponent<AssetBundleManager>();
  if (GameObject* o = GameObject::FindWithTag("SEAudio")) _SESystem = o->GetComponent<SESystem>();
  if (GameObject* o = GameObject::FindWithTag("Setting")) saveManager = o->GetComponent<SaveManager>();
  if (!saveManager) {
    Log::Warning("ProfileEdit: no SaveManager on the object tagged \"Setting\"");
    return;
  }
  saveManager->Load();
  // Loaded before Set, which draws the preview from this list. Without the bundle the list stays
  // empty and every index counts as outside the sheet.
  if (assetBundleManager && assetBundleManager->CacheUI) Sprite = assetBundleManager->CacheUI->LoadAllSprites(ImagePath);
  Set();
}

void ProfileEdit::ShowPicture(int index) {
  if (!PlayerImage) return;
  // A picture outside the sheet leaves the preview empty.
  bool inSheet = index >= 0 && index < static_cast<int>(Sprite.size());
  PlayerImage->SetSprite(inSheet ? Sprite[static_cast<size_t>(index)] : nullptr);
}

void ProfileEdit::Set() {
  // ProfileUpdate may run before this editor's first frame: find the record here too.
  if (!saveManager) {
    if (GameObject* o = GameObject::FindWithTag("Setting")) saveManager = o->GetComponent<SaveManager>();
    if (!saveManager) return;
  }
  PictureNum = saveManager->save.playerPicture;
  // Ahead of Start the sheet is not loaded yet, so the preview is empty until Start calls Set
  // again.
  ShowPicture(PictureNum);
  if (inputField) inputField->SetText(ShownPlayerName(saveManager->save.playerName));
}

void ProfileEdit::PictureButtonPressed(int _num) {
  PictureNum = _num;
  ShowPicture(_num);
  if (_SESystem) _SESystem->SEPlay(15);
}

void ProfileEdit::SettingUpdate() {
  if (!saveManager) return;
  // With no input field the recorded name stays and only the picture is replaced.
  if (inputField) saveManager->save.playerName = inputField->text();
  saveManager->save.playerPicture = PictureNum;
  saveManager->Save();
}

}  // namespace tv
