/*
 * Draws the history page from one HistoryData, read from the file when the page opens. `mode`
 * decides what the charts and bests show, and `shownMonth` what the calendar shows; each moves
 * without the other. ShowMode redraws all that hangs on the mode, through DrawPlots and ShowSpans,
 * while FillCalendar redraws all that hangs on the month, so a change of either must end in its
 * own redraw. The charts are made of new child objects on each draw, after the old ones are
 * destroyed.
 */
#include "history/HistoryScreen.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>

#include "audio/SESystem.h"
#include "base/Localizer.h"
#include "history/HistoryStats.h"
#include "history/ModeNames.h"
#include "platform/core/GameObject.h"
#include "platform/device/Device.h"
#include "platform/ui/Image.h"
#include "platform/ui/Input.h"
#include "platform/ui/Shapes.h"
#include "platform/ui/Text.h"
#include "play/GameManager.h"
#include "widgets/Layout.h"
#include "widgets/PageSlide.h"
#include "widgets/SubPage.h"
#include "platform/core/NumberText.h"
#include "platform/ui/Button.h"

namespace tv {
namespace {

using namespace layout;

constexpr Color kFaint{0x52 / 255.f, 0x21 / 255.f, 0, 0.15f};

std::string Fixed(double v, int decimals) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
  return buf;
}

// A dash stands for no value, so that it can't be taken for 0.00 seconds.
std::string Seconds(std::optional<double> v) {
  if (!v) return "-";
  return Fixed(*v, 2) + Wording(" s", "秒");
}

void Show(GameObject* o, bool on) {
  if (o) o->SetActive(on);
}

// Must run before a chart is plotted again, or the new pieces would join the old ones.
void Clear(GameObject* holder) {
  if (!holder) return;
  for (const auto& child : holder->children()) GameObject::Destroy(child.get());
}

Image* Piece(GameObject* parent, const std::string& name, Color colour) {
  Image* image = Picture(parent, name, "", {0, 0}, {1, 1}, colour);
  image->raycastTarget = false;
  return image;
}

// One series over the last plays: faint grid lines with their labels at the
// left, the line through the values, and a marker on each.
void Plot(GameObject* holder, const std::vector<double>& values, double top, const std::vector<double>& ticks,
          const std::string& unit, Color colour, bool diamonds) {
  // Without values not even the grid is drawn, which leaves the place to the text for an empty
  // chart.
  if (!holder || values.empty()) return;
  const Vector2 size = holder->transform().sizeDelta();
  // The latest play at the right end, older ones leftwards.
  const size_t first = HistoryScreen::kPlaysShown - std::min<size_t>(values.size(), HistoryScreen::kPlaysShown);
  // Maps value i to a point measured from the holder's centre. With three values `first` is
  // kPlaysShown - 3, so they take the last three places and the newest lands at x = size.x / 2.
  // With top 100 a value of 50 gives y = 0, and one above top stays at the upper edge. More than
  // kPlaysShown values would run past the right end, so callers ask for no more.
  auto at = [&](size_t i, double v) {
    float x = -size.x / 2 + size.x * static_cast<float>(first + i) / (HistoryScreen::kPlaysShown - 1);
    float y = -size.y / 2 + size.y * static_cast<float>(std::clamp(v / top, 0.0, 1.0));
    return Vector2{x, y};
  };
  for (double t : ticks) {
    // Just the height is used, so the index 0 has no meaning here.
    float y = at(0, t).y;
    shapes::Line(*Piece(holder, "Grid", kFaint), {-size.x / 2, y}, {size.x / 2, y}, t == 0 ? 4.0f : 2.0f);
    std::string label = (t == std::floor(t) ? Fixed(t, 0) : Fixed(t, 1)) + unit;
    Label(holder, "Tick", label, 32, kInk, {-size.x / 2 - 80, y}, {140, 44}, TextAnchor::MiddleRight);
  }
  // Starts at 1 because a segment needs an earlier point; a single value gets just its marker.
  for (size_t i = 1; i < values.size(); ++i) {
    shapes::Line(*Piece(holder, "Segment", colour), at(i - 1, values[i - 1]), at(i, values[i]), 6);
  }
  for (size_t i = 0; i < values.size(); ++i) {
    Vector2 p = at(i, values[i]);
    Image* mark = Piece(holder, "Point", colour);
    mark->gameObject()->transform().SetLocalPosition({p.x, p.y, 0});
    if (diamonds) {
      // A square of 16 turned by 45 degrees is about 22.6 from corner to corner, close to the 22
      // of the dots.
      mark->gameObject()->transform().SetSizeDelta({16, 16});
      mark->gameObject()->transform().SetRotation(45);
    } else {
      mark->SetSprite(shapes::Dot());
      mark->gameObject()->transform().SetSizeDelta({22, 22});
    }
  }
}

// The top of the reaction chart: a round figure above the slowest average.
double ReactionTop(const std::vector<double>& values) {
  // A slowest average of 3.2 gives 4, and exactly 4 stays 4. Past 60 it goes up to the next
  // multiple of 60, so 130 gives 180. No values give 2, never 0, because Plot divides by the top.
  double most = values.empty() ? 0 : *std::max_element(values.begin(), values.end());
  for (double top : {2.0, 4.0, 6.0, 10.0, 20.0, 60.0}) {
    if (most <= top) return top;
  }
  return std::ceil(most / 60) * 60;
}

}  // namespace

