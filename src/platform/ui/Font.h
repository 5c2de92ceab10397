// A font face by file path, opened with SDL2_ttf at the pixel sizes asked for
// (one face per size, kept, all reading one mapping of the file), with glyph
// advances and coverage bitmaps cached.
// Characters the face lacks come from its fallback font, glyph by glyph.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

struct _TTF_Font;

namespace tv {

class Font {
 public:
  // Quicksand Bold for English, falling back to IPA P Gothic for Japanese and
  // full-width characters.
  static std::shared_ptr<Font> Default();
  // A built-in font resource ("Fonts/hgp": IPA P Gothic) or a font file path.
  // Unknown resources and unreadable files are logged and give nullptr.
  // The same name always gives the same shared font.
  static std::shared_ptr<Font> Load(std::string_view path);
  // The built-in font files that cannot be opened, as "name (file)" texts;
  // empty when every one is there. Without them every label would be blank.
  static std::vector<std::string> MissingResources();

  // Told of each character that no font of a chain can draw, when it is
  // laid out or drawn (the browser fetches a fuller font then); none by default.
  static void SetMissingGlyphHandler(std::function<void(char32_t)> handler);
  // Every font reading `filePath` reads `newFilePath` from now on (a superset
  // of it, say), its caches dropped; texts lay out again (Generation).
  static void ReplaceFile(const std::string& filePath, const std::string& newFilePath);
  // Counts the ReplaceFile calls: a layout made under another generation is stale.
  static unsigned Generation();

  Font(std::string name, std::string filePath, std::shared_ptr<Font> fallback = nullptr);
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  const std::string& name() const { return name_; }
  const std::string& filePath() const { return filePath_; }
  const std::shared_ptr<Font>& fallback() const { return fallback_; }
  // Whether the file opens as a font; a failure is logged once.
  bool valid();

  // Vertical metrics of this face at `pixelSize`, in pixels, y down from the
  // line top (baseline at ascent).
  struct LineMetrics {
    int ascent = 0;
    int height = 0;    // ascent plus descent
    int lineSkip = 0;  // recommended distance between baselines
  };
  const LineMetrics& Metrics(int pixelSize);

  // Pen advance of `c` at `pixelSize`, in pixels, from the face that draws it.
  int Advance(char32_t c, int pixelSize);
  // Blank pixels left of `c`'s ink and right of it up to the advance.
  std::pair<int, int> Bearings(char32_t c, int pixelSize);
  // Whether this font or its fallback has a glyph for `c`.
  bool Provides(char32_t c);

  // Coverage (alpha 0..255) of one glyph, placed relative to the pen at this
  // font's line top; `outline` > 0 gives the glyph grown by that many pixels.
  struct GlyphBitmap {
    int x = 0, y = 0, width = 0, height = 0;
    std::vector<uint8_t> coverage;  // width * height, row by row
  };
  const GlyphBitmap& Bitmap(char32_t c, int pixelSize, int outline = 0);

 private:
  struct SizeCache {
    LineMetrics metrics;
    int16_t ascii[128];  // -1: not yet measured
    std::unordered_map<char32_t, int> advances;
  };
  _TTF_Font* Face(int pixelSize, int outline = 0);
  SizeCache& Size(int pixelSize);
  // The font whose face draws `c`: this one, the fallback, or this one's
  // missing-glyph box when neither has it.
  Font* Owner(char32_t c);
  bool ProvidesHere(char32_t c);
  void Reopen(std::string filePath);
  void DropStaleGlyphs();

  // The font file mapped into memory once, for every size's face to read.
  struct MappedFile;
  std::string name_;
  std::string filePath_;
  std::shared_ptr<Font> fallback_;
  bool openFailed_ = false;
  std::unique_ptr<MappedFile> file_;  // after faces_: closed before it goes
  std::map<std::pair<int, int>, _TTF_Font*> faces_;  // (pixel size, outline)
  std::unordered_map<int, SizeCache> sizes_;
  std::unordered_map<char32_t, bool> provided_;
  std::map<std::pair<uint64_t, char32_t>, GlyphBitmap> bitmaps_;
  unsigned glyphsGeneration_ = 0;  // Generation() when sizes_ and bitmaps_ were filled
};

}  // namespace tv
