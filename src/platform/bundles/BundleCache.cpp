// Cache layout and the start of a fetch: <root>/<hash of address>/v<version>/bundle.
// The address is hashed so that no part of it ever becomes a path. Reading
// the cache and downloading both happen on the fetch's worker.
#include "platform/bundles/BundleCache.h"

#include <algorithm>
#include <atomic>
#include <cinttypes>
#include <cstdio>
#include <filesystem>
#include <string_view>
#include <utility>

namespace tv {
namespace {

// Handed out by reference so that SetRoot can assign it. No lock guards it: set the root before
// other threads read it.
std::string& RootDir() {
  static std::string root;
  return root;
}

// Atomic because downloads read it on worker threads while a setter may run elsewhere.
std::atomic<long>& StallTime() {
  static std::atomic<long> seconds{BundleCache::kDefaultStallSeconds};
  return seconds;
}

// The key names a folder on disk, so changing the hash would orphan every copy already cached.
std::string KeyOf(std::string_view url) {
  std::uint64_t h = 14695981039346656037ull;  // FNV-1a 64
  for (char c : url) {
    // Without the cast, a signed char above 127 would be sign-extended and change the high bits of
    // the hash.
    h ^= static_cast<unsigned char>(c);
    h *= 1099511628211ull;
  }
  // 16 zero-padded digits and the terminator.
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016" PRIx64, h);
  return hex;
}

bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
  if (s.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    char c = s[i];
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    if (c != prefix[i]) return false;
  }
  return true;
}

bool SupportedAddress(std::string_view url) {
  return StartsWithNoCase(url, "http://") || StartsWithNoCase(url, "https://") ||
         StartsWithNoCase(url, "file://");
}

}  // namespace

void BundleCache::SetRoot(std::string dir) { RootDir() = std::move(dir); }

const std::string& BundleCache::Root() { return RootDir(); }

std::string BundleCache::CachePath(const std::string& url, int version) {
  // An empty path tells the fetch to neither read nor write a cached copy.
  if (RootDir().empty() || version < 0) return "";
  std::string versionDir = "v";
  versionDir += std::to_string(version);
  return (std::filesystem::path(RootDir()) / KeyOf(url) / versionDir / "bundle").string();
}

// A bad address or version still returns a fetch: the failure text travels with it to StartFetch.
std::unique_ptr<BundleFetch> BundleCache::Fetch(std::string url, int version) {
  std::string failure;
  if (!SupportedAddress(url)) {
    failure = "unsupported address: " + url;
  } else if (version < 0) {
    failure = "bad bundle version " + std::to_string(version);
  }
  // Worked out before `url` is moved from in the call below.
  std::string cacheFile = failure.empty() ? CachePath(url, version) : std::string();
  return StartFetch(std::move(url), std::move(cacheFile), std::move(failure));
}

// Zero would switch curl's stall check off, so 0 and negatives become 1. A transfer reads the
// value as it starts; running ones keep theirs.
void BundleCache::SetStallSeconds(long seconds) { StallTime().store(std::max(1L, seconds)); }

long BundleCache::StallSeconds() { return StallTime().load(); }

}  // namespace tv
