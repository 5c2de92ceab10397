// The bot on the accessibility page: from the main menu to settings and
// the page by taps, each switch on and off, a key chosen for each of the four
// key actions (a refused key, the usual keys back, the chosen ones again),
// every switch on, and out by the chosen Back key; then the levels are
// played with the keyboard and the chosen keys, a slip mended by Delete in
// each answer.
#include <SDL_keycode.h>

#include <array>
#include <functional>
#include <string>
#include <vector>
#include <nlohmann/json.hpp>

#include "bot/Autoplay.h"
#include "bot/Screen.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Input.h"

namespace tv::bot {
namespace {

constexpr const char* kPage = "Canvas/Accessibility";
constexpr std::array<const char*, 5> kSwitches{"ColourBlind", "Patterns", "LargeText", "HighContrast",
                                               "ReducedMotion"};
struct Chosen {
  const char* button;
  SDL_Keycode key;
  const char* shown;  // the key's name on its button
};
// Letters on the home rows, as a player who keeps one hand on them might pick.
constexpr std::array<Chosen, 4> kChosen{
    {{"BindConfirm", SDLK_k, "K"}, {"BindDelete", SDLK_j, "J"}, {"BindNext", SDLK_n, "N"}, {"BindBack", SDLK_q, "Q"}}};
enum { kConfirm, kDelete, kNext, kBack };

// Seconds the page has to show what a tap or key did.
constexpr double kAnswerWithin = 3;

bool SwitchOn(const std::string& label) { return label == "ON" || label == "オン"; }
bool SwitchOff(const std::string& label) { return label == "OFF" || label == "オフ"; }

void PressKey(SDL_Keycode key) {
  Input::QueueKeyDown(key);
  Input::QueueKeyUp(key);
}

// The script: what to do, then what the page must show before the next move.
struct Move {
  enum Kind { TapIt, KeyIt, Leave } kind;
  std::string path;  // below the page; the control to tap
  SDL_Keycode key = SDLK_UNKNOWN;
  std::function<bool(GameObject* page)> shows;
  std::string expected;  // said when it does not
};

std::string LabelOf(GameObject* page, const std::string& path) { return TextOf(Child(page, path + "/Label")); }

std::vector<Move> Script() {
  std::vector<Move> moves;
  auto flip = [&](const char* name, bool on) {
    const std::string path = std::string("SwitchCard/") + name + "Switch";
    moves.push_back({Move::TapIt, path, SDLK_UNKNOWN,
                     [path, on](GameObject* p) { return on ? SwitchOn(LabelOf(p, path)) : SwitchOff(LabelOf(p, path)); },
                     path + (on ? " showing ON" : " showing OFF")});
  };
  auto keyShown = [](const std::string& path, std::string name) {
    return [path, name](GameObject* p) { return LabelOf(p, path) == name; };
  };
  auto bind = [&](const Chosen& c) {
    const std::string path = std::string("KeyCard/") + c.button;
    moves.push_back({Move::TapIt, path, SDLK_UNKNOWN,
                     [](GameObject* p) { return !TextOf(Child(p, "KeyCard/Status")).empty(); },
                     "the page asking for a key"});
    moves.push_back({Move::KeyIt, "", c.key, keyShown(path, c.shown), path + " showing " + c.shown});
  };
  for (const char* name : kSwitches) {
    flip(name, true);
    flip(name, false);
  }
  for (const Chosen& c : kChosen) bind(c);
  // A digit answers in a level: it is refused, and OK keeps its key.
  moves.push_back({Move::TapIt, "KeyCard/BindConfirm", SDLK_UNKNOWN,
                   [](GameObject* p) { return !TextOf(Child(p, "KeyCard/Status")).empty(); },
                   "the page asking for a key"});
  moves.push_back({Move::KeyIt, "", SDLK_5,
                   [](GameObject* p) {
                     return LabelOf(p, "KeyCard/BindConfirm") == "K" && !TextOf(Child(p, "KeyCard/Status")).empty();
                   },
                   "the digit refused and OK still on K"});
  moves.push_back({Move::TapIt, "KeyCard/BindReset", SDLK_UNKNOWN,
                   [](GameObject* p) {
                     return LabelOf(p, "KeyCard/BindConfirm") == "Enter" && LabelOf(p, "KeyCard/BindDelete") == "Backspace" &&
                            LabelOf(p, "KeyCard/BindNext") == "Space" && LabelOf(p, "KeyCard/BindBack") == "Escape";
                   },
                   "the usual keys back on all four buttons"});
  for (const Chosen& c : kChosen) bind(c);
  for (const char* name : kSwitches) flip(name, true);
  // The usual Back key does nothing now; the chosen one leaves the page.
  moves.push_back({Move::KeyIt, "", SDLK_ESCAPE, [](GameObject*) { return false; }, ""});
  moves.push_back({Move::Leave, "", kChosen[kBack].key, nullptr, "the page closed by the chosen Back key"});
  return moves;
}

}  // namespace

void Autoplay::ActOnAccess() {
  static const std::vector<Move> script = Script();
  auto press = [this](GameObject* o) {
    if (Wait(Delay(0.4, 0.1)) && Tap(o)) {
      readyAt_ = 0;
      return true;
    }
    return false;
  };
  if (access_.move >= script.size()) {
    // Out of the page: back to the main menu, and the levels.
    if (OnScreen("Canvas/MainUI")) {
      access_.done = true;
    } else if (OnScreen("Canvas/GameSetting")) {
      press(Find("Canvas/GameSetting/Back"));
    }
    return;
  }
  GameObject* page = Find(kPage);
  if (!page || !OnScreen(kPage)) {
    if (access_.move > 0) {
      if (script[access_.move].kind == Move::Leave && access_.since >= 0) {
        ReportAccess();
        ++access_.move;
      } else {
        Fail("the accessibility page went away before the bot was done with it");
      }
      return;
    }
    if (OnScreen("Canvas/GameSetting")) {
      press(Find("Canvas/GameSetting/AccessButton"));
    } else if (OnScreen("Canvas/MainUI")) {
      press(Find("Canvas/MainUI/SettingsButton"));
    } else {
      BackToMain();
    }
    return;
  }
  const Move& m = script[access_.move];
  if (access_.since < 0) {
    // Not done yet: a moment's thought, then the tap or the key.
    if (!Wait(Delay(0.4, 0.1))) return;
    if (m.kind == Move::TapIt) {
      if (!Tap(Child(page, m.path))) return;
    } else {
      PressKey(m.key);
    }
    readyAt_ = 0;
    access_.since = Now();
    return;
  }
  const bool shown = m.shows && m.shows(page);
  if (shown || (m.expected.empty() && Now() - access_.since > 0.5)) {
    // The page at rest with every switch on, after the usual Back key did nothing.
    if (m.key == SDLK_ESCAPE && shot_) shot_("access_all_on");
    ++access_.move;
    access_.since = -1;
    return;
  }
  if (Now() - access_.since > kAnswerWithin) {
    Fail("the accessibility page did not show " + (m.expected.empty() ? std::string("the result") : m.expected));
  }
}

void Autoplay::ReportAccess() {
  nlohmann::json line;
  line["access"] = true;
  for (const char* name : kSwitches) line["switches"].push_back(name);
  for (const Chosen& c : kChosen) line["keys"][c.button] = c.shown;
  out_(line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

// Keyboard play: the key that does what a tap on `o` would, or none.
SDL_Keycode Autoplay::KeyFor(const GameObject* o) const {
  if (!options_.access || !o) return SDLK_UNKNOWN;
  const std::string& name = o->name();
  if (name == "KeyOK" || name == "StartButton") return kChosen[kConfirm].key;
  if (name == "KeyDelete") return kChosen[kDelete].key;
  if (name == "NumRoundButton") return kChosen[kNext].key;
  // A digit key answers to its digit.
  const std::string label = TextOf(Child(const_cast<GameObject*>(o), "Label"));
  if (name.size() == 4 && name.starts_with("Key") && label.size() == 1 && label[0] == name[3] && label[0] >= '0' &&
      label[0] <= '9') {
    return SDLK_0 + (label[0] - '0');
  }
  return SDLK_UNKNOWN;
}

bool Autoplay::Press(GameObject* o) {
  const SDL_Keycode key = KeyFor(o);
  if (key == SDLK_UNKNOWN) return Tap(o);
  // Keys need no aim, but a player presses one only for a control they see.
  if (!Pressable(o)) return false;
  PressKey(key);
  return true;
}

void Autoplay::SlipAndMend(const std::vector<GameObject*>& choices, GameObject* keys) {
  if (!options_.access || plan_.empty() || KeyFor(plan_.front()) == SDLK_UNKNOWN) return;
  GameObject* del = Child(keys, "KeyDelete");
  for (GameObject* c : choices) {
    if (c != plan_.front() && KeyFor(c) != SDLK_UNKNOWN && del) {
      plan_.insert(plan_.begin(), {c, del});
      return;
    }
  }
}

}  // namespace tv::bot
