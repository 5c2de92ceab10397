/*
 * Keeps one language flag and a counter of its changes, and words a Text by that flag.
 */
#include "platform/ui/UiLanguage.h"

#include "platform/ui/Font.h"
#include "platform/ui/Text.h"

namespace tv::UiLanguage {
namespace {

bool g_japanese = false;
int g_revision = 0;

}  // namespace

void SetJapanese(bool japanese) {
  if (japanese == g_japanese) return;
  g_japanese = japanese;
  ++g_revision;
}

bool Japanese() { return g_japanese; }

int Revision() { return g_revision; }

void Word(Text& text, const std::string& english, const std::string& japanese) {
  if (g_japanese) {
    // If this font does not load, the text keeps its present font but still gets the Japanese
    // words.
    if (auto font = Font::Load("Fonts/hgp")) text.SetFont(font);
    text.SetText(japanese);
  } else {
    text.SetFont(Font::Default());
    text.SetText(english);
  }
}

}  // namespace tv::UiLanguage
