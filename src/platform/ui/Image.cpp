// Image: every setter that changes the picture marks the canvas dirty.
#include "platform/ui/Image.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Texture.h"

namespace tv {
namespace {
template <class T>
void Change(T& field, T value) {
  if (field == value) return;
  field = std::move(value);
  Engine::MarkCanvasDirty();
}
}  // namespace

namespace {
bool strong = false;
}  // namespace

void Image::SetStrongContrast(bool on) {
  if (strong == on) return;
  strong = on;
  Engine::MarkCanvasDirty();
}
bool Image::strongContrast() { return strong; }

void Image::SetSprite(std::shared_ptr<Sprite> s) {
  // A picture about to be shown starts decoding now, not at its first draw.
  if (s) s->texture()->Prefetch();
  Change(sprite_, std::move(s));
}
void Image::SetFillAmount(float amount) { Change(fillAmount_, std::clamp(amount, 0.0f, 1.0f)); }
void Image::SetFillMethod(FillMethod m) { Change(fillMethod_, m); }
void Image::SetFillOrigin(int origin) { Change(fillOrigin_, origin); }
void Image::SetFillClockwise(bool clockwise) { Change(fillClockwise_, clockwise); }
void Image::SetPreserveAspect(bool value) { Change(preserveAspect_, value); }
void Image::SetMaterial(Material m) { Change(material_, m); }

}  // namespace tv
