// Sprite construction with rectangle checks.
#include "platform/ui/Sprite.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/ui/Texture.h"

namespace tv {

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture> texture, PixelRect rect,
                                       Vector2 pivot, std::string name) {
  if (!texture) return nullptr;
  // Both corners are clamped separately, so the overlap is what remains: x = -4 with w = 10 on a
  // 64 pixel wide texture becomes 0 to 6, a width of 6 with a warning.
  int x0 = std::clamp(rect.x, 0, texture->width());
  int y0 = std::clamp(rect.y, 0, texture->height());
  int x1 = std::clamp(rect.x + rect.w, 0, texture->width());
  int y1 = std::clamp(rect.y + rect.h, 0, texture->height());
  if (x1 <= x0 || y1 <= y0) {
    Log::Error("Sprite " + name + ": rectangle outside its picture");
    return nullptr;
  }
  if (x0 != rect.x || y0 != rect.y || x1 - x0 != rect.w || y1 - y0 != rect.h) {
    Log::Warning("Sprite " + name + ": rectangle clipped to its picture");
  }
  // The constructor is private, which rules out make_shared here.
  std::shared_ptr<Sprite> s(new Sprite());
  s->name_ = std::move(name);
  s->texture_ = std::move(texture);
  s->rect_ = {x0, y0, x1 - x0, y1 - y0};
  s->pivot_ = pivot;
  return s;
}

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture> texture, std::string name) {
  if (!texture) return nullptr;
  // The size is read before the texture is moved into the call below, and the null check has to
  // precede both.
  PixelRect r{0, 0, texture->width(), texture->height()};
  return Create(std::move(texture), r, {0.5f, 0.5f}, std::move(name));
}

}  // namespace tv
