// The player's accessibility options, kept in the stored settings beside the
// older keys: the colour-blind palette, patterns on meaningful colours, large
// text, strong contrast, reduced motion and the keys chosen for the four
// key actions. A missing, unknown or damaged value reads as its default, and
// with every option at its default the game looks and plays as it always has.
#pragma once

#include <SDL_keycode.h>

#include <array>
#include <string>

namespace tv {

enum class KeyAction { Confirm, Delete, Next, Back };

struct AccessOptions {
  static constexpr int kActions = 4;
  static constexpr std::array<SDL_Keycode, kActions> kDefaultKeys{SDLK_RETURN, SDLK_BACKSPACE, SDLK_SPACE,
                                                                 SDLK_ESCAPE};

  bool colourBlind = false;
  bool patterns = false;
  bool largeText = false;
  bool highContrast = false;
  bool reducedMotion = false;
  std::array<SDL_Keycode, kActions> keys = kDefaultKeys;

  SDL_Keycode Key(KeyAction a) const { return keys[static_cast<size_t>(a)]; }
  friend bool operator==(const AccessOptions&, const AccessOptions&) = default;
};

namespace access {

// Stored-settings keys.
inline constexpr const char* kColourBlind = "ColourBlind";
inline constexpr const char* kPatterns = "Patterns";
inline constexpr const char* kLargeText = "LargeText";
inline constexpr const char* kHighContrast = "HighContrast";
inline constexpr const char* kReducedMotion = "ReducedMotion";
inline constexpr std::array<const char*, AccessOptions::kActions> kKeyNames{"KeyConfirm", "KeyDelete", "KeyNext",
                                                                            "KeyBack"};

// Reads the options from the stored settings.
AccessOptions Load();
// Writes them to the stored settings (and flushes); false when the write failed.
bool Store(const AccessOptions& options);
// Makes them the game's: text look, motion and the key map.
void Apply(const AccessOptions& options);
// The options applied last.
const AccessOptions& Current();

// Keys that may take an action: not the navigation keys (Tab, arrows), the
// digit keys a level uses, the console key, modifiers or unknown keys.
bool Bindable(SDL_Keycode key);
// Gives `action` the key; an action that had it takes the action's old key,
// so no key does two things. False (and nothing changes) for a key that
// cannot be bound.
bool Bind(AccessOptions& options, KeyAction action, SDL_Keycode key);
// The key's name as the settings show it.
std::string KeyName(SDL_Keycode key);

}  // namespace access
}  // namespace tv
