// The history page: a header, the mode picker, a card with the two charts, a
// card of personal bests and a card with this month's calendar of play days.
#include "scenes/HistoryPage.h"

#include <string>

#include "history/HistoryScreen.h"
#include "history/PageSlide.h"
#include "menus/Localizer.h"
#include "menus/TitleKeyboard.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Shapes.h"
#include "platform/ui/Text.h"
#include "scenes/Layout.h"
#include "scenes/TitleLayout.h"

namespace tv {
namespace {

using namespace layout;

constexpr Color kFaint{0x52 / 255.f, 0x21 / 255.f, 0, 0.15f};

Button* PageButton(GameObject* parent, const std::string& name, const UiParts& parts, const char* sprite,
                   GameObject* screen, const char* handler, Vector2 at, Vector2 size, Color fallback) {
  Image* image = Part(parent, name, parts, sprite, at, size, fallback);
  Button* button = PulseButton(image->gameObject());
  button->BindClick(screen, handler);
  return button;
}

Text* Caption(GameObject* parent, const std::string& name, const char* english, const char* japanese, Vector2 at,
              Vector2 box, TextAnchor anchor = TextAnchor::MiddleCenter) {
  return Ja(Label(parent, name, english, 32, kInk, at, box, anchor), japanese);
}

void BuildBests(GameObject* card, HistoryScreen* screen) {
  Ja(Label(card, "Title", "Personal bests", 44, kInk, {-440 + 250, 62}, {500, 60}, TextAnchor::MiddleLeft),
     "じこベスト");
  struct Column {
    const char* name;
    const char* english;
    const char* japanese;
    Text** field;
  };
  const Column columns[] = {{"BestRank", "Rank", "ランク", &screen->bestRank},
                            {"BestAccuracy", "Accuracy", "正解率", &screen->bestAccuracy},
                            {"BestAverage", "Average", "平均", &screen->bestAverage},
                            {"BestFastest", "Fastest", "さいそく", &screen->bestFastest}};
  float x = -345;
  for (const Column& c : columns) {
    *c.field = Label(card, c.name, "-", 56, kInk, {x, -10}, {230, 80});
    Caption(card, std::string(c.name) + "Caption", c.english, c.japanese, {x, -72}, {230, 44});
    x += 230;
  }
}

void BuildCalendar(GameObject* card, HistoryScreen* screen) {
  screen->monthTitle = Label(card, "Month", "", 44, kInk, {-200, 200}, {500, 60}, TextAnchor::MiddleLeft);
  screen->streakText = Label(card, "Streaks", "", 32, kInk, {200, 200}, {500, 60}, TextAnchor::MiddleRight);
  const char* english[] = {"S", "M", "T", "W", "T", "F", "S"};
  const char* japanese[] = {"日", "月", "火", "水", "木", "金", "土"};
  constexpr float kCellW = 128, kCellH = 54;
  for (int c = 0; c < 7; ++c) {
    float x = (static_cast<float>(c) - 3) * kCellW;
    Ja(Label(card, std::string("Weekday") + std::to_string(c), english[c], 32, kInk, {x, 140}, {kCellW, 44}),
       japanese[c]);
  }
  for (int i = 0; i < 42; ++i) {
    float x = (static_cast<float>(i % 7) - 3) * kCellW;
    float y = 84 - static_cast<float>(i / 7) * kCellH;
    GameObject* cell = Rect(card, "Day" + std::to_string(i), {x, y}, {kCellW, kCellH});
    Image* dot = Picture(cell, "Played", "", {0, 0}, {50, 50}, kMint);
    dot->SetSprite(shapes::Dot());
    dot->raycastTarget = false;
    dot->gameObject()->SetActive(false);
    screen->dayMarks.push_back(dot);
    Image* today = Picture(cell, "Today", "", {0, -25}, {44, 5}, kCoral);
    today->raycastTarget = false;
    today->gameObject()->SetActive(false);
    screen->todayMarks.push_back(today);
    screen->dayTexts.push_back(Label(cell, "Number", "", 32, kInk, {0, 0}, {kCellW, kCellH}));
  }
}

}  // namespace

HistoryScreen* BuildHistoryPage(GameObject* canvas, GameObject* returnPage, const UiParts& parts,
                                TitleKeyboard* keys) {
  GameObject* page = Stretch(canvas, "History");
  auto* screen = page->AddComponent<HistoryScreen>();
  screen->slide = page->AddComponent<PageSlide>();
  screen->slide->returnPage = returnPage;

  Button* back = PageButton(page, "HistoryBack", parts, "button_blue", page, "HistoryClose", {-330, 770},
                            {300, 140}, kPeriwinkle);
  Ja(OnColourLabel(back->gameObject(), "Label", "Back", 56, {0, 4}, {300, 140}), "もどる");
  Ja(Label(page, "Title", "History", 84, kInk, {170, 770}, {620, 140}), "きろく");

  // The mode picker: arrows either side of the mode's name, a dot per mode.
  for (const char* arrow : {"HistoryPrev", "HistoryNext"}) {
    const bool next = std::string(arrow) == "HistoryNext";
    Button* b = PageButton(page, arrow, parts, "button_orange", page, arrow, {next ? 400.0f : -400.0f, 610},
                           {160, 140}, kCoral);
    OnColourLabel(b->gameObject(), "Label", next ? ">" : "<", 72, {0, 4}, {160, 140});
  }
  screen->modeName = Label(page, "ModeName", "", 64, kInk, {0, 630}, {620, 90});
  for (int m = 0; m < HistoryScreen::kModes; ++m) {
    Image* dot = Picture(page, "ModeDot" + std::to_string(m), "", {(static_cast<float>(m) - 2.5f) * 44, 565},
                         {22, 22}, kFaint);
    dot->SetSprite(shapes::Dot());
    dot->raycastTarget = false;
    screen->modeDots.push_back(dot);
  }

  Image* charts = Part(page, "Charts", parts, "panel_dialog", {0, 250}, {984, 560}, kCream);
  GameObject* c = charts->gameObject();
  screen->accuracyCaption = Label(c, "AccuracyCaption", "", 36, kCoral, {-180, 236}, {520, 50}, TextAnchor::MiddleLeft);
  screen->accuracyPlot = Rect(c, "AccuracyPlot", {60, 120}, {760, 150});
  screen->reactionCaption = Label(c, "ReactionCaption", "", 36, kPeriwinkle, {-180, 10}, {520, 50}, TextAnchor::MiddleLeft);
  screen->reactionPlot = Rect(c, "ReactionPlot", {60, -110}, {760, 150});
  Caption(c, "Older", "older", "まえ", {-200, -240}, {240, 44}, TextAnchor::MiddleLeft);
  Caption(c, "Span", "last 30 plays", "さいきんの30回", {60, -240}, {400, 44});
  Caption(c, "Latest", "latest", "さいしん", {340, -240}, {200, 44}, TextAnchor::MiddleRight);
  screen->emptyText = Label(c, "Empty", "", 44, kInk, {60, 120}, {760, 120});

  Image* bests = Part(page, "Bests", parts, "panel_info", {0, -150}, {984, 210}, kCream);
  BuildBests(bests->gameObject(), screen);

  Image* calendar = Part(page, "Calendar", parts, "panel_dialog", {0, -520}, {984, 480}, kCream);
  BuildCalendar(calendar->gameObject(), screen);

  page->SetActive(false);
  keys->AddOnTop(page, back);
  return screen;
}

}  // namespace tv
