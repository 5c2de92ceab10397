// The history page: a header, the mode picker, a card with the two charts, a
// card of personal bests and a card with this month's calendar of play days.
#include "scenes/HistoryPage.h"

#include <string>

#include "base/Localizer.h"
#include "history/HistoryScreen.h"
#include "menus/TitleKeyboard.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Shapes.h"
#include "platform/ui/Text.h"

#include "widgets/SubPage.h"
#include "scenes/TitleLayout.h"
#include "widgets/Layout.h"
#include "widgets/PageSlide.h"

namespace tv {
namespace {

using namespace layout;



Text* Caption(GameObject* parent, const std::string& name, const char* english, const char* japanese, Vector2 at,
              Vector2 box, TextAnchor anchor = TextAnchor::MiddleCenter) {
  return Ja(Label(parent, name, english, 32, kInk, at, box, anchor), japanese);
}

void BuildBests(GameObject* card, HistoryScreen* screen) {
  // The position is the box's centre: a left edge at -440 plus half the width of 500 gives -190.
  Ja(Label(card, "Title", "Personal bests", 44, kInk, {-440 + 250, 56}, {500, 60}, TextAnchor::MiddleLeft),
     "じこベスト");
  // field holds the address of a HistoryScreen member, which lets the loop below store each new
  // label straight into the screen.
  struct Column {
    const char* name;
    const char* english;
    const char* japanese;
    Text** field;
  };
  const Column columns[] = {{"BestRank", "Rank", "ランク", &screen->bestRank},
                            {"BestAccuracy", "Accuracy", "正解率", &screen->bestAccuracy},
                            {"BestAverage", "Average", "平均", &screen->bestAverage},
                            {"BestFastest", "Fastest", "さいそく", &screen->bestFastest},
                            {"BestSpan", "Span", "スパン", &screen->bestSpan}};
  // Five columns of 188 have their centres at -376, -188, 0, 188 and 376 and reach 470 to either
  // side, inside the card's half width of 492. Another column needs a new start for x and narrower
  // columns.
  constexpr float kColumn = 188;
  float x = -2 * kColumn;
  for (const Column& c : columns) {
    *c.field = Label(card, c.name, "-", 52, kInk, {x, -8}, {kColumn, 76});
    Caption(card, std::string(c.name) + "Caption", c.english, c.japanese, {x, -64}, {kColumn, 44});
    x += kColumn;
  }
}

void BuildCalendar(GameObject* card, GameObject* page, HistoryScreen* screen, const UiParts& parts) {
  // Earlier months and back, either side of the month's name.
  for (const char* arrow : {"CalendarPrev", "CalendarNext"}) {
    // The one string serves as object name and as handler name, so renaming an arrow also changes
    // the message sent to the page.
    const bool next = std::string(arrow) == "CalendarNext";
    Button* b = PageButton(card, arrow, parts, "button_orange", page, arrow, {next ? 370.0f : -370.0f, 152},
                           {140, 140}, kCoral);
    OnColourLabel(b->gameObject(), "Label", next ? ">" : "<", 64, {0, 4}, {140, 140});
    (next ? screen->calendarNext : screen->calendarPrev) = b;
  }
  // The title and streak boxes reach 290 to either side, and the arrows begin at 300, so the boxes
  // stay clear of them.
  screen->monthTitle = Label(card, "Month", "", 44, kInk, {0, 192}, {580, 60});
  screen->streakText = Label(card, "Streaks", "", 32, kInk, {0, 137}, {580, 44});
  // Weeks start on Sunday; the day cells below must be filled in the same order.
  const char* english[] = {"S", "M", "T", "W", "T", "F", "S"};
  const char* japanese[] = {"日", "月", "火", "水", "木", "金", "土"};
  constexpr float kCellW = 128, kCellH = 45;
  for (int c = 0; c < 7; ++c) {
    // Column 3 is the middle: column 0 lies at -384, column 3 at 0 and column 6 at 384.
    float x = (static_cast<float>(c) - 3) * kCellW;
    Ja(Label(card, std::string("Weekday") + std::to_string(c), english[c], 32, kInk, {x, 58}, {kCellW, 44}),
       japanese[c]);
  }
  // Six weeks of cells are needed: a month of 31 days starting on a Saturday uses 6 + 31 = 37
  // cells, more than five rows hold. Cell 36 falls in column 1 of row 5, at x -256 and y -207.
  for (int i = 0; i < 42; ++i) {
    float x = (static_cast<float>(i % 7) - 3) * kCellW;
    float y = 18 - static_cast<float>(i / 7) * kCellH;
    GameObject* cell = Rect(card, "Day" + std::to_string(i), {x, y}, {kCellW, kCellH});
    // The dot is created before the number so that the number is drawn on top of it.
    Image* dot = Picture(cell, "Played", "", {0, 0}, {42, 42}, kMint);
    dot->SetSprite(shapes::Dot());
    dot->raycastTarget = false;
    dot->gameObject()->SetActive(false);
    // dayMarks, todayMarks and dayTexts each gain one entry per cell, so an index means the same
    // cell in all three. Which date a cell shows is not fixed here.
    screen->dayMarks.push_back(dot);
    // A thin bar at the cell's lower edge, separate from the dot, so a day can be marked as played
    // and as today at once.
    Image* today = Picture(cell, "Today", "", {0, -21}, {42, 5}, kCoral);
    today->raycastTarget = false;
    today->gameObject()->SetActive(false);
    screen->todayMarks.push_back(today);
    screen->dayTexts.push_back(Label(cell, "Number", "", 32, kInk, {0, 0}, {kCellW, kCellH}));
  }
}

}  // namespace

// Creates the fixed layout and passes the changing parts to HistoryScreen through its fields;
// captions and messages created with "" wait for the screen to set them.
HistoryScreen* BuildHistoryPage(GameObject* canvas, GameObject* returnPage, const UiParts& parts,
                                TitleKeyboard* keys) {
  auto* screen = SlidingPage<HistoryScreen>(canvas, "History", returnPage);
  GameObject* page = screen->gameObject();

  Button* back = PageHeader(page, parts, "HistoryBack", "HistoryClose", "History", "きろく");
  ModePicker picker = BuildModePicker(page, parts, "HistoryPrev", "HistoryNext", HistoryScreen::kModes);
  screen->modeName = picker.name;
  screen->modeDots = picker.dots;

  // Three charts over the latest plays or tests, oldest at the left.
  Image* charts = Part(page, "Charts", parts, "panel_dialog", {0, 245}, {984, 600}, kCream);
  GameObject* c = charts->gameObject();
  screen->accuracyCaption = Label(c, "AccuracyCaption", "", 36, kCoral, {-50, 268}, {520, 50}, TextAnchor::MiddleLeft);
  // The plot objects are created as bare areas of 760 by 100, with the same centre and width, so
  // the three charts line up from -320 to 440.
  screen->accuracyPlot = Rect(c, "AccuracyPlot", {60, 188}, {760, 100});
  screen->reactionCaption = Label(c, "ReactionCaption", "", 36, kPeriwinkle, {-50, 100}, {520, 50}, TextAnchor::MiddleLeft);
  screen->reactionPlot = Rect(c, "ReactionPlot", {60, 22}, {760, 100});
  screen->spanCaption = Label(c, "SpanCaption", "", 36, kTeal, {-50, -66}, {520, 50}, TextAnchor::MiddleLeft);
  screen->spanPlot = Rect(c, "SpanPlot", {60, -145}, {760, 100});
  Caption(c, "Older", "older", "まえ", {-200, -256}, {240, 44}, TextAnchor::MiddleLeft);
  Caption(c, "Recent", "last 30 of each", "それぞれさいきんの30回", {60, -256}, {440, 44});
  Caption(c, "Latest", "latest", "さいしん", {340, -256}, {200, 44}, TextAnchor::MiddleRight);
  // Placed exactly over the accuracy plot, as spanEmpty is over the span plot, so each message
  // stands where its chart would be.
  screen->emptyText = Label(c, "Empty", "", 44, kInk, {60, 188}, {760, 80});
  screen->spanEmpty = Label(c, "SpanEmpty", "", 36, kInk, {60, -145}, {760, 80});

  // The cards are stacked by hand: the charts end at -55, this one runs from -65 to -255, and the
  // calendar starts at -264.5. Changing one height means moving its neighbours.
  Image* bests = Part(page, "Bests", parts, "panel_info", {0, -160}, {984, 190}, kCream);
  BuildBests(bests->gameObject(), screen);

  Image* calendar = Part(page, "Calendar", parts, "panel_dialog", {0, -527}, {984, 525}, kCream);
  BuildCalendar(calendar->gameObject(), page, screen, parts);

  page->SetActive(false);
  keys->AddOnTop(page, back);
  return screen;
}

}  // namespace tv
