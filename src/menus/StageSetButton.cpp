/*
 * Runs the button for one range of levels. Start works out its title, star count and lock from the
 * save, and LevelSet fills the level list with one copy of LevelButton per level. LevelSet takes
 * the star figure from the label Start wrote, so Start has to run first.
 */
#include "menus/StageSetButton.h"

#include "base/MenuText.h"
#include "base/Setting.h"
#include "menus/stageButton.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "playerdata/SaveManager.h"

namespace tv {

StageSetButton::StageSetButton() { RegisterHandler("LevelSet", &StageSetButton::LevelSet); }

void StageSetButton::Start() {
  if (GameObject* o = GameObject::FindWithTag("Setting")) {
    saveManager = o->GetComponent<SaveManager>();
    setting = o->GetComponent<Setting>();
  }
  if (!_button) _button = gameObject()->GetComponent<Button>();
  if (!saveManager || !setting) {
    Log::Error("StageSetButton: no Setting object");
    return;
  }
  const bool japanese = setting->language == 1;
  std::string range = std::to_string(StartLevel) + "-" + std::to_string(MaxLevel);
  SetMenuText(StageTitle, (japanese ? "レベル" : "LEVEL ") + range, japanese);
  std::int64_t won = 0;
  for (int i = StartLevel; i <= MaxLevel; ++i) won += ValueAt(saveManager->save.star, i);
  // Both ends of the range count, at three stars a level: levels 1 to 10 give 3 * (10 - 1 + 1) =
  // 30.
  if (Stars) Stars->SetText(std::to_string(won) + "/" + std::to_string(3 * (MaxLevel - StartLevel + 1)));
  // Reaching the first level opens the whole range: with StartLevel 11, player level 10 is locked
  // and 11 is open.
  bool open = saveManager->save.playerLevel >= StartLevel;
  if (Lock) Lock->SetActive(!open);
  if (_button) _button->SetInteractable(open);
  // Nothing can be won behind a lock: its figure (still kept up to date,
  // the level list copies it) is not shown there.
  if (Stars) Stars->gameObject()->SetActive(open);
}

void StageSetButton::LevelSet() {
  if (LevelStars && Stars) LevelStars->SetText(Stars->text());
  if (!LevelContents || !LevelButton.valid()) {
    Log::Error("StageSetButton: no level list to fill");
    return;
  }
  const int count = MaxLevel - StartLevel + 1;
  for (int i = StartLevel; i <= MaxLevel; ++i) {
    GameObject* copy = GameObject::Instantiate(LevelButton, LevelContents);
    copy->SetName("Level" + std::to_string(i));
    copy->SetAsLastSibling();
    copy->transform().SetLocalScale({1, 1, 1});
    // A centred column, first level at the top.
    float row = static_cast<float>(i - StartLevel);
    // Offsets are centred on zero: five levels at a spacing of 100 sit at 200, 100, 0, -100 and
    // -200.
    copy->transform().SetAnchoredPosition({0, LevelSpacing * (static_cast<float>(count - 1) / 2.0f - row)});
    // Tells the copy which level it stands for; without this the copies would differ only in name
    // and place.
    if (auto* entry = copy->GetComponent<stageButton>()) entry->buttonLevel = i;
  }
}

}  // namespace tv
