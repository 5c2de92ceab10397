// The Text element: layout in its rectangle, the raster's pixels and
// placement, and that both are rebuilt only when something changed.
#include "platform/ui/Text.h"

#include <SDL2/SDL_surface.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Font.h"
#include "support/EngineFixture.h"

namespace tv {
namespace {

struct Pixels {
  int inked = 0;          // alpha > 0
  int strong = 0;         // alpha > 200
  int strongRed = 0;      // strong and red
  int strongWhite = 0;    // strong and white
  int strongDark = 0;     // strong and dark
};

Pixels Count(const TextRaster& r) {
  Pixels p;
  SDL_Surface* s = r.surface;
  EXPECT_EQ(s->format->format, static_cast<Uint32>(SDL_PIXELFORMAT_RGBA32));
  for (int y = 0; y < s->h; ++y) {
    const auto* row = static_cast<const uint8_t*>(s->pixels) + y * s->pitch;
    for (int x = 0; x < s->w; ++x) {
      const uint8_t* px = row + x * 4;
      if (px[3] == 0) continue;
      ++p.inked;
      if (px[3] <= 200) continue;
      ++p.strong;
      if (px[0] > 200 && px[1] < 60 && px[2] < 60) ++p.strongRed;
      if (px[0] > 200 && px[1] > 200 && px[2] > 200) ++p.strongWhite;
      if (px[0] < 60 && px[1] < 60 && px[2] < 60) ++p.strongDark;
    }
  }
  return p;
}

class TextTest : public test::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    object = GameObject::Create("label");
    object->transform().SetSize(800, 300);
    text = object->AddComponent<Text>();
  }
  GameObject* object = nullptr;
  Text* text = nullptr;
};

TEST_F(TextTest, JapaneseRendersWithTheJapaneseFont) {
  // The Japanese font directly, and through the English font's fallback.
  for (auto font : {Font::Load("Fonts/hgp"), Font::Default()}) {
    SCOPED_TRACE(font->name());
    text->SetFont(font);
    text->SetText("ゲームスタート！");
    const TextRaster* r = text->Raster(1);
    ASSERT_NE(r, nullptr);
    Pixels p = Count(*r);
    EXPECT_GT(p.strong, 500);
    // Eight full-width characters at 44 units: most of 8 x 44 wide.
    EXPECT_GT(r->surface->w, 6 * 44);
    EXPECT_EQ(text->Layout().characterCount, 8);
  }
}

TEST_F(TextTest, LaysOutInItsRectangle) {
  text->SetText("aa\nbb\ncc");
  const float lineSkip = static_cast<float>(Font::Default()->Metrics(44).lineSkip);
  const float height = static_cast<float>(Font::Default()->Metrics(44).height);
  object->transform().SetSize(800, lineSkip + height);  // two lines
  EXPECT_EQ(text->Layout().visibleCharacterCount, 6);
  object->transform().SetSize(800, 2 * lineSkip + height);
  EXPECT_EQ(text->Layout().visibleCharacterCount, 8);

  // The rectangle follows the parent's.
  GameObject* parent = GameObject::Create("panel");
  parent->transform().SetSize(800, lineSkip + height);
  object->SetParent(parent);
  object->transform().StretchToParent();
  EXPECT_EQ(text->Layout().visibleCharacterCount, 6);
  text->SetVerticalOverflow(VerticalWrapMode::Overflow);
  EXPECT_EQ(text->Layout().visibleCharacterCount, 8);
}

TEST_F(TextTest, RasterIsCachedUntilSomethingChanges) {
  EXPECT_EQ(text->Raster(1), nullptr);  // empty
  text->SetText("Tolvane");
  const TextRaster* r = text->Raster(1);
  ASSERT_NE(r, nullptr);
  int version = r->version;
  SDL_Surface* surface = r->surface;

  text->SetText("Tolvane");
  text->SetColor(Color::White());
  EXPECT_EQ(text->Raster(1)->version, version);
  EXPECT_EQ(text->Raster(1)->surface, surface);

  // Each of these changes the picture.
  const std::function<void()> changes[] = {
      [&] { text->SetText("Tolvane!"); },
      [&] { text->SetColor({1, 0, 0, 1}); },
      [&] { text->SetFontSize(64); },
      [&] { text->SetAlignment(TextAnchor::MiddleCenter); },
      [&] { text->SetOutline(Color::Black(), 3); },
      [&] { object->transform().SetSize(900, 300); },
      [&] { text->SetFont(Font::Load("Fonts/hgp")); },
  };
  for (size_t i = 0; i < std::size(changes); ++i) {
    SCOPED_TRACE(i);
    Engine::ClearCanvasDirty();
    changes[i]();
    EXPECT_TRUE(Engine::canvasDirty());
    const TextRaster* next = text->Raster(1);
    ASSERT_NE(next, nullptr);
    EXPECT_GT(next->version, version);
    version = next->version;
  }
  EXPECT_GT(text->Raster(2)->version, version);  // another resolution

  Engine::ClearCanvasDirty();
  text->SetText("Tolvane!");
  EXPECT_FALSE(Engine::canvasDirty());
  text->SetText("");
  EXPECT_TRUE(Engine::canvasDirty());
  EXPECT_EQ(text->Raster(2), nullptr);

  // A renderer keys textures by element: versions never repeat across texts.
  Text* first = GameObject::Create("first")->AddComponent<Text>();
  Text* second = GameObject::Create("second")->AddComponent<Text>();
  first->SetText("same");
  second->SetText("same");
  EXPECT_NE(first->Raster(1)->version, second->Raster(1)->version);
}

