// Text layout: truncation and the visible character count, line feeds,
// colour markup, wrapping and alignment, measured with the real fonts.
#include "platform/ui/TextLayout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/Font.h"

namespace tv {
namespace {

constexpr float kSize = 44;

float LineSkip() { return static_cast<float>(Font::Default()->Metrics(44).lineSkip); }
float GlyphHeight() { return static_cast<float>(Font::Default()->Metrics(44).height); }
float Width(std::u32string_view s) {
  float w = 0;
  for (char32_t c : s) w += static_cast<float>(Font::Default()->Advance(c, 44));
  return w;
}

TextLayoutSettings Box(float w, float h) {
  TextLayoutSettings s;
  s.fontSize = kSize;
  s.size = {w, h};
  return s;
}

TextLayoutSettings Unbounded() {
  TextLayoutSettings s = Box(10000, 10000);
  s.horizontalOverflow = HorizontalWrapMode::Overflow;
  s.verticalOverflow = VerticalWrapMode::Overflow;
  return s;
}

// A box exactly `lines` lines high (the last line needs only its glyph height).
float LinesHigh(int lines) { return static_cast<float>(lines - 1) * LineSkip() + GlyphHeight(); }

TEST(TextLayout, VisibleCharacterCountUnderTruncation) {
  struct Case {
    const char* text;
    float height;
    int visibleCharacters;
    int visibleLines;
  };
  const float two = LinesHigh(2);
  const Case cases[] = {
      {"aa\nbb\ncc", two, 6, 2},                              // third line cut, its line feed counted
      {"aa\nbb\ncc", two - 1, 3, 1},                          // just short of two lines
      {"aa\nbb", two, 5, 2},                                  // everything fits
      {"aa\nbb\n", two, 6, 2},                                // the empty last line holds nothing
      {"aa\nbb\ncc", GlyphHeight() - 1, 0, 0},                // not even one line
      {"<color=red>aa</color>\nbb\n<color=#00FF00>cc</color>", two, 6, 2},  // markup is not counted
      {"", two, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    TextLayoutResult r = LayoutText(c.text, Box(1000, c.height));
    EXPECT_EQ(r.visibleCharacterCount, c.visibleCharacters);
    EXPECT_EQ(r.visibleLineCount, c.visibleLines);
  }

  TextLayoutSettings overflow = Box(1000, two);
  overflow.verticalOverflow = VerticalWrapMode::Overflow;
  TextLayoutResult all = LayoutText("aa\nbb\ncc", overflow);
  EXPECT_EQ(all.visibleCharacterCount, 8);
  EXPECT_EQ(all.visibleLineCount, 3);
  EXPECT_EQ(all.glyphs.size(), 6u);
}

TEST(TextLayout, TruncatedLinesDrawNothing) {
  TextLayoutResult r = LayoutText("aa\nbb\ncc", Box(1000, LinesHigh(2)));
  ASSERT_EQ(r.glyphs.size(), 4u);
  for (const TextGlyph& g : r.glyphs) EXPECT_NE(g.codepoint, U'c');
  EXPECT_EQ(r.lines.size(), 3u);  // the cut line is still reported
}

TEST(TextLayout, LineFeedsStartLines) {
  TextLayoutResult r = LayoutText("ab\n\ncd\n", Unbounded());
  ASSERT_EQ(r.lines.size(), 4u);
  const int starts[] = {0, 3, 4, 7};
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(r.lines[i].startCharIdx, starts[i]);
    EXPECT_FLOAT_EQ(r.lines[i].topY, static_cast<float>(i) * LineSkip());
  }
  EXPECT_EQ(r.characterCount, 7);
  // Line feeds take no room and are not drawn.
  ASSERT_EQ(r.glyphs.size(), 4u);
  EXPECT_EQ(r.glyphs[2].codepoint, U'c');
  EXPECT_FLOAT_EQ(r.glyphs[2].x, 0);
  EXPECT_FLOAT_EQ(r.glyphs[2].y, 2 * LineSkip());
}

TEST(TextLayout, LineSpacingScalesTheLineDistance) {
  TextLayoutSettings s = Unbounded();
  s.lineSpacing = 1.5f;
  TextLayoutResult r = LayoutText("a\nb", s);
  ASSERT_EQ(r.lines.size(), 2u);
  EXPECT_FLOAT_EQ(r.lines[1].topY, 1.5f * LineSkip());
}

TEST(TextLayout, ColorMarkup) {
  struct Case {
    const char* text;
    std::u32string display;
    // Per displayed character: the markup colour's red, green, blue and
    // alpha as 0..255, or -1 for the element's colour.
    std::vector<std::vector<int>> colors;
  };
  const std::vector<int> none{-1};
  const std::vector<int> red{255, 0, 0, 255};
  const std::vector<int> yellow{255, 255, 0, 255};
  const std::vector<int> half{0x12, 0x34, 0x56, 0x80};
  const Case cases[] = {
      {"<color=#FF0000>ab</color>c", U"abc", {red, red, none}},
      {"<color=#12345680>x</color>", U"x", {half}},
      {"<color=yellow>a<color=red>b</color>c</color>d", U"abcd", {yellow, red, yellow, none}},
      {"<color=Red>a</COLOR>", U"a", {red}},
      {"<color=red>a", U"a", {red}},  // an unclosed colour runs to the end
      // Unknown or malformed tags stay as they are.
      {"<color=nope>a</color>", U"<color=nope>a</color>", {}},
      {"<color=#12345>a", U"<color=#12345>a", {}},
      {"<color=red", U"<color=red", {}},
      {"<color=red\n>a", U"<color=red\n>a", {}},
      {"</color>a", U"</color>a", {}},
      {"<b>a</b>", U"<b>a</b>", {}},
      {"<color=red>a</color></color>", U"a</color>", {red}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    TextLayoutResult r = LayoutText(c.text, Unbounded());
    EXPECT_EQ(r.displayText, c.display);
    EXPECT_EQ(r.characterCount, static_cast<int>(c.display.size()));
    for (size_t i = 0; i < c.colors.size(); ++i) {
      ASSERT_LT(i, r.glyphs.size());
      const TextGlyph& g = r.glyphs[i];
      if (c.colors[i][0] < 0) {
        EXPECT_EQ(g.colorIndex, -1) << "char " << i;
        continue;
      }
      ASSERT_GE(g.colorIndex, 0) << "char " << i;
      const Color& col = r.colors[static_cast<size_t>(g.colorIndex)];
      const float expected[4] = {c.colors[i][0] / 255.0f, c.colors[i][1] / 255.0f,
                                 c.colors[i][2] / 255.0f, c.colors[i][3] / 255.0f};
      EXPECT_NEAR(col.r, expected[0], 1e-3) << "char " << i;
      EXPECT_NEAR(col.g, expected[1], 1e-3) << "char " << i;
      EXPECT_NEAR(col.b, expected[2], 1e-3) << "char " << i;
      EXPECT_NEAR(col.a, expected[3], 1e-3) << "char " << i;
    }
    if (c.colors.empty()) {
      for (const TextGlyph& g : r.glyphs) EXPECT_EQ(g.colorIndex, -1);
    }
  }

  TextLayoutSettings plain = Unbounded();
  plain.richText = false;
  EXPECT_EQ(LayoutText("<color=red>a</color>", plain).displayText, U"<color=red>a</color>");
}

TEST(TextLayout, LineSourceOffsetsKeepTagsWithTheirLine) {
  TextLayoutResult r = LayoutText("<color=red>ab</color>\n<color=red>c</color>", Unbounded());
  ASSERT_EQ(r.lines.size(), 2u);
  EXPECT_EQ(r.lines[1].startCharIdx, 3);
  EXPECT_EQ(r.lines[1].startSourceIdx, 22);  // its colour tag, not the "c" at 33
}

TEST(TextLayout, BrokenUtf8BecomesReplacementCharacters) {
  TextLayoutResult r = LayoutText("a\xFF" "b\xE3\x81", Unbounded());
  EXPECT_EQ(r.displayText, std::u32string(U"a\uFFFDb\uFFFD\uFFFD"));
  EXPECT_EQ(LayoutText("\xE3\x81\x82", Unbounded()).displayText, U"あ");
  EXPECT_EQ(LayoutText("\xC0\xAF", Unbounded()).displayText, U"\uFFFD\uFFFD");  // overlong "/"
}

TEST(TextLayout, WrapsAtSpaces) {
  // Room for "hello wor" but not "hello world".
  TextLayoutSettings s = Box(Width(U"hello wor"), 1000);
  TextLayoutResult r = LayoutText("hello world again", s);
  ASSERT_GE(r.lines.size(), 2u);
  EXPECT_EQ(r.lines[1].startCharIdx, 6);
  EXPECT_FLOAT_EQ(r.lines[0].width, Width(U"hello"));  // the hanging blank is not counted
  EXPECT_EQ(r.displayText.substr(static_cast<size_t>(r.lines[1].startCharIdx), 5), U"world");

  s.horizontalOverflow = HorizontalWrapMode::Overflow;
  EXPECT_EQ(LayoutText("hello world again", s).lines.size(), 1u);
}

TEST(TextLayout, BreaksAWordWiderThanTheBox) {
  TextLayoutSettings s = Box(Width(U"abcd") + 0.5f, 1000);
  TextLayoutResult r = LayoutText("abcdefghij", s);
  ASSERT_EQ(r.lines.size(), 3u);
  EXPECT_EQ(r.lines[1].startCharIdx, 4);
  EXPECT_EQ(r.lines[2].startCharIdx, 8);
  for (const TextLineInfo& line : r.lines) EXPECT_LE(line.width, s.size.x);
}

TEST(TextLayout, WrapsBetweenJapaneseCharactersButNotBeforeClosingMarks) {
  // The font is proportional: the same character keeps the widths simple.
  TextLayoutSettings s = Box(Width(U"あああ") + 0.5f, 1000);
  // No spaces: breaks fall between the characters.
  TextLayoutResult r = LayoutText("ああああああ", s);
  ASSERT_EQ(r.lines.size(), 2u);
  EXPECT_EQ(r.lines[1].startCharIdx, 3);
  // "。" may not start a line, so the third "あ" moves down with it.
  r = LayoutText("あああ。ああ", s);
  ASSERT_GE(r.lines.size(), 2u);
  EXPECT_EQ(r.lines[1].startCharIdx, 2);
  // Latin letters next to each other are one word, even after Japanese.
  r = LayoutText("あabcd", Box(Width(U"あabc") + 0.5f, 1000));
  ASSERT_EQ(r.lines.size(), 2u);
  EXPECT_EQ(r.lines[1].startCharIdx, 1);
}

TEST(TextLayout, AlignsLinesInTheBox) {
  const float w = 600, h = 400;
  const float lineWidth = Width(U"ab");
  const float blockHeight = LinesHigh(2);
  struct Case {
    TextAnchor anchor;
    float x, y;
  };
  const Case cases[] = {
      {TextAnchor::UpperLeft, 0, 0},
      {TextAnchor::MiddleCenter, (w - lineWidth) / 2, (h - blockHeight) / 2},
      {TextAnchor::LowerRight, w - lineWidth, h - blockHeight},
  };
  for (const Case& c : cases) {
    TextLayoutSettings s = Box(w, h);
    s.alignment = c.anchor;
    TextLayoutResult r = LayoutText("ab\nab", s);
    ASSERT_EQ(r.glyphs.size(), 4u);
    EXPECT_NEAR(r.glyphs[0].x, c.x, 1e-3) << static_cast<int>(c.anchor);
    EXPECT_NEAR(r.glyphs[0].y, c.y, 1e-3) << static_cast<int>(c.anchor);
  }
}

TEST(TextLayout, ScalesWithFontSize) {
  TextLayoutSettings s = Unbounded();
  s.fontSize = 88;
  TextLayoutResult big = LayoutText("a\nb", s);
  EXPECT_EQ(big.pixelSize, 88);
  EXPECT_NEAR(big.lines[1].topY, static_cast<float>(Font::Default()->Metrics(88).lineSkip), 1e-3);
  s.fontSize = 0;
  TextLayoutResult none = LayoutText("a", s);
  EXPECT_TRUE(none.glyphs.empty());
  EXPECT_EQ(none.visibleCharacterCount, 0);
}

// Even figures: every pair of digits gets the ink gap of "00"; other pairs
// and texts without the setting keep the font's own spacing.
TEST(TextLayout, EvenFiguresGiveDigitsOneInkGap) {
  Font& font = *Font::Default();
  const int px = 84;
  TextLayoutSettings s = Unbounded();
  s.fontSize = px;
  auto gaps = [&](const char* text) {
    std::vector<float> out;
    TextLayoutResult r = LayoutText(text, s);
    for (size_t i = 1; i < r.glyphs.size(); ++i) {
      const TextGlyph& a = r.glyphs[i - 1];
      const TextGlyph& b = r.glyphs[i];
      const float inkRight = a.x + static_cast<float>(font.Advance(a.codepoint, px) - font.Bearings(a.codepoint, px).second);
      out.push_back(b.x + static_cast<float>(font.Bearings(b.codepoint, px).first) - inkRight);
    }
    return out;
  };
  const float even = gaps("00")[0];
  const std::vector<float> plain = gaps("1540P");
  ASSERT_EQ(plain.size(), 4u);
  EXPECT_GT(plain[1], even + 2) << "the font sets 5 and 4 wide apart";
  s.evenFigures = true;
  const std::vector<float> figures = gaps("1540P");
  for (size_t i = 0; i < 3; ++i) EXPECT_NEAR(figures[i], even, 1e-3) << "digit pair " << i;
  EXPECT_NEAR(figures[3], plain[3], 1e-3) << "a digit and a letter keep the font's gap";
}

}  // namespace
}  // namespace tv
