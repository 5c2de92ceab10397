// The colour-blind palette seen through simulations of protanopia,
// deuteranopia and tritanopia (Machado, Oliveira and Fernandes 2009, full
// severity, on linear RGB): on each mode's key screens, the colours that
// carry meaning stay at least kApart (CIE 1976 delta E) from each other --
// marked and lit cells from plain ones, the gauge's three stages, a corrected
// digit from the ink of a right one. The design's palette fails this, which
// is why the setting exists.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>

#include "base/AccessSettings.h"
#include "platform/ui/Image.h"
#include "play/AccessLooks.h"
#include "support/ShotFixture.h"

namespace tv::test {
namespace {

constexpr double kApart = 20;

using Matrix = std::array<std::array<double, 3>, 3>;
struct Deficiency {
  const char* name;
  Matrix m;
};
constexpr Deficiency kDeficiencies[] = {
    {"protanopia", {{{0.152286, 1.052583, -0.204868}, {0.114503, 0.786281, 0.099216}, {-0.003882, -0.048116, 1.051998}}}},
    {"deuteranopia", {{{0.367322, 0.860646, -0.227968}, {0.280085, 0.672501, 0.047413}, {-0.011820, 0.042940, 0.968881}}}},
    {"tritanopia", {{{1.255528, -0.076749, -0.178779}, {-0.078411, 0.930809, 0.147602}, {0.004733, 0.691367, 0.303900}}}},
    {"typical vision", {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}}},
};

struct Rgb {
  double r, g, b;  // 0..1, as shown
};

double Linear(double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); }

std::array<double, 3> Lab(const std::array<double, 3>& l) {
  const double x = 0.4124 * l[0] + 0.3576 * l[1] + 0.1805 * l[2];
  const double y = 0.2126 * l[0] + 0.7152 * l[1] + 0.0722 * l[2];
  const double z = 0.0193 * l[0] + 0.1192 * l[1] + 0.9505 * l[2];
  auto f = [](double t) { return t > 216.0 / 24389 ? std::cbrt(t) : (24389.0 / 27 * t + 16) / 116; };
  const double fx = f(x / 0.95047), fy = f(y), fz = f(z / 1.08883);
  return {116 * fy - 16, 500 * (fx - fy), 200 * (fy - fz)};
}

std::array<double, 3> Seen(Rgb c, const Matrix& m) {
  const double lin[3] = {Linear(c.r), Linear(c.g), Linear(c.b)};
  std::array<double, 3> out{};
  for (int i = 0; i < 3; ++i) {
    out[i] = std::clamp(m[i][0] * lin[0] + m[i][1] * lin[1] + m[i][2] * lin[2], 0.0, 1.0);
  }
  return Lab(out);
}

double DeltaE(Rgb a, Rgb b, const Matrix& m) {
  auto p = Seen(a, m), q = Seen(b, m);
  return std::hypot(p[0] - q[0], p[1] - q[1], p[2] - q[2]);
}

Rgb Of(Color c) { return {c.r, c.g, c.b}; }

class ColourVision : public ShotFixture {
 protected:
  void Choose(bool colourBlind) {
    AccessOptions o;
    o.colourBlind = colourBlind;
    ASSERT_TRUE(access::Store(o));
  }

  // What the screen shows now, named by the palette.
  void Capture(const std::string& name) {
    ShotFixture::Capture(name + (access::Current().colourBlind ? "_colourblind" : "_usual"));
  }

