// Writes a content bundle: a zip archive with a manifest.json listing its
// assets by name and type. The generator and the tests make bundles with it,
// so they always match what the reader expects. Output is reproducible: the
// same calls give the same bytes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/bundles/BundleFormat.h"

namespace tv {

struct SpriteRect {
  std::string name;
  int x = 0, y = 0, w = 0, h = 0;  // pixels, origin top-left of the sheet
  float pivotX = 0.5f, pivotY = 0.5f;
};

class BundleWriter {
 public:
  explicit BundleWriter(std::string bundleName);

  // A single picture (PNG bytes); the sprite covers the whole image.
  void AddSprite(const std::string& assetName, std::vector<std::uint8_t> png);
  // A sheet: one PNG holding several named sprites.
  void AddSpriteSheet(const std::string& assetName, std::vector<std::uint8_t> png,
                      std::vector<SpriteRect> sprites);
  // An audio clip (MP3 bytes).
  void AddAudioClip(const std::string& assetName, std::vector<std::uint8_t> mp3);

  // Writes the archive; on failure returns false with a reason in `error`.
  // The result is checked with the reader, so a bundle that the game would
  // reject (duplicate names, a sprite outside its sheet, a picture that is
  // not a PNG) is an error here.
  bool WriteTo(const std::string& path, std::string* error) const;
  std::vector<std::uint8_t> ToBytes(std::string* error) const;

 private:
  struct Asset {
    std::string name;
    AssetType type;
    std::vector<std::uint8_t> bytes;
    std::vector<SpriteRect> sprites;
  };
  std::string bundleName_;
  std::vector<Asset> assets_;
};

}  // namespace tv