TEST_F(TextTest, RasterIsPlacedAndScaled) {
  text->SetText("Hi");
  text->SetAlignment(TextAnchor::MiddleCenter);
  const TextRaster* r = text->Raster(0.5f);
  ASSERT_NE(r, nullptr);
  EXPECT_FLOAT_EQ(r->unitsPerPixel, 2);
  // The ink's centre is near the box's centre (800 x 300).
  float centreX = r->offsetX + static_cast<float>(r->surface->w) * r->unitsPerPixel / 2;
  float centreY = r->offsetY + static_cast<float>(r->surface->h) * r->unitsPerPixel / 2;
  EXPECT_NEAR(centreX, 400, 8);
  EXPECT_NEAR(centreY, 150, 12);
  // At half a pixel per unit the ink is about half as wide as at one.
  int halfWidth = r->surface->w;
  int fullWidth = text->Raster(1)->surface->w;
  EXPECT_NEAR(halfWidth * 2, fullWidth, 3);
}

TEST_F(TextTest, RasterColours) {
  text->SetFontSize(120);
  text->SetText("<color=red>H</color>H");
  Pixels both = Count(*text->Raster(1));
  EXPECT_GT(both.strongRed, 300);
  EXPECT_GT(both.strongWhite, 300);

  text->SetSupportRichText(false);
  EXPECT_EQ(Count(*text->Raster(1)).strongRed, 0);  // the tag is literal, all white
  text->SetText("H");
  text->SetColor({1, 1, 1, 0.5f});
  EXPECT_EQ(Count(*text->Raster(1)).strong, 0);  // the element's alpha applies

  text->SetColor(Color::White());
  int plainInk = Count(*text->Raster(1)).inked;
  text->SetOutline(Color::Black(), 6);
  Pixels outlined = Count(*text->Raster(1));
  EXPECT_GT(outlined.inked, plainInk);
  EXPECT_GT(outlined.strongDark, 300);
  EXPECT_GT(outlined.strongWhite, 300);  // the fill is drawn over the outline
}

}  // namespace
}  // namespace tv

namespace tv {
namespace {

// Large text grows small print where the box has room and keeps it where a
// bigger size would lose characters or add a line; big print stays.
TEST_F(TextTest, LargeTextGrowsSmallPrintOnlyWhereItStillFits) {
  struct Case {
    float size;
    Vector2 box;
    const char* words;
    bool grows;
  } cases[] = {
      {32, {800, 300}, "Changes take effect when saved.", true},
      {32, {800, 42}, "memory training", false},  // a bigger line is taller than the box
      {84, {800, 300}, "Settings", false},    // titles are large already
  };
  Text::SetLook({1.25f, false});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.words);
    object->transform().SetSizeDelta(c.box);
    text->SetFontSize(c.size);
    text->SetText(c.words);
    const TextLayoutResult& layout = text->Layout();
    EXPECT_EQ(text->drawnSize() > c.size, c.grows);
    EXPECT_EQ(layout.visibleCharacterCount, layout.characterCount);
  }
  Text::SetLook({});
  text->Layout();
  EXPECT_EQ(text->drawnSize(), text->fontSize());
}

// Strong contrast draws dark ink black and gives white text a dark rim.
TEST_F(TextTest, StrongContrastTurnsInkBlackAndRimsLightText) {
  text->SetFontSize(64);
  text->SetText("Tolvane");
  struct Case {
    Color color;
    bool strong;
    std::function<bool(const Pixels&)> expect;
  } cases[] = {
      {{0x52 / 255.f, 0x21 / 255.f, 0, 1}, false, [](const Pixels& p) { return p.strongDark == 0; }},
      {{0x52 / 255.f, 0x21 / 255.f, 0, 1}, true, [](const Pixels& p) { return p.strongDark > 100; }},
      {Color::White(), false, [](const Pixels& p) { return p.strongDark == 0; }},
      {Color::White(), true, [](const Pixels& p) { return p.strongDark > 100 && p.strongWhite > 100; }},
      // A mid tone (coral) reads on neither light nor dark alone: it is rimmed too.
      {{1, 0x6F / 255.f, 0x61 / 255.f, 1}, false, [](const Pixels& p) { return p.strongDark == 0; }},
      {{1, 0x6F / 255.f, 0x61 / 255.f, 1}, true, [](const Pixels& p) { return p.strongDark > 100; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.color == Color::White() ? "white" : c.color.g > 0.3f ? "coral" : "ink") +
                 (c.strong ? ", strong" : ""));
    Text::SetLook({1, c.strong});
    text->SetColor(c.color);
    const TextRaster* r = text->Raster(1);
    ASSERT_NE(r, nullptr);
    EXPECT_TRUE(c.expect(Count(*r)));
  }
  Text::SetLook({});
}

}  // namespace
}  // namespace tv
