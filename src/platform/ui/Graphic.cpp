/*
 * Stores a tint and marks the canvas dirty only when it differs.
 */
#include "platform/ui/Graphic.h"

#include "platform/core/Engine.h"

namespace tv {

void Graphic::SetColor(Color c) {
  if (c == color_) return;
  color_ = c;
  Engine::MarkCanvasDirty();
}

}  // namespace tv
