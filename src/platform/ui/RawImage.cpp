// RawImage: setters mark the canvas dirty.
#include "platform/ui/RawImage.h"

#include "platform/core/Engine.h"
#include "platform/ui/Texture.h"

namespace tv {

void RawImage::SetTexture(std::shared_ptr<Texture> t) {
  if (t == texture_) return;
  if (t) t->Prefetch();  // decoding while the frame goes on
  texture_ = std::move(t);
  Engine::MarkCanvasDirty();
}

void RawImage::SetUvRect(UvRect r) {
  if (r == uvRect_) return;
  uvRect_ = r;
  Engine::MarkCanvasDirty();
}

void RawImage::SetMaterial(Material m) {
  if (m == material_) return;
  material_ = m;
  Engine::MarkCanvasDirty();
}

}  // namespace tv
