// Thumbnails share the hue of the level band they lead to, so a stage's
// buttons, its menu picture and its background belong together.
#include "Thumbnails.h"

#include <cmath>
#include <string>

#include "Figures.h"
#include "UiSheets.h"

namespace tv::content {

namespace {
Rgb BandColour(int band, double shift) { return FromHsv(200 + band * 18.0, 0.48, 0.93 + shift); }

TextStyle White(double size) { return {size, Rgb{1, 1, 1}, Rgb{0.32, 0.13, 0, 0.5}, size * 0.07}; }

// Faint figures in a tile's corner: decoration that never competes with the number.
void Watermark(cairo_t* cr, int kind, double x, double y, double size) {
  cairo_save(cr);
  FigurePath(cr, kind, x, y, size);
  cairo_set_source_rgba(cr, 1, 1, 1, 0.22);
  cairo_fill(cr);
  cairo_restore(cr);
}
}  // namespace

void BuildStageThumbnails(Job& job) {
  std::vector<Sprite> v;
  for (int level = 1; level <= kLevels; ++level) {
    int band = (level - 1) / 5, inBand = (level - 1) % 5;
    // Flat faces: a hundred lit gradients would cost more download than they add.
    auto s = std::make_unique<Surface>(168, 168);
    CandyTile(s->cr, 168, 168, 10, 6, 148, 148, 28, BandColour(band, -0.02 * inBand), 6, true, false);
    Watermark(s->cr, band % 12, 118, 42, 50);
    DrawText(s->cr, std::to_string(level), 84, 78, White(level < 100 ? 78 : 62));
    v.push_back({"stage_samnail_" + std::to_string(level - 1), std::move(s)});
  }
  AddSheet(job, "stage_samnail", v);
}

void BuildChallengeThumbnails(Job& job) {
  const std::uint32_t looks[3] = {0x4338CA, 0xB0246E, 0xB8860B};
  std::vector<Sprite> v;
  for (int c = 1; c <= kChallenges; ++c) {
    auto s = std::make_unique<Surface>(300, 220);
    Rgb base = Hex(looks[(c - 1) % 3]);
    CandyTile(s->cr, 300, 220, 12, 8, 276, 196, 40, base, 8);
    // A few sparkles give the dark tiles their stage-light feel.
    for (int i = 0; i < 7; ++i) {
      double x = job.rng.Range(30, 270), y = job.rng.Range(24, 180), r = job.rng.Range(2, 5);
      cairo_set_source_rgba(s->cr, 1, 0.95, 0.8, 0.55);
      cairo_arc(s->cr, x, y, r, 0, 2 * M_PI);
      cairo_fill(s->cr);
    }
    IconGlyph(s->cr, "challenges", 82, 104, 96);
    DrawText(s->cr, std::to_string(c), 200, 100, White(96));
    v.push_back({"challengeButtonSet_" + std::to_string(c - 1), std::move(s)});
  }
  AddSheet(job, "challengeButtonSet", v);
}

// Menu pictures are designed at 320 x 200 and drawn at the 210 x 131 the
// title shows them at: more would be decoded and never seen.
namespace {
std::unique_ptr<Surface> MenuPicture() {
  auto s = std::make_unique<Surface>(210, 131);
  cairo_scale(s->cr, 210.0 / 320, 131.0 / 200);
  return s;
}
}  // namespace

void BuildMenuPictures(Job& job) {
  std::vector<Sprite> v;
  for (int band = 0; band < kStagePictures; ++band) {
    auto s = MenuPicture();
    CandyTile(s->cr, 320, 200, 12, 8, 296, 176, 36, BandColour(band, 0), 7);
    for (int i = 0; i < 3; ++i) Watermark(s->cr, (band + i * 4) % 12, 70 + i * 90, 60 + (i % 2) * 70, 70);
    DrawText(s->cr, std::to_string(band * 5 + 1) + "-" + std::to_string(band * 5 + 5), 160, 92, White(64));
    v.push_back({"sumnail_" + std::to_string(band), std::move(s)});
  }
  // One picture per game mode: digits, pictures, cells, shapes, a lit sweep, a flash.
  for (int mode = 0; mode < kModePictures; ++mode) {
    auto s = MenuPicture();
    cairo_t* cr = s->cr;
    CandyTile(cr, 320, 200, 12, 8, 296, 176, 36, pal::kCream, 7);
    switch (mode) {
      case 0:
        for (int i = 0; i < 3; ++i) {
          CandyTile(cr, 320, 200, 52 + i * 76, 50, 64, 84, 14, pal::Candy(i * 3), 4, false);
          DrawText(cr, std::to_string((i * 4 + 3) % 10), 84 + i * 76, 88, White(52));
        }
        break;
      case 1:
        for (int i = 0; i < 3; ++i) DrawFigure(cr, 320, 200, i, 84 + i * 76, 94, 66, false);
        break;
      case 2:
      case 4:
        for (int r = 0; r < 3; ++r)
          for (int c = 0; c < 3; ++c) {
            bool lit = mode == 2 ? ((r * 3 + c) % 4 == 1) : (r == c);
            Rgb col = lit ? pal::Candy((r * 3 + c) % 10) : pal::kCreamDeep;
            CandyTile(cr, 320, 200, 112 + c * 34, 40 + r * 34, 30, 30, 7, col, 2, false);
          }
        if (mode == 4)
          for (int i = 0; i < 3; ++i)
            DrawText(cr, std::to_string(i + 1), 127 + i * 34, 53 + i * 34, White(20));
        break;
      case 3:  // four look-alikes: a dot moved round the corners of one tile
        for (int i = 0; i < 4; ++i) {
          double x = 46 + i * 60, y = 66;
          CandyTile(cr, 320, 200, x, y, 50, 50, 12, pal::Candy(7), 3, false);
          const double dx[4] = {14, 36, 36, 14}, dy[4] = {13, 13, 33, 33};
          SetColor(cr, pal::kCream);
          cairo_arc(cr, x + dx[i], y + dy[i], 6, 0, 2 * M_PI);
          cairo_fill(cr);
        }
        break;
      default:
        CandyTile(cr, 320, 200, 120, 44, 80, 100, 18, pal::Candy(0), 4, false);
        DrawText(cr, "7", 160, 90, White(64));
        for (int i = 0; i < 3; ++i) {
          cairo_set_source_rgba(cr, 1, 0.62, 0.26, 0.6 - i * 0.18);
          cairo_set_line_width(cr, 6);
          cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
          cairo_arc(cr, 160, 94, 66 + i * 14, -0.6, 0.6);
          cairo_stroke(cr);
          cairo_arc(cr, 160, 94, 66 + i * 14, M_PI - 0.6, M_PI + 0.6);
          cairo_stroke(cr);
        }
        break;
    }
    v.push_back({"sumnail_" + std::to_string(kStagePictures + mode), std::move(s)});
  }
  AddSheet(job, "sumnail", v);
}

}  // namespace tv::content
