// Backgrounds: a soft two-colour gradient with large blurred shapes at low
// contrast. The shapes are drawn small, blurred and scaled up, which is both
// cheap and as soft as a wide blur; a calm picture keeps digits readable.
#include "Backgrounds.h"

#include <cmath>
#include <string>

namespace tv::content {

namespace {
constexpr int kW = 1080, kH = 1920, kSmall = 6;  // shapes drawn at 1/6 size

void ShapePath(cairo_t* cr, int kind, double x, double y, double r, double turn) {
  cairo_save(cr);
  cairo_translate(cr, x, y);
  cairo_rotate(cr, turn);
  cairo_new_sub_path(cr);
  switch (kind % 5) {
    case 0: cairo_arc(cr, 0, 0, r, 0, 2 * M_PI); break;
    case 1: RoundedRect(cr, -r, -r, 2 * r, 2 * r, r * 0.36); break;
    case 2:
      for (int i = 0; i < 3; ++i) {
        double a = -M_PI / 2 + i * 2 * M_PI / 3;
        cairo_line_to(cr, r * 1.15 * std::cos(a), r * 1.15 * std::sin(a));
      }
      cairo_close_path(cr);
      break;
    case 3:  // ring
      cairo_arc(cr, 0, 0, r, 0, 2 * M_PI);
      cairo_new_sub_path(cr);
      cairo_arc_negative(cr, 0, 0, r * 0.62, 2 * M_PI, 0);
      break;
    default:  // hexagon
      for (int i = 0; i < 6; ++i) {
        double a = i * M_PI / 3;
        cairo_line_to(cr, r * std::cos(a), r * std::sin(a));
      }
      cairo_close_path(cr);
      break;
  }
  cairo_restore(cr);
}

struct Look {
  Rgb top, bottom, light, deep;
  int shapes;
  double lightAlpha, deepAlpha;
};

// Paints gradient and shapes on a small surface, then scales it to full size.
void Paint(Surface& out, const Look& look, Rng& rng, int kindBase) {
  int sw = kW / kSmall, sh = kH / kSmall;
  Surface small(sw, sh);
  cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, sh);  // vertical: rows repeat, which packs small
  cairo_pattern_add_color_stop_rgb(g, 0, look.top.r, look.top.g, look.top.b);
  cairo_pattern_add_color_stop_rgb(g, 1, look.bottom.r, look.bottom.g, look.bottom.b);
  cairo_set_source(small.cr, g);
  cairo_paint(small.cr);
  cairo_pattern_destroy(g);
  for (int i = 0; i < look.shapes; ++i) {
    // Spread the shapes over the height so none sits alone on one side.
    double y = (i + rng.Range(0.1, 0.9)) * sh / look.shapes;
    double x = rng.Range(-0.1, 1.1) * sw, r = rng.Range(0.13, 0.3) * sw;
    bool light = (i % 3) != 2;
    Rgb c = light ? look.light : look.deep;
    c.a = light ? look.lightAlpha : look.deepAlpha;
    SetColor(small.cr, c);
    ShapePath(small.cr, kindBase + rng.Int(0, 3), x, y, r, rng.Range(0, M_PI));
    cairo_fill(small.cr);
  }
  Blur(small.s, 5);
  cairo_save(out.cr);
  cairo_scale(out.cr, double(kW) / sw, double(kH) / sh);
  cairo_set_source_surface(out.cr, small.s, 0, 0);
  cairo_pattern_set_filter(cairo_get_source(out.cr), CAIRO_FILTER_BILINEAR);
  cairo_pattern_set_extend(cairo_get_source(out.cr), CAIRO_EXTEND_PAD);
  cairo_paint(out.cr);
  cairo_restore(out.cr);
}
}  // namespace

bool BandHasOverlay(int band) { return band % 5 == 4; }

void BuildLevelBackgrounds(Job& bg) {
  for (int band = 0; band < kLevelBackgrounds; ++band) {
    // One hue family per band, walking once round the wheel from sky blue.
    double hue = 200 + band * 18.0;
    Look look{FromHsv(hue, 0.20, 0.98), FromHsv(hue + 28, 0.30, 0.94), Rgb{1, 1, 1},
              FromHsv(hue + 10, 0.45, 0.80), 5 + band % 3, 0.30, 0.10};
    Surface img(kW, kH, CAIRO_FORMAT_RGB24);
    Paint(img, look, bg.rng, band);
    AddPicture(bg, std::to_string(band) + ".png", img);
  }
}

void BuildOpeningBackground(Job& resources) {
  // Sky into periwinkle: the first band's family, a little brighter.
  Look look{Hex(0xDDF4FF), Hex(0xD6DCFF), Rgb{1, 1, 1}, Hex(0x8FA8FF), 6, 0.35, 0.10};
  Surface img(kW, kH, CAIRO_FORMAT_RGB24);
  Paint(img, look, resources.rng, 1);
  AddPicture(resources, "texture/ui/opening_bg", img);
}

