// High contrast measured on a level's screens, the accessibility and backup
// pages and the Opening: each card, key, cell, slot, button and round icon is
// parted from what it lies on by an edge of at least 3:1 (WCAG contrast
// ratio) against both sides, a rating banner's word by a dark rim, and the
// texts on them reach 4.5:1. With the option off the screens keep the
// design's soft edges, which fail this.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "base/AccessSettings.h"
#include "base/ConfigKeys.h"
#include "content/AssetBundleManager.h"
#include "platform/audio/AudioSystem.h"
#include "platform/bundles/BundleCache.h"
#include "platform/core/Config.h"
#include "platform/resources/Resources.h"
#include "platform/ui/Image.h"
#include "scenes/Scenes.h"
#include "support/OfflineOpening.h"
#include "support/ShotFixture.h"
#include "support/TitleFixture.h"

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

// A capture of the screen, read back by canvas point.
struct Picture {
  SDL_Surface* surface = nullptr;
  Backend* backend = nullptr;
  SDL_Color operator()(Vector2 canvasPoint) const {
    Vector2 w = backend->CanvasToWindow(canvasPoint);
    return testing::PixelAt(surface, static_cast<int>(w.x), static_cast<int>(w.y));
  }
};

// The best edge on the way out of an element through its left side: the
// pixel of its border band that stands out most from both its inside and
// what lies beyond (the band stops short of labels inside).
double EdgeRatio(const Picture& pixel, const GameObject* o, float insideAt = 0.2f) {
  auto c = Canvas::GetWorldCorners(*o);
  const float y = (c[0].y + c[2].y) / 2, left = c[0].x, width = c[2].x - c[0].x;
  const SDL_Color inside = pixel({left + width * insideAt, y});
  const SDL_Color beyond = pixel({left - Image::kEdge - 4, y});
  double best = 0;
  for (float x = left + 16; x >= left - Image::kEdge - 4; x -= 0.5f) {
    const SDL_Color p = pixel({x, y});
    best = std::max(best, std::min(Ratio(p, inside), Ratio(p, beyond)));
  }
  return best;
}

// A picture of a word, which need not reach its box's side: along its middle
// row from beyond the box into its first letters, the pixel that stands out
// most from both what lies beyond and the word's lightest pixel there.
double RimRatio(const Picture& pixel, const GameObject* o) {
  auto c = Canvas::GetWorldCorners(*o);
  const float y = (c[0].y + c[2].y) / 2, left = c[0].x, width = c[2].x - c[0].x;
  const SDL_Color beyond = pixel({left - Image::kEdge - 8, y});
  SDL_Color lightest = beyond;
  for (float x = left; x <= left + width * 0.25f; x += 1) {
    if (RelativeLuminance(pixel({x, y})) > RelativeLuminance(lightest)) lightest = pixel({x, y});
  }
  double best = 0;
  for (float x = left - Image::kEdge - 4; x <= left + width * 0.25f; x += 0.5f) {
    const SDL_Color p = pixel({x, y});
    best = std::max(best, std::min(Ratio(p, beyond), Ratio(p, lightest)));
  }
  return best;
}

// A text's darkest or lightest pixel, whichever stands out more, against
// the card round it (taken just outside the text's box).
double TextRatio(const Picture& pixel, const GameObject* o) {
  auto c = Canvas::GetWorldCorners(*o);
  const SDL_Color ground = pixel({(c[0].x + c[2].x) / 2, c[0].y - 4});
  double best = 0;
  for (float y = c[0].y; y <= c[2].y; y += 1) {
    for (float x = c[0].x; x <= c[2].x; x += 1) best = std::max(best, Ratio(pixel({x, y}), ground));
  }
  return best;
}

struct Reading {
  std::string what;
  bool text;
  double ratio;
};

// What a screen is measured for: elements by their edge, words by their rim,
// texts against their card. Each is found by a path from a top object.
// Cards carry labels a fifth of the way in: their inside is taken nearer the edge.
struct Wanted {
  std::vector<std::string> elements, words, texts, cards;
};

