/*
 * Runs the page where a practice round is set up and a span test is started. The member setup
 * holds the player's raw picks, while Fitted returns a copy brought within what the current mode
 * allows; the page shows and plays the copy, so a pick that does not suit one mode survives a
 * visit to it. Button handlers and keys edit the picks, mostly through Change, and Refresh then
 * redraws the page from a new fitted copy. Opening loads the stored picks, and closing or starting
 * stores them.
 */
#include "drill/PracticeScreen.h"

#include <algorithm>
#include <cstdio>

#include "audio/SESystem.h"
#include "base/Localizer.h"
#include "history/History.h"
#include "history/HistoryStats.h"
#include "history/ModeNames.h"
#include "platform/core/GameObject.h"
#include "platform/core/NumberText.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Input.h"
#include "platform/ui/Text.h"
#include "play/GameManager.h"
#include "widgets/SubPage.h"
#include "widgets/Layout.h"
#include "widgets/PageSlide.h"

namespace tv {
namespace {

// The showing times offered, in seconds: fine steps where they are felt.
constexpr float kShowings[] = {0.3f, 0.5f, 0.7f, 1.0f, 1.5f, 2.0f, 3.0f};

constexpr Color kFaint{0x52 / 255.f, 0x21 / 255.f, 0, 0.15f};

void Usable(const std::vector<Button*>& buttons, bool on) {
  for (Button* b : buttons) layout::SetUsable(b, on);
}

constexpr Color kOff{0.72f, 0.72f, 0.72f, 1};

}  // namespace

PracticeScreen::PracticeScreen() {
  RegisterHandler("PracticeOpen", &PracticeScreen::PracticeOpen);
  RegisterHandler("PracticeClose", &PracticeScreen::PracticeClose);
  RegisterHandler("PracticeModePrev", &PracticeScreen::PracticeModePrev);
  RegisterHandler("PracticeModeNext", &PracticeScreen::PracticeModeNext);
  RegisterHandler("PracticeItemsDown", &PracticeScreen::PracticeItemsDown);
  RegisterHandler("PracticeItemsUp", &PracticeScreen::PracticeItemsUp);
  RegisterHandler("PracticeVariantDown", &PracticeScreen::PracticeVariantDown);
  RegisterHandler("PracticeVariantUp", &PracticeScreen::PracticeVariantUp);
  RegisterHandler("PracticeShowDown", &PracticeScreen::PracticeShowDown);
  RegisterHandler("PracticeShowUp", &PracticeScreen::PracticeShowUp);
  RegisterHandler("PracticeTwist", &PracticeScreen::PracticeTwist);
  RegisterHandler("PracticeStart", &PracticeScreen::PracticeStart);
  RegisterHandler("SpanStart", &PracticeScreen::SpanStart);
}

void PracticeScreen::SE() {
  GameObject* o = GameObject::FindWithTag("SEAudio");
  if (auto* se = o ? o->GetComponent<SESystem>() : nullptr) se->SEPlay(15);
}

void PracticeScreen::PracticeOpen() {
  // A press during the slide is dropped, so the stored picks are not reloaded in mid-movement.
  if (!slide || slide->sliding()) return;
  const HistoryData data = History::Read();
  // The best spans are worked out once per opening; Refresh runs at every change and reads them
  // from here instead of from the history.
  for (int m = 0; m < 6; ++m) bestSpans_[m] = BestSpan(data, m);
  setup = DrillSetup::Stored(DrillSizes::Shipped());
  slide->Open();
  Refresh();
}

void PracticeScreen::PracticeClose() {
  if (!slide || slide->sliding()) return;
  setup.Store();
  slide->Close();
}

void PracticeScreen::Update() {
  // The handlers behind the arrow keys do not check the slide themselves, so this line holds them
  // back.
  if (slide && slide->sliding()) return;
  if (Input::GetKeyDown(SDLK_LEFT)) PracticeModePrev();
  if (Input::GetKeyDown(SDLK_RIGHT)) PracticeModeNext();
  if (Input::GetKeyDown(SDLK_UP)) PracticeItemsUp();
  if (Input::GetKeyDown(SDLK_DOWN)) PracticeItemsDown();
  if (Input::GetKeyDown(SDLK_RETURN) || Input::GetKeyDown(SDLK_KP_ENTER)) PracticeStart();
}

DrillSetup PracticeScreen::Fitted() const {
  DrillSetup fitted = setup;
  fitted.Fit(DrillSizes::Shipped());
  return fitted;
}

// The edit receives the raw picks to write to and the fitted values to step from. It is a plain
// function pointer, so the lambdas passed in cannot capture anything.
void PracticeScreen::Change(void (*edit)(DrillSetup& picked, const DrillSetup& fitted)) {
  SE();
  edit(setup, Fitted());
  Refresh();
}

void PracticeScreen::PracticeModePrev() {
  // Adding 5 is one step back modulo 6 without a negative operand: mode 0 goes to 5, where (0 - 1)
  // % 6 would give -1.
  Change([](DrillSetup& s, const DrillSetup&) { s.mode = (s.mode + 5) % 6; });
}
void PracticeScreen::PracticeModeNext() {
  Change([](DrillSetup& s, const DrillSetup&) { s.mode = (s.mode + 1) % 6; });
}
void PracticeScreen::PracticeItemsDown() {
  // Steps from the number on show: with 8 picked in a mode that allows 5, one press gives 4, not
  // 7. At 1 the pick becomes 0 and Fit shows 1 again, so further presses do not carry it lower.
  Change([](DrillSetup& s, const DrillSetup& f) { s.items = f.items - 1; });
}
void PracticeScreen::PracticeItemsUp() {
  Change([](DrillSetup& s, const DrillSetup& f) { s.items = f.items + 1; });
}

// Down and up through the mode's own choice; its ends stay put.
void PracticeScreen::PracticeVariantDown() {
  Change([](DrillSetup& s, const DrillSetup& f) {
    if (f.mode == GameMode::Flash) s.pictures = false;
    if (f.mode == GameMode::Shape) s.shapes = std::max(0, f.shapes - 1);
    if (!GameMode::Grid(f.mode)) return;
    const std::vector<int>& grids = DrillSizes::Shipped().modes[f.mode].grids;
    // Finds the grid on show, and the one before it is the next smaller: 16 in {9, 16, 25} gives
    // 9. If the items need more room than that, Fit still shows the larger grid.
    auto it = std::lower_bound(grids.begin(), grids.end(), f.grid);
    if (it != grids.begin()) s.grid = *(it - 1);
  });
}
void PracticeScreen::PracticeVariantUp() {
  Change([](DrillSetup& s, const DrillSetup& f) {
    if (f.mode == GameMode::Flash) s.pictures = true;
    if (f.mode == GameMode::Shape) s.shapes = std::min(DrillSetup::kShapeSets - 1, f.shapes + 1);
    if (!GameMode::Grid(f.mode)) return;
    const std::vector<int>& grids = DrillSizes::Shipped().modes[f.mode].grids;
    // upper_bound skips the grid on show and lands on the next larger one, or on the end, where
    // the pick stays as it is.
    auto it = std::upper_bound(grids.begin(), grids.end(), f.grid);
    if (it != grids.end()) s.grid = *it;
  });
}

void PracticeScreen::PracticeShowDown() {
  Change([](DrillSetup& s, const DrillSetup& f) {
    // Walks from the longest time down and takes the first that is clearly shorter: from 1.2 s
    // that is 1.0 s. The margin of 0.01 keeps a rounding difference in the float from making the
    // current time count as its own neighbour.
    for (auto it = std::rbegin(kShowings); it != std::rend(kShowings); ++it) {
      if (*it < f.showing - 0.01f) {
        s.showing = *it;
        return;
      }
    }
  });
}
void PracticeScreen::PracticeShowUp() {
  Change([](DrillSetup& s, const DrillSetup& f) {
    for (float t : kShowings) {
      if (t > f.showing + 0.01f) {
        s.showing = t;
        return;
      }
    }
  });
}

void PracticeScreen::PracticeTwist(int twist) {
  SE();
  // Flips the raw pick, not the fitted one, so a twist chosen in one mode is still on after
  // passing through a mode without it.
  if (twist == 0) setup.turn = !setup.turn;
  if (twist == 1) setup.mirror = !setup.mirror;
  if (twist == 2) setup.repeat = !setup.repeat;
  Refresh();
}

void PracticeScreen::PracticeStart() {
  if (slide && slide->sliding()) return;
  SE();
  // Stores the raw picks but plays the fitted copy, so the page reopens with the choices as they
  // were made.
  setup.Store();
  Drill::StartPractice(Fitted());
}

void PracticeScreen::SpanStart() {
  // The mode is checked here as well as on the button, so nothing is stored and no sound plays
  // where the mode has no span test.
  if ((slide && slide->sliding()) || !GameMode::HasSpan(setup.mode)) return;
  SE();
  setup.Store();
  Drill::StartSpan(setup.mode);
}

void PracticeScreen::RefreshVariant(const DrillSetup& shown) {
  if (shown.mode == GameMode::Flash) {
    SetWording(variantCaption, "Flashes", "フラッシュ");
    SetWording(variantText, shown.pictures ? "Pictures" : "Digits", shown.pictures ? "え" : "すうじ");
    Usable(variantButtons, true);
    return;
  }
  if (shown.mode == GameMode::Shape) {
    SetWording(variantCaption, "Shape set", "かたちのセット");
    if (variantText) variantText->SetText(std::to_string(shown.shapes + 1));
    Usable(variantButtons, true);
    return;
  }
  SetWording(variantCaption, "Grid", "マス目");
  const bool grid = GameMode::Grid(shown.mode);
  // Counts up to the whole square root: 16 cells give a side of 4, and the grid of 0 outside the
  // grid modes gives 0.
  int side = 0;
  while ((side + 1) * (side + 1) <= shown.grid) ++side;
  if (variantText) variantText->SetText(grid ? std::to_string(side) + "×" + std::to_string(side) : "-");
  // With a single grid in the mode there is nothing to step to, so the buttons are off.
  Usable(variantButtons, grid && DrillSizes::Shipped().modes[shown.mode].grids.size() > 1);
}

void PracticeScreen::Refresh() {
  const DrillSetup shown = Fitted();
  const ModeWords& name = ModeName(shown.mode);
  SetWording(modeName, name.english, name.japanese);
  for (size_t i = 0; i < modeDots.size(); ++i) {
    if (modeDots[i]) modeDots[i]->SetColor(static_cast<int>(i) == shown.mode ? layout::kInk : kFaint);
  }
  if (itemsText) itemsText->SetText(std::to_string(shown.items));
  Usable(itemButtons, shown.mode != GameMode::Shape);
  RefreshVariant(shown);
  char seconds[16];
  std::snprintf(seconds, sizeof seconds, "%.1f", static_cast<double>(shown.showing));
  SetWording(showingText, std::string(seconds) + " s", std::string(seconds) + "秒");
  // Both arrays follow the numbering that PracticeTwist receives: 0 turn, 1 mirror, 2 repeat. The
  // buttons and marks must be listed in the same order.
  const bool fits[kTwists] = {DrillSetup::TurnFits(shown.mode), DrillSetup::MirrorFits(shown.mode),
                              DrillSetup::RepeatFits(shown.mode)};
  const bool on[kTwists] = {shown.turn, shown.mirror, shown.repeat};
  for (int t = 0; t < kTwists; ++t) {
    // The size checks let a scene supply fewer buttons or marks than there are twists.
    if (static_cast<size_t>(t) < twistButtons.size()) layout::SetUsable(twistButtons[static_cast<size_t>(t)], fits[t], on[t] ? Color::White() : kOff);
    if (static_cast<size_t>(t) < twistMarks.size() && twistMarks[static_cast<size_t>(t)]) {
      twistMarks[static_cast<size_t>(t)]->SetActive(on[t]);
    }
  }
  const bool span = GameMode::HasSpan(shown.mode);
  layout::SetUsable(spanButton, span);
  // Fit has clamped the mode to 0 to 5, which keeps this index within the six best spans.
  const std::optional<double> best = bestSpans_[shown.mode];
  if (!span) {
    SetWording(spanBest, "One figure at a time: no span", "かたちはひとつずつ：スパンなし");
  } else if (best) {
    SetWording(spanBest, "Best span " + ShortestText(*best), "ベストスパン " + ShortestText(*best));
  } else {
    SetWording(spanBest, "No span test yet", "スパンテストはまだありません");
  }
}

}  // namespace tv
