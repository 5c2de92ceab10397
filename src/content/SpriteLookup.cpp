/*
 * Loads a whole sheet and scans it by name, so a lookup costs the full sheet even for one sprite.
 */
#include "content/SpriteLookup.h"

#include "platform/bundles/AssetBundle.h"
#include "platform/core/Log.h"
#include "platform/resources/Resources.h"
#include "platform/ui/Sprite.h"

namespace tv {

std::shared_ptr<Sprite> FindSprite(const std::vector<std::shared_ptr<Sprite>>& sheet, std::string_view name) {
  for (const auto& s : sheet) {
    if (s && s->name() == name) return s;
  }
  return nullptr;
}

std::shared_ptr<Sprite> LoadSprite(AssetBundle* bundle, const std::string& sheet, std::string_view name,
                                   SpriteLookup how) {
  std::shared_ptr<Sprite> found;
  {
    // This list must go out of scope before the release below, or its references would still hold
    // every sprite of the sheet; only `found` outlives it.
    std::vector<std::shared_ptr<Sprite>> all;
    if (bundle) all = bundle->LoadAllSprites(sheet);
    if (how.logCount) Log::Info("sprites : " + std::to_string(all.size()));
    found = FindSprite(all, name);
  }
  if (how.releaseUnused) Resources::UnloadUnusedAssets();
  return found;
}

}  // namespace tv
