// The picture-mode figures: simple filled silhouettes that read by outline
// alone (star, heart, moon ...), each with its own colour.
#pragma once

#include <string>

#include "Draw.h"

namespace tv::content {

inline constexpr int kFigureCount = 12;
const char* FigureName(int kind);
Rgb FigureColor(int kind);
// Adds the figure's path, fitted to a box of `size` centred on (cx, cy).
void FigurePath(cairo_t* cr, int kind, double cx, double cy, double size);
// A finished figure: soft shadow, lit fill, darker edge.
void DrawFigure(cairo_t* cr, int surfW, int surfH, int kind, double cx, double cy, double size,
                bool shadow = true);

}  // namespace tv::content
