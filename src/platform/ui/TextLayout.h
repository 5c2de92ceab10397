// The text layout pass: UTF-8 decoding, rich-text colour markup, line breaks,
// word wrapping and vertical truncation, measured with a font. Pure: it
// draws nothing, so the console can ask what fits before anything is shown.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"

namespace tv {

class Font;

enum class TextAnchor {
  UpperLeft, UpperCenter, UpperRight,
  MiddleLeft, MiddleCenter, MiddleRight,
  LowerLeft, LowerCenter, LowerRight,
};
enum class VerticalWrapMode { Truncate, Overflow };
enum class HorizontalWrapMode { Wrap, Overflow };

struct TextLayoutSettings {
  std::shared_ptr<Font> font;  // none: Font::Default()
  float fontSize = 44;         // canvas units
  float lineSpacing = 1;       // multiple of the font's line distance
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool richText = true;
  HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
  VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
  Vector2 size{100, 100};  // the box, canvas units
  // Neighbouring digits drawn with the same ink gap as "00", whatever the
  // font's side bearings: a figure such as "1540" reads as one number.
  bool evenFigures = false;
};

struct TextLineInfo {
  int startCharIdx = 0;    // first character, in the text without markup
  int startSourceIdx = 0;  // where it begins in the source text, bytes (tags before it included)
  float topY = 0;          // from the box's top, y down, canvas units
  float height = 0;        // distance to the next line's top
  float width = 0;         // drawn width, trailing blanks excluded
};

// One drawn character, positioned at its pen point on its line's top.
struct TextGlyph {
  char32_t codepoint = 0;
  int charIndex = 0;
  float x = 0, y = 0;  // from the box's top-left, y down, canvas units
  int colorIndex = -1;  // into TextLayoutResult::colors; -1: the element's colour
};

struct TextLayoutResult {
  std::u32string displayText;  // the text without markup
  int characterCount = 0;      // length of displayText
  // Characters of displayText on lines that fit the box, a visible line's
  // line feed included; all of them when nothing was cut off.
  int visibleCharacterCount = 0;
  std::vector<TextLineInfo> lines;  // every line, visible or not
  int visibleLineCount = 0;         // the lines drawn (a prefix of lines)
  std::vector<TextGlyph> glyphs;    // the drawn characters of visible lines
  std::vector<Color> colors;        // colours of the markup, by index
  int pixelSize = 0;                // the face size the layout measured with
};

// Lays `text` out into `out`, reusing its buffers.
void LayoutText(std::string_view text, const TextLayoutSettings& settings, TextLayoutResult& out);
TextLayoutResult LayoutText(std::string_view text, const TextLayoutSettings& settings);

// A rich-text colour value: "#RGB", "#RGBA", "#RRGGBB", "#RRGGBBAA" or a
// common colour name ("red", "yellow", ...).
bool ParseMarkupColor(std::string_view value, Color& out);

}  // namespace tv
