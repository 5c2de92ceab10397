// Drawing helpers: colour maths, the seeded generator, PNG encoding, blur,
// shadows, candy tiles and text through FreeType (no system font lookup, so
// every machine draws the same glyphs).
#include "Draw.h"

#include <cairo-ft.h>
#include <libimagequant.h>
#include <omp.h>
#include <png.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <initializer_list>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <mutex>

namespace tv::content {

// Supplies the generator's colours, repeatable random numbers, cairo surfaces, shapes, text and
// PNG output. For output, StraightRgba undoes cairo's premultiplied alpha, PngBytes encodes the
// result without loss, and CompactPngBytes tries a palette version that it keeps only when close
// enough and smaller. CandyTile is built from RoundedRect and Shadow, which in turn uses Blur on a
// surface of its own. DrawText fills and strokes the outline made by TextPath; the font faces
// behind it are opened on first use and shared under one mutex.
Rgb Hex(std::uint32_t rgb, double alpha) {
  return {((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0,
          alpha};
}

Rgb Mix(Rgb a, Rgb b, double t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
          a.a + (b.a - a.a) * t};
}

// Factors up to 1 darken by multiplying; above 1 the excess is the share of white mixed in, so
// 1.18 adds 18% white and 2 or more gives plain white. Alpha is kept.
Rgb Shade(Rgb c, double f) {
  if (f <= 1) return {c.r * f, c.g * f, c.b * f, c.a};
  return Mix(c, Rgb{1, 1, 1, c.a}, std::min(1.0, f - 1));
}

Rgb FromHsv(double h, double s, double v) {
  // The second fmod brings negative hues into range as well: -30 becomes 330, then 5.5, which is
  // sector 5 with fraction 0.5. A hue of 542 wraps to 182 and lands in sector 3.
  h = std::fmod(std::fmod(h, 360) + 360, 360) / 60;
  int i = static_cast<int>(h);
  double f = h - i, p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
  switch (i) {
    case 0: return {v, t, p};
    case 1: return {q, v, p};
    case 2: return {p, v, t};
    case 3: return {p, q, v};
    case 4: return {t, p, v};
    default: return {v, p, q};
  }
}

void SetColor(cairo_t* cr, Rgb c) { cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a); }

namespace pal {
Rgb Candy(int i) {
  static const std::uint32_t kCandy[10] = {0xFF6F61, 0xFF9F43, 0xFECA57, 0xA3CB38, 0x1DD1A1,
                                           0x10AC84, 0x48DBFB, 0x5F7CFF, 0xA29BFE, 0xFF9FF3};
  // The remainder of a negative index is negative in C++, so 10 is added before the second
  // remainder: -1 picks entry 9.
  return Hex(kCandy[((i % 10) + 10) % 10]);
}
}  // namespace pal

std::uint64_t Rng::Next() {
  // SplitMix64: the state advances by a fixed step and the output is a scrambled copy of it.
  // Unsigned arithmetic wraps by definition, so a seed gives the same sequence on every machine.
  std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}
// Keeps the top 53 bits, as many as a double holds exactly, and divides by 2^53, so the result can
// be 0 but never reaches 1.
double Rng::Uniform() { return (Next() >> 11) * (1.0 / 9007199254740992.0); }
double Rng::Range(double lo, double hi) { return lo + (hi - lo) * Uniform(); }
int Rng::Int(int lo, int hi) {
  // The upper bound is exclusive: Int(0, 3) gives 0, 1 or 2. An empty range returns lo without
  // drawing a number, so the sequence does not advance.
  if (hi <= lo) return lo;
  return lo + static_cast<int>(Next() % static_cast<std::uint64_t>(hi - lo));
}

std::uint64_t HashName(const std::string& s, std::uint64_t seed) {
  std::uint64_t h = 1469598103934665603ull ^ seed;  // FNV-1a, then mixed
  for (unsigned char c : s) h = (h ^ c) * 1099511628211ull;
  Rng r(h);
  return r.Next();
}

Surface::Surface(int width, int height, cairo_format_t format) : w(width), h(height) {
  s = cairo_image_surface_create(format, w, h);
  cr = cairo_create(s);
}
Surface::~Surface() {
  // The context holds its own reference to the surface, so it is released first and the surface
  // goes with the last reference.
  cairo_destroy(cr);
  cairo_surface_destroy(s);
}

namespace {
// libpng calls this for each chunk of output; the io pointer is the byte vector that EncodePng
// registered.
void AppendPng(png_structp png, png_bytep data, png_size_t length) {
  auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + length);
}

}  // namespace

