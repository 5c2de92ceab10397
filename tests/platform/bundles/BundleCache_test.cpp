// The cached fetch against a real local HTTP server (Python's http.server,
// which logs every request, so the tests can tell when no request was made).
#include "platform/bundles/BundleCache.h"

#include <arpa/inet.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <thread>

#include "platform/bundles/BundleFetch.h"
#include "platform/core/FrameWake.h"
#include "platform/core/Log.h"
#include "support/BundleFixtures.h"
#include "support/LocalServer.h"

extern char** environ;

namespace tv {
namespace {

using test::LocalServer;

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// Runs a tool to its end with no shell; true when it exits with 0.
bool RunTool(std::vector<std::string> args) {
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid;
  int status = -1;
  if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0)
    waitpid(pid, &status, 0);
  posix_spawn_file_actions_destroy(&actions);
  return status == 0;
}

// Polls like the game does once per frame; the transfer itself is real I/O.
bool WaitDone(const BundleFetch& f, std::vector<float>* seen = nullptr) {
  for (int i = 0; i < 1000 && !f.isDone(); ++i) {
    if (seen) seen->push_back(f.progress());
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  // A downloaded bundle is handed over first and cached just after.
  BundleFetch::AwaitCacheWrites();
  return f.isDone();
}

class BundleCacheTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    root_ = fs::path(::testing::TempDir()) /
            ("bundle-cache-" + std::string(info->name()) + "-" + std::to_string(getpid()));
    fs::remove_all(root_);
    fs::create_directories(served());
    BundleCache::SetRoot((root_ / "cache").string());
    good_ = testing::SampleBytes("ui");
    test::ReplaceFile(served() / "ui", good_);
  }
  void TearDown() override {
    BundleFetch::AwaitCacheWrites();
    BundleCache::SetRoot("");
    fs::remove_all(root_);
  }
  fs::path served() const { return root_ / "served"; }
  std::unique_ptr<LocalServer> StartServer() {
    auto server = std::make_unique<LocalServer>(served(), root_);
    EXPECT_GT(server->port(), 0) << "python3 http.server did not start";
    return server;
  }
  // A finished fetch and its bundle (null on failure).
  std::unique_ptr<ContentBundle> FetchNow(const std::string& url, int version,
                                          std::string* error, bool* fromCache = nullptr) {
    auto fetch = BundleCache::Fetch(url, version);
    EXPECT_TRUE(WaitDone(*fetch)) << url;
    *error = fetch->error();
    if (fromCache) *fromCache = fetch->fromCache();
    return fetch->TakeBundle();
  }

  fs::path root_;
  Bytes good_;
};

