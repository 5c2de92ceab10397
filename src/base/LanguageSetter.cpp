#include "base/LanguageSetter.h"

#include "base/MenuText.h"
#include "base/Setting.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Text.h"

namespace tv {

LanguageSetter::LanguageSetter() { RegisterHandler("LanguegeSet", &LanguageSetter::LanguegeSet); }

// Worded when created as well: the first frame of a scene, and a panel or
// template shown in the frame that made or opened it, are drawn before any
// start hook runs.
void LanguageSetter::Awake() { Follow(); }

void LanguageSetter::Start() { Follow(); }

void LanguageSetter::Follow() {
  _text = gameObject()->GetComponent<Text>();
  if (GameObject* o = GameObject::FindWithTag("Setting")) setting = o->GetComponent<Setting>();
  LanguegeSet();
}

void LanguageSetter::LanguegeSet() {
  if (!setting || setting->language != 1 || !_text) return;
  SetMenuText(_text, Japanese, true);
  if (TextSize != 0) _text->SetFontSize(static_cast<float>(TextSize));
}

}  // namespace tv
