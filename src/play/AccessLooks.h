// What the accessibility options change in a level's looks: the candy
// palette of marked and lit cells (the design's, or one that stays apart
// under the common colour-vision deficiencies), a marker on those cells and
// stripes on the hurrying gauge (patterns), and the gauge's and corrections'
// colours. With the options off every look is the game's usual one.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace tv {

class Sprite;

namespace looks {

// The ten candy colours of the design (cells and keys, in order) and the
// colour-blind palette that takes their place.
const std::array<Color, 10>& Palette(bool colourBlind);

// The gauge by stage: 0 time enough (green), 1 hurry (yellow), 2 last
// seconds (red).
Color Gauge(int stage);
// Stripes over the gauge at stages 1 and 2 with patterns on; else none.
std::shared_ptr<Sprite> GaugePattern(int stage);
// The right answer shown where an entry was wrong.
Color Corrected();
// The name of the verdict badge among the ui parts: the design's check and
// cross, or a pair that stays apart with the colour-blind palette.
std::string Verdict(bool right);

// The looks of marked and lit cells: `bundle` itself with the colour-blind
// palette and patterns off; else cells drawn in the palette in use, each
// with a round marker when patterns are on.
std::vector<std::shared_ptr<Sprite>> Cells(const std::vector<std::shared_ptr<Sprite>>& bundle);
// Whether the cells are drawn by Cells rather than the bundle's.
bool DrawnCells();

}  // namespace looks
}  // namespace tv
