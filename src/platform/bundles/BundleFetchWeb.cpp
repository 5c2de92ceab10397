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
#include "platform/bundles/BundleFetchState.h"
#include "platform/storage/Storage.h"

namespace tv {

namespace {

using State = BundleFetch::State;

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
    s.Finish(nullptr, "Server answered " + std::to_string(f->status) + " for " + bundlefetch::LastSegment(s.url));
  } else {
    s.Finish(nullptr, "the content server could not be reached");
  }
  Close(f);
}

void StartDownload(std::shared_ptr<State> state) {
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

void bundlefetch::StartTransfer(std::shared_ptr<State> state) { StartDownload(std::move(state)); }

// The browser ends fetches between frames on this one thread: there is
// nothing to wait for, and nobody steps frames here without yielding.
void bundlefetch::NoteEnded() {}
unsigned long long BundleFetch::EndedCount() { return 0; }
void BundleFetch::AwaitEndedBeyond(unsigned long long, std::chrono::milliseconds) {}

}  // namespace tv
