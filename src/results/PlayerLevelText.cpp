/*
 * Puts the level from SaveManager's in-memory record under a caption in Setting's language, both
 * found on one tagged object.
 */
#include "results/PlayerLevelText.h"

#include <string>

#include "base/MenuText.h"
#include "base/Setting.h"
#include "platform/core/GameObject.h"
#include "playerdata/SaveManager.h"

namespace tv {

void PlayerLevelText::Update() {
  SetEnabled(false);  // once: the level changes only when the panel scores
  GameObject* o = GameObject::FindWithTag("Setting");
  auto* record = o ? o->GetComponent<SaveManager>() : nullptr;
  auto* setting = o ? o->GetComponent<Setting>() : nullptr;
  // The component is already off here, so a missing record or text is not tried again.
  if (!record || !text) return;
  const bool japanese = setting && setting->language == 1;
  const std::string level = std::to_string(record->save.playerLevel);
  SetMenuText(text, (japanese ? "プレイヤーレベル\n" : "Player level\n") + level, japanese);
}

}  // namespace tv
