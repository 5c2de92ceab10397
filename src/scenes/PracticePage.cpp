// The practice page: a header, the mode picker, a card with the choices of a
// practice round (items, the mode's own choice, showing time, twists), the start button, and
// a card for the span test with the mode's best span.
#include "scenes/PracticePage.h"

#include <string>

#include "base/Localizer.h"
#include "drill/PracticeScreen.h"
#include "menus/TitleKeyboard.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "widgets/SubPage.h"
#include "scenes/TitleLayout.h"
#include "widgets/Layout.h"
#include "widgets/PageSlide.h"

namespace tv {
namespace {

using namespace layout;

constexpr Color kTangerine{1.0f, 0x9F / 255.f, 0x43 / 255.f, 1};

// A row of the card: its caption at the left, then minus, the value, plus.
// A caption that the mode words (no `english`) is left to the controller,
// through `wordedCaption`.
Text* Stepper(GameObject* card, GameObject* page, const UiParts& parts, const std::string& name, const char* english,
              const char* japanese, const char* down, const char* up, float y, std::vector<Button*>* buttons,
              float valueSize = 56, Text** wordedCaption = nullptr) {
  // A null `english` becomes an empty string here, and the row then depends on `wordedCaption` to
  // get its words later.
  Text* caption = Label(card, name + "Caption", english ? english : "", 52, kInk, {-270, y}, {360, 100},
                        TextAnchor::MiddleLeft);
  if (english) Ja(caption, japanese, 48);
  if (wordedCaption) *wordedCaption = caption;
  // Taking positions as centres, minus covers x -80 to 60, the value 60 to 290 and plus 290 to
  // 430. They touch without overlapping, so widening one means moving its neighbours.
  Button* minus = PageButton(card, name + "Down", parts, "button_orange", page, down, {-10, y}, {140, 140}, kTangerine);
  OnColourLabel(minus->gameObject(), "Label", "-", 72, {0, 6}, {140, 140});
  Text* value = Label(card, name + "Value", "", valueSize, kInk, {175, y}, {230, 100});
  Button* plus = PageButton(card, name + "Up", parts, "button_orange", page, up, {360, y}, {140, 140}, kTangerine);
  OnColourLabel(plus->gameObject(), "Label", "+", 72, {0, 6}, {140, 140});
  // The assignment replaces whatever the vector held, so index 0 is minus and index 1 is plus.
  if (buttons) *buttons = {minus, plus};
  return value;
}

// Fills the choices card from top to bottom and hands the screen the parts it has to update. The
// three rows sit 160 apart (270, 110, -50), and their value texts start empty, so they show
// nothing until something writes to them.
void BuildChoices(GameObject* card, GameObject* page, PracticeScreen* screen, const UiParts& parts) {
  screen->itemsText = Stepper(card, page, parts, "Items", "Items", "こすう", "PracticeItemsDown", "PracticeItemsUp", 270,
                              &screen->itemButtons);
  // Both wordings are null because this row's caption changes with the mode. The screen receives
  // the caption itself, and the value is set smaller, at 48 instead of 56.
  screen->variantText = Stepper(card, page, parts, "Variant", nullptr, nullptr, "PracticeVariantDown",
                                "PracticeVariantUp", 110, &screen->variantButtons, 48, &screen->variantCaption);
  std::vector<Button*> showing;
  screen->showingText = Stepper(card, page, parts, "Showing", "Showing time", "ひょうじ時間", "PracticeShowDown",
                                "PracticeShowUp", -50, &showing);
  struct Twist {
    const char* name;
    const char* english;
    const char* japanese;
  };
  // The order matters: an entry's index is the number its button sends with "PracticeTwist" and
  // its place in the screen's two twist lists.
  const Twist twists[PracticeScreen::kTwists] = {
      {"TwistTurn", "Turn", "回転"}, {"TwistMirror", "Mirror", "鏡"}, {"TwistRepeat", "Repeat", "くりかえし"}};
  for (int t = 0; t < PracticeScreen::kTwists; ++t) {
    // Gives x = -300, 0 and 300, which leaves 20 units between buttons 280 wide. The "- 1" centres
    // the row for three twists only.
    const float x = (static_cast<float>(t) - 1) * 300;
    Button* b = PageButton(card, twists[t].name, parts, "button_green", page, "PracticeTwist", {x, -200}, {280, 140},
                           kMint, t);
    // The label is narrower than the button and shifted right by 24, to leave room for the check
    // at the left.
    Ja(OnColourLabel(b->gameObject(), "Label", twists[t].english, 48, {24, 6}, {220, 140}), twists[t].japanese, 40);
    // On: a check as well as the full colour.
    Image* mark = Part(b->gameObject(), "On", parts, "check", {-100, 4}, {60, 60}, Color::White());
    // The check lies on top of the button, so it must let taps through to it.
    mark->raycastTarget = false;
    // Button and mark are added in the same pass, so one index finds both parts of a twist.
    screen->twistButtons.push_back(b);
    screen->twistMarks.push_back(mark->gameObject());
  }
  Ja(Label(card, "Hint", "Practice leaves points, stars and levels as they are.", 32, kInk, {0, -305}, {900, 50}),
     "れんしゅうではポイントもスターもレベルもかわりません。");
}

void BuildSpanCard(GameObject* card, GameObject* page, PracticeScreen* screen, const UiParts& parts) {
  Ja(Label(card, "Title", "Span test", 52, kInk, {-180, 75}, {560, 70}, TextAnchor::MiddleLeft), "スパンテスト");
  // Starts empty; the screen keeps the pointer so that the best span can be written in later.
  screen->spanBest = Label(card, "Best", "", 36, kInk, {-180, 15}, {560, 50}, TextAnchor::MiddleLeft);
  Ja(Label(card, "About", "From 3 items: one more after a right answer, one fewer after two wrong.", 32, kInk,
           {0, -80}, {900, 90}),
     "3こから：せいかいで1こふえ、2回つづけてまちがえると1こへります。");
  Button* start = PageButton(card, "SpanStart", parts, "button_orange", page, "SpanStart", {300, 40}, {300, 140},
                             kTangerine);
  Ja(OnColourLabel(start->gameObject(), "Label", "Test", 56, {0, 6}, {300, 140}), "テスト", 52);
  screen->spanButton = start;
}

}  // namespace

// Builds the parts from top to bottom and stores in the screen the ones that change. Presses are
// bound to handler names on the page object, which also carries the screen. `keys` is used without
// a check, so it must not be null.
PracticeScreen* BuildPracticePage(GameObject* canvas, GameObject* returnPage, const UiParts& parts,
                                  TitleKeyboard* keys) {
  auto* screen = SlidingPage<PracticeScreen>(canvas, "Practice", returnPage);
  GameObject* page = screen->gameObject();

  Button* back = PageHeader(page, parts, "PracticeBack", "PracticeClose", "Practice", "れんしゅう");
  ModePicker picker = BuildModePicker(page, parts, "PracticeModePrev", "PracticeModeNext", 6);
  screen->modeName = picker.name;
  screen->modeDots = picker.dots;

  Image* choices = Part(page, "Choices", parts, "panel_dialog", {0, 135}, {984, 760}, kCream);
  BuildChoices(choices->gameObject(), page, screen, parts);

  Button* start = PageButton(page, "PracticeStart", parts, "button_green", page, "PracticeStart", {0, -360},
                             {620, 170}, kMint);
  Ja(OnColourLabel(start->gameObject(), "Label", "Start practice", 64, {0, 6}, {620, 170}), "れんしゅうスタート", 60);

  Image* span = Part(page, "Span", parts, "panel_dialog", {0, -615}, {984, 300}, kCream);
  BuildSpanCard(span->gameObject(), page, screen, parts);

  page->SetActive(false);
  // The pair goes in front of the entries already there, so a search from the start of `backs`
  // meets this page before the older ones.
  keys->backs.insert(keys->backs.begin(), {page, back});
  return screen;
}

}  // namespace tv
