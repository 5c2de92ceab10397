// The worker side of a fetch: a few threads, each with one curl handle that
// it keeps (so its connection to the content server is reused), read the
// cache or download into memory, check the bytes as a bundle, and only then
// write a good bundle into the cache.
#include "platform/bundles/BundleFetchState.h"

#include <curl/curl.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "platform/bundles/BundleCache.h"
#include "platform/core/AppIdentity.h"
#include "platform/core/FrameWake.h"
#include "platform/core/Log.h"
#include "platform/storage/Storage.h"

namespace tv {

namespace {

using State = BundleFetch::State;

std::mutex gEndedMutex;
std::condition_variable gEndedWake;
unsigned long long gEnded = 0;

// At most this many bundles are in flight at once: enough to hide the round
// trips, few enough to be kind to the server and to a phone's radio.
constexpr int kWorkers = 4;

std::atomic<bool> gStopping{false};

struct CacheWrite {
  std::string file;
  std::vector<std::uint8_t> bytes;
};

struct Transfer {
  std::vector<std::uint8_t> body;
  bool tooLarge = false;
  State* state;
};

bool Abandoned(const State& s) {
  return s.cancel.load(std::memory_order_relaxed) || gStopping.load(std::memory_order_relaxed);
}

size_t OnData(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  size_t n = size * count;
  if (Abandoned(*t->state)) return 0;
  // Bodies without a length are cut off here; with one, curl refuses first.
  if (t->body.size() + n > ContentBundle::kMaxFileBytes) {
    t->tooLarge = true;
    return 0;
  }
  t->body.insert(t->body.end(), data, data + n);
  return n;
}

int OnProgress(void* user, curl_off_t total, curl_off_t now, curl_off_t, curl_off_t) {
  auto* t = static_cast<Transfer*>(user);
  if (total > 0) {
    // Kept below 1 until the bundle is checked and in.
    float p = std::min(0.99f, float(double(now) / double(total)));
    t->state->progress.store(p, std::memory_order_relaxed);
  }
  return Abandoned(*t->state) ? 1 : 0;
}

bool WriteAll(int fd, const std::vector<std::uint8_t>& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += size_t(n);
  }
  return true;
}

// Temp file in the same folder, flushed to disk, then renamed over the
// target: a reader sees the old copy or the new one, never half of one.
bool WriteAtomically(const std::string& path, const std::vector<std::uint8_t>& bytes,
                     std::string* why) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::path target(path);
  fs::create_directories(target.parent_path(), ec);
  if (ec) {
    *why = "cannot create " + target.parent_path().string() + ": " + ec.message();
    return false;
  }
  static std::atomic<unsigned> counter{0};
  const std::string temp = Storage::TemporaryPath(path, counter.fetch_add(1) + 1);
  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) {
    *why = "cannot create " + temp + ": " + std::strerror(errno);
    return false;
  }
  bool ok = WriteAll(fd, bytes) && ::fsync(fd) == 0;
  ok = (::close(fd) == 0) && ok;
  if (!ok || ::rename(temp.c_str(), path.c_str()) != 0) {
    *why = "cannot write " + path + ": " + std::strerror(errno);
    ::unlink(temp.c_str());
    return false;
  }
  int dir = ::open(target.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);  // makes the rename itself durable
    ::close(dir);
  }
  return true;
}

bool StartsWith(const std::string& s, const char* prefix) {
  size_t n = std::strlen(prefix);
  if (s.size() < n) return false;
  for (size_t i = 0; i < n; ++i)
    if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
  return true;
}

// libcurl, and the TLS and other libraries under it, are loaded only once a
// transfer really starts: linked in, binding their symbols cost every start
// about 7 ms, and a start with every bundle cached needs none of it.
struct CurlApi {
  decltype(&::curl_global_init) global_init = nullptr;
  decltype(&::curl_easy_init) easy_init = nullptr;
  decltype(&::curl_easy_reset) easy_reset = nullptr;
  decltype(&::curl_easy_setopt) easy_setopt = nullptr;
  decltype(&::curl_easy_perform) easy_perform = nullptr;
  decltype(&::curl_easy_getinfo) easy_getinfo = nullptr;
  decltype(&::curl_easy_strerror) easy_strerror = nullptr;
  decltype(&::curl_easy_cleanup) easy_cleanup = nullptr;
};
CurlApi gCurl;

