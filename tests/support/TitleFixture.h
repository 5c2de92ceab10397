// The "Title" scene on the headless engine, as a player reaches it: the kept
// "Setting" and "AssetBundle" objects (content from this build's generated
// bundles where they exist, else small thumbnail sheets), stand-in level and
// challenge scenes, and taps on the title's buttons by their object path.
#pragma once

#include <functional>
#include <string>

#include "playerdata/SaveData.h"
#include "support/EngineFixture.h"

namespace tv {
class Animator;
class GameObject;
class SaveManager;
class Setting;
class TitleUIManger;
}  // namespace tv

namespace tv::test {

class TitleFixture : public EngineFixture {
 protected:
  void SetUp() override;

  // Edits the stored record, then loads "Title" and runs its start hooks.
  void OpenTitle(const std::function<void(SaveData&)>& edit = {});
  // Taps the centre of the object at `path` below the title canvas
  // ("StageSelect/Grid/Stage1"), then steps `frames` frames.
  void Tap(const std::string& path, int frames = 40);
  GameObject* At(const std::string& path) const;
  bool Shown(const std::string& path) const;

  // A new start of the app on that date: the kept "Setting" object is made
  // again, so the run's month and day keys come from the new date.
  void StartRunOn(int year, int month, int day);
  // Writes what the screen shows to <build>/shots/<name>.png for a look by eye.
  void Shot(const std::string& name);
  // Types `utf8` into the name entry at `path` as a player does: tap, then text.
  void Type(const std::string& path, const std::string& utf8);

  SaveManager* record() const;
  Setting* setting() const;
  TitleUIManger* ui() const;
  Animator* animator() const;
  std::string SceneName() const;
};

}  // namespace tv::test
