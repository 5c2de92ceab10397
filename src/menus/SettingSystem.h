// The settings page: music, sound-effect and language switches that stay
// pending until confirmed; confirming saves them and reloads the title.
// On the object tagged "GameSettingUI".
#pragma once

#include <cstdint>
#include <memory>

#include "platform/core/Component.h"

namespace tv {

class AudioManager;
class Font;
class SaveManager;
class SESystem;
class Setting;
class Text;

class SettingSystem : public Component {
 public:
  SettingSystem();

  Text* Music = nullptr;
  Text* SE = nullptr;
  Text* Language = nullptr;
  SaveManager* _SaveManager = nullptr;
  SESystem* _SESystem = nullptr;
  AudioManager* _AudioManager = nullptr;
  Setting* setting = nullptr;
  std::shared_ptr<Font> JPFont;
  std::shared_ptr<Font> ENFont;
  std::int32_t se = 0;
  std::int32_t audio = 0;
  std::int32_t language = 0;

  void Start() override;
  void InitialSet();
  void SEPressed();
  void LanguagePressed();
  void MusicPressed();
  void SetSetting();

 private:
  // An on/off label in the current language: 0 on, 1 off.
  void ShowSwitch(Text* label, int value);
  void ShowLanguage();
  void Play();
};

}  // namespace tv
