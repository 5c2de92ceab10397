// The versioned bundle cache: one folder per address (by hash) and version.
// Fetch serves a good cached copy at once and downloads otherwise.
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

  // Starts a cached fetch of an http://, https:// or file:// address. A good
  // copy cached at this version completes at once; otherwise the bundle is
  // downloaded, checked, and only then cached, so a failed or damaged
  // transfer never replaces what the cache holds.
  static std::unique_ptr<BundleFetch> Fetch(std::string url, int version);
};

}  // namespace tv