std::vector<std::uint8_t> StraightRgba(cairo_surface_t* s, int* w, int* h, bool* opaque) {
  // Cairo may still have drawing pending; the flush puts it into memory before the pixels are read
  // directly.
  cairo_surface_flush(s);
  *w = cairo_image_surface_get_width(s);
  *h = cairo_image_surface_get_height(s);
  *opaque = cairo_image_surface_get_format(s) == CAIRO_FORMAT_RGB24;
  int stride = cairo_image_surface_get_stride(s);
  const std::uint8_t* src = cairo_image_surface_get_data(s);
  std::vector<std::uint8_t> pixels(static_cast<size_t>(*w) * *h * 4);
  for (int y = 0; y < *h; ++y) {
    // Rows are found by stride, which can be larger than the width times 4, while the output is
    // tightly packed. Each pixel is a native 32-bit word, so channels are taken by shifts and not
    // by byte order.
    const auto* row = reinterpret_cast<const std::uint32_t*>(src + y * stride);
    std::uint8_t* out = pixels.data() + static_cast<size_t>(y) * *w * 4;
    for (int x = 0; x < *w; ++x, out += 4) {
      std::uint32_t p = row[x];
      // The top byte of an RGB24 pixel is undefined, so alpha is set to 255 there instead of being
      // read.
      unsigned a = *opaque ? 255 : p >> 24, r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
      if (a == 0) {
        r = g = b = 0;  // invisible pixels carry no colour, which packs better
      } else if (a < 255) {
        // Divides the colour by alpha, rounding to nearest: a stored 64 at alpha 128 gives (16320
        // + 64) / 128 = 128. The cap holds the result in a byte if a channel exceeds its alpha.
        r = std::min(255u, (r * 255 + a / 2) / a);
        g = std::min(255u, (g * 255 + a / 2) / a);
        b = std::min(255u, (b * 255 + a / 2) / a);
      }
      out[0] = static_cast<std::uint8_t>(r);
      out[1] = static_cast<std::uint8_t>(g);
      out[2] = static_cast<std::uint8_t>(b);
      out[3] = static_cast<std::uint8_t>(a);
    }
  }
  return pixels;
}

namespace {
// libpng at its best compression: cairo's own writer uses the default level,
// and the whole download has to stay small. `rows` holds h rows of rowBytes.
std::vector<std::uint8_t> EncodePng(int w, int h, int colorType, const std::uint8_t* rows,
                                    size_t rowBytes, const liq_palette* palette = nullptr) {
  std::vector<std::uint8_t> bytes;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  // libpng reports errors by jumping back to this setjmp, so a failure in any later call ends in
  // this branch. Callers recognise it by the empty vector.
  if (!png || !info || setjmp(png_jmpbuf(png))) {
    std::fprintf(stderr, "tolvane_content: PNG encoding failed\n");
    png_destroy_write_struct(&png, info ? &info : nullptr);
    return {};
  }
  png_set_write_fn(png, &bytes, AppendPng, nullptr);
  png_set_compression_level(png, 9);
  // Filters only blur palette indices; libpng's own advice is none for them.
  png_set_filter(png, PNG_FILTER_TYPE_BASE, palette ? PNG_FILTER_NONE : PNG_ALL_FILTERS);
  png_set_IHDR(png, info, w, h, 8, colorType, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_BASE,
               PNG_FILTER_TYPE_BASE);
  if (palette) {
    png_color colors[256];
    png_byte alphas[256];
    int lastTranslucent = -1;
    for (unsigned i = 0; i < palette->count; ++i) {
      colors[i] = {palette->entries[i].r, palette->entries[i].g, palette->entries[i].b};
      alphas[i] = palette->entries[i].a;
      if (alphas[i] != 255) lastTranslucent = static_cast<int>(i);
    }
    png_set_PLTE(png, info, colors, static_cast<int>(palette->count));
    // Entries past the end of the alpha list count as opaque, so it stops at the last translucent
    // one: if that is entry 4 of 200, five alphas are written. A fully opaque palette gets no
    // list.
    if (lastTranslucent >= 0) png_set_tRNS(png, info, alphas, lastTranslucent + 1, nullptr);
  }
  png_write_info(png, info);
  for (int y = 0; y < h; ++y) png_write_row(png, rows + static_cast<size_t>(y) * rowBytes);
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return bytes;
}

// The colour a pixel adds when blended: what the player sees of it.
double PremultipliedPsnr(const std::uint8_t* a, const std::uint8_t* b, size_t pixels) {
  double sum = 0;
  for (size_t i = 0; i < pixels; ++i, a += 4, b += 4) {
    for (int c = 0; c < 3; ++c) {
      // Weighting by alpha means a colour change in an invisible pixel costs nothing. Alpha itself
      // is compared below as a fourth channel.
      double d = a[c] * a[3] / 255.0 - b[c] * b[3] / 255.0;
      sum += d * d;
    }
    double d = double(a[3]) - b[3];
    sum += d * d;
  }
  // Identical pictures have zero error, which the logarithm cannot take, so a fixed value stands
  // for them.
  if (sum == 0 || pixels == 0) return kLosslessPsnr;
  // The error is averaged over four channels per pixel; being off by one level everywhere gives
  // about 48 dB.
  return 10 * std::log10(255.0 * 255.0 / (sum / (4.0 * pixels)));
}
}  // namespace

