// Texts the menus build in the player's language: Japanese ones switch the
// text to the Japanese font, "Fonts/hgp".
#pragma once

#include <string>

namespace tv {

class Text;

// Sets `text` (if any); with `japanese`, also the Japanese font.
void SetMenuText(Text* text, std::string content, bool japanese);

}  // namespace tv
