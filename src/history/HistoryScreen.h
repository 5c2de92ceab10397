// The history page's controller: slides the page in over the player page and
// back, and fills it for the mode picked: the charts of accuracy and reaction
// time over the last plays, personal bests, and this month's play days with
// the streaks. Left and Right pick the mode; the back button (Escape) closes.
#pragma once

#include <cstdint>
#include <vector>

#include "history/History.h"
#include "platform/core/Component.h"

namespace tv {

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
  Text* emptyText = nullptr;         // over the charts of a mode not played yet
  Text* bestRank = nullptr;
  Text* bestAccuracy = nullptr;
  Text* bestAverage = nullptr;
  Text* bestFastest = nullptr;
  Text* monthTitle = nullptr;
  Text* streakText = nullptr;
  std::vector<Text*> dayTexts;       // 42 cells, six weeks from Sunday
  std::vector<Image*> dayMarks;      // a dot behind a day played
  std::vector<Image*> todayMarks;    // a bar under today

  int mode = 0;
  HistoryData data;

  void Update() override;
  void HistoryOpen();
  void HistoryClose();
  void HistoryPrev();
  void HistoryNext();
  void ShowMode(int m);

 private:
  void FillCalendar();
  void DrawPlots(const std::vector<HistoryEntry>& plays);
  void SE();

};

}  // namespace tv
