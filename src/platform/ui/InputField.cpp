// InputField editing, caret blink and the label update.
#include "platform/ui/InputField.h"

#include <SDL_keycode.h>

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/ui/Input.h"
#if __has_include("platform/ui/Text.h")
#include "platform/ui/Text.h"
#define TV_HAS_TEXT 1
#endif

namespace tv {
namespace {
// Bytes of the form 10xxxxxx continue a code point, so counting the others counts code points: C3
// A9 is one.
bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// A one-line entry holds text only: control characters (C0, DEL and C1, as
// pasted text may bring) are dropped; marks such as right-to-left stay.
std::string WithoutControls(const std::string& utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (size_t i = 0; i < utf8.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(utf8[i]);
    // Tab and newline fall here too, so "a", newline, "b" becomes "ab". Bytes of multi-byte
    // characters are 0x80 or above and pass.
    if (c < 0x20 || c == 0x7F) continue;
    // C1 controls are C2 80 to C2 9F in UTF-8, so both bytes go; C2 A0, the no-break space, stays.
    if (c == 0xC2 && i + 1 < utf8.size() && static_cast<unsigned char>(utf8[i + 1]) >= 0x80 &&
        static_cast<unsigned char>(utf8[i + 1]) <= 0x9F) {
      ++i;
      continue;
    }
    out += static_cast<char>(c);
  }
  return out;
}
constexpr float kBlinkSeconds = 0.53f;
}  // namespace

int Utf8Length(const std::string& s) {
  int n = 0;
  for (char c : s) n += IsContinuation(static_cast<unsigned char>(c)) ? 0 : 1;
  return n;
}

// Gives the start of a code point, so cuts and inserts never split one: in "aéb" index 2 is byte
// 3. An index at or past the end gives the size.
size_t Utf8Offset(const std::string& s, int codePoints) {
  size_t i = 0;
  int seen = 0;
  while (i < s.size()) {
    if (!IsContinuation(static_cast<unsigned char>(s[i]))) {
      if (seen == codePoints) return i;
      ++seen;
    }
    ++i;
  }
  return s.size();
}

void InputField::SetText(std::string utf8) {
  if (characterLimit_ > 0 && Utf8Length(utf8) > characterLimit_) {
    utf8.resize(Utf8Offset(utf8, characterLimit_));
  }
  caret_ = Utf8Length(utf8);
  // Setting the same text moves the caret but calls no listeners.
  if (utf8 == text_) return;
  text_ = std::move(utf8);
  Changed();
}

void InputField::SetCharacterLimit(int limit) {
  characterLimit_ = std::max(0, limit);
  // SetText does the cut and, as the text then differs, calls the listeners.
  if (characterLimit_ > 0 && Utf8Length(text_) > characterLimit_) SetText(text_);
}

bool InputField::isFocused() const { return Input::focused() == this; }
void InputField::ActivateInputField() {
  if (IsInteractable()) Input::SetFocus(this);
}
void InputField::DeactivateInputField() {
  // The check keeps an unfocused field from ending another field's edit.
  if (isFocused()) Input::SetFocus(nullptr);
}

void InputField::SetCaretPosition(int codePoints) {
  caret_ = std::clamp(codePoints, 0, Utf8Length(text_));
  // Restarting the blink keeps the caret visible while it moves.
  caretVisible_ = true;
  blink_ = 0;
  RefreshLabel();
}

std::string InputField::DisplayText() const {
  std::string out = text_;
  // With "abc", caret 1 and composition "xy" the label reads "axy|bc"; `text_` itself stays
  // untouched.
  size_t at = Utf8Offset(out, caret_);
  std::string inserted = composition_;
  if (isFocused() && caretVisible_) inserted += "|";
  out.insert(at, inserted);
  return out;
}

void InputField::InsertText(const std::string& utf8) {
  // Committed text takes the place of what was being composed.
  composition_.clear();
  std::string piece = WithoutControls(utf8);
  if (characterLimit_ > 0) {
    // With limit 5 and "abc" there is room for 2, so "xyz" goes in as "xy". With no room, the
    // label is still refreshed to drop the composition.
    int room = characterLimit_ - Utf8Length(text_);
    if (room <= 0) {
      RefreshLabel();
      return;
    }
    if (Utf8Length(piece) > room) piece.resize(Utf8Offset(piece, room));
  }
  if (piece.empty()) return;
  text_.insert(Utf8Offset(text_, caret_), piece);
  caret_ += Utf8Length(piece);
  Changed();
}

// Only the label changes: value listeners hear of text once it is committed.
void InputField::SetComposition(const std::string& utf8) {
  if (utf8 == composition_) return;
  composition_ = utf8;
  RefreshLabel();
}

void InputField::OnKey(int key) {
  if (!composition_.empty()) return;  // the IME owns the keys while composing
  switch (key) {
    case SDLK_BACKSPACE:
      if (caret_ > 0) {
        // Both offsets are taken before the erase, so all bytes of the code point go: "aé" with
        // caret 2 loses bytes 1 and 2.
        size_t from = Utf8Offset(text_, caret_ - 1), to = Utf8Offset(text_, caret_);
        text_.erase(from, to - from);
        --caret_;
        Changed();
      }
      break;
    case SDLK_DELETE:
      if (caret_ < Utf8Length(text_)) {
        size_t from = Utf8Offset(text_, caret_), to = Utf8Offset(text_, caret_ + 1);
        text_.erase(from, to - from);
        Changed();
      }
      break;
    case SDLK_LEFT: SetCaretPosition(caret_ - 1); break;
    case SDLK_RIGHT: SetCaretPosition(caret_ + 1); break;
    case SDLK_HOME: SetCaretPosition(0); break;
    case SDLK_END: SetCaretPosition(Utf8Length(text_)); break;
    case SDLK_RETURN:
    // Goes through Input::SetFocus to OnFocusLost, which calls the end-edit listeners.
    case SDLK_KP_ENTER: DeactivateInputField(); break;
    default: break;
  }
}

void InputField::OnFocused() {
  caret_ = Utf8Length(text_);
  caretVisible_ = true;
  blink_ = 0;
  RefreshLabel();
}

void InputField::OnFocusLost() {
  // A composition left unfinished is discarded, not added to the text.
  composition_.clear();
  RefreshLabel();
  // The copy lets a listener add or remove listeners without disturbing this loop.
  auto listeners = onEndEdit;
  for (auto& fn : listeners) fn(text_);
}

void InputField::Start() { RefreshLabel(); }

void InputField::Update() {
  if (!isFocused()) return;
  blink_ += Time::deltaTime;
  if (blink_ >= kBlinkSeconds) {
    // Keeps the remainder so the rhythm does not drift: 0.55 leaves 0.02 towards the next toggle.
    blink_ -= kBlinkSeconds;
    caretVisible_ = !caretVisible_;
    RefreshLabel();
  }
}

void InputField::OnDisable() {
  // Comes before Forget, which would drop the focus without ending the edit; Forget then clears
  // the keyboard focus as well.
  if (isFocused()) Input::SetFocus(nullptr);
  Input::Forget(this);
}

// The label is updated before the listeners run. They receive `text_` by reference, so a later one
// sees what an earlier one changed.
void InputField::Changed() {
  caretVisible_ = true;
  blink_ = 0;
  RefreshLabel();
  auto listeners = onValueChanged;
  for (auto& fn : listeners) fn(text_);
}

void InputField::RefreshLabel() {
#ifdef TV_HAS_TEXT
  if (textComponent) textComponent->SetText(DisplayText());
#endif
  // Marked even when no label is set.
  Engine::MarkCanvasDirty();
}

}  // namespace tv
