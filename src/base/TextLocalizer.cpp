/*
 * Checks the device's language once, on creation, and swaps in the Japanese wording if it is
 * Japanese.
 */
#include "base/TextLocalizer.h"

#include "base/MenuText.h"
#include "platform/core/GameObject.h"
#include "platform/device/Device.h"
#include "platform/ui/Text.h"

namespace tv {

void TextLocalizer::Awake() {
  _text = gameObject()->GetComponent<Text>();
  if (Device::systemLanguage() == SystemLanguage::Japanese) SetMenuText(_text, JapaneseText, true);
}

}  // namespace tv
