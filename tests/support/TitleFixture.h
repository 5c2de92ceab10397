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

  SaveManager* record() const;
  Setting* setting() const;
  TitleUIManger* ui() const;
  Animator* animator() const;
  std::string SceneName() const;
};

}  // namespace tv::test
