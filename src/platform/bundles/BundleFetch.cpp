// The worker side of a fetch: libcurl downloads into memory, the bytes are
// checked as a bundle, and only a good bundle is written into the cache.
#include "platform/bundles/BundleFetch.h"

#include <curl/curl.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/core/Log.h"

namespace tv {
namespace {

// A bundle is a few megabytes; anything far beyond is not one of ours.
constexpr size_t kMaxDownloadBytes = 512u << 20;

struct Transfer {
  std::vector<std::uint8_t> body;
  bool tooLarge = false;
  std::atomic<bool>* cancel;
  std::atomic<float>* progress;
};

size_t OnData(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  size_t n = size * count;
  if (t->cancel->load(std::memory_order_relaxed)) return 0;
  if (t->body.size() + n > kMaxDownloadBytes) {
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
    t->progress->store(p, std::memory_order_relaxed);
  }
  return t->cancel->load(std::memory_order_relaxed) ? 1 : 0;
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
  const std::string temp = path + ".tmp." + std::to_string(::getpid()) + "." +
                           std::to_string(counter.fetch_add(1));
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

}  // namespace

BundleFetch::~BundleFetch() {
  cancel_.store(true, std::memory_order_relaxed);
  if (worker_.joinable()) worker_.join();
  LogNote();
}

const std::string& BundleFetch::error() const {
  static const std::string none;
  return isDone() ? error_ : none;
}

std::unique_ptr<ContentBundle> BundleFetch::TakeBundle() {
  if (!isDone()) return nullptr;
  LogNote();
  return std::move(bundle_);
}

void BundleFetch::LogNote() {
  if (!isDone() || note_.empty()) return;
  Log::Warning(note_);
  note_.clear();
}

void BundleFetch::Finish(std::unique_ptr<ContentBundle> bundle, std::string error) {
  bundle_ = std::move(bundle);
  error_ = std::move(error);
  if (bundle_) progress_.store(1.0f, std::memory_order_relaxed);
  done_.store(true, std::memory_order_release);
}

void BundleFetch::Start(std::string url, std::string cacheFile) {
  try {
    worker_ = std::thread([this, url = std::move(url), cacheFile = std::move(cacheFile)] {
      Run(url, cacheFile);
    });
  } catch (const std::system_error& e) {
    Finish(nullptr, std::string("cannot start a transfer: ") + e.what());
  }
}

void BundleFetch::Run(const std::string& url, const std::string& cacheFile) {
  CURL* curl = curl_easy_init();
  if (!curl) {
    Finish(nullptr, "cannot start a transfer");
    return;
  }
  Transfer t;
  t.cancel = &cancel_;
  t.progress = &progress_;
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https,file");
  // A server may redirect to another server, never to a local file.
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
  curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_FAILONERROR, 1L);
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, 10L);
  // Give up on a transfer that stalls below 1 byte/s for 30 s.
  curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
  curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, 30L);
  curl_easy_setopt(curl, CURLOPT_USERAGENT, "Tolvane");
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, OnData);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &t);
  curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, OnProgress);
  curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &t);
  CURLcode code = curl_easy_perform(curl);
  curl_easy_cleanup(curl);

  if (code != CURLE_OK) {
    Finish(nullptr, t.tooLarge ? "download too large for a bundle" : curl_easy_strerror(code));
    return;
  }
  std::string why;
  std::unique_ptr<ContentBundle> bundle = ContentBundle::FromBytes(t.body, &why);
  if (!bundle) {
    Finish(nullptr, "damaged bundle: " + why);
    return;
  }
  // A cache that cannot be written costs a download next time, not this bundle.
  if (!cacheFile.empty() && !cancel_.load() && !WriteAtomically(cacheFile, t.body, &why))
    note_ = "Bundle cache: " + why;
  Finish(std::move(bundle), "");
}

}  // namespace tv