// Handlers are found by these texts, so renaming a method doesn't rename its handler.
// "HistoryMode" leads to ShowMode, which takes the mode's number.
HistoryScreen::HistoryScreen() {
  RegisterHandler("HistoryOpen", &HistoryScreen::HistoryOpen);
  RegisterHandler("HistoryClose", &HistoryScreen::HistoryClose);
  RegisterHandler("HistoryPrev", &HistoryScreen::HistoryPrev);
  RegisterHandler("HistoryNext", &HistoryScreen::HistoryNext);
  RegisterHandler("HistoryMode", &HistoryScreen::ShowMode);
  RegisterHandler("CalendarPrev", &HistoryScreen::CalendarPrev);
  RegisterHandler("CalendarNext", &HistoryScreen::CalendarNext);
}

void HistoryScreen::SE() {
  GameObject* o = GameObject::FindWithTag("SEAudio");
  if (auto* se = o ? o->GetComponent<SESystem>() : nullptr) se->SEPlay(15);
}

void HistoryScreen::HistoryOpen() {
  // Ignored during a slide, so a second press can't reread the file and reset the page halfway.
  if (!slide || slide->sliding()) return;
  data = History::Read();
  // The mode played last comes first.
  mode = data.plays.empty() ? 0 : data.plays.back().mode;
  const LocalDateTime now = Device::Now();
  // Months are kept as year * 100 + month, such as 202406, and each opening starts at the current
  // one.
  shownMonth = now.year * 100 + now.month;
  slide->Open();
  // Needs the data and mode set above. ShowMode makes no sound itself; HistoryPrev and HistoryNext
  // do that before calling it.
  ShowMode(mode);
  FillCalendar();
}

void HistoryScreen::HistoryClose() {
  if (slide) slide->Close();
}

void HistoryScreen::Update() {
  // Keys wait until the slide has ended. After that they call the same methods as the registered
  // handlers, with the same limits and sounds.
  if (slide && slide->sliding()) return;
  if (Input::GetKeyDown(SDLK_LEFT)) HistoryPrev();
  if (Input::GetKeyDown(SDLK_RIGHT)) HistoryNext();
  if (Input::GetKeyDown(SDLK_PAGEUP)) CalendarPrev();
  if (Input::GetKeyDown(SDLK_PAGEDOWN)) CalendarNext();
}

