#include "base/AccessSettings.h"

#include <SDL_keyboard.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "platform/anim/Animator.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/ui/Image.h"
#include "platform/ui/Input.h"
#include "platform/ui/Text.h"

namespace tv::access {
namespace {

// Small print grows by this much with large text.
constexpr float kLargeTextScale = 1.25f;

AccessOptions& Applied() {
  static AccessOptions options;
  return options;
}

bool Flag(const char* key) {
  // Only 1 turns an option on; anything else stored there is the default.
  return PlayerPrefs::GetInt(key, 0) == 1;
}

}  // namespace

bool Bindable(SDL_Keycode key) {
  if (key == SDLK_UNKNOWN || key == SDLK_TAB || key == SDLK_F3) return false;
  if (key == SDLK_UP || key == SDLK_DOWN || key == SDLK_LEFT || key == SDLK_RIGHT) return false;
  if (key >= SDLK_0 && key <= SDLK_9) return false;
  if (key >= SDLK_KP_1 && key <= SDLK_KP_0) return false;  // the keypad's digits, 1 to 9 then 0
  if (key >= SDLK_LCTRL && key <= SDLK_RGUI) return false;
  if (key == SDLK_CAPSLOCK || key == SDLK_NUMLOCKCLEAR) return false;
  // Only keys SDL knows by name: a stored number of no key is damage.
  const char* name = SDL_GetKeyName(key);
  return name[0] != '\0' && SDL_GetKeyFromName(name) == key;
}

AccessOptions Load() {
  AccessOptions o;
  o.colourBlind = Flag(kColourBlind);
  o.patterns = Flag(kPatterns);
  o.largeText = Flag(kLargeText);
  o.highContrast = Flag(kHighContrast);
  o.reducedMotion = Flag(kReducedMotion);
  for (size_t i = 0; i < o.keys.size(); ++i) {
    const SDL_Keycode stored = PlayerPrefs::GetInt(kKeyNames[i], AccessOptions::kDefaultKeys[i]);
    if (Bindable(stored)) o.keys[i] = stored;
  }
  // Two actions on one key is damage too: the keys go back to their defaults.
  for (size_t i = 0; i < o.keys.size(); ++i) {
    if (std::count(o.keys.begin(), o.keys.end(), o.keys[i]) > 1) o.keys = AccessOptions::kDefaultKeys;
  }
  return o;
}

bool Store(const AccessOptions& o) {
  PlayerPrefs::SetInt(kColourBlind, o.colourBlind ? 1 : 0);
  PlayerPrefs::SetInt(kPatterns, o.patterns ? 1 : 0);
  PlayerPrefs::SetInt(kLargeText, o.largeText ? 1 : 0);
  PlayerPrefs::SetInt(kHighContrast, o.highContrast ? 1 : 0);
  PlayerPrefs::SetInt(kReducedMotion, o.reducedMotion ? 1 : 0);
  for (size_t i = 0; i < o.keys.size(); ++i) PlayerPrefs::SetInt(kKeyNames[i], o.keys[i]);
  return PlayerPrefs::Save();
}

void Apply(const AccessOptions& o) {
  Applied() = o;
  Text::Look look;
  look.smallScale = o.largeText ? kLargeTextScale : 1.0f;
  look.strongContrast = o.highContrast;
  Text::SetLook(look);
  Image::SetStrongContrast(o.highContrast);
  Animator::SetReducedMotion(o.reducedMotion);
  // A chosen key reads as the action's usual key; a usual key that no
  // action has any more does nothing.
  std::vector<std::pair<SDL_Keycode, SDL_Keycode>> map;
  for (size_t i = 0; i < o.keys.size(); ++i) {
    if (o.keys[i] != AccessOptions::kDefaultKeys[i]) map.emplace_back(o.keys[i], AccessOptions::kDefaultKeys[i]);
  }
  for (SDL_Keycode usual : AccessOptions::kDefaultKeys) {
    if (std::find(o.keys.begin(), o.keys.end(), usual) == o.keys.end()) map.emplace_back(usual, SDLK_UNKNOWN);
  }
  Input::SetKeyMap(std::move(map));
}

const AccessOptions& Current() { return Applied(); }

bool Bind(AccessOptions& o, KeyAction action, SDL_Keycode key) {
  if (!Bindable(key)) return false;
  const auto i = static_cast<size_t>(action);
  for (SDL_Keycode& other : o.keys) {
    if (other == key) other = o.keys[i];
  }
  o.keys[i] = key;
  return true;
}

std::string KeyName(SDL_Keycode key) {
  if (key == SDLK_RETURN) return "Enter";
  const char* name = SDL_GetKeyName(key);
  return name && *name ? name : "?";
}

}  // namespace tv::access
