// The names the engine layer shows or files things under: the window title,
// the house advert's logo, the download user agent, the data folder and the
// settings file. The game gives them at start; the engine itself names no game.
#pragma once

#include <string>

namespace tv {

struct AppIdentity {
  std::string name = "Game";        // shown to the player and sent as the user agent
  std::string folderName = "game";  // the default data folder and settings file (NAME.json)
};

void SetAppIdentity(AppIdentity identity);
const AppIdentity& GetAppIdentity();

}  // namespace tv
