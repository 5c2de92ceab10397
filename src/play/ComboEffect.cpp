// Combo digits from the "ComboNumset" sheets; 100 or more shows 99.
#include "play/ComboEffect.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/ui/Image.h"
#include "play/GameManager.h"

namespace tv {
namespace {

std::shared_ptr<Sprite> Digit(const std::vector<std::shared_ptr<Sprite>>& sheet, int d) {
  return d >= 0 && static_cast<size_t>(d) < sheet.size() ? sheet[static_cast<size_t>(d)] : nullptr;
}

void Show(Image* image, const std::vector<std::shared_ptr<Sprite>>& sheet, int d) {
  if (!image) return;
  image->SetSprite(Digit(sheet, d));
  image->SetEnabled(true);
}

}  // namespace

void ComboEffect::Awake() {
  if (GameObject* o = GameObject::FindWithTag("GameController")) gameManager = o->GetComponent<GameManager>();
}

void ComboEffect::ComboSet(int _comboNum) {
  Log::Info(std::to_string(_comboNum));
  if (!gameManager) return;
  const auto& digits = gameManager->Numbers;
  const auto& glow = gameManager->NumbersAdd;
  // 100 or more shows 99 on both layers: the glow needs a digit's sprite,
  // or it draws as a plain box.
  const int n = std::min(_comboNum, 99);
  if (n < 10) {
    Show(Num[0], digits, n);
    Show(NumAdd[0], glow, n);
    for (Image* tens : {Num[1], NumAdd[1]}) {
      if (tens) tens->SetEnabled(false);
    }
  } else {
    Show(Num[0], digits, n % 10);
    Show(NumAdd[0], glow, n % 10);
    Show(Num[1], digits, n / 10);
    Show(NumAdd[1], glow, n / 10);
  }
}

}  // namespace tv
