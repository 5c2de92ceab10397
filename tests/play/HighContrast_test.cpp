// High contrast measured on a level's screens: each card, key, cell and slot
// is parted from what it lies on by an edge of at least 3:1 (WCAG contrast
// ratio) against both sides, and the texts on them reach 4.5:1. With the
// option off the screens keep the design's soft edges, which fail this.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "base/AccessSettings.h"
#include "platform/ui/Image.h"
#include "support/ShotFixture.h"

namespace tv::test {
namespace {

double Channel(Uint8 v) {
  const double c = v / 255.0;
  return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}
double RelativeLuminance(SDL_Color p) { return 0.2126 * Channel(p.r) + 0.7152 * Channel(p.g) + 0.0722 * Channel(p.b); }
double Ratio(SDL_Color a, SDL_Color b) {
  const double x = RelativeLuminance(a), y = RelativeLuminance(b);
  return (std::max(x, y) + 0.05) / (std::min(x, y) + 0.05);
}

class HighContrast : public ShotFixture {
 protected:
  void Choose(bool on) {
    AccessOptions o;
    o.highContrast = on;
    ASSERT_TRUE(access::Store(o));
  }

  // The best edge on the way out of an element through its left side: the
  // pixel of its border band that stands out most from both its inside and
  // what lies beyond (the band stops short of labels inside).
  double EdgeRatio(const std::string& name) const {
    const GameObject* o = GameObject::Find(name);
    EXPECT_TRUE(o && o->activeInHierarchy()) << name;
    if (!o) return 0;
    auto c = Canvas::GetWorldCorners(*o);
    const float y = (c[0].y + c[2].y) / 2, left = c[0].x, width = c[2].x - c[0].x;
    const SDL_Color inside = Pixel({left + width * 0.2f, y});
    const SDL_Color beyond = Pixel({left - Image::kEdge - 4, y});
    double best = 0;
    for (float x = left + 16; x >= left - Image::kEdge - 4; x -= 0.5f) {
      const SDL_Color p = Pixel({x, y});
      best = std::max(best, std::min(Ratio(p, inside), Ratio(p, beyond)));
    }
    return best;
  }
  // A text's darkest or lightest pixel, whichever stands out more, against
  // the card round it (taken just outside the text's box).
  double TextRatio(const std::string& parent, const std::string& name) const {
    const GameObject* p = GameObject::Find(parent);
    const GameObject* o = p ? p->FindChild(name) : nullptr;
    EXPECT_TRUE(o && o->activeInHierarchy()) << parent << "/" << name;
    if (!o) return 0;
    auto c = Canvas::GetWorldCorners(*o);
    const SDL_Color ground = Pixel({(c[0].x + c[2].x) / 2, c[0].y - 4});
    double best = 0;
    for (float y = c[0].y; y <= c[2].y; y += 1) {
      for (float x = c[0].x; x <= c[2].x; x += 1) best = std::max(best, Ratio(Pixel({x, y}), ground));
    }
    return best;
  }

  struct Reading {
    std::string what;
    bool text;
    double ratio;
  };
  // The key screens of the digit, cell and shape modes.
  std::vector<Reading> Measure(bool on) {
    Choose(on);
    std::vector<Reading> readings;
    auto measure = [&](const std::string& screen, const std::vector<std::string>& elements,
                       const std::vector<std::pair<std::string, std::string>>& texts) {
      Capture("contrast_" + screen + (on ? "_on" : "_off"));
      for (const std::string& e : elements) readings.push_back({screen + " " + e, false, EdgeRatio(e)});
      for (const auto& [parent, child] : texts) {
        readings.push_back({screen + " " + parent + "/" + child, true, TextRatio(parent, child)});
      }
    };
    // Digits: the bar, the gauge, the slots' card and a slot, the keys.
    Load(Row(GameMode::Numbers, 3, 10, 2));
    StartPlay();
    ToAnswer();
    measure("numbers_answer",
            {"InformationBar", "PauseButton", "Gage", "AnswerSlots", "Slot0", "Key1", "Key5", "Key0", "KeyDelete", "KeyOK"},
            {{"AnswerSlots", "Caption"}, {"InformationBar", "Title"}});
    SetQuestion(*gm, {1, 2, 3});
    for (int v : {1, 2, 4}) Enter(v);
    Confirm();
    WaitForNextRoundButton();
    measure("numbers_judged", {"NumRoundButton"}, {{"AnswerSlots", "RightAnswer"}});
    // Cells: the question grid on its card.
    Load(Row(GameMode::Place, 3, 9, 2));
    StartPlay();
    Frames(10);
    measure("place_question", {"QuestionImage", "Cell0", "Cell4"}, {});
    // Shapes: cream cards straight on the background.
    bundles->CacheShape0 = GeneratedBundle("shape0");
    LevelConfig shapes = Row(GameMode::Shape, 1, 4, 2);
    shapes.gameLevel = 0;
    Load(shapes);
    StartPlay();
    ToAnswer();
    measure("shape_answer", {"Key0", "Key3"}, {});
    return readings;
  }

};

TEST_F(HighContrast, CardsKeysCellsAndSlotsStandOutAndTextReads) {
  for (const Reading& r : Measure(true)) EXPECT_GE(r.ratio, r.text ? 4.5 : 3.0) << r.what;
}

TEST_F(HighContrast, WithTheOptionOffTheDesignsSoftEdgesStay) {
  double worst = 1e9;
  std::string where;
  for (const Reading& r : Measure(false)) {
    if (!r.text && r.ratio < worst) {
      worst = r.ratio;
      where = r.what;
    }
  }
  EXPECT_LT(worst, 3.0) << where;
}

}  // namespace
}  // namespace tv::test
