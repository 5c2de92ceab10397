// SpriteRenderer: setters mark the canvas dirty.
#include "platform/ui/SpriteRenderer.h"

#include "platform/core/Engine.h"

namespace tv {

void SpriteRenderer::SetSprite(std::shared_ptr<Sprite> s) {
  if (s == sprite_) return;
  sprite_ = std::move(s);
  Engine::MarkCanvasDirty();
}

void SpriteRenderer::SetSortingOrder(int order) {
  if (order == sortingOrder_) return;
  sortingOrder_ = order;
  Engine::MarkCanvasDirty();
}

}  // namespace tv
