/*
 * Draws a disc into a pixel surface once and hands out the same sprite afterwards, and turns an
 * existing image into a line by setting its centre, length and angle.
 */
#include "platform/ui/Shapes.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Texture.h"

namespace tv::shapes {

std::shared_ptr<Sprite> Dot() {
  static const std::shared_ptr<Sprite> dot = [] {
    constexpr int kSide = 64;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, kSide, kSide, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return std::shared_ptr<Sprite>();
    const float r = kSide / 2.0f;
    for (int y = 0; y < kSide; ++y) {
      auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
      for (int x = 0; x < kSide; ++x) {
        // Coverage of the pixel by the disc, over about one pixel of edge.
        float d = std::hypot(static_cast<float>(x) + 0.5f - r, static_cast<float>(y) + 0.5f - r);
        // Full inside, fading over the last pixel: with r = 32, a pixel centre 31.5 away gets 0.5,
        // stored as alpha 128.
        float a = std::clamp(r - d, 0.0f, 1.0f);
        row[x] = SDL_MapRGBA(s->format, 255, 255, 255, static_cast<Uint8>(std::lround(a * 255)));
      }
    }
    return Sprite::Create(Texture::FromSurface(s, "shapes/dot"), "dot");
  }();
  return dot;
}

void Line(Image& image, Vector2 a, Vector2 b, float width) {
  const float dx = b.x - a.x, dy = b.y - a.y;
  RectTransform& t = image.gameObject()->transform();
  // The midpoint is right only for a centred pivot, and the length only for equal anchors. From
  // (0, 0) to (30, 40) gives centre (15, 20), length 50 and about 53 degrees.
  t.SetLocalPosition({(a.x + b.x) / 2, (a.y + b.y) / 2, 0});
  t.SetSizeDelta({std::hypot(dx, dy), width});
  t.SetRotation(std::atan2(dy, dx) * 180.0f / 3.14159265f);
}

}  // namespace tv::shapes
