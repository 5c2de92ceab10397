// The few things only the browser build does, called from #ifdef __EMSCRIPTEN__
// blocks at the engine's edges (defined in Web.cpp, built for the browser only).
#pragma once

namespace tv {
class Runner;
}

namespace tv::web {

// Copies the data folder to IndexedDB. Syncs never overlap: one asked for
// while another runs starts when it ends. The page counts a save as done only
// once its sync has finished (Module.tolvaneSaves, the "saved" console line).
void PersistData();

// A new tab (or window) at the address, with no way back to this page.
void OpenUrl(const char* url);

// The Japanese font is packed cut down to the characters the game itself
// shows, which keeps the first load small. The first time a text needs a
// character that only the whole font has (a player's name, say), the whole
// font is fetched from `url` and replaces the cut one; `coverageFile` lists
// the whole font's characters as hexadecimal ranges ("4e00-4e05"), one a line.
void UseWholeFontOnDemand(const char* coverageFile, const char* url);

// A phone's keyboard for the text fields (KeyboardWeb.cpp, web/keyboard.js):
// a tap on a field focuses a hidden page input laid over it, whose typing and
// IME composition reach the field; the input lets go when the field closes.
// Mouse and desktop keys go through SDL as before.
void UsePhoneKeyboard(Runner& runner);

}  // namespace tv::web