std::vector<std::uint8_t> PngBytes(cairo_surface_t* s) {
  int w, h;
  bool opaque;
  std::vector<std::uint8_t> rgba = StraightRgba(s, &w, &h, &opaque);
  // Opaque pictures go on to drop the alpha channel, leaving three bytes per pixel to compress.
  if (!opaque) return EncodePng(w, h, PNG_COLOR_TYPE_RGB_ALPHA, rgba.data(), size_t(w) * 4);
  std::vector<std::uint8_t> rgb(static_cast<size_t>(w) * h * 3);
  for (size_t i = 0, n = size_t(w) * h; i < n; ++i) std::copy_n(&rgba[i * 4], 3, &rgb[i * 3]);
  return EncodePng(w, h, PNG_COLOR_TYPE_RGB, rgb.data(), size_t(w) * 3);
}

double Psnr(const std::uint8_t* a, const std::uint8_t* b, size_t pixels) {
  return PremultipliedPsnr(a, b, pixels);
}

std::vector<std::uint8_t> CompactPngBytes(cairo_surface_t* s, double minPsnr, double* psnr) {
  std::vector<std::uint8_t> full = PngBytes(s);
  // Set up front so that each path falling back to the full PNG reports it as lossless; only an
  // accepted palette version overwrites it.
  if (psnr) *psnr = kLosslessPsnr;
  int w, h;
  bool opaque;
  std::vector<std::uint8_t> rgba = StraightRgba(s, &w, &h, &opaque);
  const size_t n = size_t(w) * h;
  // One thread: the palette's sums then run in one order on every machine,
  // which keeps the bytes the same wherever the generator runs.
  omp_set_num_threads(1);
  liq_attr* attr = liq_attr_create();
  liq_set_speed(attr, 3);
  // The image refers to the pixels in rgba without taking them over, so that vector must outlive
  // it.
  liq_image* image = liq_image_create_rgba(attr, rgba.data(), w, h, 0);
  liq_result* result = nullptr;
  std::vector<std::uint8_t> packed;
  if (image && liq_image_quantize(image, attr, &result) == LIQ_OK) {
    // Dithering takes effect during remapping, so the level has to be set before the indices are
    // written.
    liq_set_dithering_level(result, 1.0f);
    std::vector<std::uint8_t> indices(n);
    if (liq_write_remapped_image(result, image, indices.data(), indices.size()) == LIQ_OK) {
      // Read after remapping, which can still adjust the palette; colours taken earlier might not
      // match the indices.
      const liq_palette* palette = liq_get_palette(result);
      // Rebuilds the picture a viewer would see from the palette, so the quality measured includes
      // the dithering.
      std::vector<std::uint8_t> shown(n * 4);
      for (size_t i = 0; i < n; ++i) {
        const liq_color& c = palette->entries[indices[i]];
        shown[i * 4] = c.r, shown[i * 4 + 1] = c.g, shown[i * 4 + 2] = c.b, shown[i * 4 + 3] = c.a;
      }
      double q = PremultipliedPsnr(rgba.data(), shown.data(), n);
      if (q >= minPsnr) {
        packed = EncodePng(w, h, PNG_COLOR_TYPE_PALETTE, indices.data(), size_t(w), palette);
        // A small or simple picture can come out larger with a palette, and encoding can fail;
        // either way the full PNG is returned.
        if (!packed.empty() && packed.size() < full.size()) {
          if (psnr) *psnr = q;
        } else {
          packed.clear();
        }
      }
    }
  }
  if (result) liq_result_destroy(result);
  if (image) liq_image_destroy(image);
  liq_attr_destroy(attr);
  return packed.empty() ? full : packed;
}

