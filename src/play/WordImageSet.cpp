// Looks a named sprite of a ui sheet up once, at start.
#include "play/WordImageSet.h"

#include "content/AssetBundleManager.h"
#include "platform/bundles/AssetBundle.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/resources/Resources.h"
#include "platform/ui/Image.h"
#include "platform/ui/Sprite.h"

namespace tv {

void WordImageSet::Start() {
  _image = gameObject()->GetComponent<Image>();
  if (GameObject* o = GameObject::FindWithTag("AssetBundle")) assetBundleManager = o->GetComponent<AssetBundleManager>();
  if (_image) _image->SetSprite(ImageSet(FileName, SpriteNum));
}

std::shared_ptr<Sprite> WordImageSet::ImageSet(const std::string& Name, const std::string& _num) {
  std::shared_ptr<Sprite> found;
  std::vector<std::shared_ptr<Sprite>> all;
  if (assetBundleManager && assetBundleManager->CacheUI) all = assetBundleManager->CacheUI->LoadAllSprites(Name);
  Log::Info("sprites : " + std::to_string(all.size()));
  for (auto& s : all) {
    if (s && s->name() == _num) {
      found = s;
      break;
    }
  }
  Resources::UnloadUnusedAssets();
  return found;
}

}  // namespace tv
