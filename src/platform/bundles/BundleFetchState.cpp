// The main thread's side of a fetch, the same in every build: it reads what
// the transfer (curl's in BundleFetch.cpp, the browser's in BundleFetchWeb.cpp)
// has finished.
#include "platform/bundles/BundleFetch.h"

#include <filesystem>
#include <utility>

#include "platform/bundles/BundleCache.h"
#include "platform/bundles/BundleFetchState.h"
#include "platform/core/Log.h"

namespace tv {

// Gives the main thread a polled view of a State that the transfer fills in. StartFetch creates
// the State and either finishes it at once with a failure or passes it to StartTransfer. The
// result accessors go through isDone, so asking for a result also polls the transfer and nothing
// unfinished is read.
BundleFetch::BundleFetch(std::shared_ptr<State> state) : state_(std::move(state)) {}

BundleFetch::~BundleFetch() {
  // The flag is set before Cancel so a transfer that shares the State sees it, even if the State
  // outlives this object.
  state_->cancel.store(true, std::memory_order_relaxed);
  bundlefetch::Cancel(*state_);
  LogNotes();
}

bool BundleFetch::isDone() const {
  // Poll comes first because it may itself end a stalled transfer. The acquire load pairs with the
  // release store in Finish, making the result fields visible.
  bundlefetch::Poll(*state_);
  return state_->done.load(std::memory_order_acquire);
}

float BundleFetch::progress() const { return state_->progress.load(std::memory_order_relaxed); }

const std::string& BundleFetch::error() const {
  // Returned by reference while the transfer may still write state_->error.
  static const std::string none;
  return isDone() ? state_->error : none;
}

int BundleFetch::httpStatus() const { return isDone() ? state_->httpStatus : 0; }

bool BundleFetch::fromCache() const { return isDone() && state_->fromCache; }

std::unique_ptr<ContentBundle> BundleFetch::TakeBundle() {
  if (!isDone()) return nullptr;
  LogNotes();
  // The move leaves null behind, so a second call returns null.
  return std::move(state_->bundle);
}

void BundleFetch::LogNotes() {
  LogLateNotes();
  if (!isDone()) return;
  for (const std::string& note : state_->notes) Log::Warning(note);
  state_->notes.clear();
}

std::unique_ptr<BundleFetch> BundleCache::StartFetch(std::string url, std::string cacheFile,
                                                     std::string failure) {
  auto state = std::make_shared<BundleFetch::State>();
  state->url = std::move(url);
  state->cacheFile = std::move(cacheFile);
  std::unique_ptr<BundleFetch> fetch(new BundleFetch(state));
  if (!failure.empty()) {
    state->Finish(nullptr, std::move(failure));
  } else {
    bundlefetch::StartTransfer(std::move(state));
  }
  return fetch;
}

namespace bundlefetch {

std::string LastSegment(const std::string& url) {
  // For "/bundles/bg/?x=1" the query is cut first, then the trailing slash, leaving "bg".
  std::string path = url.substr(0, url.find_first_of("?#"));
  while (!path.empty() && path.back() == '/') path.pop_back();
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

void DropOtherVersions(const std::string& cacheFile) {
  namespace fs = std::filesystem;
  const fs::path kept = fs::path(cacheFile).parent_path();
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(kept.parent_path(), ec)) {
    const std::string name = entry.path().filename().string();
    // "v12" counts as a version; "v" and "v1a" do not.
    const bool version = name.size() > 1 && name[0] == 'v' &&
                         name.find_first_not_of("0123456789", 1) == std::string::npos;
    // A copy left behind costs only room on the disk.
    if (version && entry.path() != kept && entry.is_directory(ec)) fs::remove_all(entry.path(), ec);
  }
}

}  // namespace bundlefetch
}  // namespace tv