std::int32_t HistoryScreen::FirstMonth() const {
  const std::set<std::int32_t> days = PlayDays(data);
  const LocalDateTime now = Device::Now();
  const std::int32_t current = now.year * 100 + now.month;
  // The set is ordered, so its first day is the earliest: 20240615 / 100 gives 202406. min keeps
  // the current month reachable if the stored plays lie later than the device's clock.
  return days.empty() ? current : std::min(current, *days.begin() / 100);
}

void HistoryScreen::CalendarPrev() {
  // Returns before the sound, so a press at the limit is silent.
  if (shownMonth <= FirstMonth()) return;
  SE();
  // January steps back over the year: 202501 - 100 + 11 = 202412.
  shownMonth = shownMonth % 100 == 1 ? shownMonth - 100 + 11 : shownMonth - 1;
  FillCalendar();
}

void HistoryScreen::CalendarNext() {
  const LocalDateTime now = Device::Now();
  if (shownMonth >= now.year * 100 + now.month) return;
  SE();
  // December steps forward the same way: 202412 + 100 - 11 = 202501.
  shownMonth = shownMonth % 100 == 12 ? shownMonth + 100 - 11 : shownMonth + 1;
  FillCalendar();
}

void HistoryScreen::HistoryPrev() {
  SE();
  // Adding kModes first keeps the remainder from going negative, so mode 0 wraps to the last one.
  ShowMode((mode + kModes - 1) % kModes);
}

void HistoryScreen::HistoryNext() {
  SE();
  ShowMode((mode + 1) % kModes);
}

void HistoryScreen::ShowMode(int m) {
  // The number may come from a handler, so it is clamped before it is used to look up names and
  // plays.
  mode = std::clamp(m, 0, kModes - 1);
  SetWording(modeName, ModeName(mode).english, ModeName(mode).japanese);
  for (size_t i = 0; i < modeDots.size(); ++i) {
    if (modeDots[i]) modeDots[i]->SetColor(static_cast<int>(i) == mode ? kInk : kFaint);
  }
  const std::vector<HistoryEntry> plays = LastPlays(data, mode, kPlaysShown);
  SetWording(accuracyCaption, "Accuracy", "正解率");
  SetWording(reactionCaption, "Average reaction", "平均反応時間");
  DrawPlots(plays);
  if (emptyText) {
    SetWording(emptyText, "No plays of this mode yet", "このモードのきろくはまだありません");
    Show(emptyText->gameObject(), plays.empty());
  }
  const ModeBests b = BestsOf(data, mode);
  if (bestRank) bestRank->SetText(b.rank.empty() ? "-" : b.rank);
  // Without counted plays a dash is shown, since 0% would look like a real result.
  if (bestAccuracy) bestAccuracy->SetText(b.plays ? Fixed(b.accuracy, 0) + "%" : "-");
  SetWording(bestAverage, Seconds(b.average), Seconds(b.average));
  SetWording(bestFastest, Seconds(b.fastest), Seconds(b.fastest));
  ShowSpans();
}

void HistoryScreen::ShowSpans() {
  Clear(spanPlot);
  std::vector<double> spans;
  for (const HistoryEntry& e : LastSpans(data, mode, kPlaysShown)) spans.push_back(e.span.value_or(0));
  SetWording(spanCaption, "Span (items)", "スパン（こすう）");
  // The scale is fixed at 10 items: a longer span is drawn at the upper edge, while the best
  // span's text still gives its number.
  Plot(spanPlot, spans, 10, {0, 5, 10}, "", kTeal, false);
  if (spanEmpty) {
    // A mode that has no span test says so, instead of seeming to wait for one.
    if (!GameMode::HasSpan(mode)) {
      SetWording(spanEmpty, "Shapes have no span: one figure at a time", "かたちはひとつずつ：スパンなし");
    } else {
      SetWording(spanEmpty, "No span test yet", "スパンテストはまだありません");
    }
    Show(spanEmpty->gameObject(), spans.empty());
  }
  const std::optional<double> best = BestSpan(data, mode);
  if (bestSpan) bestSpan->SetText(best ? ShortestText(*best) : "-");
}

