// Text element: settings, the cached layout and the cached raster.
#include "platform/ui/Text.h"

#include <SDL2/SDL_surface.h>

#include <algorithm>
#include <climits>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Font.h"

namespace tv {
namespace {

// Straight-alpha "over" of one colour with coverage `a` (0..1) onto an RGBA32
// pixel; transparent pixels take the colour itself, so scaled edges keep no
// dark fringe.
void Over(uint8_t* px, const Color& c, float a) {
  // Leaving here also keeps oa above zero for the division below.
  if (a <= 0) return;
  float da = static_cast<float>(px[3]) / 255.0f;
  float keep = da * (1 - a);
  float oa = a + keep;
  const float src[3] = {c.r * 255.0f, c.g * 255.0f, c.b * 255.0f};
  for (int k = 0; k < 3; ++k) {
    // Each colour is weighted by its share of the resulting alpha. White at a = 0.5 over opaque
    // black has keep = 0.5 and oa = 1, so the channel becomes 128 and alpha stays 255.
    float v = (src[k] * a + static_cast<float>(px[k]) * keep) / oa;
    px[k] = static_cast<uint8_t>(std::clamp(std::lround(v), 0L, 255L));
  }
  px[3] = static_cast<uint8_t>(std::clamp(std::lround(oa * 255.0f), 0L, 255L));
}

// Blends one coverage bitmap in colour `c` with its top-left at (left, top). Nothing is clipped,
// so the caller must size the surface to hold the whole bitmap; Raster does so by measuring the
// same bitmaps first.
void Composite(SDL_Surface* s, const Font::GlyphBitmap& bm, int left, int top, const Color& c) {
  float alpha = std::clamp(c.a, 0.0f, 1.0f);
  if (alpha <= 0) return;
  auto* pixels = static_cast<uint8_t*>(s->pixels);
  for (int y = 0; y < bm.height; ++y) {
    uint8_t* row = pixels + (top + y) * s->pitch + left * 4;
    const uint8_t* cov = bm.coverage.data() + static_cast<size_t>(y * bm.width);
    for (int x = 0; x < bm.width; ++x) {
      if (cov[x]) Over(row + x * 4, c, alpha * static_cast<float>(cov[x]) / 255.0f);
    }
  }
}

// Versions are unique across all texts, so a renderer that keys textures by
// element never mistakes a new element at a freed one's address for the old.
int NextRasterVersion() {
  static int version = 0;
  return ++version;
}

// The shared reading options with a counter. Texts are not told of a change; each compares the
// counter with the one it last used.
struct LookState {
  Text::Look look;
  int version = 0;
};
LookState& TheLook() {
  static LookState s;
  return s;
}

float Luminance(const Color& c) { return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b; }

}  // namespace

Text::~Text() { FreeSurface(); }

void Text::SetLook(Look look) {
  LookState& s = TheLook();
  if (look == s.look) return;
  s.look = look;
  ++s.version;
  Engine::MarkCanvasDirty();
}

const Text::Look& Text::look() { return TheLook().look; }

void Text::FreeSurface() {
  if (raster_.surface) SDL_FreeSurface(raster_.surface);
  raster_.surface = nullptr;
}

void Text::Changed() {
  layoutDirty_ = true;
  Engine::MarkCanvasDirty();
}

void Text::SetText(std::string utf8) {
  if (utf8 == text_) return;
  text_ = std::move(utf8);
  Changed();
}

// The default is looked up on each call and not stored, so font_ stays null until a font is set.
std::shared_ptr<Font> Text::font() const { return font_ ? font_ : Font::Default(); }

void Text::SetFont(std::shared_ptr<Font> font) {
  if (font == font_) return;
  font_ = std::move(font);
  Changed();
}

void Text::SetFontSize(float size) {
  if (size == fontSize_) return;
  fontSize_ = size;
  Changed();
}

void Text::SetAlignment(TextAnchor alignment) {
  if (alignment == alignment_) return;
  alignment_ = alignment;
  Changed();
}

void Text::SetEvenFigures(bool on) {
  if (on == evenFigures_) return;
  evenFigures_ = on;
  Changed();
}

void Text::SetSupportRichText(bool on) {
  if (on == supportRichText_) return;
  supportRichText_ = on;
  Changed();
}

void Text::SetVerticalOverflow(VerticalWrapMode mode) {
  if (mode == verticalOverflow_) return;
  verticalOverflow_ = mode;
  Changed();
}

void Text::SetHorizontalOverflow(HorizontalWrapMode mode) {
  if (mode == horizontalOverflow_) return;
  horizontalOverflow_ = mode;
  Changed();
}

void Text::SetLineSpacing(float spacing) {
  if (spacing == lineSpacing_) return;
  lineSpacing_ = spacing;
  Changed();
}

void Text::SetOutline(Color color, float width) {
  width = std::max(0.0f, width);
  if (color == outlineColor_ && width == outlineWidth_) return;
  outlineColor_ = color;
  outlineWidth_ = width;
  // Skips Changed() because the outline plays no part in the layout; Raster compares colour and
  // width itself.
  Engine::MarkCanvasDirty();
}

// The size is a parameter so that Layout can try enlarged text without touching fontSize_.
TextLayoutSettings Text::Settings(Vector2 box, float size) const {
  TextLayoutSettings s;
  s.font = font();
  s.fontSize = size;
  s.lineSpacing = lineSpacing_;
  s.alignment = alignment_;
  s.richText = supportRichText_;
  s.horizontalOverflow = horizontalOverflow_;
  s.verticalOverflow = verticalOverflow_;
  s.size = box;
  s.evenFigures = evenFigures_;
  return s;
}

const TextLayoutResult& Text::Layout() {
  // An element without an object is laid out in an empty box. The box is compared on each call
  // because a resized parent changes it without calling any setter here.
  Vector2 box = gameObject() ? transform().rectSize() : Vector2{};
  if (layoutDirty_ || !(box == layoutBox_) || lookVersion_ != TheLook().version ||
      layoutFonts_ != Font::Generation()) {
    drawnSize_ = fontSize_;
    LayoutText(text_, Settings(box, fontSize_), layout_);
    // Large text: the biggest step up that loses no character and adds no line.
    const float scale = TheLook().look.smallScale;
    if (scale > 1 && fontSize_ < kLargePrint && !text_.empty()) {
      const size_t lines = layout_.lines.size();
      const int shown = layout_.visibleCharacterCount;
      // Tries the full scale, then half of the increase. At scale 1.4, size 32 tries 44.8 and then
      // 38.4; size 44 would reach 61.6 and is held to 56. If neither fits, the plain layout made
      // above stays.
      for (float step : {scale, 1 + (scale - 1) / 2}) {
        const float size = std::min(fontSize_ * step, kLargePrint);
        TextLayoutResult grown = LayoutText(text_, Settings(box, size));
        if (grown.visibleCharacterCount >= shown && grown.lines.size() <= lines) {
          layout_ = std::move(grown);
          drawnSize_ = size;
          break;
        }
      }
    }
    layoutBox_ = box;
    layoutFonts_ = Font::Generation();
    layoutDirty_ = false;
    lookVersion_ = TheLook().version;
    // Tells Raster that its pixels are out of date, even when the new layout happens to equal the
    // old one.
    ++layoutVersion_;
  }
  return layout_;
}

const TextRaster* Text::Raster(float pixelsPerUnit) {
  const TextLayoutResult& layout = Layout();
  if (rasterBuilt_ && rasterLayoutVersion_ == layoutVersion_ && rasterColor_ == color() &&
      rasterOutlineColor_ == outlineColor_ && rasterOutlineWidth_ == outlineWidth_ &&
      rasterPixelsPerUnit_ == pixelsPerUnit && rasterLookVersion_ == TheLook().version) {
    // An empty result is cached too, so text that draws nothing is not measured again on each
    // call.
    return raster_.surface ? &raster_ : nullptr;
  }
  // The keys are recorded before any early return below; otherwise a null result would be rebuilt
  // on every call. The old surface goes at the same time, so pointers to it from earlier calls end
  // here.
  rasterBuilt_ = true;
  rasterLayoutVersion_ = layoutVersion_;
  rasterColor_ = color();
  rasterOutlineColor_ = outlineColor_;
  rasterOutlineWidth_ = outlineWidth_;
  rasterPixelsPerUnit_ = pixelsPerUnit;
  rasterLookVersion_ = TheLook().version;
  FreeSurface();
  raster_.version = NextRasterVersion();
  // Written as !(x > 0) so that NaN is turned away along with zero and negative values.
  if (layout.glyphs.empty() || !(pixelsPerUnit > 0) || !(fontSize_ > 0)) return nullptr;

  // Strong contrast: darker ink goes black; lighter text gets a solid dark
  // rim (a mid tone such as coral reads on neither cream nor dark without one).
  Color base = color();
  Color rim = outlineColor_;
  float rimWidth = outlineWidth_;
  if (TheLook().look.strongContrast) {
    const float lum = Luminance(base);
    // Only the element's own colour is judged. Its alpha is kept, so a fade still works on
    // blackened ink.
    if (lum < 0.5f) {
      base = {0, 0, 0, base.a};
    } else {
      rim = Color::Black();
      rimWidth = std::max(rimWidth, 4.0f);
    }
  }

  std::shared_ptr<Font> face = font();
  // Uses the enlarged size from Layout, not fontSize_: 32 units at 1.5 pixels per unit gives 48
  // pixels. Text and rim never round down to zero pixels.
  int pixelSize = std::max(1, static_cast<int>(std::lround(drawnSize() * pixelsPerUnit)));
  int outline = rimWidth > 0 ? std::max(1, static_cast<int>(std::lround(rimWidth * pixelsPerUnit))) : 0;
  // Rounds a glyph's origin to whole pixels. Measuring and drawing share it, so both passes agree
  // on where each bitmap lands and none falls outside the surface.
  auto pen = [&](const TextGlyph& g) {
    return std::pair{static_cast<int>(std::lround(g.x * pixelsPerUnit)),
                     static_cast<int>(std::lround(g.y * pixelsPerUnit))};
  };

  // Starts inverted so the first bitmap with any width sets all four edges; if none does, the test
  // after the loop sees an empty area.
  int x0 = INT_MAX, y0 = INT_MAX, x1 = INT_MIN, y1 = INT_MIN;
  auto grow = [&](const Font::GlyphBitmap& bm, int px, int py) {
    if (bm.width == 0) return;
    x0 = std::min(x0, px + bm.x);
    y0 = std::min(y0, py + bm.y);
    x1 = std::max(x1, px + bm.x + bm.width);
    y1 = std::max(y1, py + bm.y + bm.height);
  };
  for (const TextGlyph& g : layout.glyphs) {
    auto [px, py] = pen(g);
    grow(face->Bitmap(g.codepoint, pixelSize), px, py);
    if (outline > 0) grow(face->Bitmap(g.codepoint, pixelSize, outline), px, py);
  }
  if (x1 <= x0 || y1 <= y0) return nullptr;

  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, x1 - x0, y1 - y0, 32, SDL_PIXELFORMAT_RGBA32);
  if (!surface) return nullptr;
  // Fully transparent, yet filled with the ink colour, so that smoothing at the edges when the
  // texture is scaled does not mix in black.
  SDL_FillRect(surface, nullptr, SDL_MapRGBA(surface->format, static_cast<Uint8>(base.r * 255),
                                             static_cast<Uint8>(base.g * 255),
                                             static_cast<Uint8>(base.b * 255), 0));
  SDL_LockSurface(surface);
  if (outline > 0) {
    Color c = rim;
    c.a *= base.a;
    // All rims are drawn before any glyph, so the rim of one letter cannot cover its neighbour.
    for (const TextGlyph& g : layout.glyphs) {
      auto [px, py] = pen(g);
      const auto& bm = face->Bitmap(g.codepoint, pixelSize, outline);
      Composite(surface, bm, px + bm.x - x0, py + bm.y - y0, c);
    }
  }
  for (const TextGlyph& g : layout.glyphs) {
    auto [px, py] = pen(g);
    // A markup colour replaces the element's colour; the element's alpha
    // still applies, so fades work on coloured text too.
    Color c = base;
    if (g.colorIndex >= 0) {
      // Markup colours come straight from the layout, so strong contrast does not blacken them,
      // though they do get the rim chosen above.
      c = layout.colors[static_cast<size_t>(g.colorIndex)];
      c.a *= base.a;
    }
    const auto& bm = face->Bitmap(g.codepoint, pixelSize);
    Composite(surface, bm, px + bm.x - x0, py + bm.y - y0, c);
  }
  SDL_UnlockSurface(surface);

  raster_.surface = surface;
  // Turns the pixel bounds back into canvas units: x0 = -3 at 1.5 pixels per unit gives -2, a
  // surface starting left of the element's rectangle.
  raster_.offsetX = static_cast<float>(x0) / pixelsPerUnit;
  raster_.offsetY = static_cast<float>(y0) / pixelsPerUnit;
  raster_.unitsPerPixel = 1.0f / pixelsPerUnit;
  return &raster_;
}

}  // namespace tv
