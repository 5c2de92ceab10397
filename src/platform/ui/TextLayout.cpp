// Text layout: decode, strip the colour markup, break lines, fit the box.
// Runs once per console message on the whole console text, so it measures
// with the font's cached advances and reuses its buffers.
#include "platform/ui/TextLayout.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "platform/core/HtmlColor.h"
#include "platform/ui/Font.h"

namespace tv {
namespace {

struct Char {
  char32_t cp;
  int color;
  int source;  // byte offset in the source text
  int next;    // byte offset just after it
};

constexpr char32_t kReplacement = 0xFFFD;

// Decodes one UTF-8 sequence at `i`; a broken or overlong one gives U+FFFD
// for its first byte only, so the rest of the text survives.
char32_t DecodeAt(std::string_view s, size_t& i) {
  auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
  unsigned char b0 = byte(i);
  if (b0 < 0x80) {
    ++i;
    return b0;
  }
  int len = b0 >= 0xF0 ? 4 : b0 >= 0xE0 ? 3 : b0 >= 0xC0 ? 2 : 0;
  if (len == 0 || b0 > 0xF4 || i + static_cast<size_t>(len) > s.size()) {
    ++i;
    return kReplacement;
  }
  char32_t cp = b0 & (0x7F >> len);
  for (int k = 1; k < len; ++k) {
    unsigned char b = byte(i + static_cast<size_t>(k));
    if ((b & 0xC0) != 0x80) {
      ++i;
      return kReplacement;
    }
    cp = (cp << 6) | (b & 0x3F);
  }
  constexpr char32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
  if (cp < kMin[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
    ++i;
    return kReplacement;
  }
  i += static_cast<size_t>(len);
  return cp;
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

bool IsBlank(char32_t c) { return c == ' ' || c == '\t' || c == 0x3000; }
bool IsControl(char32_t c) { return c < 0x20 || c == 0x7F; }

bool IsCjk(char32_t c) {
  return (c >= 0x1100 && c <= 0x11FF) || (c >= 0x2E80 && c <= 0x9FFF) ||
         (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
         (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFFEF) ||
         (c >= 0x20000 && c <= 0x2FFFF);
}

// Japanese line-break rules, the common part: closing marks, small kana and
// the long-vowel mark never start a line; opening brackets never end one.
bool NoBreakBefore(char32_t c) {
  static constexpr std::u32string_view kSet =
      U"、。，．・：；？！ー…‥）」』】〕〉》｝］ぁぃぅぇぉっゃゅょゎァィゥェォッャュョヮヵヶ々ゝゞヽヾ"
      U",.:;?!)]}%";
  return kSet.find(c) != std::u32string_view::npos;
}
bool NoBreakAfter(char32_t c) {
  static constexpr std::u32string_view kSet = U"（「『【〔〈《｛［([{";
  return kSet.find(c) != std::u32string_view::npos;
}

bool CanBreakBetween(char32_t before, char32_t after) {
  return (IsCjk(before) || IsCjk(after)) && !NoBreakBefore(after) && !NoBreakAfter(before);
}

// Splits the source into displayed characters, applying `<color=...>` and
// `</color>`; anything else that looks like a tag stays literal text.
void Decode(std::string_view text, bool richText, std::vector<Char>& chars, std::vector<Color>& colors) {
  std::vector<int> stack;
  size_t i = 0;
  while (i < text.size()) {
    if (richText && text[i] == '<') {
      constexpr std::string_view kClose = "</color>";
      if (!stack.empty() && text.size() - i >= kClose.size() &&
          EqualsNoCase(text.substr(i, kClose.size()), kClose)) {
        stack.pop_back();
        i += kClose.size();
        continue;
      }
      constexpr std::string_view kOpen = "<color=";
      if (text.size() - i > kOpen.size() && EqualsNoCase(text.substr(i, kOpen.size()), kOpen)) {
        size_t end = text.find_first_of("<>\n", i + kOpen.size());
        Color c;
        if (end != std::string_view::npos && text[end] == '>') {
          std::string_view value = text.substr(i + kOpen.size(), end - i - kOpen.size());
          if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
            value = value.substr(1, value.size() - 2);
          }
          if (ParseMarkupColor(value, c)) {
            colors.push_back(c);
            stack.push_back(static_cast<int>(colors.size()) - 1);
            i = end + 1;
            continue;
          }
        }
      }
    }
    int source = static_cast<int>(i);
    char32_t cp = DecodeAt(text, i);
    chars.push_back({cp, stack.empty() ? -1 : stack.back(), source, static_cast<int>(i)});
  }
}

struct Line {
  int start, end;  // [start, end) in chars, a line feed included
  float width;     // trailing blanks excluded
};

// Breaks at line feeds and, when wrapping, at the last break opportunity
// before the character that would cross the box's right edge (or at that
// character when a word alone is too wide). Blanks hang past the edge.
void BreakLines(const std::vector<Char>& chars, const std::vector<float>& advance, bool wrap,
                float maxWidth, std::vector<Line>& lines) {
  int n = static_cast<int>(chars.size());
  int lineStart = 0;
  float x = 0, xTrim = 0;
  int brk = -1;
  float brkX = 0, brkTrim = 0;
  auto push = [&](int end, float width) {
    lines.push_back({lineStart, end, width});
    lineStart = end;
  };
  for (int i = 0; i < n; ++i) {
    char32_t c = chars[static_cast<size_t>(i)].cp;
    if (c == '\n') {
      push(i + 1, xTrim);
      x = xTrim = 0;
      brk = -1;
      continue;
    }
    bool blank = IsBlank(c);
    if (!blank && i > lineStart) {
      char32_t prev = chars[static_cast<size_t>(i - 1)].cp;
      if (IsBlank(prev) || CanBreakBetween(prev, c)) {
        brk = i;
        brkX = x;
        brkTrim = xTrim;
      }
    }
    float a = advance[static_cast<size_t>(i)];
    if (wrap && !blank && i > lineStart && x + a > maxWidth) {
      if (brk > lineStart) {
        push(brk, brkTrim);
        x -= brkX;  // no blanks between the break and here
        xTrim = x;
      }
      if (i > lineStart && x + a > maxWidth) {
        push(i, xTrim);
        x = xTrim = 0;
      }
      brk = -1;
    }
    x += a;
    if (!blank) xTrim = x;
  }
  push(n, xTrim);
}

float AlignFactor(TextAnchor a, bool horizontal) {
  int i = static_cast<int>(a);
  int k = horizontal ? i % 3 : i / 3;
  return 0.5f * static_cast<float>(k);
}

}  // namespace

bool ParseMarkupColor(std::string_view value, Color& out) { return ParseHtmlColor(value, out); }

void LayoutText(std::string_view text, const TextLayoutSettings& s, TextLayoutResult& out) {
  thread_local std::vector<Char> chars;
  thread_local std::vector<float> advance;
  thread_local std::vector<Line> lines;
  chars.clear();
  advance.clear();
  lines.clear();
  out.displayText.clear();
  out.lines.clear();
  out.glyphs.clear();
  out.colors.clear();
  out.visibleLineCount = 0;
  out.visibleCharacterCount = 0;

  Decode(text, s.richText, chars, out.colors);
  out.characterCount = static_cast<int>(chars.size());
  out.displayText.reserve(chars.size());
  for (const Char& c : chars) out.displayText.push_back(c.cp);

  std::shared_ptr<Font> fontHolder = s.font ? s.font : Font::Default();
  Font& font = *fontHolder;
  out.pixelSize = s.fontSize > 0 ? std::max(1, static_cast<int>(std::lround(s.fontSize))) : 0;
  const Font::LineMetrics& metrics = font.Metrics(out.pixelSize);
  float scale = out.pixelSize > 0 ? s.fontSize / static_cast<float>(out.pixelSize) : 0;

  advance.reserve(chars.size());
  float tab = 4.0f * static_cast<float>(font.Advance(' ', out.pixelSize)) * scale;
  for (const Char& c : chars) {
    float a = c.cp == '\t' ? tab : IsControl(c.cp) ? 0.0f : static_cast<float>(font.Advance(c.cp, out.pixelSize)) * scale;
    advance.push_back(a);
  }
  if (s.evenFigures && out.pixelSize > 0) {
    auto isDigit = [](char32_t c) { return c >= '0' && c <= '9'; };
    auto gap = [&](char32_t left, char32_t right) {
      return static_cast<float>(font.Bearings(left, out.pixelSize).second + font.Bearings(right, out.pixelSize).first);
    };
    const float even = gap('0', '0');
    for (size_t i = 1; i < chars.size(); ++i) {
      if (!isDigit(chars[i - 1].cp) || !isDigit(chars[i].cp)) continue;
      advance[i - 1] -= std::max(0.0f, gap(chars[i - 1].cp, chars[i].cp) - even) * scale;
    }
  }

  constexpr float kEpsilon = 0.01f;
  BreakLines(chars, advance, s.horizontalOverflow == HorizontalWrapMode::Wrap, s.size.x + kEpsilon, lines);

  float step = static_cast<float>(metrics.lineSkip) * scale * s.lineSpacing;
  float glyphHeight = static_cast<float>(metrics.height) * scale;
  int visible = 0;
  if (metrics.height > 0) {
    visible = static_cast<int>(lines.size());
    if (s.verticalOverflow == VerticalWrapMode::Truncate) {
      visible = 0;
      while (visible < static_cast<int>(lines.size()) &&
             static_cast<float>(visible) * step + glyphHeight <= s.size.y + kEpsilon) {
        ++visible;
      }
    }
  }
  out.visibleLineCount = visible;
  out.visibleCharacterCount =
      visible < static_cast<int>(lines.size()) ? lines[static_cast<size_t>(visible)].start : out.characterCount;

  float blockHeight = visible > 0 ? static_cast<float>(visible - 1) * step + glyphHeight : 0;
  float top = (s.size.y - blockHeight) * AlignFactor(s.alignment, false);
  float alignX = AlignFactor(s.alignment, true);
  out.lines.reserve(lines.size());
  for (size_t li = 0; li < lines.size(); ++li) {
    const Line& line = lines[li];
    float y = top + static_cast<float>(li) * step;
    // Markup before a line's first character belongs to that line, so
    // cutting the text at a line start keeps the line's tags whole.
    int source = line.start > 0 ? chars[static_cast<size_t>(line.start - 1)].next : 0;
    out.lines.push_back({line.start, source, y, step, line.width});
    if (static_cast<int>(li) >= visible) continue;
    float x = (s.size.x - line.width) * alignX;
    for (int i = line.start; i < line.end; ++i) {
      const Char& c = chars[static_cast<size_t>(i)];
      if (!IsBlank(c.cp) && !IsControl(c.cp)) out.glyphs.push_back({c.cp, i, x, y, c.color});
      x += advance[static_cast<size_t>(i)];
    }
  }
}

TextLayoutResult LayoutText(std::string_view text, const TextLayoutSettings& settings) {
  TextLayoutResult result;
  LayoutText(text, settings, result);
  return result;
}

}  // namespace tv
