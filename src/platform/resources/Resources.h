// Built-in resources by path: pictures under a root folder ("<root>/<path>.png",
// a folder "<root>/<path>/*.png" in natural numeric order, or a sheet
// "<root>/<path>.png" with named rectangles in "<root>/<path>.json"), fonts
// and templates. Loaded pictures are cached and shared until
// UnloadUnusedAssets finds nothing else using them.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tv {

class Font;
class Sprite;
class Template;

class Resources {
 public:
  static void SetRoot(std::string dir);
  static const std::string& root();

  // nullptr (logged) when missing or undecodable.
  static std::shared_ptr<Sprite> LoadSprite(std::string_view path);
  // The sprites of a folder (named by file, without ".png") or of a sheet
  // (named as its sidecar lists them); empty when there is neither.
  static std::vector<std::shared_ptr<Sprite>> LoadAllSprites(std::string_view path);
  // "Fonts/hgp" is the Japanese font; nullptr when the font is unknown.
  static std::shared_ptr<Font> LoadFont(std::string_view path);
  // A template from the Template registry, or nullptr (logged).
  static const Template* LoadTemplate(std::string_view path);

  // Drops cached pictures that nothing outside the cache holds; their
  // textures are freed with the last sprite that uses them.
  static void UnloadUnusedAssets();
  // Number of cached sprites (for tests and the diagnostics).
  static int cachedSpriteCount();
};

}  // namespace tv