void HistoryScreen::DrawPlots(const std::vector<HistoryEntry>& plays) {
  Clear(accuracyPlot);
  Clear(reactionPlot);
  std::vector<double> accuracy, reaction;
  // Both charts are filled from the same entries in the same order, so a play has the same x in
  // each.
  for (const HistoryEntry& e : plays) {
    accuracy.push_back(e.accuracy);
    reaction.push_back(e.average);
  }
  Plot(accuracyPlot, accuracy, 100, {0, 50, 100}, "%", kCoral, false);
  // Accuracy has a fixed scale, but this one follows the slowest play shown: a top of 4 puts the
  // ticks at 0, 2 and 4.
  const double top = ReactionTop(reaction);
  Plot(reactionPlot, reaction, top, {0, top / 2, top}, Wording("s", "秒"), kPeriwinkle, true);
}

void HistoryScreen::FillCalendar() {
  using namespace std::chrono;
  const LocalDateTime now = Device::Now();
  const std::int32_t today = now.year * 10000 + now.month * 100 + now.day;
  const std::set<std::int32_t> days = PlayDays(data);
  const Streaks streaks = StreaksOf(days, today);
  // Covers a call before a month was chosen; month 0 would index kMonths at -1 below.
  if (shownMonth == 0) shownMonth = now.year * 100 + now.month;
  const int shownYear = shownMonth / 100, shownMonthOfYear = shownMonth % 100;
  static const char* const kMonths[] = {"January", "February", "March",     "April",   "May",      "June",
                                        "July",    "August",   "September", "October", "November", "December"};
  SetWording(monthTitle, std::string(kMonths[shownMonthOfYear - 1]) + " " + std::to_string(shownYear),
             std::to_string(shownYear) + "年" + std::to_string(shownMonthOfYear) + "月");
  SetWording(streakText,
             "Streak " + std::to_string(streaks.current) + (streaks.current == 1 ? " day" : " days") + "   Longest " +
                 std::to_string(streaks.longest),
             "れんぞく " + std::to_string(streaks.current) + "日   さいちょう " + std::to_string(streaks.longest) + "日");
  const year_month_day first{year(shownYear), month(static_cast<unsigned>(shownMonthOfYear)), day(1)};
  // The number of blank cells before the 1st. June 2024 begins on a Saturday, so lead is 6: cell 6
  // holds day 1 and cell 35 day 30, which takes six rows of seven.
  const int lead = static_cast<int>(weekday(sys_days(first)).c_encoding());  // Sunday 0
  // Asking the calendar for the month's last day takes care of leap years: February 2024 gives 29.
  const int length = static_cast<int>(static_cast<unsigned>(
      year_month_day_last(year(shownYear), month_day_last(month(static_cast<unsigned>(shownMonthOfYear)))).day()));
  const bool thisMonth = shownMonth == now.year * 100 + now.month;
  for (size_t i = 0; i < dayTexts.size(); ++i) {
    const int d = static_cast<int>(i) - lead + 1;
    const bool inMonth = d >= 1 && d <= length;
    // Builds a day key to look up: 202406 * 100 + 15 is 20240615.
    const bool played = inMonth && days.count(shownMonth * 100 + d) > 0;
    if (Text* t = dayTexts[i]) {
      t->SetText(inMonth ? std::to_string(d) : "");
      // Set on every fill, because the same cells serve each month and would otherwise keep the
      // last month's colour.
      t->SetColor(played ? Color::White() : kInk);
    }
    if (i < dayMarks.size() && dayMarks[i]) Show(dayMarks[i]->gameObject(), played);
    if (i < todayMarks.size() && todayMarks[i]) Show(todayMarks[i]->gameObject(), thisMonth && inMonth && d == now.day);
  }
  // These follow the limits tested in CalendarPrev and CalendarNext; change them together.
  SetUsable(calendarPrev, shownMonth > FirstMonth());
  SetUsable(calendarNext, !thisMonth);
}

}  // namespace tv
