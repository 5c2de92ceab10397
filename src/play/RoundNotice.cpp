#include "play/RoundNotice.h"

#include "menus/MenuText.h"
#include "menus/Setting.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Text.h"

namespace tv {
namespace {

struct Wording {
  const char* english;
  const char* japanese;
};
constexpr Wording kTimeUp{"Time's up!", "時間切れ!"};
constexpr Wording kRightAnswer{"Right answer", "正しいこたえ"};

void Say(Text* text, const Wording& w, bool japanese) { SetMenuText(text, japanese ? w.japanese : w.english, japanese); }

void Show(GameObject* o, bool on) {
  if (o) o->SetActive(on);
}

}  // namespace

void RoundNotice::Start() {
  GameObject* o = GameObject::FindWithTag("Setting");
  Setting* setting = o ? o->GetComponent<Setting>() : nullptr;
  const bool japanese = setting && setting->language == 1;
  if (timeUp) Say(timeUp, kTimeUp, japanese);
  if (rightAnswer) Say(rightAnswer->GetComponent<Text>(), kRightAnswer, japanese);
}

void RoundNotice::Judged(bool correct, bool timedOut) {
  if (timeUp) Show(timeUp->gameObject(), timedOut);
  if (correct) return;
  Show(yourAnswer, false);
  Show(rightAnswer, true);
}

void RoundNotice::Clear() {
  if (timeUp) Show(timeUp->gameObject(), false);
  Show(rightAnswer, false);
  Show(yourAnswer, true);
}

}  // namespace tv