  // The mean colour of a few pixels round a canvas point.
  Rgb At(Vector2 canvasPoint) const {
    Vector2 w = backend->CanvasToWindow(canvasPoint);
    double sum[3] = {0, 0, 0};
    int n = 0;
    for (int dy = -2; dy <= 2; ++dy) {
      for (int dx = -2; dx <= 2; ++dx, ++n) {
        SDL_Color p = testing::PixelAt(shot_, static_cast<int>(w.x) + dx, static_cast<int>(w.y) + dy);
        sum[0] += p.r;
        sum[1] += p.g;
        sum[2] += p.b;
      }
    }
    return {sum[0] / n / 255, sum[1] / n / 255, sum[2] / n / 255};
  }
  // Off the centre, clear of a cell's order number.
  Rgb CellColour(const GameObject& cell) const {
    auto c = Canvas::GetWorldCorners(cell);
    return At({c[0].x + (c[2].x - c[0].x) * 0.3f, c[0].y + (c[2].y - c[0].y) * 0.3f});
  }
  Rgb GaugeColour() const {
    auto c = Canvas::GetWorldCorners(*gm->_gage->gameObject());
    return At({c[0].x + 24, (c[0].y + c[2].y) / 2});
  }

  struct Pair {
    std::string what;
    Rgb a, b;
  };
  // The meaningful pairs of every mode's key screens.
  std::vector<Pair> KeyScreens() {
    std::vector<Pair> pairs;
    // Place: marked cells beside plain ones while the question shows.
    Load(Row(GameMode::Place, 3, 9, 2));
    StartPlay();
    Frames(10);
    Capture("place_question");
    for (int c = 0; c < 9; ++c) {
      if (std::find(gm->Num.begin(), gm->Num.end(), c) != gm->Num.end()) continue;
      for (int v : gm->Num) {
        pairs.push_back({"Place marked/plain", CellColour(*gm->QuestionImagePlace[static_cast<size_t>(v)]->gameObject()),
                         CellColour(*gm->QuestionImagePlace[static_cast<size_t>(c)]->gameObject())});
      }
      break;
    }
    // MovementFlash: the lit cell beside a dark one.
    Load(Row(GameMode::MovementFlash, 3, 9, 2));
    StartPlay();
    StepUntil([this] { return gm->QuestionImagePlace[static_cast<size_t>(gm->Num[0])]->sprite() == gm->sprites[0]; }, 120);
    Capture("movementflash_lit");
    const int lit = gm->Num[0], plain = lit == 0 ? 1 : 0;
    pairs.push_back({"MovementFlash lit/plain", CellColour(*gm->QuestionImagePlace[static_cast<size_t>(lit)]->gameObject()),
                     CellColour(*gm->QuestionImagePlace[static_cast<size_t>(plain)]->gameObject())});
    // Numbers (the gauge is the same in every mode): its three stages, then a
    // corrected digit beside a right one.
    Load(Row(GameMode::Numbers, 3, 10, 2));
    StartPlay();
    ToAnswer();
    Rgb stage[3];
    for (int s = 0; s < 3; ++s) {
      if (s > 0) StepUntil([this, s] { return gm->_gage->color() == looks::Gauge(s); }, 700);
      Frames(1);
      Capture("gauge_stage" + std::to_string(s));
      stage[s] = GaugeColour();
    }
    pairs.push_back({"gauge green/yellow", stage[0], stage[1]});
    pairs.push_back({"gauge yellow/red", stage[1], stage[2]});
    pairs.push_back({"gauge green/red", stage[0], stage[2]});
    SetQuestion(*gm, {1, 2, 3});
    for (int v : {1, 2, 4}) Enter(v);
    Confirm();
    pairs.push_back({"corrected/right digit", Of(gm->AnswerText2[2]->color()), Of(gm->AnswerText2[0]->color())});
    // Flash with digits: the same correction on its own screen.
    Load(Row(GameMode::Flash, 3, 10, 2));
    StartPlay();
    ToAnswer();
    SetQuestion(*gm, {1, 2, 3});
    for (int v : {1, 2, 4}) Enter(v);
    Confirm();
    WaitForNextRoundButton();
    Capture("flash_corrected");
    pairs.push_back({"Flash corrected/right digit", Of(gm->AnswerText2[2]->color()), Of(gm->AnswerText2[0]->color())});
    // Pictures and flashed pictures: a right round's check, then a wrong
    // round's grey slot beside a right one and its cross.
    for (bool flash : {false, true}) {
      LevelConfig row = Row(flash ? GameMode::Flash : GameMode::Geometry, 3, 6, 2);
      row.FlashGeo = flash;
      const std::string mode = flash ? "Flash pictures" : "Geometry";
      Load(row);
      StartPlay();
      ToAnswer();
      EnterQuestion();
      Confirm();
      WaitForNextRoundButton();
      Capture(std::string(flash ? "flashgeo" : "geometry") + "_right");
      const Rgb check = BadgeColour("Check");
      NextRound();
      ToAnswer();
      SetQuestion(*gm, {0, 1, 2});
      for (int v : {3, 1, 2}) Enter(v);
      Confirm();
      WaitForNextRoundButton();
      Capture(std::string(flash ? "flashgeo" : "geometry") + "_wrong");
      pairs.push_back({mode + " wrong/right slot", SlotColour(*gm->AnswerImage[0]), SlotColour(*gm->AnswerImage[1])});
      pairs.push_back({mode + " cross/check", BadgeColour("Cross"), check});
    }
    // Shapes: the check of a right press and the cross of a wrong one.
    bundles->CacheShape0 = GeneratedBundle("shape0");
    LevelConfig shapes = Row(GameMode::Shape, 1, 4, 2);
    shapes.gameLevel = 0;
    Load(shapes);
    StartPlay();
    ToAnswer();
    Enter(gm->Num[0]);
    Confirm();
    WaitForNextRoundButton();
    Capture("shape_right");
    const Rgb check = BadgeColour("Check");
    NextRound();
    StepUntil([this] { return gm->QusstionCountDownOK; }, 200);
    ToAnswer();
    Enter((gm->Num[0] + 1) % 4);
    Confirm();
    WaitForNextRoundButton();
    Capture("shape_wrong");
    pairs.push_back({"Shape cross/check", BadgeColour("Cross"), check});
    return pairs;
  }
  // A verdict badge's disc, above its glyph.
  Rgb BadgeColour(const std::string& name) const {
    const GameObject* o = GameObject::Find(name);
    EXPECT_TRUE(o && o->activeInHierarchy()) << name;
    if (!o) return {};
    auto c = Canvas::GetWorldCorners(*o);
    return At({(c[0].x + c[2].x) / 2, c[0].y + (c[2].y - c[0].y) * 0.84f});
  }
  // An answer slot by its edge, clear of the picture on it.
  Rgb SlotColour(const GameObject& slot) const {
    auto c = Canvas::GetWorldCorners(slot);
    return At({c[0].x + (c[2].x - c[0].x) * 0.08f, (c[0].y + c[2].y) / 2});
  }

};

