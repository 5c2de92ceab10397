// The points figure: its digits and what it hands on to when it has arrived.
#include "results/PointGet.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/ui/Image.h"
#include "platform/ui/Sprite.h"
#include "play/GameManager.h"
#include "results/Result.h"

namespace tv {
namespace {

// A digit without a picture in the set gives null rather than reading past its end.
std::shared_ptr<Sprite> DigitSprite(const std::vector<std::shared_ptr<Sprite>>& set, int d) {
  return d >= 0 && static_cast<size_t>(d) < set.size() ? set[static_cast<size_t>(d)] : nullptr;
}

}  // namespace

PointGet::PointGet() = default;

void PointGet::Awake() {
  // NumSet runs right after creation, before the start hook.
  if (GameObject* o = GameObject::FindWithTag("GameController")) gameManager = o->GetComponent<GameManager>();
}

void PointGet::NumSet(int _pointNum) {
  Log::Info("here look _pointNum " + std::to_string(_pointNum));
  // The total later receives the full value; only the digits shown are held to 0 to 999.
  AddNum = _pointNum;
  const int v = std::clamp(_pointNum, 0, 999);
  const int hundreds = v / 100;
  const int tens = (v - 100 * hundreds) / 10;
  // Ones come first, to match the layers' index: 250 gives 0, 5, 2.
  const int digits[3] = {v % 10, tens, hundreds};
  // Leading zeros are hidden, but a value of 0 still shows one digit.
  const int used = v >= 100 ? 3 : (v >= 10 ? 2 : 1);
  for (int i = 0; i < 3; ++i) {
    const bool on = i < used;
    for (auto* layer : {&Num, &NumAdd}) {
      Image* image = (*layer)[static_cast<size_t>(i)];
      if (!image) continue;
      image->SetEnabled(on);
      if (on && gameManager) {
        image->SetSprite(DigitSprite(layer == &Num ? gameManager->Numbers : gameManager->NumbersAdd, digits[i]));
      }
    }
  }
  // Centre the used digits when they sit in a row of their own.
  Image* ones = Num[0];
  // The leftmost digit in use; the row is shifted by the midpoint between it and the ones. With
  // ones at 40 and tens at 0, the row goes to -20.
  Image* top = Num[static_cast<size_t>(used - 1)];
  GameObject* row = ones ? ones->gameObject()->parent() : nullptr;
  // Digits placed directly under the figure are left alone, since moving their parent would move
  // the figure itself.
  if (row && top && row != gameObject()) {
    float middle = (ones->transform().localPosition().x + top->transform().localPosition().x) / 2;
    row->transform().SetLocalPosition({-middle, row->transform().localPosition().y, 0});
  }
}

// NextSet picks what follows: 0 the retry button, 1 both buttons, 2 to 4 the bonus figure of class
// 0 to 2, which brings the buttons itself when it arrives.
void PointGet::AnimeFinish() {
  if (_result) {
    switch (NextSet) {
      case 0: _result->RetryButtonInstantiate(); break;
      case 1:
        _result->NextButtonInstantiate();
        _result->RetryButtonInstantiate();
        break;
      case 2:
      case 3:
      case 4: _result->ClassBonusInstantiate(NextSet - 2); break;
      default: break;
    }
  }
  Log::Info("here look AddNum " + std::to_string(AddNum));
  // Comes last because it destroys this figure's object.
  Arrive();
}

}  // namespace tv
