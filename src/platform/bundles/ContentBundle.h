// A loaded content bundle: every asset's bytes in memory, read and checked
// in full when loaded, so a bundle is either complete or an error text.
// Only the manifest and the entries it names are ever inflated.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/bundles/BundleFormat.h"
#include "platform/bundles/BundleWriter.h"

namespace tv {

class ContentBundle {
 public:
  // Limits that fit a phone; a bundle of ours is a few megabytes. Beyond
  // them an archive is refused before its bytes are inflated or decoded.
  static constexpr std::uint64_t kMaxFileBytes = 32ull << 20;      // the archive itself
  static constexpr std::uint64_t kMaxEntryBytes = 16ull << 20;     // one asset, inflated
  static constexpr std::uint64_t kMaxInflatedBytes = 48ull << 20;  // all of it, inflated
  static constexpr int kMaxPictureSide = 8192;
  static constexpr std::int64_t kMaxPicturePixels = 16ll << 20;    // 64 MB as RGBA

  // Null with a reason in `error` when the bytes are not a whole, valid bundle.
  static std::unique_ptr<ContentBundle> FromBytes(std::vector<std::uint8_t> bytes,
                                                  std::string* error);
  static std::unique_ptr<ContentBundle> FromFile(const std::string& path, std::string* error);

  const std::string& name() const { return name_; }
  // In manifest order.
  std::vector<std::string> GetAllAssetNames() const;
  bool Contains(const std::string& assetName) const;
  AssetType TypeOf(const std::string& assetName) const;  // None when absent
  const std::vector<std::uint8_t>* AssetBytes(const std::string& assetName) const;
  // The same bytes, for a holder that may outlive this bundle (a picture
  // that decodes them again, music that streams from them): shared, not
  // copied. Null when absent.
  std::shared_ptr<const std::vector<std::uint8_t>> SharedAssetBytes(const std::string& assetName) const;
  // A sheet's sprites; a single sprite gives one rect over the whole image,
  // named like the asset without its extension. Null for audio or absent names.
  const std::vector<SpriteRect>* SheetSprites(const std::string& assetName) const;
  // A picture's size from its header, checked when loaded; false for audio
  // or absent names.
  bool PictureSize(const std::string& assetName, int* width, int* height) const;

 private:
  struct Asset {
    std::string name;
    AssetType type = AssetType::None;
    std::shared_ptr<const std::vector<std::uint8_t>> bytes;
    std::vector<SpriteRect> sprites;
    int width = 0, height = 0;  // pictures only
  };
  ContentBundle() = default;
  const Asset* Find(const std::string& assetName) const;

  std::string name_;
  std::vector<Asset> assets_;
  std::unordered_map<std::string, size_t> index_;
};

}  // namespace tv
