// The Opening with nothing to download from: every fetch fails, as with no
// connection, so the loading screen and then the error panel show.
#pragma once

#include <chrono>
#include <functional>
#include <string>

#include "base/ConfigKeys.h"
#include "platform/audio/AudioSystem.h"
#include "platform/bundles/BundleCache.h"
#include "platform/bundles/BundleFetch.h"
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
  // Frames until `done`. The fetches fail on the wall clock and the frames
  // run on a fixed step: a frame that leaves it undone waits a moment for a
  // fetch to end, so a busy machine's slow first transfer (the download
  // library loaded then) outlasts no count of frames.
  void FramesUntil(const std::function<bool()>& done) {
    for (int i = 0; i < 2000 && !done(); ++i) {
      const unsigned long long ended = BundleFetch::EndedCount();
      Frames(1);
      if (!done()) BundleFetch::AwaitEndedBeyond(ended, std::chrono::milliseconds(10));
    }
  }
  void TearDown() override {
    BundleCache::SetRoot("");
    EngineFixture::TearDown();
    AudioSystem::Shutdown();
  }
};

}  // namespace tv::test