TEST_F(BundleCacheTest, DownloadsOnceThenLoadsFromCache) {
  auto server = StartServer();
  const std::string url = server->Url("ui");

  auto fetch = BundleCache::Fetch(url, 5);
  std::vector<float> seen;
  ASSERT_TRUE(WaitDone(*fetch, &seen));
  EXPECT_EQ(fetch->error(), "");
  EXPECT_FALSE(fetch->fromCache());
  EXPECT_EQ(fetch->progress(), 1.0f);
  for (size_t i = 0; i < seen.size(); ++i) {
    EXPECT_GE(seen[i], 0.0f);
    EXPECT_LT(seen[i], 1.0f);
    if (i > 0) {
      EXPECT_GE(seen[i], seen[i - 1]);
    }
  }
  auto bundle = fetch->TakeBundle();
  ASSERT_NE(bundle, nullptr);
  EXPECT_EQ(bundle->name(), "ui");
  EXPECT_EQ(fetch->TakeBundle(), nullptr);  // handed over once
  EXPECT_EQ(server->Requests(), 1);

  // Keyed by a hash of the address, never by the address itself.
  const fs::path cached = BundleCache::CachePath(url, 5);
  EXPECT_TRUE(fs::exists(cached));
  EXPECT_EQ(cached.parent_path().filename(), "v5");
  EXPECT_TRUE(std::regex_match(cached.parent_path().parent_path().filename().string(),
                               std::regex("[0-9a-f]{16}")));
  EXPECT_EQ(cached.parent_path().parent_path().parent_path(), root_ / "cache");

  // Same address and version: read from the cache, no request.
  auto again = BundleCache::Fetch(url, 5);
  ASSERT_TRUE(WaitDone(*again));
  EXPECT_TRUE(again->fromCache());
  EXPECT_EQ(again->progress(), 1.0f);
  ASSERT_NE(again->TakeBundle(), nullptr);
  EXPECT_EQ(server->Requests(), 1);

  // A new version is a new download, and it replaces the old copy: that one
  // goes, while what else lies in the address's folder, and other addresses'
  // copies at the old version, stay.
  const fs::path other = BundleCache::CachePath(server->Url("bg"), 5);
  fs::create_directories(other.parent_path());
  std::ofstream(other) << "bg";
  const fs::path stray = cached.parent_path().parent_path() / "notes";
  std::ofstream(stray) << "kept";
  std::string error;
  bool fromCache = true;
  EXPECT_NE(FetchNow(url, 6, &error, &fromCache), nullptr);
  EXPECT_FALSE(fromCache);
  EXPECT_EQ(server->Requests(), 2);
  EXPECT_FALSE(fs::exists(cached.parent_path()));
  EXPECT_TRUE(fs::exists(BundleCache::CachePath(url, 6)));
  EXPECT_TRUE(fs::exists(stray));
  EXPECT_TRUE(fs::exists(other));
  EXPECT_NE(FetchNow(url, 6, &error, &fromCache), nullptr);
  EXPECT_TRUE(fromCache);
  EXPECT_EQ(server->Requests(), 2);
}

