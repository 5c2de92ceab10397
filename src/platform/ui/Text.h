// A text element: content, font, size, colour, alignment, rich-text colour
// markup, wrapping and truncation in its rectangle. Lays out and rasterises
// only when something that changes the picture changed, never per frame.
#pragma once

#include <memory>
#include <string>

#include "platform/ui/Graphic.h"
#include "platform/ui/TextLayout.h"

struct SDL_Surface;

namespace tv {

class Font;

// The laid-out, coloured, aligned text as pixels, for the renderer to turn
// into a texture. The surface is RGBA32 (straight alpha) and owned by the
// Text; it stays valid until the next Raster call that rebuilds it, which
// gives it a new `version` (unique across all texts).
struct TextRaster {
  SDL_Surface* surface;
  // Top-left of the surface from the element rectangle's top-left, canvas
  // units, y down.
  float offsetX, offsetY;
  float unitsPerPixel;
  int version;
};

class Text : public Graphic {
 public:
  Text() = default;
  ~Text() override;

  const std::string& text() const { return text_; }
  void SetText(std::string utf8);

  // The element's font; Font::Default() unless one was set.
  std::shared_ptr<Font> font() const;
  void SetFont(std::shared_ptr<Font> font);

  // Canvas units (question digits 180, answer digits 120, titles 84,
  // buttons 64, body 44, small print 32).
  float fontSize() const { return fontSize_; }
  void SetFontSize(float size);

  TextAnchor alignment() const { return alignment_; }
  void SetAlignment(TextAnchor alignment);
  bool evenFigures() const { return evenFigures_; }
  void SetEvenFigures(bool on);

  bool supportRichText() const { return supportRichText_; }
  void SetSupportRichText(bool on);

  VerticalWrapMode verticalOverflow() const { return verticalOverflow_; }
  void SetVerticalOverflow(VerticalWrapMode mode);
  HorizontalWrapMode horizontalOverflow() const { return horizontalOverflow_; }
  void SetHorizontalOverflow(HorizontalWrapMode mode);

  float lineSpacing() const { return lineSpacing_; }
  void SetLineSpacing(float spacing);

  // An outline drawn under the glyphs; width in canvas units, 0 for none.
  const Color& outlineColor() const { return outlineColor_; }
  float outlineWidth() const { return outlineWidth_; }
  void SetOutline(Color color, float width);

  // The player's reading options, for every text at once: small print
  // (under `kLargePrint`) grows by `smallScale`, up to that size, as far as
  // the text still fits its box on as many lines as before; strong contrast
  // turns darker ink black and gives lighter text a dark rim.
  struct Look {
    float smallScale = 1;
    bool strongContrast = false;
    friend bool operator==(const Look&, const Look&) = default;
  };
  static constexpr float kLargePrint = 56;
  static void SetLook(Look look);
  static const Look& look();
  // The size drawn: fontSize() after the reading options (as of the last layout).
  float drawnSize() const { return drawnSize_; }

  // The layout for the element's current rectangle, recomputed only when the
  // text, a setting or the rectangle changed.
  const TextLayoutResult& Layout();
  // The pixels at `pixelsPerUnit` resolution, or nullptr when nothing is
  // drawn. Rebuilt only when the layout, colour, outline or resolution changed.
  const TextRaster* Raster(float pixelsPerUnit);

 private:
  void Changed();
  TextLayoutSettings Settings(Vector2 box, float size) const;
  void FreeSurface();

  std::string text_;
  std::shared_ptr<Font> font_;
  float fontSize_ = 44;
  TextAnchor alignment_ = TextAnchor::UpperLeft;
  bool evenFigures_ = false;
  bool supportRichText_ = true;
  VerticalWrapMode verticalOverflow_ = VerticalWrapMode::Truncate;
  HorizontalWrapMode horizontalOverflow_ = HorizontalWrapMode::Wrap;
  float lineSpacing_ = 1;
  Color outlineColor_ = Color::Black();
  float outlineWidth_ = 0;

  TextLayoutResult layout_;
  bool layoutDirty_ = true;
  Vector2 layoutBox_{};
  int layoutVersion_ = 0;
  unsigned layoutFonts_ = 0;  // Font::Generation() of the layout
  int lookVersion_ = 0;
  float drawnSize_ = 44;

  TextRaster raster_{nullptr, 0, 0, 1, 0};
  bool rasterBuilt_ = false;
  int rasterLayoutVersion_ = -1;
  Color rasterColor_;
  Color rasterOutlineColor_;
  float rasterOutlineWidth_ = 0;
  float rasterPixelsPerUnit_ = 0;
  int rasterLookVersion_ = 0;
};

}  // namespace tv
