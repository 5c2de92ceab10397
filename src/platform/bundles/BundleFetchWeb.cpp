// The browser side of a fetch: the browser downloads (emscripten_fetch) and
// calls back on the main thread between frames, so there are no threads here.
// A good download is checked as a bundle before it goes into the cache, as on
// the desktop; the cache lives in the data folder, which IndexedDB keeps.
#include <emscripten/fetch.h>

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

#include "platform/bundles/BundleCache.h"
#include "platform/bundles/BundleFetch.h"
#include "platform/core/Log.h"
#include "platform/storage/Storage.h"

namespace tv {

struct BundleFetch::State {
  std::string url;
  std::string cacheFile;
  bool done = false;
  bool cancel = false;
  float progress = 0.0f;
  std::string error;
  int httpStatus = 0;
  bool fromCache = false;
  std::vector<std::string> notes;  // cache problems that did not fail the fetch
  std::unique_ptr<ContentBundle> bundle;

  void Finish(std::unique_ptr<ContentBundle> b, std::string e) {
    bundle = std::move(b);
    error = std::move(e);
    if (bundle) progress = 1.0f;
    done = true;
  }
};

namespace {

using State = BundleFetch::State;

// The last segment of the address's path: the bundle's name ("bg").
std::string LastSegment(const std::string& url) {
  std::string path = url.substr(0, url.find_first_of("?#"));
  while (!path.empty() && path.back() == '/') path.pop_back();
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The fetch's user data: keeps the state alive until the browser is done.
std::shared_ptr<State>& StateOf(emscripten_fetch_t* f) { return *static_cast<std::shared_ptr<State>*>(f->userData); }

void Close(emscripten_fetch_t* f) {
  delete static_cast<std::shared_ptr<State>*>(f->userData);
  emscripten_fetch_close(f);
}

void OnProgress(emscripten_fetch_t* f) {
  State& s = *StateOf(f);
  if (f->totalBytes > 0)  // kept below 1 until the bundle is checked and in
    s.progress = std::min(0.99f, float(double(f->dataOffset + f->numBytes) / double(f->totalBytes)));
}

void OnSuccess(emscripten_fetch_t* f) {
  State& s = *StateOf(f);
  if (f->numBytes > ContentBundle::kMaxFileBytes) {
    s.Finish(nullptr, "download too large for a bundle");
  } else {
    std::vector<std::uint8_t> body(f->data, f->data + f->numBytes);
    std::string why;
    std::unique_ptr<ContentBundle> bundle = ContentBundle::FromBytes(body, &why);
    if (!bundle) {
      s.Finish(nullptr, "damaged bundle: " + why);
    } else {
      // A cache that cannot be written costs a download next time, not this bundle.
      if (!s.cacheFile.empty() && !s.cancel &&
          !Storage::WriteAllText(s.cacheFile, std::string(body.begin(), body.end()), &why))
        s.notes.push_back("Bundle cache: " + why);
      s.Finish(std::move(bundle), "");
    }
  }
  Close(f);
}

void OnError(emscripten_fetch_t* f) {
  State& s = *StateOf(f);
  if (f->status >= 400) {
    s.httpStatus = f->status;
    s.Finish(nullptr, "Server answered " + std::to_string(f->status) + " for " + LastSegment(s.url));
  } else {
    s.Finish(nullptr, "the content server could not be reached");
  }
  Close(f);
}

void Start(std::shared_ptr<State> state) {
  State& s = *state;
  if (!s.cacheFile.empty() && Storage::Exists(s.cacheFile)) {
    std::string why;
    if (auto bundle = ContentBundle::FromFile(s.cacheFile, &why)) {
      s.fromCache = true;
      s.Finish(std::move(bundle), "");
      return;
    }
    s.notes.push_back("Bundle cache: damaged copy of " + s.url + " (" + why + "), fetching again");
  }
  emscripten_fetch_attr_t attr;
  emscripten_fetch_attr_init(&attr);
  std::strcpy(attr.requestMethod, "GET");
  attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
  attr.onsuccess = OnSuccess;
  attr.onerror = OnError;
  attr.onprogress = OnProgress;
  attr.userData = new std::shared_ptr<State>(std::move(state));
  // Stalls end in the browser's own time-out; this bounds a hung server.
  attr.timeoutMSecs = static_cast<unsigned long>(std::max(30L, BundleCache::StallSeconds()) * 1000);
  emscripten_fetch(&attr, s.url.c_str());
}

}  // namespace

BundleFetch::BundleFetch(std::shared_ptr<State> state) : state_(std::move(state)) {}

BundleFetch::~BundleFetch() {
  state_->cancel = true;
  LogNotes();
}

// The browser ends fetches between frames on this one thread: there is
// nothing to wait for, and nobody steps frames here without yielding.
unsigned long long BundleFetch::EndedCount() { return 0; }
void BundleFetch::AwaitEndedBeyond(unsigned long long, std::chrono::milliseconds) {}

bool BundleFetch::isDone() const { return state_->done; }

float BundleFetch::progress() const { return state_->progress; }

const std::string& BundleFetch::error() const {
  static const std::string none;
  return isDone() ? state_->error : none;
}

int BundleFetch::httpStatus() const { return isDone() ? state_->httpStatus : 0; }

bool BundleFetch::fromCache() const { return isDone() && state_->fromCache; }

std::unique_ptr<ContentBundle> BundleFetch::TakeBundle() {
  if (!isDone()) return nullptr;
  LogNotes();
  return std::move(state_->bundle);
}

void BundleFetch::LogNotes() {
  if (!isDone()) return;
  for (const std::string& note : state_->notes) Log::Warning(note);
  state_->notes.clear();
}

std::unique_ptr<BundleFetch> BundleCache::StartFetch(std::string url, std::string cacheFile,
                                                     std::string failure) {
  auto state = std::make_shared<State>();
  state->url = std::move(url);
  state->cacheFile = std::move(cacheFile);
  std::unique_ptr<BundleFetch> fetch(new BundleFetch(state));
  if (!failure.empty()) {
    state->Finish(nullptr, std::move(failure));
  } else {
    Start(std::move(state));
  }
  return fetch;
}

}  // namespace tv
