// Cache layout and the start of a fetch: <root>/<hash of address>/v<version>/bundle.
// The address is hashed so that no part of it ever becomes a path.
#include "platform/bundles/BundleCache.h"

#include <curl/curl.h>

#include <cinttypes>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <string_view>
#include <utility>

#include "platform/core/Log.h"

namespace tv {
namespace {

std::string& RootDir() {
  static std::string root;
  return root;
}

std::string KeyOf(std::string_view url) {
  std::uint64_t h = 14695981039346656037ull;  // FNV-1a 64
  for (unsigned char c : url) {
    h ^= c;
    h *= 1099511628211ull;
  }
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
  if (RootDir().empty() || version < 0) return "";
  std::string versionDir = "v";
  versionDir += std::to_string(version);
  return (std::filesystem::path(RootDir()) / KeyOf(url) / versionDir / "bundle").string();
}

std::unique_ptr<BundleFetch> BundleCache::Fetch(std::string url, int version) {
  std::unique_ptr<BundleFetch> fetch(new BundleFetch());
  if (!SupportedAddress(url)) {
    fetch->Finish(nullptr, "unsupported address: " + url);
    return fetch;
  }
  if (version < 0) {
    fetch->Finish(nullptr, "bad bundle version " + std::to_string(version));
    return fetch;
  }

  const std::string cached = CachePath(url, version);
  std::error_code ec;
  if (!cached.empty() && std::filesystem::exists(cached, ec)) {
    std::string why;
    if (auto bundle = ContentBundle::FromFile(cached, &why)) {
      fetch->fromCache_ = true;
      fetch->Finish(std::move(bundle), "");
      return fetch;
    }
    Log::Warning("Bundle cache: damaged copy of " + url + " (" + why + "), fetching again");
  }

  static std::once_flag curlReady;
  static CURLcode curlInit = CURLE_OK;
  std::call_once(curlReady, [] { curlInit = curl_global_init(CURL_GLOBAL_DEFAULT); });
  if (curlInit != CURLE_OK) {
    fetch->Finish(nullptr, curl_easy_strerror(curlInit));
    return fetch;
  }
  fetch->Start(std::move(url), cached);
  return fetch;
}

}  // namespace tv