void BuildChallengeBackgrounds(Job& challenge) {
  // Deep indigo, magenta and gold: darker and more dramatic than the levels.
  const Look looks[kChallengeBackgrounds] = {
      {Hex(0x1E1B4B), Hex(0x4338CA), Hex(0x8FA8FF), Hex(0x0B0A2A), 7, 0.22, 0.30},
      {Hex(0x4A0D3A), Hex(0xB0246E), Hex(0xFF8AC8), Hex(0x240318), 7, 0.20, 0.30},
      {Hex(0x3D2606), Hex(0xA8700E), Hex(0xFFD36A), Hex(0x1F1203), 7, 0.22, 0.30}};
  for (int r = 0; r < kChallengeBackgrounds; ++r) {
    Surface img(kW, kH, CAIRO_FORMAT_RGB24);
    Paint(img, looks[r], challenge.rng, r * 2);
    AddPicture(challenge, std::to_string(r) + ".png", img);
  }
}

namespace {
// A particle for an overlay: soft bubble, petal, sparkle or snowflake-like dot.
void Particle(Surface& p, int kind, Rgb tint) {
  double c = p.w / 2.0, r = p.w * 0.42;
  cairo_t* cr = p.cr;
  switch (kind % 4) {
    case 0: {  // bubble
      cairo_pattern_t* g = cairo_pattern_create_radial(c - r * 0.3, c - r * 0.3, r * 0.1, c, c, r);
      cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 1, 0.7);
      cairo_pattern_add_color_stop_rgba(g, 0.7, tint.r, tint.g, tint.b, 0.25);
      cairo_pattern_add_color_stop_rgba(g, 1, 1, 1, 1, 0.6);
      cairo_set_source(cr, g);
      cairo_arc(cr, c, c, r, 0, 2 * M_PI);
      cairo_fill(cr);
      cairo_pattern_destroy(g);
      break;
    }
    case 1:  // petal
      cairo_save(cr);
      cairo_translate(cr, c, c);
      cairo_rotate(cr, 0.6);
      cairo_scale(cr, 1, 0.55);
      cairo_arc(cr, 0, 0, r, 0, 2 * M_PI);
      cairo_restore(cr);
      SetColor(cr, Rgb{tint.r, tint.g, tint.b, 0.8});
      cairo_fill(cr);
      break;
    case 2:  // four-point sparkle
      cairo_move_to(cr, c, c - r);
      cairo_curve_to(cr, c + r * 0.12, c - r * 0.12, c + r * 0.12, c - r * 0.12, c + r, c);
      cairo_curve_to(cr, c + r * 0.12, c + r * 0.12, c + r * 0.12, c + r * 0.12, c, c + r);
      cairo_curve_to(cr, c - r * 0.12, c + r * 0.12, c - r * 0.12, c + r * 0.12, c - r, c);
      cairo_curve_to(cr, c - r * 0.12, c - r * 0.12, c - r * 0.12, c - r * 0.12, c, c - r);
      SetColor(cr, Rgb{tint.r, tint.g, tint.b, 0.95});
      cairo_fill(cr);
      break;
    default: {  // glowing dot
      cairo_pattern_t* g = cairo_pattern_create_radial(c, c, 0, c, c, r);
      cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 1, 0.95);
      cairo_pattern_add_color_stop_rgba(g, 0.35, tint.r, tint.g, tint.b, 0.6);
      cairo_pattern_add_color_stop_rgba(g, 1, tint.r, tint.g, tint.b, 0);
      cairo_set_source(cr, g);
      cairo_paint(cr);
      cairo_pattern_destroy(g);
      break;
    }
  }
}
}  // namespace

void BuildOverlayPictures(Job& resources) {
  for (int band = 0; band < kLevelBackgrounds; ++band) {
    if (!BandHasOverlay(band)) continue;
    Surface p(96, 96);
    Particle(p, band / 5, FromHsv(200 + band * 18.0, 0.35, 1.0));
    AddPicture(resources, "prefabs/BGEffect" + std::to_string(band), p);
  }
  const std::uint32_t tints[kChallengeBackgrounds] = {0xB8C6FF, 0xFFB3DD, 0xFFE08A};
  for (int r = 0; r < kChallengeBackgrounds; ++r) {
    Surface p(96, 96);
    Particle(p, r == 1 ? 2 : 3 - r % 2, Hex(tints[r]));
    AddPicture(resources, "prefabs/CHEffect" + std::to_string(r), p);
  }
}

}  // namespace tv::content
