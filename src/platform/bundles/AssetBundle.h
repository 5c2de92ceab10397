// A loaded content bundle as the game reads it: asset names, sprites, all
// sprites of a sheet, audio clips. Pictures and clips are decoded on first
// use and shared; they are freed when nothing holds them any more.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/bundles/ContentBundle.h"

namespace tv {

class Sprite;
class Texture;
class AudioClip;

class AssetBundle {
 public:
  explicit AssetBundle(std::unique_ptr<ContentBundle> content);
  ~AssetBundle();

  const std::string& name() const;
  std::vector<std::string> GetAllAssetNames() const;
  // A picture asset ("3.png"); for a sheet, its first sprite. Null when absent.
  std::shared_ptr<Sprite> LoadSprite(const std::string& assetName);
  // Every sprite of a sheet (or the one sprite of a picture), in sheet order.
  // A name with no asset of its own reads the pictures "<name>/<sprite>.png"
  // as one sheet, in manifest order: each is decoded only once it is shown.
  std::vector<std::shared_ptr<Sprite>> LoadAllSprites(const std::string& assetName);
  // An audio asset ("0.mp3"); null when absent or undecodable (logged).
  std::shared_ptr<AudioClip> LoadAudioClip(const std::string& assetName);
  // The same for music, which plays straight from the bundle's bytes
  // (AudioClip::Streamed): the clip holds the asset's bytes for as long as it
  // lives, so what the bundle releases must never include a music asset's.
  std::shared_ptr<AudioClip> LoadMusic(const std::string& assetName);

 private:
  // `whenShown`: the decode waits until the picture is to be shown.
  std::shared_ptr<Texture> TextureOf(const std::string& assetName, bool whenShown = false);
  std::vector<std::shared_ptr<Sprite>> FolderSprites(const std::string& folder);
  std::shared_ptr<AudioClip> LoadClip(const std::string& assetName, bool music);

  std::unique_ptr<ContentBundle> content_;
  std::map<std::string, std::weak_ptr<Texture>> textures_;
  std::map<std::string, std::weak_ptr<AudioClip>> clips_;
};

}  // namespace tv