SurfacePtr Thumbnail(cairo_surface_t* src, int maxW, int maxH) {
  int w = cairo_image_surface_get_width(src), h = cairo_image_surface_get_height(src);
  // The 1.0 caps the scale, so small pictures are not enlarged. A 1080x1920 picture in a 120x120
  // box gets k = 0.0625 and becomes 67x120; very thin ones keep at least one pixel per side.
  double k = std::min({1.0, double(maxW) / w, double(maxH) / h});
  auto t = std::make_unique<Surface>(std::max(1, int(w * k)), std::max(1, int(h * k)));
  cairo_scale(t->cr, k, k);
  cairo_set_source_surface(t->cr, src, 0, 0);
  cairo_pattern_set_filter(cairo_get_source(t->cr), CAIRO_FILTER_GOOD);
  cairo_paint(t->cr);
  cairo_surface_flush(t->s);
  return t;
}

void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
  // A corner cannot exceed half the shorter side, or the arcs would overlap: radius 30 on a 100x40
  // box becomes 20.
  r = std::min({r, w / 2, h / 2});
  // Starts a separate sub-path, so no line is drawn from wherever the current point was.
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
  cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
  cairo_arc(cr, x + r, y + r, r, M_PI, 1.5 * M_PI);
  cairo_close_path(cr);
}

namespace {
// One box pass over a line of `n` values spaced by `stride` (all four channels).
void BoxLine(std::uint8_t* p, int n, int stride, int r, std::vector<int>& tmp) {
  // Sums are collected here first, because writing back at once would feed blurred values into the
  // windows still to come.
  tmp.assign(static_cast<size_t>(n) * 4, 0);
  for (int c = 0; c < 4; ++c) {
    int sum = 0;
    for (int i = -r; i <= r; ++i) sum += p[std::clamp(i, 0, n - 1) * stride + c];
    for (int i = 0; i < n; ++i) {
      tmp[i * 4 + c] = sum;
      // The window slides by adding one value and removing one, so the cost does not depend on r.
      // Past the ends the edge value repeats: with r = 1 the sum at 0 is p0 + p0 + p1, and adding
      // p2 and removing p0 gives the sum at 1.
      int add = std::min(i + r + 1, n - 1), sub = std::max(i - r, 0);
      sum += p[add * stride + c] - p[sub * stride + c];
    }
  }
  int div = 2 * r + 1;
  for (int i = 0; i < n; ++i)
    for (int c = 0; c < 4; ++c)
      p[i * stride + c] = static_cast<std::uint8_t>((tmp[i * 4 + c] + div / 2) / div);
}
}  // namespace

void Blur(cairo_surface_t* s, double radius) {
  // Three box passes in each direction come close to a Gaussian. Radius 16 gives r = 8, a window
  // of 17 pixels; the minimum of 1 means that even radius 0 softens a little.
  int r = std::max(1, static_cast<int>(std::lround(radius / 2)));
  cairo_surface_flush(s);
  std::uint8_t* data = cairo_image_surface_get_data(s);
  int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
  int stride = cairo_image_surface_get_stride(s);
  std::vector<int> tmp;
  for (int pass = 0; pass < 3; ++pass) {
    for (int y = 0; y < h; ++y) BoxLine(data + y * stride, w, 4, r, tmp);
    for (int x = 0; x < w; ++x) BoxLine(data + x * 4, h, stride, r, tmp);
  }
  // The pixels were changed behind cairo's back, so it must be told before it draws with this
  // surface again.
  cairo_surface_mark_dirty(s);
}