TEST_F(ColourVision, TheColourBlindPaletteKeepsMeaningfulColoursApart) {
  Choose(true);
  for (const Pair& p : KeyScreens()) {
    for (const Deficiency& d : kDeficiencies) {
      EXPECT_GE(DeltaE(p.a, p.b, d.m), kApart) << p.what << " under " << d.name;
    }
  }
}

TEST_F(ColourVision, TheDesignPaletteIsShownWithTheSettingOffAndFailsSomeone) {
  Choose(false);
  double worst = 1e9;
  std::string where;
  for (const Pair& p : KeyScreens()) {
    // Typical vision always tells them apart.
    EXPECT_GE(DeltaE(p.a, p.b, kDeficiencies[3].m), kApart) << p.what;
    for (const Deficiency& d : kDeficiencies) {
      if (double e = DeltaE(p.a, p.b, d.m); e < worst) {
        worst = e;
        where = p.what + " under " + d.name;
      }
    }
  }
  EXPECT_LT(worst, kApart) << where;
  // The gauge's and the correction's colours are the game's usual ones.
  EXPECT_EQ(looks::Gauge(0), (Color{0x6A / 255.f, 0xEA / 255.f, 0x2B / 255.f, 1}));
  EXPECT_EQ(looks::Corrected(), (Color{1, 0, 0, 1}));
}

}  // namespace
}  // namespace tv::test
