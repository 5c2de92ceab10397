// SpriteRenderer: setters mark the canvas dirty.
#include "platform/ui/SpriteRenderer.h"

#include "platform/core/Engine.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Texture.h"

namespace tv {

void SpriteRenderer::SetSprite(std::shared_ptr<Sprite> s) {
  if (s == sprite_) return;
  if (s) s->texture()->Prefetch();  // decoding while the frame goes on
  sprite_ = std::move(s);
  Engine::MarkCanvasDirty();
}

void SpriteRenderer::SetSortingOrder(int order) {
  if (order == sortingOrder_) return;
  sortingOrder_ = order;
  Engine::MarkCanvasDirty();
}

}  // namespace tv