void Shadow(cairo_t* cr, int w, int h, const std::function<void(cairo_t*)>& path, double dy,
            double blur, double alpha) {
  // Blurred in the picture's own pixels, through its transform: a picture
  // drawn smaller than it was designed keeps its shadow to scale.
  cairo_matrix_t m;
  cairo_get_matrix(cr, &m);
  // The square root of the determinant is the average scale of the transform: at half size a blur
  // of 16 becomes 8.
  const double scale = std::sqrt(std::fabs(m.xx * m.yy - m.xy * m.yx));
  Surface sh(std::max(1, static_cast<int>(std::lround(w * std::fabs(m.xx) + m.x0))),
             std::max(1, static_cast<int>(std::lround(h * std::fabs(m.yy) + m.y0))));
  // With the same transform, the path lands on the same pixels here as it would in the target. The
  // callback only has to build the path; colour and fill are applied here.
  cairo_set_matrix(sh.cr, &m);
  cairo_set_source_rgba(sh.cr, 0.16, 0.08, 0.02, alpha);  // warm dark, never pure black
  path(sh.cr);
  cairo_fill(sh.cr);
  Blur(sh.s, blur * scale);
  cairo_save(cr);
  // The shadow is already in device pixels, so the transform must not apply again. That is why dy
  // is scaled by hand: 8 at half size moves it 4 pixels.
  cairo_identity_matrix(cr);
  cairo_set_source_surface(cr, sh.s, 0, dy * m.yy);
  cairo_paint(cr);
  cairo_restore(cr);
}

void CandyTile(cairo_t* cr, int surfW, int surfH, double x, double y, double w, double h,
               double radius, Rgb base, double rim, bool shadow, bool lit) {
  if (shadow)
    Shadow(cr, surfW, surfH, [&](cairo_t* c) { RoundedRect(c, x, y, w, h, radius); }, 8, 16,
           0.25);
  // The darker shape has the full height and the face drawn over it is shorter by rim, so a dark
  // strip stays visible along the bottom edge.
  SetColor(cr, Shade(base, 0.78));
  RoundedRect(cr, x, y, w, h, radius);
  cairo_fill(cr);
  cairo_pattern_t* g = cairo_pattern_create_linear(0, y, 0, y + h - rim);
  Rgb top = lit ? Shade(base, 1.18) : base, bottom = base;
  cairo_pattern_add_color_stop_rgba(g, 0, top.r, top.g, top.b, base.a);
  cairo_pattern_add_color_stop_rgba(g, 1, bottom.r, bottom.g, bottom.b, base.a);
  cairo_set_source(cr, g);
  RoundedRect(cr, x, y, w, h - rim, radius);
  cairo_fill(cr);
  cairo_pattern_destroy(g);
}

