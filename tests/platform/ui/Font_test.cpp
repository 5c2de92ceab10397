// Fonts: the built-in resources, Japanese fallback of the English font, bad
// names, glyph bitmaps with their outlines, and a font file replaced by a
// fuller one while texts show it.
#include "platform/ui/Font.h"

#include <SDL2/SDL_surface.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/ui/Text.h"
#include "support/EngineFixture.h"

namespace tv {
namespace {

class FontTest : public test::EngineFixture {
 protected:
  int Errors() const {
    int n = 0;
    for (const auto& e : logLines) n += e.type == LogType::Error;
    return n;
  }
  // Fonts are shared for the whole run and failures remembered, so every
  // test run needs names of its own.
  std::string Unique(const std::string& name) {
    static int run = 0;
    return name + "-" + std::to_string(++run);
  }
  std::string WriteFile(const std::string& name, const std::string& bytes) {
    std::string path = dataDir + "/" + Unique(name);
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }
};

int InkedPixels(const Font::GlyphBitmap& bm) {
  int n = 0;
  for (uint8_t a : bm.coverage) n += a > 0;
  return n;
}

TEST(Font, BuiltInResources) {
  auto hgp = Font::Load("Fonts/hgp");
  ASSERT_NE(hgp, nullptr);
  EXPECT_EQ(hgp, Font::Load("Fonts/hgp"));
  EXPECT_TRUE(hgp->valid());
  EXPECT_NE(hgp->filePath().find("ipagp.ttf"), std::string::npos);
  EXPECT_TRUE(Font::Default()->valid());
  EXPECT_EQ(Font::Default()->fallback(), hgp);
}

TEST_F(FontTest, UnknownOrBrokenFontsAreLoggedAndNull) {
  const std::string names[] = {Unique("Fonts/nothing"), Unique("/nonexistent/font.ttf"),
                               WriteFile("junk.ttf", "not a font at all")};
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    logLines.clear();
    EXPECT_EQ(Font::Load(name), nullptr);
    EXPECT_EQ(Font::Load(name), nullptr);
    ASSERT_EQ(Errors(), 1);  // once, however often it is asked for
    EXPECT_EQ(logLines[0].message.rfind("Font: ", 0), 0u);
  }
}

#ifndef __EMSCRIPTEN__
// Every size of a font reads one mapping of its file, not the file again
// through reads of its own; the mapping goes with the font's file.
TEST_F(FontTest, EverySizeReadsOneMappingOfItsFile) {
  std::ifstream in(Font::Default()->filePath(), std::ios::binary);
  const std::string path = WriteFile("mapped.ttf", {std::istreambuf_iterator<char>(in), {}});
  auto mappings = [&path] {
    std::ifstream maps("/proc/self/maps");
    int n = 0;
    for (std::string line; std::getline(maps, line);) n += line.find(path) != std::string::npos;
    return n;
  };
  auto font = Font::Load(path);
  ASSERT_NE(font, nullptr);
  for (int size : {16, 32, 44, 90, 180}) {
    EXPECT_GT(font->Advance(U'W', size), 0) << size;
    EXPECT_GT(InkedPixels(font->Bitmap(U'W', size, size / 16)), 0) << size;
  }
  EXPECT_EQ(mappings(), 1);
  Font::ReplaceFile(path, Font::Default()->filePath());
  EXPECT_EQ(mappings(), 0);
  EXPECT_GT(font->Advance(U'W', 44), 0);
  EXPECT_EQ(Errors(), 0);
}
#endif

TEST_F(FontTest, TruncatedFontFileNeverCrashes) {
  std::ifstream in(Font::Load("Fonts/hgp")->filePath(), std::ios::binary);
  std::string head(64 * 1024, '\0');
  in.read(head.data(), static_cast<std::streamsize>(head.size()));
  auto font = Font::Load(WriteFile("truncated.ttf", head));
  if (!font) return;  // refused at open: fine
  // Opened from its intact header: glyphs beyond the cut simply draw nothing.
  for (char32_t c : {U'A', U'あ', U'漢'}) {
    font->Advance(c, 44);
    font->Bitmap(c, 44);
  }
}

TEST(Font, JapaneseFallsBackToTheJapaneseFont) {
  auto english = Font::Default();
  auto hgp = Font::Load("Fonts/hgp");
  for (char32_t c : {U'あ', U'漢', U'ー', U'１'}) {
    SCOPED_TRACE(static_cast<unsigned>(c));
    EXPECT_TRUE(english->Provides(c));
    EXPECT_EQ(english->Advance(c, 44), hgp->Advance(c, 44));
    EXPECT_GT(InkedPixels(english->Bitmap(c, 44)), 20);
  }
  // Latin letters stay in the English font.
  int englishWidth = 0, japaneseWidth = 0;
  for (char c : std::string("Tolvane memory")) {
    englishWidth += english->Advance(static_cast<char32_t>(c), 44);
    japaneseWidth += hgp->Advance(static_cast<char32_t>(c), 44);
  }
  EXPECT_NE(englishWidth, japaneseWidth);
}

TEST(Font, FallbackGlyphsShareTheBaseline) {
  // "ー" sits in the middle of the line in both fonts; a glyph drawn from its
  // own face's line top would land several pixels higher in the English font.
  auto english = Font::Default();
  auto hgp = Font::Load("Fonts/hgp");
  const auto& viaEnglish = english->Bitmap(U'ー', 88);
  const auto& direct = hgp->Bitmap(U'ー', 88);
  int shift = english->Metrics(88).ascent - hgp->Metrics(88).ascent;
  EXPECT_NE(shift, 0);
  EXPECT_EQ(viaEnglish.y, direct.y + shift);
  EXPECT_EQ(viaEnglish.height, direct.height);
}

TEST(Font, OutlineSurroundsTheGlyph) {
  auto font = Font::Default();
  const int outline = 4;
  for (char32_t c : {U'l', U'O', U'あ'}) {
    SCOPED_TRACE(static_cast<unsigned>(c));
    const auto& plain = font->Bitmap(c, 64);
    const auto& grown = font->Bitmap(c, 64, outline);
    ASSERT_GT(plain.width, 0);
    EXPECT_NEAR(grown.x, plain.x - outline, 1);
    EXPECT_NEAR(grown.y, plain.y - outline, 1);
    EXPECT_NEAR(grown.x + grown.width, plain.x + plain.width + outline, 1);
    EXPECT_NEAR(grown.y + grown.height, plain.y + plain.height + outline, 1);
  }
}

TEST_F(FontTest, BlanksAndBadSizesDrawNothing) {
  // A font of its own: the shared ones remember what they logged.
  auto font = std::make_shared<Font>("test", Font::Default()->filePath());
  EXPECT_GT(font->Advance(' ', 44), 0);
  EXPECT_EQ(font->Bitmap(' ', 44).width, 0);
  EXPECT_EQ(font->Metrics(0).height, 0);  // no face at size 0, nothing breaks
  EXPECT_EQ(font->Advance('a', 0), 0);

  logLines.clear();
  EXPECT_EQ(font->Advance('a', 100000), 0);  // absurd sizes are refused, once
  EXPECT_EQ(font->Bitmap('b', 100000).width, 0);
  EXPECT_EQ(Errors(), 1);
}

TEST_F(FontTest, MissingCharactersAreToldAndAFullerFileTakesOver) {
  // A font of its own (the English font's file under another name) that lacks
  // kana, shown by a text; the Japanese font's file then takes its place.
  std::ifstream in(Font::Default()->filePath(), std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::string cut = WriteFile("cut.ttf", bytes);
  auto font = Font::Load(cut);
  ASSERT_NE(font, nullptr);
  // And a font that falls back to it, as the English font does to the Japanese one.
  auto leaning = std::make_shared<Font>("leaning", Font::Default()->filePath(), font);
  const Font::GlyphBitmap boxed = leaning->Bitmap(U'あ', 44);
  std::vector<char32_t> missing;
  Font::SetMissingGlyphHandler([&](char32_t c) { missing.push_back(c); });

  GameObject* object = GameObject::Create("label");
  object->transform().SetSize(800, 300);
  Text* text = object->AddComponent<Text>();
  text->SetFont(font);
  text->SetText("aあ");
  ASSERT_NE(text->Raster(1), nullptr);
  const int before = text->Raster(1)->surface->w;
  EXPECT_FALSE(font->Provides(U'あ'));
  EXPECT_NE(std::find(missing.begin(), missing.end(), U'あ'), missing.end());
  EXPECT_EQ(std::find(missing.begin(), missing.end(), U'a'), missing.end());

  const unsigned generation = Font::Generation();
  Font::ReplaceFile(cut, Font::Load("Fonts/hgp")->filePath());
  Font::SetMissingGlyphHandler({});
  EXPECT_EQ(Font::Generation(), generation + 1);
  EXPECT_EQ(font->filePath(), Font::Load("Fonts/hgp")->filePath());
  EXPECT_TRUE(font->Provides(U'あ'));
  EXPECT_GT(InkedPixels(font->Bitmap(U'あ', 44)), 20);
  // The text lays out again with the new file's glyphs, though it did not change.
  ASSERT_NE(text->Raster(1), nullptr);
  EXPECT_NE(text->Raster(1)->surface->w, before);
  // What the font falling back to it drew before (a box) is drawn from the new file.
  EXPECT_NE(leaning->Bitmap(U'あ', 44).coverage, boxed.coverage);
  EXPECT_EQ(leaning->Bitmap(U'あ', 44).coverage, font->Bitmap(U'あ', 44).coverage);
  EXPECT_EQ(leaning->Advance(U'あ', 44), font->Advance(U'あ', 44));
  EXPECT_TRUE(Font::Default()->valid());  // other fonts keep their files
  EXPECT_EQ(Errors(), 0);
}

}  // namespace
}  // namespace tv
