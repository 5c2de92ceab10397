/*
 * Puts the platform layer's process-wide settings back to fixed starting values, so that a new run
 * in the same process does not inherit scenes, folders, hooks or device overrides from the last
 * one.
 */
#include "platform/ProcessState.h"

#include <optional>
#include <random>

#include "platform/anim/Animator.h"
#include "platform/bundles/BundleCache.h"
#include "platform/core/AppIdentity.h"
#include "platform/core/Config.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/Template.h"
#include "platform/core/Time.h"
#include "platform/device/Device.h"
#include "platform/resources/Resources.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/storage/Storage.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/Input.h"
#include "platform/ui/Text.h"
#include "platform/ui/Texture.h"
#include "platform/ui/UiLanguage.h"

namespace tv {

void ResetProcessState() {
  // Scenes and templates have to be registered again after this call.
  SceneManager::ClearRegistry();
  Template::ClearRegistry();
  SetAppIdentity({});
  Config::Clear();
  Time::Reset();
  // A fresh seed on each reset, so random sequences are not repeatable unless the caller seeds
  // again afterwards.
  Random::InitState(std::random_device{}());
  Log::SetEcho(false);
  Storage::SetPersistentDataPath({});
  Storage::SetFaultHook({});
  PlayerPrefs::Reload();  // read again, lazily, from whatever folder is set next
  Device::SetHeadless(false);
  // Having no value removes the override, here and for the system language below.
  Device::SetFixedDate(std::nullopt);
  Device::SetSystemLanguage(std::nullopt);
  Device::SetPlatform(RuntimePlatform::Other);
  // This root returns to a named folder, while the bundle root below becomes empty.
  Resources::SetRoot("resources");
  BundleCache::SetRoot({});
  BundleCache::SetStallSeconds(BundleCache::kDefaultStallSeconds);
  Input::Reset();
  UiLanguage::SetJapanese(false);
  Text::SetLook({});
  Image::SetStrongContrast(false);
  Font::SetMissingGlyphHandler({});
  Animator::SetReducedMotion(false);
  Texture::SetOutputScale(1);
}

}  // namespace tv
