// Single-line text entry: a tap focuses it, typed and IME text is inserted at
// the caret (the limit counts UTF-8 code points), Backspace removes one code
// point, Return ends the edit. It shows its text through a child Text.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/core/Component.h"

namespace tv {

class Text;

class InputField : public Component {
 public:
  const std::string& text() const { return text_; }
  // Cut to characterLimit; the caret goes to the end.
  void SetText(std::string utf8);

  // 0: no limit.
  int characterLimit() const { return characterLimit_; }
  void SetCharacterLimit(int limit);

  bool interactable = true;
  bool IsInteractable() const { return interactable && isActiveAndEnabled(); }

  // The label that shows the text (a child Text, set by the scene).
  Text* textComponent = nullptr;

  std::vector<std::function<void(const std::string&)>> onValueChanged;
  std::vector<std::function<void(const std::string&)>> onEndEdit;

  bool isFocused() const;
  void ActivateInputField();    // focus it, as a tap does
  void DeactivateInputField();  // end the edit

  // Caret position in code points from the start.
  int caretPosition() const { return caret_; }
  void SetCaretPosition(int codePoints);
  // The IME text being composed, shown at the caret until committed.
  const std::string& composition() const { return composition_; }
  // What the label shows: text, composition at the caret, and the caret.
  std::string DisplayText() const;

  // Called by Input for the focused field.
  void InsertText(const std::string& utf8);
  void SetComposition(const std::string& utf8);
  void OnKey(int key);
  void OnFocused();
  void OnFocusLost();

  void Start() override;
  void Update() override;
  void OnDisable() override;

 private:
  void Changed();
  void RefreshLabel();

  std::string text_;
  std::string composition_;
  int characterLimit_ = 0;
  int caret_ = 0;
  float blink_ = 0;
  bool caretVisible_ = true;
};

// UTF-8 helpers: code point count and the byte offset of a code point index.
int Utf8Length(const std::string& s);
size_t Utf8Offset(const std::string& s, int codePoints);

}  // namespace tv
