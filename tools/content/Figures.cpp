// Silhouette paths in a unit box (-1 .. 1, y down), scaled on drawing.
#include "Figures.h"

#include <cmath>

namespace tv::content {

namespace {
// Builds the figure silhouettes as cairo paths and paints each in its own colour. DrawFigure
// passes FigurePath to Shadow for the blurred copy, then builds the same path again for the rim
// and the face. FigurePath leaves its path on the context for the caller to stroke or fill. Names,
// colours and switch cases share one index, so a new figure needs the same place in all of them
// and a higher kFigureCount.
const char* kNames[kFigureCount] = {"star", "heart", "moon", "drop",     "leaf",  "bolt",
                                    "cloud", "bell", "key",  "fish", "mushroom", "crown"};
const std::uint32_t kColors[kFigureCount] = {0xFECA57, 0xFF6F61, 0xA29BFE, 0x48DBFB,
                                             0xA3CB38, 0xFF9F43, 0x7FB2FF, 0xF5B700,
                                             0x10AC84, 0xFF7FA8, 0xE8574A, 0x9B6BFF};

void Poly(cairo_t* cr, std::initializer_list<double> xy) {
  auto it = xy.begin();
  cairo_move_to(cr, it[0], it[1]);
  for (size_t i = 2; i + 1 < xy.size(); i += 2) cairo_line_to(cr, it[i], it[i + 1]);
  cairo_close_path(cr);
}

// Without the new sub-path cairo would draw a straight line from the last point to the start of
// the arc.
void Circle(cairo_t* cr, double x, double y, double r) {
  cairo_new_sub_path(cr);
  cairo_arc(cr, x, y, r, 0, 2 * M_PI);
}
// Runs against Circle(), so under cairo's default nonzero rule a hole inside one circle counts 1 -
// 1 = 0 and stays empty.
void Hole(cairo_t* cr, double x, double y, double r) {
  cairo_new_sub_path(cr);
  cairo_arc_negative(cr, x, y, r, 2 * M_PI, 0);
}

void Moon(cairo_t* cr) {
  // The crescent between two circles: the outer arc of A outside B, then B's arc back.
  double ax = 0, ay = 0, ar = 0.92, bx = 0.42, by = -0.28, br = 0.74;
  // Here d is about 0.505, a (from A's centre to the chord) 0.548 and h (half the chord) 0.739, so
  // the circles meet near (0.05, -0.92) and (0.87, 0.31). The square root needs circles that
  // really cross.
  double dx = bx - ax, dy = by - ay, d = std::hypot(dx, dy);
  double a = (ar * ar - br * br + d * d) / (2 * d), h = std::sqrt(ar * ar - a * a);
  double mx = ax + a * dx / d, my = ay + a * dy / d;
  double p1x = mx + h * dy / d, p1y = my - h * dx / d, p2x = mx - h * dy / d, p2y = my + h * dx / d;
  double a1 = std::atan2(p1y - ay, p1x - ax), a2 = std::atan2(p2y - ay, p2x - ax);
  double b1 = std::atan2(p1y - by, p1x - bx), b2 = std::atan2(p2y - by, p2x - bx);
  cairo_new_sub_path(cr);
  // a2 is about 0.34 and a1 about -1.52, so a full turn is added and the arc runs on to 4.76, the
  // long way through the bottom and the left.
  cairo_arc(cr, ax, ay, ar, a2, a1 + (a1 < a2 ? 2 * M_PI : 0));
  // Going backwards from b1 follows B's left side, which lies inside A and hollows out the
  // crescent.
  cairo_arc_negative(cr, bx, by, br, b1, b2);
  cairo_close_path(cr);
}
}  // namespace

// The second modulo brings negative kinds into range: -1 gives (-1 + 12) % 12 = 11, the crown,
// while 12 wraps to the star.
const char* FigureName(int kind) { return kNames[((kind % kFigureCount) + kFigureCount) % kFigureCount]; }
Rgb FigureColor(int kind) { return Hex(kColors[((kind % kFigureCount) + kFigureCount) % kFigureCount]); }

void FigurePath(cairo_t* cr, int kind, double cx, double cy, double size) {
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_scale(cr, size / 2, size / 2);
  switch (((kind % kFigureCount) + kFigureCount) % kFigureCount) {
    case 0:  // star
      cairo_new_sub_path(cr);
      for (int i = 0; i < 10; ++i) {
        double a = -M_PI / 2 + i * M_PI / 5, r = (i % 2) ? 0.45 : 0.98;
        cairo_line_to(cr, r * std::cos(a), r * std::sin(a) + 0.06);
      }
      cairo_close_path(cr);
      break;
    case 1:  // heart
      cairo_move_to(cr, 0, 0.9);
      cairo_curve_to(cr, -0.6, 0.45, -1.0, 0.05, -0.95, -0.35);
      cairo_curve_to(cr, -0.9, -0.85, -0.25, -1.0, 0, -0.55);
      cairo_curve_to(cr, 0.25, -1.0, 0.9, -0.85, 0.95, -0.35);
      cairo_curve_to(cr, 1.0, 0.05, 0.6, 0.45, 0, 0.9);
      cairo_close_path(cr);
      break;
    case 2: Moon(cr); break;
    case 3:  // drop
      cairo_move_to(cr, 0, -1);
      cairo_curve_to(cr, 0.2, -0.6, 0.68, -0.2, 0.68, 0.3);
      cairo_arc(cr, 0, 0.3, 0.68, 0, M_PI);
      cairo_curve_to(cr, -0.68, -0.2, -0.2, -0.6, 0, -1);
      cairo_close_path(cr);
      break;
    case 4:  // leaf with its stem
      cairo_move_to(cr, -0.7, 0.7);
      cairo_curve_to(cr, -0.85, -0.3, 0.0, -0.9, 0.9, -0.9);
      cairo_curve_to(cr, 0.9, 0.0, 0.3, 0.85, -0.7, 0.7);
      cairo_close_path(cr);
      Poly(cr, {-0.72, 0.58, -0.58, 0.72, -0.9, 1.0, -1.0, 0.9});
      break;
    case 5:  // bolt
      Poly(cr, {0.22, -1.0, -0.58, 0.16, -0.06, 0.16, -0.26, 1.0, 0.62, -0.24, 0.1, -0.24, 0.42,
                -1.0});
      break;
    case 6:  // cloud: circles and a base, unioned by the nonzero rule
      Circle(cr, -0.5, 0.12, 0.4);
      Circle(cr, 0.02, -0.18, 0.52);
      Circle(cr, 0.52, 0.1, 0.38);
      cairo_new_sub_path(cr);
      cairo_rectangle(cr, -0.5, 0.1, 1.02, 0.42);
      break;
    case 7:  // bell
      // A narrow waist and a wide rim keep it apart from the drop.
      cairo_move_to(cr, -0.8, 0.48);
      cairo_curve_to(cr, -0.45, 0.3, -0.56, -0.78, 0, -0.78);
      cairo_curve_to(cr, 0.56, -0.78, 0.45, 0.3, 0.8, 0.48);
      cairo_close_path(cr);
      cairo_new_sub_path(cr);
      cairo_rectangle(cr, -0.98, 0.42, 1.96, 0.22);
      Circle(cr, 0, 0.8, 0.17);
      Circle(cr, 0, -0.86, 0.13);
      break;
    case 8:  // key
      Circle(cr, -0.5, 0, 0.44);
      Hole(cr, -0.5, 0, 0.18);
      cairo_new_sub_path(cr);
      cairo_rectangle(cr, -0.12, -0.12, 1.08, 0.24);
      cairo_new_sub_path(cr);
      cairo_rectangle(cr, 0.56, 0.08, 0.16, 0.32);
      cairo_new_sub_path(cr);
      cairo_rectangle(cr, 0.8, 0.08, 0.16, 0.22);
      break;
    case 9:  // fish
      cairo_new_sub_path(cr);
      // The inner scale turns a unit circle into an ellipse and must be undone before the tail,
      // whose points are in the unit box. The tail starts at x 0.36, inside the body's end at
      // 0.52, so the two join.
      cairo_save(cr);
      cairo_translate(cr, -0.18, 0);
      cairo_scale(cr, 0.7, 0.46);
      cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
      cairo_restore(cr);
      Poly(cr, {0.36, 0, 0.98, -0.5, 0.86, 0, 0.98, 0.5});
      Hole(cr, -0.5, -0.08, 0.09);
      break;
    case 10:  // mushroom
      cairo_move_to(cr, -0.95, 0.05);
      cairo_curve_to(cr, -0.95, -0.6, -0.5, -0.85, 0, -0.85);
      cairo_curve_to(cr, 0.5, -0.85, 0.95, -0.6, 0.95, 0.05);
      cairo_close_path(cr);
      cairo_new_sub_path(cr);
      cairo_move_to(cr, -0.32, 0.0);
      cairo_line_to(cr, 0.32, 0.0);
      cairo_curve_to(cr, 0.36, 0.4, 0.4, 0.9, 0.0, 0.9);
      cairo_curve_to(cr, -0.4, 0.9, -0.36, 0.4, -0.32, 0.0);
      cairo_close_path(cr);
      break;
    default:  // crown
      Poly(cr, {-0.86, 0.62, 0.86, 0.62, 0.92, -0.42, 0.45, 0.02, 0, -0.62, -0.45, 0.02, -0.92,
                -0.42});
      Circle(cr, -0.92, -0.5, 0.13);
      Circle(cr, 0, -0.72, 0.13);
      Circle(cr, 0.92, -0.5, 0.13);
      break;
  }
  // Points are transformed as they are added and the path is not part of the saved state, so the
  // path survives this restore while the scale goes. A later line width is then in the caller's
  // units.
  cairo_restore(cr);
}

void DrawFigure(cairo_t* cr, int surfW, int surfH, int kind, double cx, double cy, double size,
                bool shadow) {
  Rgb c = FigureColor(kind);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  if (shadow)
    Shadow(cr, surfW, surfH, [&](cairo_t* s) { FigurePath(s, kind, cx, cy, size); },
           size * 0.04, size * 0.08, 0.25);
  // Drops any path still on the context, which would otherwise be stroked and filled along with
  // the figure.
  cairo_new_path(cr);
  FigurePath(cr, kind, cx, cy, size);
  // Rounded edge in a darker tone, then the lit face over it.
  SetColor(cr, Shade(c, 0.72));
  cairo_set_line_width(cr, size * 0.05);
  // Half of the stroke lies inside the outline and is covered by the fill: at size 200 a width of
  // 10 shows as a rim of 5. Stroking first also hides the lines where the cloud's circles cross.
  cairo_stroke_preserve(cr);
  cairo_pattern_t* g = cairo_pattern_create_linear(0, cy - size / 2, 0, cy + size / 2);
  Rgb top = Shade(c, 1.25);
  cairo_pattern_add_color_stop_rgb(g, 0, top.r, top.g, top.b);
  cairo_pattern_add_color_stop_rgb(g, 1, c.r, c.g, c.b);
  cairo_set_source(cr, g);
  cairo_fill(cr);
  cairo_pattern_destroy(g);
}

}  // namespace tv::content
