/*
 * Gives each test its own headless engine and puts the process back afterwards. SetUp clears the
 * shared state, then sets the data folder, device values, date and seed, and only then calls
 * RestartEngine, so the engine starts with them in place. A test may call RestartEngine again to
 * begin a new run on the same folder. TearDown drops the engine before it deletes that folder.
 */
#include "support/EngineFixture.h"

#include <cstdlib>
#include <filesystem>

#include "platform/bundles/BundleFetch.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/storage/Storage.h"
#include "scenes/Scenes.h"

namespace tv::test {

std::string MakeTempDir(const std::string& prefix) {
  std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
  std::vector<char> buf(pattern.begin(), pattern.end());
  buf.push_back('\0');
  // mkdtemp rewrites the X's in place, hence the writable, null-terminated copy; failure yields an
  // empty string.
  char* made = mkdtemp(buf.data());
  return made ? std::string(made) : std::string();
}

void EngineFixture::SetUp() {
  ResetGameState();
  dataDir = MakeTempDir("tolvane-test");
  Storage::SetPersistentDataPath(dataDir);
  PlayerPrefs::Reload();
  Device::SetHeadless(true);
  Device::SetSystemLanguage(SystemLanguage::English);
  Device::SetPlatform(RuntimePlatform::Other);
  SetDate(2024, 6, 15);
  Random::InitState(1234);
  logHandle_ = Log::Subscribe([this](const std::string& m, const std::string&, LogType t) {
    logLines.push_back({m, t});
  });
  RestartEngine();
}

void EngineFixture::RestartEngine() {
  // A new run of the game comes after the last one's cache copies are written.
  BundleFetch::AwaitCacheWrites();
  // The backend is detached and destroyed while the engine it was attached to still exists.
  if (backend) backend->Detach();
  backend.reset();
  engine.reset();
  engine = std::make_unique<Engine>();
  // Headless input and rendering, so taps reach buttons as a player's would.
  backend = CreateHeadlessBackend({});
  backend->Attach(*engine);
}

void EngineFixture::TearDown() {
  if (backend) backend->Detach();
  backend.reset();
  engine.reset();
  // The subscriber captures `this`, so it must be gone before the fixture is.
  Log::Unsubscribe(logHandle_);
  ResetGameState();
  BundleFetch::AwaitCacheWrites();  // none may land in the next test's folder
  // With an error code, a failed delete doesn't throw out of the teardown.
  std::error_code ec;
  if (!dataDir.empty()) std::filesystem::remove_all(dataDir, ec);
}

void EngineFixture::SetDate(int year, int month, int day) {
  LocalDateTime t;
  t.year = year;
  t.month = month;
  t.day = day;
  t.hour = 9;
  Device::SetFixedDate(t);
}

void EngineFixture::LoadScene(const std::string& name) {
  SceneManager::LoadScene(name);
  Frames(1);
}

bool EngineFixture::Logged(const std::string& message) const { return CountLogged(message) > 0; }

int EngineFixture::CountLogged(const std::string& message) const {
  int n = 0;
  for (const auto& e : logLines) n += e.message == message ? 1 : 0;
  return n;
}

}  // namespace tv::test