// Hands a downloaded bundle's bytes to the workers to be written into the
// cache once no fetch is waiting; counted as pending until written.
void QueueCacheWrite(std::string file, std::vector<std::uint8_t> bytes);

void Download(CURL* curl, State& s) {
  gCurl.easy_reset(curl);  // keeps the handle's open connections
  Transfer t;
  t.state = &s;
  gCurl.easy_setopt(curl, CURLOPT_URL, s.url.c_str());
  gCurl.easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https,file");
  // A server may redirect to another server, never to a local file, and an
  // https address never down to plain http.
  gCurl.easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
  gCurl.easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
  gCurl.easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, StartsWith(s.url, "https://") ? "https" : "http,https");
  gCurl.easy_setopt(curl, CURLOPT_FAILONERROR, 1L);
  gCurl.easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  gCurl.easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, 10L);
  // Give up on a transfer that stalls below 1 byte/s for the stall time.
  gCurl.easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
  gCurl.easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, BundleCache::StallSeconds());
  // A declared length beyond any bundle is refused before the body is read.
  gCurl.easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(ContentBundle::kMaxFileBytes));
  gCurl.easy_setopt(curl, CURLOPT_USERAGENT, GetAppIdentity().name.c_str());
  gCurl.easy_setopt(curl, CURLOPT_WRITEFUNCTION, OnData);
  gCurl.easy_setopt(curl, CURLOPT_WRITEDATA, &t);
  gCurl.easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
  gCurl.easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, OnProgress);
  gCurl.easy_setopt(curl, CURLOPT_XFERINFODATA, &t);
  CURLcode code = gCurl.easy_perform(curl);

  if (code == CURLE_HTTP_RETURNED_ERROR) {
    long status = 0;
    gCurl.easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    s.httpStatus = static_cast<int>(status);
    s.Finish(nullptr, "Server answered " + std::to_string(status) + " for " + bundlefetch::LastSegment(s.url));
    return;
  }
  if (code != CURLE_OK) {
    bool tooLarge = t.tooLarge || code == CURLE_FILESIZE_EXCEEDED;
    s.Finish(nullptr, tooLarge ? "download too large for a bundle" : gCurl.easy_strerror(code));
    return;
  }
  std::string why;
  std::unique_ptr<ContentBundle> bundle = ContentBundle::FromBytes(t.body, &why);
  if (!bundle) {
    s.Finish(nullptr, "damaged bundle: " + why);
    return;
  }
  // The bundle is handed over before its cache copy is written and flushed:
  // the start waits for the bytes, not for the disk. The copy still goes to
  // a temporary name and is renamed only once flushed, so a kill at any
  // moment leaves either no copy or a whole one (and a copy is checked again
  // when read).
  const bool cache = !s.cacheFile.empty() && !Abandoned(s);
  if (cache) QueueCacheWrite(s.cacheFile, std::move(t.body));
  s.Finish(std::move(bundle), "");
}

void StopWorkers();

// Empty once libcurl is loaded and set up; otherwise why not.
std::string LoadCurl() {
  void* lib = dlopen(TOLVANE_CURL_LIBRARY, RTLD_NOW | RTLD_LOCAL);
  if (!lib) {
    const char* why = dlerror();
    return std::string("cannot load " TOLVANE_CURL_LIBRARY ": ") + (why ? why : "unknown error");
  }
  bool all = true;
  auto bind = [&](auto& fn, const char* name) {
    fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(dlsym(lib, name));
    all = all && fn != nullptr;
  };
  bind(gCurl.global_init, "curl_global_init");
  bind(gCurl.easy_init, "curl_easy_init");
  bind(gCurl.easy_reset, "curl_easy_reset");
  bind(gCurl.easy_setopt, "curl_easy_setopt");
  bind(gCurl.easy_perform, "curl_easy_perform");
  bind(gCurl.easy_getinfo, "curl_easy_getinfo");
  bind(gCurl.easy_strerror, "curl_easy_strerror");
  bind(gCurl.easy_cleanup, "curl_easy_cleanup");
  if (!all) return TOLVANE_CURL_LIBRARY " lacks a function the download needs";
  const CURLcode init = gCurl.global_init(CURL_GLOBAL_DEFAULT);
  if (init != CURLE_OK) return gCurl.easy_strerror(init);
  // The TLS library has just asked to be cleaned up at exit, which runs
  // before the pool, made earlier, would go: the workers are stopped
  // first, so that each one's TLS state goes with it.
  std::atexit(StopWorkers);
  return "";
}

