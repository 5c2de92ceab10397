/*
 * Turns asset names in a ContentBundle into shared textures, sprites and audio clips. Sprite
 * requests get their pictures through TextureOf and clip requests go through LoadClip; both look
 * in a map of weak pointers first, so callers holding the same asset share one object while the
 * bundle keeps none alive. A name without sheet data is tried as a folder of single pictures. The
 * maps have no lock, so calls must not overlap on different threads.
 */
#include "platform/bundles/AssetBundle.h"

#include "platform/audio/AudioClip.h"
#include "platform/core/Log.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Texture.h"

namespace tv {

// `content` must not be null: the methods dereference it untested.
AssetBundle::AssetBundle(std::unique_ptr<ContentBundle> content) : content_(std::move(content)) {}
AssetBundle::~AssetBundle() = default;

const std::string& AssetBundle::name() const { return content_->name(); }

std::vector<std::string> AssetBundle::GetAllAssetNames() const { return content_->GetAllAssetNames(); }

std::shared_ptr<Texture> AssetBundle::TextureOf(const std::string& assetName, bool whenShown) {
  // A live texture is returned whatever `whenShown` says; the first caller's choice of decoding
  // stands. An unseen name gets an empty entry here, which locks to null.
  if (auto cached = textures_[assetName].lock()) return cached;
  Texture::SharedBytes bytes = content_->SharedAssetBytes(assetName);
  if (!bytes) return nullptr;
  // Decoded on a worker, so building a scene does not wait for its pictures;
  // the picture shares the bundle's bytes for decoding them again.
  int w = 0, h = 0;
  const std::string label = name() + "/" + assetName;
  // The deferred decodes need the size up front; when it cannot be read, the picture is decoded at
  // once.
  std::shared_ptr<Texture> texture =
      !content_->PictureSize(assetName, &w, &h) ? Texture::LoadFromMemory(*bytes, label)
      : whenShown                               ? Texture::DecodeWhenShown(bytes, w, h, label)
                                                : Texture::DecodeInBackground(bytes, w, h, label);
  if (!texture) Log::Error("Bundle " + name() + ": picture " + assetName + " cannot be decoded");
  // After a failure this stores an empty pointer, so the next request tries again.
  textures_[assetName] = texture;
  return texture;
}

std::vector<std::shared_ptr<Sprite>> AssetBundle::LoadAllSprites(const std::string& assetName) {
  std::vector<std::shared_ptr<Sprite>> out;
  const std::vector<SpriteRect>* rects = content_->SheetSprites(assetName);
  if (!rects) return FolderSprites(assetName);
  std::shared_ptr<Texture> texture = TextureOf(assetName);
  if (!texture) return out;
  out.reserve(rects->size());
  for (const SpriteRect& r : *rects) {
    out.push_back(Sprite::Create(texture, PixelRect{r.x, r.y, r.w, r.h}, Vector2{r.pivotX, r.pivotY}, r.name));
  }
  return out;
}

std::vector<std::shared_ptr<Sprite>> AssetBundle::FolderSprites(const std::string& folder) {
  std::vector<std::shared_ptr<Sprite>> out;
  const std::string prefix = folder + "/";
  constexpr std::string_view kPng = ".png";
  for (const std::string& asset : content_->GetAllAssetNames()) {
    // With folder "cards" the prefix has 6 characters: "cards/a.png" (11) passes, "cards/.png"
    // (10) has no sprite name, and "cards/x/a.png" lies a folder deeper.
    if (asset.size() <= prefix.size() + kPng.size() || asset.compare(0, prefix.size(), prefix) != 0 ||
        !asset.ends_with(kPng) || asset.find('/', prefix.size()) != std::string::npos) {
      continue;
    }
    const std::vector<SpriteRect>* rects = content_->SheetSprites(asset);
    if (!rects || rects->size() != 1) continue;  // a sheet inside the folder is not one of its pictures
    // A scene shows a few of a folder's pictures: only those are decoded.
    std::shared_ptr<Texture> texture = TextureOf(asset, true);
    if (!texture) continue;
    const SpriteRect& r = rects->front();
    // "cards/a.png" gives 11 - 6 - 4 = 1 character, the name "a".
    std::string sprite = asset.substr(prefix.size(), asset.size() - prefix.size() - kPng.size());
    if (auto s = Sprite::Create(texture, PixelRect{r.x, r.y, r.w, r.h}, Vector2{r.pivotX, r.pivotY}, sprite)) {
      out.push_back(std::move(s));
    }
  }
  return out;
}

// Builds the whole list and keeps its front, so a folder name gives its first usable picture.
std::shared_ptr<Sprite> AssetBundle::LoadSprite(const std::string& assetName) {
  auto all = LoadAllSprites(assetName);
  return all.empty() ? nullptr : all.front();
}

std::shared_ptr<AudioClip> AssetBundle::LoadAudioClip(const std::string& assetName) {
  return LoadClip(assetName, false);
}

std::shared_ptr<AudioClip> AssetBundle::LoadMusic(const std::string& assetName) { return LoadClip(assetName, true); }

std::shared_ptr<AudioClip> AssetBundle::LoadClip(const std::string& assetName, bool music) {
  // Keyed by name alone: while a clip lives, LoadAudioClip and LoadMusic return the same one,
  // streamed or not as first loaded.
  if (auto cached = clips_[assetName].lock()) return cached;
  // Must come before the bytes are dereferenced below; a name that is not audio ends here
  // unlogged.
  if (content_->TypeOf(assetName) != AssetType::Audio) return nullptr;
  std::string error;
  // Music shares the bundle's own bytes (no copy) and keeps them.
  std::shared_ptr<AudioClip> clip =
      music ? AudioClip::Streamed(content_->SharedAssetBytes(assetName), assetName, &error)
            : AudioClip::FromBytes(*content_->AssetBytes(assetName), assetName, &error);
  if (!clip) Log::Error("Bundle " + name() + ": clip " + assetName + " cannot be decoded: " + error);
  clips_[assetName] = clip;
  return clip;
}

}  // namespace tv
