// The language of the engine's own widgets (the simulated house advert). The
// game sets it from its language setting whenever it builds a scene; widgets
// that outlive scene loads compare Revision() to re-word themselves.
#pragma once

#include <string>

namespace tv {

class Text;

namespace UiLanguage {

void SetJapanese(bool japanese);
bool Japanese();
// Grows by one whenever the language changes.
int Revision();
// Sets `text` to `english` or `japanese` by the language, with the font that
// language is drawn in ("Fonts/hgp" for Japanese).
void Word(Text& text, const std::string& english, const std::string& japanese);

}  // namespace UiLanguage
}  // namespace tv
