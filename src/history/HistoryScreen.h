// The history page's controller: slides the page in over the player page and
// back, and fills it for the mode picked: the charts of accuracy and reaction
// time over the last plays and of the span over the last span tests,
// personal bests, and a month's play days (this month first, earlier ones by
// the calendar's arrows or Page Up and Page Down) with the streaks. Left and
// Right pick the mode; the back button (Escape) closes.
#pragma once

#include <cstdint>
#include <vector>

#include "history/History.h"
#include "platform/core/Component.h"

namespace tv {

class Button;
class GameObject;
class Image;
class PageSlide;
class Text;

class HistoryScreen : public Component {
 public:
  HistoryScreen();

  static constexpr int kModes = 6;
  static constexpr int kPlaysShown = 30;

  // Set by the scene.
  PageSlide* slide = nullptr;  // on the page's object
  Text* modeName = nullptr;
  std::vector<Image*> modeDots;      // one per mode; the picked one is full
  GameObject* accuracyPlot = nullptr;  // chart areas: plots are drawn inside
  GameObject* reactionPlot = nullptr;
  Text* accuracyCaption = nullptr;
  Text* reactionCaption = nullptr;
  GameObject* spanPlot = nullptr;
  Text* spanCaption = nullptr;
  Text* emptyText = nullptr;         // over the charts of a mode not played yet
  Text* spanEmpty = nullptr;         // over the span chart of a mode without a span test
  Text* bestRank = nullptr;
  Text* bestAccuracy = nullptr;
  Text* bestAverage = nullptr;
  Text* bestFastest = nullptr;
  Text* bestSpan = nullptr;
  Text* monthTitle = nullptr;
  Text* streakText = nullptr;
  Button* calendarPrev = nullptr;
  Button* calendarNext = nullptr;
  std::vector<Text*> dayTexts;       // 42 cells, six weeks from Sunday
  std::vector<Image*> dayMarks;      // a dot behind a day played
  std::vector<Image*> todayMarks;    // a bar under today

  int mode = 0;
  std::int32_t shownMonth = 0;  // month key of the calendar, year * 100 + month
  HistoryData data;

  void Update() override;
  void HistoryOpen();
  void HistoryClose();
  void HistoryPrev();
  void HistoryNext();
  void ShowMode(int m);
  void CalendarPrev();
  void CalendarNext();

 private:
  void FillCalendar();
  void ShowSpans();
  // The earliest month with a play, or this month.
  std::int32_t FirstMonth() const;
  void DrawPlots(const std::vector<HistoryEntry>& plays);
  void SE();

};

}  // namespace tv
