// Looks a named sprite of a ui sheet up once, at start.
#include "play/WordImageSet.h"

#include "content/AssetBundleManager.h"
#include "content/SpriteLookup.h"
#include "platform/bundles/AssetBundle.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/resources/Resources.h"
#include "platform/ui/Image.h"
#include "platform/ui/Sprite.h"

namespace tv {

// Puts the sprite named by FileName and SpriteNum on the Image of its own object. The manager is
// fetched before the sprite, since ImageSet takes the ui bundle from it at the moment of the call;
// without an Image no lookup is made.
void WordImageSet::Start() {
  _image = gameObject()->GetComponent<Image>();
  if (GameObject* o = GameObject::FindWithTag("AssetBundle")) assetBundleManager = o->GetComponent<AssetBundleManager>();
  if (_image) _image->SetSprite(ImageSet(FileName, SpriteNum));
}

std::shared_ptr<Sprite> WordImageSet::ImageSet(const std::string& Name, const std::string& _num) {
  // With no manager the lookup still runs, on a null bundle.
  return LoadSprite(assetBundleManager ? assetBundleManager->CacheUI.get() : nullptr, Name, _num,
                    {.logCount = true});
}

}  // namespace tv
