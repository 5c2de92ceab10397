// The versioned bundle cache: one folder per address (by hash) and version.
// Fetch serves a good cached copy and downloads otherwise.
#pragma once

#include <memory>
#include <string>

#include "platform/bundles/BundleFetch.h"

namespace tv {

class BundleCache {
 public:
  // Folder that holds the cache; "" (the default) caches nothing.
  static void SetRoot(std::string dir);
  static const std::string& Root();
  // Where the bundle of `url` at `version` is kept; "" without a root.
  static std::string CachePath(const std::string& url, int version);

  // Starts a cached fetch of an http://, https:// or file:// address and
  // returns at once. A good copy cached at this version is read without any
  // network traffic; otherwise the bundle is downloaded, checked, and only
  // then cached, so a failed or damaged transfer never replaces what the
  // cache holds. Several fetches run side by side.
  static std::unique_ptr<BundleFetch> Fetch(std::string url, int version);

  // A transfer that moves less than a byte a second for this long fails
  // (kDefaultStallSeconds unless set; at least 1).
  static constexpr long kDefaultStallSeconds = 30;
  static void SetStallSeconds(long seconds);
  static long StallSeconds();

 private:
  static std::unique_ptr<BundleFetch> StartFetch(std::string url, std::string cacheFile,
                                                 std::string failure);
};

}  // namespace tv