const std::string& CurlReady() {
  static std::once_flag once;
  static std::string error;
  std::call_once(once, [] { error = LoadCurl(); });
  return error;
}

// Serves a good cached copy; otherwise downloads.
void Run(CURL*& curl, State& s) {
  if (Abandoned(s)) {
    s.Finish(nullptr, "cancelled");
    return;
  }
  std::error_code ec;
  if (!s.cacheFile.empty() && std::filesystem::exists(s.cacheFile, ec)) {
    std::string why;
    if (auto bundle = ContentBundle::FromFile(s.cacheFile, &why)) {
      s.fromCache = true;
      s.Finish(std::move(bundle), "");
      return;
    }
    // Useless now, and it would cost the same read at every start.
    std::filesystem::remove(s.cacheFile, ec);
    s.notes.push_back("Bundle cache: damaged copy of " + s.url + " (" + why + ") removed, fetching again");
  }
  if (const std::string& error = CurlReady(); !error.empty()) {
    s.Finish(nullptr, error);
    return;
  }
  if (!curl) curl = gCurl.easy_init();
  if (!curl) {
    s.Finish(nullptr, "cannot start a transfer");
    return;
  }
  Download(curl, s);
}

class FetchPool {
 public:
  static FetchPool& Get() {
    static FetchPool pool;
    return pool;
  }

  ~FetchPool() { Stop(); }

