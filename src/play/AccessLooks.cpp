#include "play/AccessLooks.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

#include "base/AccessSettings.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Texture.h"

namespace tv::looks {
namespace {

constexpr Color Hex(unsigned rgb) {
  return {static_cast<float>((rgb >> 16) & 0xFF) / 255.f, static_cast<float>((rgb >> 8) & 0xFF) / 255.f,
          static_cast<float>(rgb & 0xFF) / 255.f, 1};
}

constexpr std::array<Color, 10> kDesign{Hex(0xFF6F61), Hex(0xFF9F43), Hex(0xFECA57), Hex(0xA3CB38), Hex(0x1DD1A1),
                                        Hex(0x10AC84), Hex(0x48DBFB), Hex(0x5F7CFF), Hex(0xA29BFE), Hex(0xFF9FF3)};
// Blues, vermilions and purples of middle lightness: far from the cream of
// plain cells, far enough from their own greyed look, and apart in the
// blue-yellow sense that all three deficiencies keep.
constexpr std::array<Color, 10> kColourBlind{Hex(0x2F6FD6), Hex(0xE0661A), Hex(0x8E4FC0), Hex(0x0A82C4),
                                             Hex(0xC85A28), Hex(0x1565A8), Hex(0xAE4FA0), Hex(0x3D55C0),
                                             Hex(0xD06A2A), Hex(0x6E40B0)};
// The gauge: blue, amber, deep red-brown in the colour-blind palette.
constexpr std::array<Color, 3> kGaugeColourBlind{Hex(0x2C7BE5), Hex(0xF0A202), Hex(0x8B1A00)};
constexpr Color kCorrectedColourBlind = Hex(0x0060DD);

constexpr int kCellSide = 128;
constexpr float kCellRadius = 0.18f * kCellSide;
constexpr float kRim = 3;  // the darker bottom rim of the house's rounded shapes
constexpr Color kMarkerRing = Hex(0x522100);

Uint32 Pack(SDL_Surface* s, Color c, float a) {
  auto byte = [](float v) { return static_cast<Uint8>(std::clamp(std::lround(v * 255), 0L, 255L)); };
  return SDL_MapRGBA(s->format, byte(c.r), byte(c.g), byte(c.b), byte(a));
}

// Coverage of a pixel centred at (x, y) by a rounded square of side `side`.
float RoundedCover(float x, float y, float side, float radius) {
  float dx = std::max(std::abs(x - side / 2) - (side / 2 - radius), 0.0f);
  float dy = std::max(std::abs(y - side / 2) - (side / 2 - radius), 0.0f);
  return std::clamp(radius - std::hypot(dx, dy) + 0.5f, 0.0f, 1.0f);
}

std::shared_ptr<Sprite> DrawCell(Color fill, bool marker, const std::string& name) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, kCellSide, kCellSide, 32, SDL_PIXELFORMAT_RGBA32);
  if (!s) return nullptr;
  const Color rim{fill.r * 0.78f, fill.g * 0.78f, fill.b * 0.78f, 1};
  const float centre = kCellSide / 2.0f, outer = kCellSide * 0.2f, inner = outer - 5;
  for (int y = 0; y < kCellSide; ++y) {
    auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
    for (int x = 0; x < kCellSide; ++x) {
      const float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
      float a = RoundedCover(px, py, kCellSide, kCellRadius);
      Color c = py > kCellSide - kRim - kCellRadius / 2 && RoundedCover(px, py - kRim, kCellSide, kCellRadius) < 1
                    ? rim
                    : fill;
      if (marker) {
        // A white disc with a dark ring: "this cell", whatever its colour.
        const float d = std::hypot(px - centre, py - centre);
        if (d < outer) c = d < inner ? Color::White() : kMarkerRing;
      }
      row[x] = Pack(s, c, a);
    }
  }
  return Sprite::Create(Texture::FromSurface(s, "access/" + name), name);
}

// Diagonal white stripes (and the crossing ones for the last seconds) at the
// gauge's own shape, so that stretching keeps them straight.
std::shared_ptr<Sprite> DrawStripes(bool crossed) {
  constexpr int kW = 420, kH = 22, kPeriod = 12, kWidth = 4;
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_RGBA32);
  if (!s) return nullptr;
  for (int y = 0; y < kH; ++y) {
    auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
    for (int x = 0; x < kW; ++x) {
      bool on = (x + y) % kPeriod < kWidth;
      if (crossed) on = on || ((x - y) % kPeriod + kPeriod) % kPeriod < kWidth;
      row[x] = Pack(s, crossed ? Color::Black() : Color::White(), on ? 0.55f : 0.0f);
    }
  }
  return Sprite::Create(Texture::FromSurface(s, crossed ? "access/hatch" : "access/stripes"),
                        crossed ? "hatch" : "stripes");
}

}  // namespace

const std::array<Color, 10>& Palette(bool colourBlind) { return colourBlind ? kColourBlind : kDesign; }

Color Gauge(int stage) {
  if (access::Current().colourBlind) return kGaugeColourBlind[static_cast<size_t>(std::clamp(stage, 0, 2))];
  if (stage >= 2) return Hex(0xFF0000);
  if (stage == 1) return Hex(0xFFFF00);
  return Hex(0x6AEA2B);
}

std::shared_ptr<Sprite> GaugePattern(int stage) {
  if (!access::Current().patterns || stage <= 0) return nullptr;
  static const std::shared_ptr<Sprite> stripes = DrawStripes(false), hatch = DrawStripes(true);
  return stage == 1 ? stripes : hatch;
}

Color Corrected() { return access::Current().colourBlind ? kCorrectedColourBlind : Hex(0xFF0000); }

std::string Verdict(bool right) {
  return std::string(right ? "check" : "cross") + (access::Current().colourBlind ? "_colourblind" : "");
}

bool DrawnCells() { return access::Current().colourBlind || access::Current().patterns; }

std::vector<std::shared_ptr<Sprite>> Cells(const std::vector<std::shared_ptr<Sprite>>& bundle) {
  const AccessOptions& o = access::Current();
  if (!DrawnCells()) return bundle;
  // Drawn once per palette and marker, and shared by every level after.
  static std::map<std::pair<bool, bool>, std::vector<std::shared_ptr<Sprite>>> made;
  auto& cells = made[{o.colourBlind, o.patterns}];
  if (cells.empty()) {
    const auto& palette = Palette(o.colourBlind);
    for (size_t i = 0; i < palette.size(); ++i) {
      cells.push_back(DrawCell(palette[i], o.patterns, "buttons2_" + std::to_string(i)));
    }
  }
  return cells;
}

}  // namespace tv::looks
