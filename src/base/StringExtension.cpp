#include "base/StringExtension.h"

#include <string>

#include "platform/core/HtmlColor.h"
#include "platform/core/Log.h"

namespace tv {

bool StringExtension::TryParseHtmlString(std::string_view text, Color& out) { return ParseHtmlColor(text, out); }

Color StringExtension::ToColor(std::string_view self) {
  // A failed parse leaves the zeroed colour it started from.
  Color color = Color::Clear();
  if (!TryParseHtmlString(self, color)) {
    color = Color::Clear();
    Log::Warning("Unknown color code... " + std::string(self));
  }
  return color;
}

}  // namespace tv
