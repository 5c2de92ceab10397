// Shape families. Bundles 0 and 1 are shown upright, so an absolute position
// or direction may tell variants apart. Bundles 2 and 3 may be shown turned,
// so there the variants differ only in ways a turn keeps: the body's
// handedness (mirrored or not) and where a dot sits relative to the body's
// corners. A family whose variants come out too alike is drawn again.
#include "Shapes.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

namespace tv::content {

namespace {

struct Pt {
  double x, y;
};

struct Family {
  int level = 0;
  int kind = 0;        // style within the level
  Rgb colour;
  std::vector<Pt> body;  // unit polygon (levels 2, 3)
  int dotA = 0, dotB = 0;  // body corners the dot may sit by
  double stripe = 0;       // angle of the fixed stripe
};

Rgb Detail() { return pal::kCream; }

void Polygon(cairo_t* cr, const std::vector<Pt>& p) {
  cairo_new_sub_path(cr);
  for (auto& q : p) cairo_line_to(cr, q.x, q.y);
  cairo_close_path(cr);
}

std::vector<Pt> Regular(int n, double r, double turn) {
  std::vector<Pt> p;
  for (int i = 0; i < n; ++i) {
    double a = turn + i * 2 * M_PI / n;
    p.push_back({r * std::cos(a), r * std::sin(a)});
  }
  return p;
}

// The body path of the upright levels: a symmetric candy shape.
void SymmetricBody(cairo_t* cr, int kind) {
  switch (kind % 5) {
    case 0: cairo_new_sub_path(cr); cairo_arc(cr, 0, 0, 0.86, 0, 2 * M_PI); break;
    case 1: RoundedRect(cr, -0.8, -0.8, 1.6, 1.6, 0.3); break;
    case 2: Polygon(cr, Regular(6, 0.9, 0)); break;
    case 3: Polygon(cr, Regular(8, 0.88, M_PI / 8)); break;
    default: Polygon(cr, Regular(4, 0.95, M_PI / 4 + M_PI / 4)); break;
  }
}

// Body with one corner left sharp (the "moved corner" of level 1).
void CorneredBody(cairo_t* cr, int sharp) {
  const double e = 0.8, r = 0.34;
  Pt corners[4] = {{-e, -e}, {e, -e}, {e, e}, {-e, e}};
  double start[4] = {M_PI, 1.5 * M_PI, 0, 0.5 * M_PI};
  cairo_new_sub_path(cr);
  for (int i = 0; i < 4; ++i) {
    if (i == sharp) {
      // Pulled out a little as well as sharp, so the change shows at a glance.
      cairo_line_to(cr, corners[i].x * 1.12, corners[i].y * 1.12);
    } else {
      double cx = corners[i].x - (corners[i].x > 0 ? r : -r), cy = corners[i].y - (corners[i].y > 0 ? r : -r);
      cairo_arc(cr, cx, cy, r, start[i], start[i] + M_PI / 2);
    }
  }
  cairo_close_path(cr);
}

void Triangle(cairo_t* cr, double cx, double cy, double r, double dir) {
  cairo_new_sub_path(cr);
  for (int i = 0; i < 3; ++i) {
    double a = dir + i * 2 * M_PI / 3;
    cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
  }
  cairo_close_path(cr);
}

void Dot(cairo_t* cr, double x, double y, double r) {
  cairo_new_sub_path(cr);
  cairo_arc(cr, x, y, r, 0, 2 * M_PI);
}

// An L of two bars, turned by quarter turns.
void Ell(cairo_t* cr, int turns) {
  cairo_save(cr);
  cairo_rotate(cr, turns * M_PI / 2);
  RoundedRect(cr, -0.36, -0.42, 0.22, 0.8, 0.1);
  RoundedRect(cr, -0.36, 0.16, 0.68, 0.22, 0.1);
  cairo_restore(cr);
}

Pt Centroid(const std::vector<Pt>& p) {
  Pt c{0, 0};
  for (auto& q : p) c.x += q.x, c.y += q.y;
  return {c.x / p.size(), c.y / p.size()};
}

Family MakeFamily(int level, int index, Rng& rng) {
  Family f;
  f.level = level;
  f.kind = index;
  f.colour = pal::Candy((index * 3 + level) % 10);
  if (level >= 2) {
    // An irregular body: corners at uneven angles and distances. Level 3 keeps
    // them closer to regular, so its handedness is harder to see.
    int n = level == 2 ? rng.Int(5, 7) : rng.Int(6, 8);
    double jitterR = level == 2 ? 0.3 : 0.2, jitterA = level == 2 ? 0.5 : 0.32;
    for (int i = 0; i < n; ++i) {
      double a = (i + rng.Range(-jitterA, jitterA)) * 2 * M_PI / n;
      double r = 0.9 - rng.Range(0, jitterR);
      f.body.push_back({r * std::cos(a), r * std::sin(a)});
    }
    Pt c = Centroid(f.body);
    for (auto& q : f.body) q.x -= c.x, q.y -= c.y;
    f.dotA = rng.Int(0, n);
    f.dotB = (f.dotA + (level == 2 ? 2 : 1)) % n;
    f.stripe = rng.Range(0, M_PI);
  }
  return f;
}

// Draws variant v of a family into a box of `size` pixels.
void DrawVariant(cairo_t* cr, int surf, const Family& f, int v, bool shadow) {
  double size = surf;
  auto bodyPath = [&](cairo_t* c) {
    cairo_save(c);
    cairo_translate(c, size / 2, size / 2);
    cairo_scale(c, size * 0.42, size * 0.42);
    if (f.level == 0) {
      SymmetricBody(c, f.kind);
    } else if (f.level == 1) {
      if (f.kind % 2 == 0) CorneredBody(c, v);
      else SymmetricBody(c, f.kind / 2 % 2 == 0 ? 0 : 3);
    } else {
      if (v % 2) cairo_scale(c, -1, 1);
      Polygon(c, f.body);
    }
    cairo_restore(c);
  };
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  if (shadow) Shadow(cr, surf, surf, bodyPath, size * 0.025, size * 0.05, 0.25);
  cairo_new_path(cr);
  bodyPath(cr);
  SetColor(cr, Shade(f.colour, 0.74));
  cairo_set_line_width(cr, size * (f.level >= 2 ? 0.06 : 0.035));  // wide joins round the corners
  cairo_stroke_preserve(cr);
  cairo_pattern_t* g = cairo_pattern_create_linear(0, size * 0.1, 0, size * 0.9);
  Rgb top = Shade(f.colour, 1.2);
  cairo_pattern_add_color_stop_rgb(g, 0, top.r, top.g, top.b);
  cairo_pattern_add_color_stop_rgb(g, 1, f.colour.r, f.colour.g, f.colour.b);
  cairo_set_source(cr, g);
  cairo_fill(cr);
  cairo_pattern_destroy(g);
  // Details, in the body's own frame.
  cairo_save(cr);
  cairo_translate(cr, size / 2, size / 2);
  cairo_scale(cr, size * 0.42, size * 0.42);
  SetColor(cr, Detail());
  const double dirs[4] = {-M_PI / 2, 0, M_PI / 2, M_PI};
  const Pt quads[4] = {{-0.38, -0.38}, {0.38, -0.38}, {0.38, 0.38}, {-0.38, 0.38}};
  if (f.level == 0) {
    if (f.kind % 2 == 0) {  // a turned arrowhead
      Triangle(cr, 0, 0, 0.42, dirs[v]);
      cairo_fill(cr);
    } else {  // a dot moved round the quadrants, a ring fixed in the middle
      Dot(cr, quads[v].x, quads[v].y, 0.2);
      cairo_fill(cr);
      cairo_set_line_width(cr, 0.1);
      cairo_arc(cr, 0, 0, 0.2, 0, 2 * M_PI);
      cairo_stroke(cr);
    }
  } else if (f.level == 1) {
    if (f.kind % 2 == 0) {  // corner changes; a fixed stripe and dot
      RoundedRect(cr, -0.5, -0.09, 1.0, 0.18, 0.09);
      cairo_fill(cr);
      Dot(cr, 0, -0.42, 0.12);
      cairo_fill(cr);
    } else {  // an L turned by quarter turns, with a fixed small dot
      Ell(cr, v);
      cairo_fill(cr);
      Dot(cr, 0.5, -0.5, 0.1);
      cairo_fill(cr);
    }
  } else {
    if (v % 2) cairo_scale(cr, -1, 1);  // details follow the body's handedness
    const std::vector<Pt>& b = f.body;
    Pt corner = b[(v / 2) ? f.dotB : f.dotA];
    Dot(cr, corner.x * 0.64, corner.y * 0.64, f.level == 2 ? 0.15 : 0.11);
    cairo_fill(cr);
    cairo_save(cr);
    cairo_rotate(cr, f.stripe);
    RoundedRect(cr, -0.26, -0.06, 0.52, 0.12, 0.06);
    cairo_restore(cr);
    cairo_fill(cr);
    if (f.level == 3) {  // extra shared decoration to remember past
      cairo_set_line_width(cr, 0.06);
      cairo_arc(cr, 0, 0, 0.5, 0, 2 * M_PI);
      SetColor(cr, Rgb{1, 0.965, 0.9, 0.55});
      cairo_stroke(cr);
    }
  }
  cairo_restore(cr);
}

// Share of pixels that differ clearly between two small renders, optionally
// turned: a dot in another place counts as much as a mirrored outline.
double Difference(const Family& f, int a, int b, int quarterTurns) {
  constexpr int n = 64;
  Surface sa(n, n), sb(n, n);
  DrawVariant(sa.cr, n, f, a, false);
  cairo_translate(sb.cr, n / 2.0, n / 2.0);
  cairo_rotate(sb.cr, quarterTurns * M_PI / 2);
  cairo_translate(sb.cr, -n / 2.0, -n / 2.0);
  DrawVariant(sb.cr, n, f, b, false);
  cairo_surface_flush(sa.s);
  cairo_surface_flush(sb.s);
  const auto* pa = cairo_image_surface_get_data(sa.s);
  const auto* pb = cairo_image_surface_get_data(sb.s);
  int stride = cairo_image_surface_get_stride(sa.s);
  int differ = 0;
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      int most = 0;
      for (int c = 0; c < 4; ++c)
        most = std::max(most, std::abs(pa[y * stride + x * 4 + c] - pb[y * stride + x * 4 + c]));
      differ += most > 64;
    }
  return static_cast<double>(differ) / (n * n);
}

double MinDifference(const Family& f, bool turned) {
  double best = 1;
  for (int a = 0; a < 4; ++a)
    for (int b = 0; b < 4; ++b) {
      if (a == b && !turned) continue;
      for (int t = (a == b ? 1 : 0); t < (turned ? 4 : 1); ++t) best = std::min(best, Difference(f, a, b, t));
    }
  return best;
}

// Alike enough to be a test, distinct enough to be fair.
constexpr double kMinDifference = 0.008;

Family FamilyFor(int level, int index, std::uint64_t seed) {
  Rng rng(HashName("shape" + std::to_string(level) + "/" + std::to_string(index), seed));
  Family best = MakeFamily(level, index, rng);
  if (level < 2) return best;
  double bestScore = MinDifference(best, true);
  for (int tries = 0; tries < 20 && bestScore < kMinDifference; ++tries) {
    Family f = MakeFamily(level, index, rng);
    double score = MinDifference(f, true);
    if (score > bestScore) best = f, bestScore = score;
  }
  return best;
}

}  // namespace

double MinVariantDifference(int level, int family, std::uint64_t seed, bool turned) {
  Family f = FamilyFor(level, family, seed);
  return MinDifference(f, turned);
}

void BuildShapeBundle(Job& job, int level) {
  std::uint64_t seed = job.rng.Next();
  for (int i = 0; i < kShapeFamilies; ++i) {
    Family f = FamilyFor(level, i, seed);
    std::vector<Sprite> v;
    for (int k = 0; k < 4; ++k) {
      auto s = std::make_unique<Surface>(kShapeSize, kShapeSize);
      DrawVariant(s->cr, kShapeSize, f, k, true);
      v.push_back({std::to_string(k), std::move(s)});
    }
    AddSheet(job, std::to_string(i), v);
  }
}

}  // namespace tv::content
