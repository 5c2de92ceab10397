// Drawing helpers shared by every picture of the generator: colours, a seeded
// generator, cairo surfaces to PNG bytes, rounded shapes, soft shadows, text.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tv::content {

struct Rgb {
  double r = 0, g = 0, b = 0, a = 1;
};
Rgb Hex(std::uint32_t rgb, double alpha = 1);
Rgb Mix(Rgb a, Rgb b, double t);
Rgb Shade(Rgb c, double f);  // f < 1 darker, f > 1 towards white
Rgb FromHsv(double hueDeg, double s, double v);
void SetColor(cairo_t* cr, Rgb c);

// The palette of the look-and-feel guide.
namespace pal {
inline const Rgb kCream = Hex(0xFFF6E5);
inline const Rgb kCreamDeep = Hex(0xF0E4CC);
inline const Rgb kInk = Hex(0x522100);
inline const Rgb kGreen = Hex(0x6AEA2B);
Rgb Candy(int i);  // the ten cell colours, 0 coral ... 9 pink
}  // namespace pal

// splitmix64: small, fast and the same on every platform.
class Rng {
 public:
  explicit Rng(std::uint64_t seed) : state_(seed) {}
  std::uint64_t Next();
  double Uniform();                        // [0, 1)
  double Range(double lo, double hi);      // [lo, hi)
  int Int(int lo, int hiExclusive);        // [lo, hi)
 private:
  std::uint64_t state_;
};
std::uint64_t HashName(const std::string& s, std::uint64_t seed);

// An owned ARGB32 surface.
struct Surface {
  Surface(int w, int h, cairo_format_t format = CAIRO_FORMAT_ARGB32);
  ~Surface();
  Surface(const Surface&) = delete;
  Surface& operator=(const Surface&) = delete;
  cairo_surface_t* s = nullptr;
  cairo_t* cr = nullptr;
  int w = 0, h = 0;
};
using SurfacePtr = std::unique_ptr<Surface>;

// Full-colour PNG, lossless.
std::vector<std::uint8_t> PngBytes(cairo_surface_t* s);
// What the player downloads: a palette PNG where it is smaller and its PSNR
// against the drawn picture is at least `minPsnr`, else the full-colour one.
// `psnr` gets the quality kept (kLosslessPsnr when lossless).
inline constexpr double kLosslessPsnr = 99;
inline constexpr double kShippedPsnr = 40;
std::vector<std::uint8_t> CompactPngBytes(cairo_surface_t* s, double minPsnr = kShippedPsnr,
                                          double* psnr = nullptr);
// Straight (not premultiplied) RGBA, four bytes a pixel; invisible pixels black.
std::vector<std::uint8_t> StraightRgba(cairo_surface_t* s, int* w, int* h, bool* opaque);
// PSNR of two straight-RGBA pictures as blended (colour times alpha, and alpha).
double Psnr(const std::uint8_t* a, const std::uint8_t* b, size_t pixels);
// A copy scaled to fit into maxW x maxH, for the contact sheet.
SurfacePtr Thumbnail(cairo_surface_t* s, int maxW, int maxH);

void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double r);
// Separable three-pass box blur, close to a gaussian of the given radius.
void Blur(cairo_surface_t* s, double radius);
// Soft drop shadow of a path: offset down by dy pixels, blurred, alpha.
void Shadow(cairo_t* cr, int w, int h, const std::function<void(cairo_t*)>& path,
            double dy, double blur, double alpha);
// A candy tile: soft shadow, a darker rim at the bottom, a gently lit face.
void CandyTile(cairo_t* cr, int surfW, int surfH, double x, double y, double w, double h,
               double radius, Rgb base, double rim = 6, bool shadow = true, bool lit = true);

// Text in Quicksand Bold, centred on (cx, cy) by its ink box.
struct TextStyle {
  double size = 64;
  Rgb fill = pal::kInk;
  Rgb outline{0, 0, 0, 0};
  double outlineWidth = 0;
};
void DrawText(cairo_t* cr, const std::string& utf8, double cx, double cy, const TextStyle& st);
void TextPath(cairo_t* cr, const std::string& utf8, double cx, double cy, double size);
double TextWidth(cairo_t* cr, const std::string& utf8, double size);

}  // namespace tv::content
