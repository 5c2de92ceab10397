// The accessibility page: a header, a card of five switches and a card of
// the four key actions with a line that asks for the key and a reset.
#include "scenes/AccessPage.h"

#include <string>

#include "base/Localizer.h"
#include "menus/AccessScreen.h"
#include "menus/TitleKeyboard.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "scenes/TitleLayout.h"
#include "widgets/Layout.h"
#include "widgets/SubPage.h"
#include "widgets/PageSlide.h"

namespace tv {
namespace {

using namespace layout;

constexpr Color kTangerine{1.0f, 0x9F / 255.f, 0x43 / 255.f, 1};

}  // namespace

AccessScreen* BuildAccessPage(GameObject* canvas, GameObject* returnPage, const UiParts& parts, TitleKeyboard* keys) {
  auto* screen = SlidingPage<AccessScreen>(canvas, "Accessibility", returnPage);
  GameObject* page = screen->gameObject();

  Button* back = PageHeader(page, parts, "AccessBack", "AccessClose", "Accessibility", "みやすさ・そうさ", 72);

  // The switches: each row a name and a button that shows ON or OFF.
  struct Row {
    const char* name;
    const char* english;
    const char* japanese;
  };
  const Row rows[AccessScreen::kSwitches] = {{"ColourBlind", "Colour-blind colours", "色覚サポート"},
                                             {"Patterns", "Patterns and marks", "もようとしるし"},
                                             {"LargeText", "Large text", "大きな文字"},
                                             {"HighContrast", "High contrast", "ハイコントラスト"},
                                             {"ReducedMotion", "Reduced motion", "動きをへらす"}};
  Image* card = Part(page, "SwitchCard", parts, "panel_dialog", {0, 280}, {984, 780}, kCream);
  GameObject* c = card->gameObject();
  for (int i = 0; i < AccessScreen::kSwitches; ++i) {
    const float y = 280 - 140.0f * static_cast<float>(i);
    Ja(Label(c, rows[i].name, rows[i].english, 44, kInk, {-150, y}, {580, 120}, TextAnchor::MiddleLeft),
       rows[i].japanese);
    Button* b = PageButton(c, std::string(rows[i].name) + "Switch", parts, "button_orange", page, "AccessToggle",
                           {290, y}, {240, 120}, kTangerine, i);
    screen->switchTexts[static_cast<size_t>(i)] = ButtonLabel(b, "", 52);
  }

  // The keys of the four key actions, two by two, and the usual ones back.
  Image* keyCard = Part(page, "KeyCard", parts, "panel_dialog", {0, -490}, {984, 640}, kCream);
  GameObject* k = keyCard->gameObject();
  Ja(Label(k, "Title", "Keys", 56, kInk, {0, 250}, {860, 80}), "キー");
  const char* binds[AccessOptions::kActions] = {"BindConfirm", "BindDelete", "BindNext", "BindBack"};
  const Row actions[AccessOptions::kActions] = {
      {"Action", "OK", "けってい"}, {"Action", "Delete", "けす"}, {"Action", "Next", "つぎへ"}, {"Action", "Back", "もどる"}};
  for (int i = 0; i < AccessOptions::kActions; ++i) {
    Vector2 at{i % 2 == 0 ? -215.0f : 215.0f, 120 - 140.0f * static_cast<float>(i / 2)};
    Button* b = PageButton(k, binds[i], parts, "button_blue", page, "AccessBind", at, {400, 120}, kPeriwinkle, i);
    // The action above, the key it has below.
    Ja(OnColourLabel(b->gameObject(), "Action", actions[i].english, 32, {0, 28}, {380, 50}), actions[i].japanese);
    screen->keyTexts[static_cast<size_t>(i)] = OnColourLabel(b->gameObject(), "Label", "", 44, {0, -20}, {380, 64});
  }
  screen->status = Label(k, "Status", "", 36, kInk, {0, -120}, {880, 60});
  Ja(ButtonLabel(PageButton(k, "BindReset", parts, "button_green", page, "AccessResetKeys", {0, -220}, {400, 110},
                            kMint),
                 "Usual keys", 48),
     "もとのキー");

  page->SetActive(false);
  keys->backs.insert(keys->backs.begin(), {page, back});
  return screen;
}

}  // namespace tv
