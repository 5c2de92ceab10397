/*
 * Sets a text's words; if the Japanese font doesn't load, the text keeps its current font.
 */
#include "base/MenuText.h"

#include "platform/resources/Resources.h"
#include "platform/ui/Text.h"

namespace tv {

void SetMenuText(Text* text, std::string content, bool japanese) {
  if (!text) return;
  if (japanese) {
    if (auto font = Resources::LoadFont("Fonts/hgp")) text->SetFont(font);
  }
  text->SetText(std::move(content));
}

}  // namespace tv