namespace {
// Guards the shared FreeType library and the cached faces. TextPath and TextWidth take it before
// calling SetFont; it is not recursive, so code holding it must not call either of them.
std::mutex gFontMutex;

// The first of `paths` that opens, loaded once; none opening falls back to
// cairo's own sans face.
cairo_font_face_t* OpenFace(cairo_font_face_t*& face, std::initializer_list<const char*> paths, const char* what) {
  // The reference is to the caller's static pointer, so the first result is remembered, the
  // fallback included, and its message is printed once per face.
  if (face) return face;
  static FT_Library lib = nullptr;
  if (!lib && FT_Init_FreeType(&lib) != 0) lib = nullptr;
  for (const char* p : paths) {
    FT_Face ft = nullptr;
    if (lib && FT_New_Face(lib, p, 0, &ft) == 0) {
      face = cairo_ft_font_face_create_for_ft_face(ft, 0);
      return face;
    }
  }
  std::fprintf(stderr, "tolvane_content: %s not found, using a sans fallback\n", what);
  face = cairo_toy_font_face_create("sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
  return face;
}

bool HasJapanese(const std::string& utf8) {
  // Lead bytes of the three-byte sequences of kana, kanji and full-width forms.
  for (unsigned char c : utf8) {
    // One such byte decides for the whole string, so mixed text is drawn in the Japanese face.
    // Accented Latin letters begin with lower bytes, such as 0xC3, and stay with the English one.
    if (c >= 0xE3 && c <= 0xEF) return true;
  }
  return false;
}

// English words in Quicksand Bold, Japanese ones in IPA P Gothic (the game's
// "Fonts/hgp").
cairo_font_face_t* Font(const std::string& utf8) {
  static cairo_font_face_t* english = nullptr;
  static cairo_font_face_t* japanese = nullptr;
  if (HasJapanese(utf8)) {
    return OpenFace(japanese, {"/usr/share/fonts/opentype/ipafont-gothic/ipagp.ttf"}, "IPA P Gothic");
  }
  return OpenFace(english,
                  {"/usr/share/fonts/truetype/quicksand/Quicksand-Bold.ttf",
                   "/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf"},
                  "Quicksand Bold");
}

void SetFont(cairo_t* cr, const std::string& utf8, double size) {
  cairo_set_font_face(cr, Font(utf8));
  cairo_set_font_size(cr, size);
  cairo_font_options_t* o = cairo_font_options_create();
  // Hinting would fit glyphs and their spacing to the pixel grid; without it, text keeps its
  // proportions at any size.
  cairo_font_options_set_hint_style(o, CAIRO_HINT_STYLE_NONE);
  cairo_font_options_set_hint_metrics(o, CAIRO_HINT_METRICS_OFF);
  cairo_font_options_set_antialias(o, CAIRO_ANTIALIAS_GRAY);
  cairo_set_font_options(cr, o);
  cairo_font_options_destroy(o);
}
}  // namespace

void TextPath(cairo_t* cr, const std::string& utf8, double cx, double cy, double size) {
  std::lock_guard<std::mutex> lock(gFontMutex);
  SetFont(cr, utf8, size);
  cairo_text_extents_t e;
  cairo_text_extents(cr, utf8.c_str(), &e);
  // Centres the visible ink and not the advance box, by taking the bearings off. With width 40,
  // bearing 2 and cx 100 the pen starts at 78 and the ink runs from 80 to 120.
  cairo_move_to(cr, cx - e.width / 2 - e.x_bearing, cy - e.height / 2 - e.y_bearing);
  cairo_text_path(cr, utf8.c_str());
}

double TextWidth(cairo_t* cr, const std::string& utf8, double size) {
  std::lock_guard<std::mutex> lock(gFontMutex);
  SetFont(cr, utf8, size);
  cairo_text_extents_t e;
  cairo_text_extents(cr, utf8.c_str(), &e);
  // This is the width of the ink, so spaces at the ends do not count.
  return e.width;
}

void DrawText(cairo_t* cr, const std::string& utf8, double cx, double cy, const TextStyle& st) {
  // IPA P Gothic comes in one weight: Japanese words are thickened to stand
  // beside Quicksand Bold.
  const double bold = HasJapanese(utf8) ? st.size * 0.04 : 0;
  cairo_save(cr);
  // cairo_save does not cover the current path, so leftovers are cleared before the text is added.
  cairo_new_path(cr);
  TextPath(cr, utf8, cx, cy, st.size);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  if (st.outlineWidth > 0 && st.outline.a > 0) {
    SetColor(cr, st.outline);
    // A stroke is centred on the outline and the fill hides its inner half, hence the doubling.
    // Adding bold makes up for what the thickened fill covers: width 4 with bold 2 strokes 10,
    // reaching 5 out, of which the fill hides 1.
    cairo_set_line_width(cr, st.outlineWidth * 2 + bold);
    cairo_stroke_preserve(cr);
  }
  SetColor(cr, st.fill);
  if (bold > 0) {
    cairo_set_line_width(cr, bold);
    cairo_stroke_preserve(cr);
  }
  // The strokes above preserve the path for this fill, which then consumes it.
  cairo_fill(cr);
  cairo_restore(cr);
}

}  // namespace tv::content
