// The bot's practice rounds and span tests: from the player page to the
// practice page, a practice round and a span test of every mode (the page's
// mode picker names each), a line for each, and at the end the history page;
// in a tour, then the backups and accessibility pages of the settings.
#include <algorithm>
#include <iterator>
#include <string>
#include <vector>
#include <nlohmann/json.hpp>

#include "bot/Autoplay.h"
#include "bot/Screen.h"
#include "platform/core/GameObject.h"

namespace tv::bot {
namespace {

constexpr size_t kModes = 6;

bool Has(const std::vector<std::string>& names, const std::string& name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

}  // namespace

void Autoplay::ActOnDrills() {
  auto press = [this](GameObject* o) {
    if (Wait(Delay(0.4, 0.1)) && Tap(o)) {
      readyAt_ = 0;
      return true;
    }
    return false;
  };
  if (Find("Canvas/History")) {
    if (!OnScreen("Canvas/History")) return;
    // The page opens on the mode played last; a look at each mode.
    if (drills_.historyModes < static_cast<int>(kModes)) {
      if (!drills_.historyPictured) {
        if (!Settled()) return;
        if (shot_) shot_("history_" + std::to_string(drills_.historyModes));
        drills_.historyPictured = true;
      }
      if (press(Find("Canvas/History/HistoryNext"))) {
        ++drills_.historyModes;
        drills_.historyPictured = false;
      }
      return;
    }
    drills_.historyShown = true;
  }
  if (drills_.historyShown) {
    if (!options_.tour || ActOnSettingsPages()) Finish();
    return;
  }
  if (GameObject* page = Find("Canvas/Practice")) {
    if (!OnScreen("Canvas/Practice")) return;
    if (!drills_.practicePictured && shot_) {
      if (!Settled()) return;
      shot_("title_practice");
    }
    drills_.practicePictured = true;
    ActOnPracticePage(page);
    return;
  }
  if (OnScreen("Canvas/UserInfo")) {
    press(Find(drills_.done.size() >= kModes ? "Canvas/UserInfo/Card/HistoryButton" : "Canvas/UserInfo/PracticeButton"));
    return;
  }
  if (OnScreen("Canvas/MainUI")) {
    press(Find("Canvas/MainUI/PlayerButton"));
  } else {
    BackToMain();
  }
}

bool Autoplay::ActOnPracticePage(GameObject* page) {
  const std::string mode = TextOf(Child(page, "ModeName"));
  if (mode.empty()) return false;
  auto press = [this, page](const char* name) {
    if (Wait(Delay(0.4, 0.1)) && Tap(Child(page, name))) {
      readyAt_ = 0;
      return true;
    }
    return false;
  };
  if (Has(drills_.done, mode)) {
    return press(drills_.done.size() >= kModes ? "PracticeBack" : "PracticeModeNext");
  }
  if (!Has(drills_.practiced, mode)) {
    if (press("PracticeStart")) {
      drills_.practiced.push_back(mode);
      drills_.playing = "practice";
    }
    return true;
  }
  if (!Has(drills_.spanned, mode)) {
    // A mode without a span test shows its button faded.
    if (!Pressable(Child(page, "Span/SpanStart"))) {
      drills_.spanned.push_back(mode);
    } else if (press("Span/SpanStart")) {
      drills_.spanned.push_back(mode);
      drills_.playing = "span";
    }
    return true;
  }
  drills_.done.push_back(mode);
  return true;
}

void Autoplay::ActOnDrillEnd(GameObject* end) {
  GameObject* card = Child(end, "Card");
  GameObject* done = Child(card, drills_.playing == "span" ? "SpanDone" : "PracticeDone");
  if (!done || !Pressable(done)) return;
  if (!drills_.reported) {
    // The card is pictured once it has come in, not while it grows.
    if (shot_ && !Settled()) return;
    drills_.reported = true;
    nlohmann::json line;
    line["drill"] = drills_.playing;
    line["title"] = TextOf(Child(card, "Title"));
    line["figure"] = TextOf(Child(card, "Figure"));
    line["detail"] = TextOf(Child(card, "Detail"));
    out_(line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
    if (shot_ && !(options_.tour && drills_.Played() > 1)) shot_(ShotPrefix() + "_end");
  }
  if (Wait(Delay(0.5, 0.1)) && Tap(done)) {
    readyAt_ = 0;
    drills_.reported = false;
  }
}

bool Autoplay::ActOnSettingsPages() {
  // On each page, steps of a picture (once it has settled) and then a tap;
  // the last tap goes back.
  struct Step {
    const char* shot;
    const char* tap;
  };
  struct Page {
    const char* button;
    const char* page;
    std::vector<Step> steps;
  };
  static const Page kPages[] = {
      {"BackupsButton", "Canvas/Backups",
       {{"title_backups", "SaveCard/BackUpNow"},
        {"title_backups_made", "ListCard/Backup0"},
        {"title_backups_restore", "Confirm/Card/RestoreNo"},
        {nullptr, "BackupBack"}}},
      {"AccessButton", "Canvas/Accessibility", {{"title_accessibility", "AccessBack"}}}};
  static_assert(std::size(kPages) == DrillsSeen::kSettingsPages);
  if (drills_.settingsPages >= DrillsSeen::kSettingsPages) return true;
  const Page& p = kPages[drills_.settingsPages];
  auto press = [this](GameObject* o) {
    if (Wait(Delay(0.4, 0.1)) && Tap(o)) {
      readyAt_ = 0;
      return true;
    }
    return false;
  };
  if (OnScreen(p.page)) {
    const Step& step = p.steps[static_cast<size_t>(drills_.pageStep)];
    if (step.shot && !drills_.pagePictured) {
      if (!Settled()) return false;
      if (shot_) shot_(step.shot);
      drills_.pagePictured = true;
    }
    if (press(Find(std::string(p.page) + "/" + step.tap))) {
      drills_.pagePictured = false;
      if (++drills_.pageStep == static_cast<int>(p.steps.size())) {
        drills_.pageStep = 0;
        ++drills_.settingsPages;
      }
    }
  } else if (OnScreen("Canvas/GameSetting")) {
    press(Find(std::string("Canvas/GameSetting/") + p.button));
  } else if (OnScreen("Canvas/MainUI")) {
    press(Find("Canvas/MainUI/SettingsButton"));
  } else {
    BackToMain();
  }
  return false;
}

void Autoplay::ForgetPastSpan() {
  if (scene_ != "Span" || plan_.size() <= 1) return;
  const size_t items = plan_.size() - 1;  // the last tap is OK
  if (items > static_cast<size_t>(std::max(0, options_.spanItems))) plan_.erase(plan_.begin(), plan_.end() - 1);
}

}  // namespace tv::bot
