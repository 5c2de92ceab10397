// The name entry's placeholder: a new record's default name shows greyed in
// the empty field instead of as its text, so that typing replaces it rather
// than adding to it; confirming an untouched field keeps the default. Return
// presses the entry's confirm button.
#pragma once

#include <string>

#include "platform/core/Component.h"

namespace tv {

class Button;
class InputField;
class Text;

class NamePlaceholder : public Component {
 public:
  NamePlaceholder();

  // Set by the scene: the entry on this object, its grey hint and the button
  // that confirms it (bound to "Commit" first, then to what stores the name).
  InputField* field = nullptr;
  Text* hint = nullptr;
  Button* confirm = nullptr;

  void Update() override;
  // Puts the default back into an untouched field before it is stored.
  void Commit();

 private:
  bool adopted_ = false;
};

}  // namespace tv
