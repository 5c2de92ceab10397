// Turns an HTML colour text ("#6AEA2B", "#522100", "red") into a colour.
#pragma once

#include <string_view>

#include "platform/core/Math.h"

namespace tv {

struct StringExtension {
  // "#" with 3, 4, 6 or 8 hex digits (RGB, RGBA, RRGGBB, RRGGBBAA) or an HTML
  // colour name. On failure logs "Unknown color code... <text>" and returns
  // the colour the failed parse leaves: all zero (transparent black).
  static Color ToColor(std::string_view self);
  // Like ToColor, without the warning: whether the text is a colour.
  static bool TryParseHtmlString(std::string_view text, Color& out);
};

}  // namespace tv
