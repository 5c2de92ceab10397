// Parses HTML colour texts for every layer: the rich-text markup and the
// game's colour helper read colours the same way.
#pragma once

#include <string_view>

#include "platform/core/Math.h"

namespace tv {

// "#" with 3, 4, 6 or 8 hex digits (RGB, RGBA, RRGGBB, RRGGBBAA; alpha 1 unless
// given) or an HTML colour name, any case. False, `out` untouched, otherwise.
bool ParseHtmlColor(std::string_view text, Color& out);

}  // namespace tv