// Saves the screen as <build>/shots/access/<file>.png and measures it.
void MeasureScreen(Backend& backend, const std::string& file, const Wanted& wanted,
                   const std::function<GameObject*(const std::string&)>& find, std::vector<Reading>& readings) {
  const std::string dir = std::string(TOLVANE_BINARY_DIR) + "/shots/access";
  std::filesystem::create_directories(dir);
  const std::string png = dir + "/" + file + ".png";
  ASSERT_TRUE(backend.SaveScreenshot(png));
  Picture pixel{testing::LoadRgba(png), &backend};
  ASSERT_NE(pixel.surface, nullptr);
  auto each = [&](const std::vector<std::string>& paths, bool text, auto measure) {
    for (const std::string& path : paths) {
      const GameObject* o = find(path);
      EXPECT_TRUE(o && o->activeInHierarchy()) << file << ": " << path;
      readings.push_back({file + " " + path, text, o ? measure(pixel, o) : 0});
    }
  };
  each(wanted.elements, false, [](const Picture& p, const GameObject* o) { return EdgeRatio(p, o); });
  each(wanted.cards, false, [](const Picture& p, const GameObject* o) { return EdgeRatio(p, o, 0.04f); });
  each(wanted.words, false, RimRatio);
  each(wanted.texts, true, TextRatio);
  SDL_FreeSurface(pixel.surface);
}

void Choose(bool on) {
  AccessOptions o;
  o.highContrast = on;
  ASSERT_TRUE(access::Store(o));
}

// With the option off at least one element falls short: the design's soft
// edges stay, and the measurement tells them apart.
void ExpectSomeSoft(const std::vector<Reading>& off) {
  double worst = 1e9;
  std::string where;
  for (const Reading& r : off) {
    if (!r.text && r.ratio < worst) {
      worst = r.ratio;
      where = r.what;
    }
  }
  EXPECT_LT(worst, 3.0) << where;
}

// A path below a named top object ("correctEffect2/Word"), or a name alone.
GameObject* ByPath(const std::string& path) {
  const size_t slash = path.find('/');
  GameObject* top = GameObject::Find(path.substr(0, slash));
  return slash == std::string::npos || !top ? top : top->FindChild(path.substr(slash + 1));
}

class HighContrast : public ShotFixture {
 protected:
  // The key screens of the digit, cell and shape modes.
  std::vector<Reading> Measure(bool on) {
    Choose(on);
    std::vector<Reading> readings;
    auto measure = [&](const std::string& screen, const Wanted& wanted) {
      MeasureScreen(*backend, "contrast_" + screen + (on ? "_on" : "_off"), wanted, ByPath, readings);
    };
    // Digits: the bar, the gauge, the slots' card and a slot, the keys.
    Load(Row(GameMode::Numbers, 3, 10, 2));
    StartPlay();
    ToAnswer();
    measure("numbers_answer",
            {{"InformationBar", "PauseButton", "CheckBadge", "Gage", "AnswerSlots", "Slot0", "Key1", "Key5", "Key0",
              "KeyDelete", "KeyOK"},
             {},
             {"AnswerSlots/Caption", "InformationBar/Title"}});
    SetQuestion(*gm, {1, 2, 3});
    for (int v : {1, 2, 4}) Enter(v);
    Confirm();
    WaitForNextRoundButton();
    measure("numbers_judged", {{"NumRoundButton", "Cross"}, {}, {"AnswerSlots/RightAnswer"}});
    // A right answer: its check and the rating banner over the keys.
    NextRound();
    ToAnswer();
    EnterQuestion();
    Confirm();
    WaitForNextRoundButton();
    Frames(30);  // the banner at rest
    std::string banner;
    for (int r = 0; r < 3; ++r) {
      if (GameObject::Find("correctEffect" + std::to_string(r))) banner = "correctEffect" + std::to_string(r) + "/Word";
    }
    EXPECT_FALSE(banner.empty());
    measure("numbers_right", {{"Check"}, {banner}, {}});
    // Cells: the question grid on its card.
    Load(Row(GameMode::Place, 3, 9, 2));
    StartPlay();
    Frames(10);
    measure("place_question", {{"QuestionImage", "Cell0", "Cell4"}, {}, {}});
    // Shapes: cream cards straight on the background.
    bundles->CacheShape0 = GeneratedBundle("shape0");
    LevelConfig shapes = Row(GameMode::Shape, 1, 4, 2);
    shapes.gameLevel = 0;
    Load(shapes);
    StartPlay();
    ToAnswer();
    measure("shape_answer", {{"Key0", "Key3"}, {}, {}});
    return readings;
  }
};

