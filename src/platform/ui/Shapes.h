// Plain shapes drawn by code for charts and markers: a round dot sprite
// (white, so an Image's colour tints it) and a straight line between two
// points made from an Image turned along it.
#pragma once

#include <memory>

#include "platform/core/Math.h"

namespace tv {

class Image;
class Sprite;

namespace shapes {

// A white disc with soft edges, made once and shared.
std::shared_ptr<Sprite> Dot();
// Places `image` (a plain rectangle) as a line of `width` units from `a` to
// `b`, in its parent's units.
void Line(Image& image, Vector2 a, Vector2 b, float width);

}  // namespace shapes
}  // namespace tv
