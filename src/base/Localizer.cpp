/*
 * Picks English or Japanese from the Setting on the object tagged "Setting", looked up afresh at
 * each call, so a changed language shows in the next text worded. Texts set while the scene runs
 * get words and font at once through SetMenuText; fixed ones get a LanguageSetter that carries
 * their Japanese wording.
 */
#include "base/Localizer.h"

#include "base/LanguageSetter.h"
#include "base/MenuText.h"
#include "base/Setting.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiLanguage.h"

namespace tv {

bool JapaneseGame() {
  GameObject* o = GameObject::FindWithTag("Setting");
  // Without the tagged object or its Setting, the game reads as English.
  Setting* setting = o ? o->GetComponent<Setting>() : nullptr;
  return setting && setting->language == 1;
}

std::string Wording(std::string english, std::string japanese) {
  return JapaneseGame() ? std::move(japanese) : std::move(english);
}

void SetWording(Text* text, std::string english, std::string japanese) {
  const bool japaneseGame = JapaneseGame();
  SetMenuText(text, japaneseGame ? std::move(japanese) : std::move(english), japaneseGame);
}

Text* Ja(Text* text, std::string japanese, int japaneseSize) {
  auto* setter = text->gameObject()->AddComponent<LanguageSetter>();
  setter->Japanese = std::move(japanese);
  setter->TextSize = japaneseSize;
  // On an object already live the creation hook has run, before the wording
  // was there.
  if (text->gameObject()->live() && text->gameObject()->activeInHierarchy()) setter->Follow();
  return text;
}

std::string ShownPlayerName(const std::string& recordName) {
  return recordName == "Player" ? Wording("Player", "プレイヤー") : recordName;
}

void PublishLanguage() { UiLanguage::SetJapanese(JapaneseGame()); }

}  // namespace tv