TEST_F(HighContrast, CardsKeysCellsSlotsIconsAndBannersStandOutAndTextReads) {
  for (const Reading& r : Measure(true)) EXPECT_GE(r.ratio, r.text ? 4.5 : 3.0) << r.what;
}

TEST_F(HighContrast, WithTheOptionOffTheDesignsSoftEdgesStay) {
  ExpectSomeSoft(Measure(false));
}

// The accessibility and backup pages: their cards and buttons on the title's sky.
class HighContrastPages : public TitleFixture {
 protected:
  std::vector<Reading> Measure(bool on) {
    Choose(on);
    std::vector<Reading> readings;
    auto find = [this](const std::string& path) { return At(path); };
    const std::string state = on ? "_on" : "_off";
    OpenTitle();
    Tap("MainUI/SettingsButton");
    Tap("GameSetting/AccessButton");
    MeasureScreen(*backend, "contrast_access_page" + state,
                  {{"Accessibility/AccessBack", "Accessibility/SwitchCard/ColourBlindSwitch",
                    "Accessibility/KeyCard/BindConfirm", "Accessibility/KeyCard/BindReset"},
                   {},
                   {"Accessibility/SwitchCard/ColourBlind", "Accessibility/KeyCard/Title"},
                   {"Accessibility/SwitchCard", "Accessibility/KeyCard"}},
                  find, readings);
    OpenTitle();
    Tap("MainUI/SettingsButton");
    Tap("GameSetting/BackupsButton");
    MeasureScreen(*backend, "contrast_backup_page" + state,
                  {{"Backups/BackupBack", "Backups/SaveCard/BackUpNow"},
                   {},
                   {"Backups/SaveCard/Text", "Backups/ListCard/Title"},
                   {"Backups/SaveCard", "Backups/ListCard"}},
                  find, readings);
    return readings;
  }
};

TEST_F(HighContrastPages, TheAccessAndBackupPagesCardsAndButtonsStandOut) {
  for (const Reading& r : Measure(true)) EXPECT_GE(r.ratio, r.text ? 4.5 : 3.0) << r.what;
  ExpectSomeSoft(Measure(false));
}

// The Opening: the loading screen on its first frame and the error panel
// after every fetch has failed (nothing to download from).
class HighContrastOpening : public OfflineOpening {
 protected:
  std::vector<Reading> Measure(bool on) {
    Choose(on);
    std::vector<Reading> readings;
    const std::string state = on ? "_on" : "_off";
    LoadScene("Opening");
    GameObject::FindWithTag("AssetBundle")->GetComponent<AssetBundleManager>()->BuildScreen();  // as a slow start does
    MeasureScreen(*backend, "contrast_opening_loading" + state,
                  {{"ProgressTrack"}, {}, {"LoadingAnime/Caption", "Tagline"}, {}}, ByPath, readings);
    auto* m = GameObject::FindWithTag("AssetBundle")->GetComponent<AssetBundleManager>();
    FramesUntil([m] { return m->ErrorSet->activeSelf(); });
    EXPECT_TRUE(m->ErrorSet->activeSelf());
    Frames(2);
    MeasureScreen(*backend, "contrast_opening_error" + state,
                  {{"ErrorSet/Retry", "ErrorSet/Exit"}, {}, {"ErrorSet/Title", "ErrorSet/ErrorMessage"}, {"ErrorSet"}},
                  ByPath, readings);
    // Every fetch ends before the next load, so none writes into the next run's folder.
    FramesUntil([this] { return Logged("All Done!!"); });
    return readings;
  }
};

TEST_F(HighContrastOpening, TheLoadingScreenAndTheErrorPanelStandOut) {
  for (const Reading& r : Measure(true)) EXPECT_GE(r.ratio, r.text ? 4.5 : 3.0) << r.what;
  ExpectSomeSoft(Measure(false));
}

}  // namespace
}  // namespace tv::test
