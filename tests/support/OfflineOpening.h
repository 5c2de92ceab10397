// The Opening with nothing to download from: every fetch fails, as with no
// connection, so the loading screen and then the error panel show.
#pragma once

#include <string>

#include "base/ConfigKeys.h"
#include "platform/audio/AudioSystem.h"
#include "platform/bundles/BundleCache.h"
#include "platform/core/Config.h"
#include "platform/resources/Resources.h"
#include "scenes/Scenes.h"
#include "support/EngineFixture.h"

namespace tv::test {

class OfflineOpening : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    AudioSystem::Init(AudioSystem::Mode::Headless);
    Resources::SetRoot(std::string(TOLVANE_BINARY_DIR) + "/content/resources");
    BundleCache::SetRoot(dataDir + "/cache");
    Config::Set(ContentKeys::kBaseUrl, "file://" + dataDir + "/no-content");
    RegisterScenes();
  }
  void TearDown() override {
    BundleCache::SetRoot("");
    EngineFixture::TearDown();
    AudioSystem::Shutdown();
  }
};

}  // namespace tv::test
