/*
 * Assembles page controls from the shared parts and layout helpers. PageButton is the base: it
 * draws the part, makes it pulse and binds a message to the screen object. PageHeader and
 * BuildModePicker use the page itself as receiver, so a component on it has to handle the names
 * given. The picker comes back with an empty name and all dots faint, for the caller to fill in.
 */
#include "widgets/SubPage.h"

#include "base/Localizer.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Shapes.h"
#include "platform/ui/Text.h"
#include "widgets/Layout.h"
#include "widgets/UiParts.h"

namespace tv::layout {
namespace {
constexpr Color kFaint{0x52 / 255.f, 0x21 / 255.f, 0, 0.15f};
}  // namespace

Button* PageButton(GameObject* parent, const std::string& name, const UiParts& parts, const char* sprite,
                   GameObject* screen, const char* handler, Vector2 at, Vector2 size, Color fallback, int arg) {
  Image* image = Part(parent, name, parts, sprite, at, size, fallback);
  Button* button = PulseButton(image->gameObject());
  // Bound beside the pulse's own handler, so one press both starts the pulse and sends the
  // message.
  button->BindClick(screen, handler, arg);
  return button;
}

Text* ButtonLabel(Button* button, const char* english, float size) {
  GameObject* o = button->gameObject();
  // Takes the size delta as the box, so the button needs a fixed size, as PageButton gives it.
  return OnColourLabel(o, "Label", english, size, {0, 4}, o->transform().sizeDelta());
}

Button* PageHeader(GameObject* page, const UiParts& parts, const std::string& backName, const char* closeHandler,
                   const char* english, const char* japanese, float titleSize) {
  Button* back = PageButton(page, backName, parts, "button_blue", page, closeHandler, {-330, 770}, {300, 140},
                            kPeriwinkle);
  Ja(ButtonLabel(back, "Back", 56), "もどる");
  Ja(Label(page, "Title", english, titleSize, kInk, {170, 770}, {620, 140}), japanese);
  return back;
}

void SetUsable(Button* button, bool usable, Color tint) {
  if (!button) return;
  button->SetInteractable(usable);
  if (Image* image = button->gameObject()->GetComponent<Image>()) {
    // Only the tint's red, green and blue count; its alpha gives way to 1 or 0.35.
    image->SetColor({tint.r, tint.g, tint.b, usable ? 1.0f : 0.35f});
  }
}

ModePicker BuildModePicker(GameObject* page, const UiParts& parts, const char* prevName, const char* nextName,
                           int modes) {
  for (const char* arrow : {prevName, nextName}) {
    // Compares pointers, not letters, which works because the list holds these same two pointers.
    const bool next = arrow == nextName;
    Button* b = PageButton(page, arrow, parts, "button_orange", page, arrow, {next ? 400.0f : -400.0f, 610},
                           {160, 140}, kCoral);
    OnColourLabel(b->gameObject(), "Label", next ? ">" : "<", 72, {0, 4}, {160, 140});
  }
  ModePicker picker;
  picker.name = Label(page, "ModeName", "", 64, kInk, {0, 630}, {620, 90});
  for (int m = 0; m < modes; ++m) {
    // Spaced 44 apart about the centre: three modes give x of -44, 0 and 44, four give -66, -22,
    // 22 and 66.
    Image* dot = Picture(page, "ModeDot" + std::to_string(m), "",
                         {(static_cast<float>(m) - static_cast<float>(modes - 1) / 2.0f) * 44, 565}, {22, 22}, kFaint);
    dot->SetSprite(shapes::Dot());
    dot->raycastTarget = false;
    picker.dots.push_back(dot);
  }
  return picker;
}

}  // namespace tv::layout
