// The "ui" bundle's sheets and the built-in resource pictures.
#pragma once

#include "Pack.h"

namespace tv::content {

inline constexpr int kPlayerPictures = 12;

void BuildUi(Job& ui);
// texture/Geometry/<n>, texture/buttons2/<n>, prefabs/RateUsButton.
void BuildUiResources(Job& resources);

// Shared with the thumbnails: a white rounded symbol of a title-menu icon.
void IconGlyph(cairo_t* cr, const std::string& icon, double cx, double cy, double size);
// A candy cell look (also the built-in "texture/buttons2" pictures).
SurfacePtr CellLook(int colour, int size);

}  // namespace tv::content
