// What a fetch shares between the side that moves the bytes (curl's workers
// on the desktop, the browser's fetch on the web) and the BundleFetch that the
// main thread polls. Private to the bundle fetch's sources.
#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "platform/bundles/BundleFetch.h"
#include "platform/bundles/ContentBundle.h"

namespace tv {
namespace bundlefetch {
// Counts a fetch that has ended, for BundleFetch::AwaitEndedBeyond.
void NoteEnded();
}  // namespace bundlefetch

struct BundleFetch::State {
  std::string url;
  std::string cacheFile;
  std::atomic<bool> done{false};
  std::atomic<bool> cancel{false};
  std::atomic<float> progress{0.0f};
  // Written by the transfer before done is set, read by the main thread after.
  std::string error;
  int httpStatus = 0;
  bool fromCache = false;
  std::vector<std::string> notes;  // cache problems that did not fail the fetch
  std::unique_ptr<ContentBundle> bundle;

  void Finish(std::unique_ptr<ContentBundle> b, std::string e) {
    bundle = std::move(b);
    error = std::move(e);
    if (bundle) progress.store(1.0f, std::memory_order_relaxed);
    done.store(true, std::memory_order_release);
    bundlefetch::NoteEnded();
  }
};

namespace bundlefetch {

// Reads the cache or downloads, and finishes the state; each build has one.
void StartTransfer(std::shared_ptr<BundleFetch::State> state);
// Called as the main thread polls a fetch (the browser ends a stalled
// transfer here) and when its BundleFetch goes (the browser stops it).
void Poll(BundleFetch::State& state);
void Cancel(BundleFetch::State& state);

// The last segment of the address's path: the bundle's name ("bg").
std::string LastSegment(const std::string& url);

// Once `cacheFile` (<root>/<address key>/v<N>/bundle) holds a good copy, the
// copies of that address at other versions are never read again: they go,
// and nothing else in the address's folder is touched.
void DropOtherVersions(const std::string& cacheFile);

}  // namespace bundlefetch
}  // namespace tv
