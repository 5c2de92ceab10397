// The names the bundle writer and reader share: manifest member, format
// number, asset types and their file extensions inside the archive.
#pragma once

#include <string_view>

namespace tv {

enum class AssetType { None, Sprite, SpriteSheet, Audio };

namespace bundle_format {

inline constexpr int kFormat = 1;
inline constexpr std::string_view kManifestName = "manifest.json";
// Asset files live under this folder as "<index>.<ext>", never by asset name.
inline constexpr std::string_view kAssetFolder = "assets/";

constexpr std::string_view TypeName(AssetType type) {
  switch (type) {
    case AssetType::Sprite: return "sprite";
    case AssetType::SpriteSheet: return "spritesheet";
    case AssetType::Audio: return "audio";
    case AssetType::None: break;
  }
  return "";
}

constexpr AssetType TypeFromName(std::string_view name) {
  for (AssetType t : {AssetType::Sprite, AssetType::SpriteSheet, AssetType::Audio})
    if (TypeName(t) == name) return t;
  return AssetType::None;
}

constexpr std::string_view Extension(AssetType type) {
  return type == AssetType::Audio ? "mp3" : "png";
}

}  // namespace bundle_format
}  // namespace tv
