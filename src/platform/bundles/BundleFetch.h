// One cached fetch of a bundle, started by BundleCache::Fetch. A small pool
// of worker threads reads the cache, downloads and checks the bundle; the
// main thread only polls the fetch once per frame, so callers never see a
// thread.
#pragma once

#include <chrono>
#include <memory>
#include <string>

#include "platform/bundles/ContentBundle.h"

namespace tv {

class BundleFetch {
 public:
  // A transfer still running is aborted; nothing of it is cached then.
  ~BundleFetch();
  BundleFetch(const BundleFetch&) = delete;
  BundleFetch& operator=(const BundleFetch&) = delete;

  bool isDone() const;
  // 0 to 1; 1 once a bundle is in. Stays where it stood after a failure.
  float progress() const;
  // Empty while running and on success; otherwise the reason in plain
  // technical English: "Server answered 404 for bg", curl's error text, or
  // "damaged bundle: <reason>".
  const std::string& error() const;
  // The HTTP status of a server that answered with an error (404, 503...);
  // 0 for every other outcome.
  int httpStatus() const;
  // True when the bundle came from the cache with no network traffic.
  bool fromCache() const;
  // The loaded bundle, once, after a successful fetch; null otherwise.
  std::unique_ptr<ContentBundle> TakeBundle();

  // How many fetches have ended so far, in this process.
  static unsigned long long EndedCount();
  // Blocks until more than `seen` fetches have ended, or `most` has passed.
  // Headless steppers run frames far faster than a transfer moves: this lets
  // them wait for the network instead of spinning frames or sleeping blind.
  static void AwaitEndedBeyond(unsigned long long seen, std::chrono::milliseconds most);
  // Ends every transfer and joins the workers; later fetches fail as
  // cancelled. Called as the process ends, before exit() starts: a worker
  // still setting up the download library while the TLS library's exit
  // handler runs would crash.
  static void StopAll();
  // Blocks until every downloaded bundle handed over so far has its copy
  // written into the cache (or has failed to). A bundle is handed over
  // before its copy is written; a new run of the game, as a test makes one,
  // finds them cached only after this.
  static void AwaitCacheWrites();
  // Loads and sets up the download library on a worker now, rather than at
  // the first transfer: a start that will download calls this first thing,
  // so the library is ready by the time the fetches begin.
  static void PrepareDownloads();
  // Logs, on the main thread, cache writes that failed after their bundle
  // was handed over.
  static void LogLateNotes();

  struct State;

 private:
  friend class BundleCache;
  explicit BundleFetch(std::shared_ptr<State> state);
  void LogNotes();

  std::shared_ptr<State> state_;
};

}  // namespace tv