  // Ends every transfer and worker; later fetches fail as cancelled.
  void Stop() {
    gStopping.store(true);
    std::vector<std::thread> workers;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stop_ = true;
      workers.swap(workers_);
    }
    wake_.notify_all();
    for (std::thread& w : workers) w.join();
  }

  void SubmitWrite(CacheWrite write) {
    std::unique_lock<std::mutex> lock(mutex_);
    writes_.push_back(std::move(write));
    ++pendingWrites_;
    // The worker that queued it is not idle yet, but it is about to take the
    // next job itself: no new worker is needed for a write.
    lock.unlock();
    wake_.notify_one();
  }

  void AwaitWrites() {
    std::unique_lock<std::mutex> lock(mutex_);
    written_.wait(lock, [this] { return pendingWrites_ == 0; });
  }

  // Cache problems found after their bundle was handed over; the main
  // thread logs them.
  std::vector<std::string> TakeLateNotes() {
    std::lock_guard<std::mutex> lock(mutex_);
    return std::exchange(lateNotes_, {});
  }

  void Submit(std::shared_ptr<State> state) {
    std::unique_lock<std::mutex> lock(mutex_);
    if (stop_) {
      lock.unlock();
      state->Finish(nullptr, "cancelled");
      return;
    }
    queue_.push_back(std::move(state));
    if (!AddWorkerIfBusy()) {
      std::shared_ptr<State> s = std::move(queue_.back());
      queue_.pop_back();
      lock.unlock();
      s->Finish(nullptr, "cannot start a transfer");
      return;
    }
    lock.unlock();
    wake_.notify_one();
  }

  // A worker loads libcurl now and keeps its handle for the first fetch.
  void Prepare() {
    std::unique_lock<std::mutex> lock(mutex_);
    if (stop_ || prepared_) return;
    prepared_ = true;
    queue_.push_back(nullptr);
    if (!AddWorkerIfBusy()) {
      queue_.pop_back();
      return;
    }
    lock.unlock();
    wake_.notify_one();
  }

 private:
  FetchPool() = default;

  // One more worker while every one is busy, up to the limit. False only
  // when no worker runs at all and none can be started. Holds the lock.
  bool AddWorkerIfBusy() {
    if (int(queue_.size()) <= idle_ || int(workers_.size()) >= kWorkers) return true;
    try {
      workers_.emplace_back([this] { Work(); });
    } catch (const std::system_error&) {
      return !workers_.empty();
    }
    return true;
  }

  void Work() {
    CURL* curl = nullptr;
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
      ++idle_;
      wake_.wait(lock, [this] { return stop_ || !queue_.empty() || !writes_.empty(); });
      --idle_;
      // Fetches first: a player waits for those. Writes still queued when
      // the pool stops are done first, so the next start finds them cached.
      if (!stop_ && !queue_.empty()) {
        std::shared_ptr<State> s = std::move(queue_.front());
        queue_.pop_front();
        lock.unlock();
        if (!s) {
          if (CurlReady().empty() && !curl) curl = gCurl.easy_init();
          lock.lock();
          continue;
        }
        Run(curl, *s);
        s.reset();
        lock.lock();
        continue;
      }
      if (writes_.empty()) break;  // stopping
      CacheWrite w = std::move(writes_.front());
      writes_.pop_front();
      lock.unlock();
      // A cache that cannot be written costs a download next time, not this bundle.
      std::string why;
      const bool ok = WriteAtomically(w.file, w.bytes, &why);
      if (ok) {
        bundlefetch::DropOtherVersions(w.file);
        // What a write cut off by a kill left behind would stay for good.
        Storage::RemoveStaleTemporaries(w.file);
      }
      lock.lock();
      if (!ok) lateNotes_.push_back("Bundle cache: " + why);
      if (--pendingWrites_ == 0) written_.notify_all();
    }
    lock.unlock();
    if (curl) gCurl.easy_cleanup(curl);
  }

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::shared_ptr<State>> queue_;
  std::deque<CacheWrite> writes_;
  std::condition_variable written_;
  int pendingWrites_ = 0;  // queued or being written
  std::vector<std::string> lateNotes_;
  std::vector<std::thread> workers_;
  int idle_ = 0;     // workers waiting for a job
  bool prepared_ = false;
  bool stop_ = false;
};

void StopWorkers() { FetchPool::Get().Stop(); }

void QueueCacheWrite(std::string file, std::vector<std::uint8_t> bytes) {
  FetchPool::Get().SubmitWrite({std::move(file), std::move(bytes)});
}

}  // namespace

void BundleFetch::StopAll() {
  StopWorkers();
  LogLateNotes();
}

void BundleFetch::AwaitCacheWrites() { FetchPool::Get().AwaitWrites(); }

void BundleFetch::PrepareDownloads() { FetchPool::Get().Prepare(); }

void BundleFetch::LogLateNotes() {
  for (const std::string& note : FetchPool::Get().TakeLateNotes()) Log::Warning(note);
}

void bundlefetch::StartTransfer(std::shared_ptr<State> state) { FetchPool::Get().Submit(std::move(state)); }

// The workers watch for stalls and cancellation themselves (curl's low-speed
// limit, the cancel flag).
void bundlefetch::Poll(State&) {}
void bundlefetch::Cancel(State&) {}

void bundlefetch::NoteEnded() {
  {
    std::lock_guard<std::mutex> lock(gEndedMutex);
    ++gEnded;
  }
  gEndedWake.notify_all();
  // The frame loop takes the bundle in now, not at its next frame: the
  // pictures it holds for the next scene start decoding at once, and the
  // last one ends the download.
  FrameWake::Wake();
}

unsigned long long BundleFetch::EndedCount() {
  std::lock_guard<std::mutex> lock(gEndedMutex);
  return gEnded;
}

void BundleFetch::AwaitEndedBeyond(unsigned long long seen, std::chrono::milliseconds most) {
  std::unique_lock<std::mutex> lock(gEndedMutex);
  gEndedWake.wait_for(lock, most, [seen] { return gEnded > seen; });
}

}  // namespace tv