TEST_F(BundleCacheTest, ReportsUnreachableAndUnsupportedAddresses) {
  auto server = StartServer();
  int closedPort;
  {
    int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t len = sizeof addr;
    getsockname(s, reinterpret_cast<sockaddr*>(&addr), &len);
    closedPort = ntohs(addr.sin_port);
    close(s);
  }
  struct Case {
    std::string url;
    std::string error;
  } cases[] = {
      {server->Url("absent"), "Server answered 404 for absent"},
      {"http://127.0.0.1:" + std::to_string(closedPort) + "/ui", "Couldn't connect to server"},
      {"file://" + (served() / "absent").string(), "Couldn't read a file:// file"},
      {"ftp://127.0.0.1/ui", "unsupported address: ftp://127.0.0.1/ui"},
      {(served() / "ui").string(), "unsupported address: " + (served() / "ui").string()},
      {"", "unsupported address: "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    std::string error;
    EXPECT_EQ(FetchNow(c.url, 5, &error), nullptr);
    EXPECT_EQ(error, c.error);
    EXPECT_FALSE(fs::exists(BundleCache::CachePath(c.url, 5)));
  }
  auto answered = BundleCache::Fetch(server->Url("Android/absent?v=5"), 5);
  ASSERT_TRUE(WaitDone(*answered));
  EXPECT_EQ(answered->httpStatus(), 404);
  EXPECT_EQ(answered->error(), "Server answered 404 for absent");
  std::string error;
  EXPECT_EQ(FetchNow(server->Url("ui"), -1, &error), nullptr);
  EXPECT_EQ(error, "bad bundle version -1");
}

TEST_F(BundleCacheTest, DamagedTransferNeverReplacesAGoodCopy) {
  auto server = StartServer();
  const std::string url = server->Url("ui");
  std::string error;
  ASSERT_NE(FetchNow(url, 1, &error), nullptr) << error;

  Bytes truncated(good_.begin(), good_.begin() + long(good_.size() / 2));
  Bytes flipped = good_;
  flipped[flipped.size() / 2] ^= 0x01;
  struct Case {
    const char* what;
    Bytes served;
    std::string reason;
  } cases[] = {{"truncated", truncated, "not a zip archive"}, {"flipped", flipped, "CRC"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::ReplaceFile(served() / "ui", c.served);
    EXPECT_EQ(FetchNow(url, 2, &error), nullptr);
    EXPECT_EQ(error.rfind("damaged bundle: ", 0), 0u) << error;
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    // Not even a folder or a temp file for the damaged version.
    EXPECT_FALSE(fs::exists(fs::path(BundleCache::CachePath(url, 2)).parent_path()));
  }
  EXPECT_EQ(server->Requests(), 3);

  // The good copy of version 1 is still served from the cache.
  bool fromCache = false;
  EXPECT_NE(FetchNow(url, 1, &error, &fromCache), nullptr) << error;
  EXPECT_TRUE(fromCache);
  EXPECT_EQ(server->Requests(), 3);

  // A cached copy damaged on disk is fetched again, and a good download repairs it.
  const std::string cached = BundleCache::CachePath(url, 1);
  Bytes onDisk = good_;
  onDisk.back() ^= 0xff;
  test::ReplaceFile(cached, onDisk);
  EXPECT_EQ(FetchNow(url, 1, &error), nullptr);  // the server still has the flipped copy
  EXPECT_EQ(server->Requests(), 4);
  EXPECT_FALSE(fs::exists(cached)) << "a damaged copy is not read again at every start";
  // A copy far larger than any bundle (a bomb kept by an older game) is
  // refused without being read whole, and removed.
  test::ReplaceFile(cached, good_);
  fs::resize_file(cached, ContentBundle::kMaxFileBytes * 8);
  EXPECT_EQ(FetchNow(url, 1, &error), nullptr);
  EXPECT_FALSE(fs::exists(cached));
  EXPECT_EQ(server->Requests(), 5);
  test::ReplaceFile(served() / "ui", good_);
  EXPECT_NE(FetchNow(url, 1, &error, &fromCache), nullptr) << error;
  EXPECT_FALSE(fromCache);
  EXPECT_NE(FetchNow(url, 1, &error, &fromCache), nullptr) << error;
  EXPECT_TRUE(fromCache);
  EXPECT_EQ(server->Requests(), 6);
  std::vector<std::string> files;
  for (const auto& e : fs::directory_iterator(fs::path(cached).parent_path()))
    files.push_back(e.path().filename().string());
  EXPECT_EQ(files, std::vector<std::string>{"bundle"}) << "no temp file may be left behind";
}

TEST_F(BundleCacheTest, RedirectsFollowOnlyToWebAddresses) {
  auto server = StartServer();
  std::string error;
  EXPECT_NE(FetchNow(server->Url("redirect?to=/ui"), 5, &error), nullptr) << error;
  const std::string toFile = server->Url("redirect?to=file://" + (served() / "ui").string());
  EXPECT_EQ(FetchNow(toFile, 5, &error), nullptr);
  EXPECT_EQ(error, "Unsupported protocol");
  EXPECT_FALSE(fs::exists(BundleCache::CachePath(toFile, 5)));
}

TEST_F(BundleCacheTest, HttpsChecksTheCertificate) {
  const std::string cert = (root_ / "cert.pem").string(), key = (root_ / "key.pem").string();
  ASSERT_TRUE(RunTool({"openssl", "req", "-x509", "-newkey", "ec", "-pkeyopt",
                       "ec_paramgen_curve:prime256v1", "-nodes", "-days", "1", "-subj",
                       "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1", "-keyout", key,
                       "-out", cert}));
  LocalServer server(served(), root_, {cert, key});
  ASSERT_GT(server.port(), 0);
  std::string error;
  EXPECT_EQ(FetchNow(server.Url("ui"), 5, &error), nullptr);
  EXPECT_EQ(error, "SSL peer certificate or SSH remote key was not OK");
  EXPECT_EQ(server.Requests(), 0);
  EXPECT_FALSE(fs::exists(BundleCache::CachePath(server.Url("ui"), 5)));
}

TEST_F(BundleCacheTest, FileAddressesAreCachedToo) {
  const std::string url = "file://" + (served() / "ui").string();
  std::string error;
  bool fromCache = true;
  auto bundle = FetchNow(url, 5, &error, &fromCache);
  ASSERT_NE(bundle, nullptr) << error;
  EXPECT_EQ(bundle->GetAllAssetNames().size(), 4u);
  EXPECT_FALSE(fromCache);
  fs::remove(served() / "ui");
  EXPECT_NE(FetchNow(url, 5, &error, &fromCache), nullptr) << error;
  EXPECT_TRUE(fromCache);
}

// The download library is loaded by the first real transfer, not by a start
// that finds every bundle cached.
TEST_F(BundleCacheTest, ACachedCopyIsServedWithoutLoadingTheDownloadLibrary) {
  // ctest runs each test in a process of its own; run together with others,
  // one of them may have downloaded first.
  if (::testing::UnitTest::GetInstance()->test_to_run_count() > 1) {
    GTEST_SKIP() << "other tests run in this process";
  }
  ASSERT_EQ(dlopen(TOLVANE_CURL_LIBRARY, RTLD_NOW | RTLD_NOLOAD), nullptr) << "loaded at start";
  const std::string url = "file://" + (served() / "ui").string();
  const fs::path cached = BundleCache::CachePath(url, 5);
  fs::create_directories(cached.parent_path());
  test::ReplaceFile(cached, good_);
  std::string error;
  bool fromCache = false;
  EXPECT_NE(FetchNow(url, 5, &error, &fromCache), nullptr) << error;
  EXPECT_TRUE(fromCache);
  EXPECT_EQ(dlopen(TOLVANE_CURL_LIBRARY, RTLD_NOW | RTLD_NOLOAD), nullptr);

  EXPECT_NE(FetchNow(url, 6, &error, &fromCache), nullptr) << error;
  EXPECT_FALSE(fromCache);
  EXPECT_NE(dlopen(TOLVANE_CURL_LIBRARY, RTLD_NOW | RTLD_NOLOAD), nullptr);
}

// A start that will download has the library set up ahead, on a worker.
TEST_F(BundleCacheTest, PreparingLoadsTheDownloadLibraryBeforeAnyTransfer) {
  if (::testing::UnitTest::GetInstance()->test_to_run_count() > 1) {
    GTEST_SKIP() << "other tests run in this process";
  }
  ASSERT_EQ(dlopen(TOLVANE_CURL_LIBRARY, RTLD_NOW | RTLD_NOLOAD), nullptr) << "loaded at start";
  BundleFetch::PrepareDownloads();
  BundleFetch::PrepareDownloads();  // once is enough; a second call changes nothing
  void* lib = nullptr;
  for (int i = 0; i < 1000 && !lib; ++i) {
    lib = dlopen(TOLVANE_CURL_LIBRARY, RTLD_NOW | RTLD_NOLOAD);
    if (!lib) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_NE(lib, nullptr) << "not loaded ahead";
  std::string error;
  EXPECT_NE(FetchNow("file://" + (served() / "ui").string(), 5, &error), nullptr) << error;
}

// A fetch that ends wakes the frame loop, which takes its bundle in at once
// rather than at its next frame.
TEST_F(BundleCacheTest, AFetchThatEndsWakesTheFrameLoop) {
  FrameWake::SleepUntil(std::chrono::steady_clock::now());  // no wake left over
  auto fetch = BundleCache::Fetch("file://" + (served() / "ui").string(), 5);
  ASSERT_TRUE(WaitDone(*fetch));
  EXPECT_TRUE(FrameWake::SleepUntil(std::chrono::steady_clock::now() + std::chrono::seconds(30)));
}

// A write cut off by a kill leaves its temporary copy; the next good write of
// that bundle removes it, unless the process that made it still runs.
TEST_F(BundleCacheTest, TheNextWriteRemovesWhatAKilledWriteLeft) {
  const std::string url = "file://" + (served() / "ui").string();
  const fs::path cached = BundleCache::CachePath(url, 5);
  fs::create_directories(cached.parent_path());
  // PID 999999999 is beyond any pid_max; PID 1 always runs.
  const std::vector<std::pair<std::string, bool>> left = {
      {"bundle.tmp-999999999.3", false},
      {"bundle.tmp.999999999.0", false},  // as earlier builds named them
      {"bundle.tmp-1.2", true},
      {"bundle.tmp-999999999.x", true},  // not one of ours
      {"other.tmp-999999999.1", true},
  };
  for (const auto& [name, kept] : left) test::ReplaceFile(cached.parent_path() / name, good_);
  std::string error;
  ASSERT_NE(FetchNow(url, 5, &error), nullptr) << error;
  ASSERT_TRUE(fs::exists(cached));
  for (const auto& [name, kept] : left) EXPECT_EQ(fs::exists(cached.parent_path() / name), kept) << name;
}

TEST_F(BundleCacheTest, WithoutARootNothingIsCached) {
  auto server = StartServer();
  BundleCache::SetRoot("");
  std::string error;
  EXPECT_NE(FetchNow(server->Url("ui"), 5, &error), nullptr) << error;
  EXPECT_NE(FetchNow(server->Url("ui"), 5, &error), nullptr) << error;
  EXPECT_EQ(server->Requests(), 2);
  EXPECT_EQ(BundleCache::CachePath(server->Url("ui"), 5), "");
  EXPECT_FALSE(fs::exists(root_ / "cache"));
}

// The bundle is handed over before its cache copy is written: a copy that
// cannot be written still leaves a good bundle, one warning, and a download
// next time.
TEST_F(BundleCacheTest, ACacheThatCannotBeWrittenStillGivesTheBundleAndWarnsOnce) {
  auto server = StartServer();
  // A file where the cache's folder would go: no copy can be made under it.
  test::ReplaceFile(root_ / "blocked", good_);
  BundleCache::SetRoot((root_ / "blocked").string());
  std::vector<std::string> warnings;
  const int handle = Log::Subscribe([&](const std::string& m, const std::string&, LogType t) {
    if (t == LogType::Warning) warnings.push_back(m);
  });
  std::string error;
  bool fromCache = true;
  EXPECT_NE(FetchNow(server->Url("ui"), 5, &error, &fromCache), nullptr) << error;
  EXPECT_EQ(error, "");
  EXPECT_FALSE(fromCache);
  BundleFetch::LogLateNotes();
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_EQ(warnings[0].rfind("Bundle cache: cannot create ", 0), 0u) << warnings[0];
  BundleFetch::LogLateNotes();  // logged once
  EXPECT_EQ(warnings.size(), 1u);
  Log::Unsubscribe(handle);
  EXPECT_NE(FetchNow(server->Url("ui"), 5, &error, &fromCache), nullptr) << error;
  EXPECT_FALSE(fromCache);
  EXPECT_EQ(server->Requests(), 2);
}

TEST_F(BundleCacheTest, DestroyingARunningFetchAbortsIt) {
  // A server that takes the connection and never answers.
  int s = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(bind(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
  ASSERT_EQ(listen(s, 4), 0);
  socklen_t len = sizeof addr;
  getsockname(s, reinterpret_cast<sockaddr*>(&addr), &len);
  const std::string url = "http://127.0.0.1:" + std::to_string(ntohs(addr.sin_port)) + "/ui";

  auto fetch = BundleCache::Fetch(url, 5);
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_FALSE(fetch->isDone());
  EXPECT_EQ(fetch->error(), "");
  EXPECT_EQ(fetch->TakeBundle(), nullptr);
  fetch.reset();  // must return without waiting for the transfer's timeouts
  close(s);
  EXPECT_FALSE(fs::exists(BundleCache::CachePath(url, 5)));
}

}  // namespace
}  // namespace tv
