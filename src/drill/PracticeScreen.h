// The practice page's controller: slides the page in over the player page and
// back; picks the mode, the items, the mode's own choice (the grid, digits or
// pictures flashed, the shape set), the twists and the showing time of a
// practice round and starts it; starts a span test of the mode and shows its
// best span. Left and Right pick the mode, Up and Down the items, Enter
// starts the practice; the back button (Escape) closes. The choice is kept
// in the stored settings for the next start.
#pragma once

#include <vector>

#include "drill/Drill.h"
#include "platform/core/Component.h"

namespace tv {

class Button;
class GameObject;
class Image;
class PageSlide;
class Text;

class PracticeScreen : public Component {
 public:
  PracticeScreen();

  static constexpr int kTwists = 3;  // turn, mirror, repeat

  // Set by the scene.
  PageSlide* slide = nullptr;
  Text* modeName = nullptr;
  std::vector<Image*> modeDots;
  Text* itemsText = nullptr;
  // The row of the mode's own choice: the grid of the grid modes, digits or
  // pictures in the flash mode, the set of figures in the shape mode.
  Text* variantCaption = nullptr;
  Text* variantText = nullptr;
  std::vector<Button*> variantButtons;  // its minus and plus
  std::vector<Button*> itemButtons;
  Text* showingText = nullptr;
  std::vector<Button*> twistButtons;    // one per twist
  std::vector<GameObject*> twistMarks;  // the check shown on a twist that is on
  Text* spanBest = nullptr;
  Button* spanButton = nullptr;

  // What the player picked; what is shown and played is it fitted to the
  // mode, so a choice the mode has no use for comes back with its mode.
  DrillSetup setup;
  DrillSetup Fitted() const;

  void Update() override;
  void PracticeOpen();
  void PracticeClose();
  void PracticeModePrev();
  void PracticeModeNext();
  void PracticeItemsDown();
  void PracticeItemsUp();
  void PracticeVariantDown();
  void PracticeVariantUp();
  void PracticeShowDown();
  void PracticeShowUp();
  void PracticeTwist(int twist);
  void PracticeStart();
  void SpanStart();

  // Shows `setup` after fitting it to what the mode allows.
  void Refresh();

 private:
  void RefreshVariant(const DrillSetup& shown);
  void Change(void (*edit)(DrillSetup& picked, const DrillSetup& fitted));
  void SE();
  std::optional<double> bestSpans_[6];
};

}  // namespace tv
