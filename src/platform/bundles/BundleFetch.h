// One cached fetch of a bundle, started by BundleCache::Fetch. The transfer
// runs on a worker thread; the main thread polls it once per frame.
#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <thread>

#include "platform/bundles/ContentBundle.h"

namespace tv {

class BundleFetch {
 public:
  // Aborts a running transfer and waits for its thread; nothing is cached then.
  ~BundleFetch();
  BundleFetch(const BundleFetch&) = delete;
  BundleFetch& operator=(const BundleFetch&) = delete;

  bool isDone() const { return done_.load(std::memory_order_acquire); }
  // 0 to 1; 1 once a bundle is in. Stays where it stood after a failure.
  float progress() const { return progress_.load(std::memory_order_relaxed); }
  // Empty while running and on success; otherwise curl's error text or
  // "damaged bundle: <reason>".
  const std::string& error() const;
  // True when the bundle came from the cache with no network traffic.
  bool fromCache() const { return isDone() && fromCache_; }
  // The loaded bundle, once, after a successful fetch; null otherwise.
  std::unique_ptr<ContentBundle> TakeBundle();

 private:
  friend class BundleCache;
  BundleFetch() = default;
  void Finish(std::unique_ptr<ContentBundle> bundle, std::string error);
  void Start(std::string url, std::string cacheFile);
  void Run(const std::string& url, const std::string& cacheFile);
  void LogNote();

  std::atomic<bool> done_{false};
  std::atomic<bool> cancel_{false};
  std::atomic<float> progress_{0.0f};
  // Written by the worker before done_ is set, read by the main thread after.
  std::string error_;
  std::string note_;  // a cache problem that did not fail the fetch
  bool fromCache_ = false;
  std::unique_ptr<ContentBundle> bundle_;
  std::thread worker_;
};

}  // namespace tv
