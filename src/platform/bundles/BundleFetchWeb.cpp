// The browser side of a fetch: the browser downloads (emscripten_fetch) and
// calls back on the main thread between frames, so there are no threads here.
// A transfer that moves nothing for the stall time is ended, as the desktop's
// curl does, however long a slow but moving one takes. A good download is
// checked as a bundle before it goes into the cache, as on the desktop; the
// cache lives in the data folder, which IndexedDB keeps.
#include <emscripten/emscripten.h>
#include <emscripten/fetch.h>

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

#include <unordered_map>

#include "platform/bundles/BundleCache.h"
#include "platform/bundles/BundleFetchState.h"
#include "platform/storage/Storage.h"

// emscripten_fetch_close alone leaves the request running, and its callbacks
// would later reach a fetch that is gone: the request is stopped first.
EM_JS(void, tolvane_fetch_stop, (unsigned id), {
  var xhr = Fetch.xhrs[id - 1];
  if (!xhr) return;
  xhr.onload = xhr.onerror = xhr.ontimeout = xhr.onprogress = xhr.onreadystatechange = null;
  xhr.abort();
});

namespace tv {

namespace {

using State = BundleFetch::State;

// The browser's side of each transfer still running.
struct Transfer {
  emscripten_fetch_t* fetch = nullptr;
  double lastMovedAt = 0;  // ms (emscripten_get_now) of the last bytes
  unsigned long long bytesSeen = 0;
};
std::unordered_map<const State*, Transfer>& Running() {
  static std::unordered_map<const State*, Transfer> running;
  return running;
}

// The fetch's user data: keeps the state alive until the browser is done.
std::shared_ptr<State>& StateOf(emscripten_fetch_t* f) { return *static_cast<std::shared_ptr<State>*>(f->userData); }

// After the browser's last callback of a transfer.
void Close(emscripten_fetch_t* f) {
  auto* holder = static_cast<std::shared_ptr<State>*>(f->userData);
  Running().erase(holder->get());
  delete holder;
  emscripten_fetch_close(f);
}

// Ends a transfer still running: closing it calls OnError at once, which
// sees the fetch finished already and leaves the closing to this.
void Abort(State& s, std::string why) {
  auto it = Running().find(&s);
  if (it == Running().end()) return;
  emscripten_fetch_t* f = it->second.fetch;
  Running().erase(it);
  if (!s.done) s.Finish(nullptr, std::move(why));
  auto* holder = static_cast<std::shared_ptr<State>*>(f->userData);
  tolvane_fetch_stop(f->id);
  emscripten_fetch_close(f);
  delete holder;
}

void OnProgress(emscripten_fetch_t* f) {
  State& s = *StateOf(f);
  unsigned long long bytes = f->dataOffset + f->numBytes;
  if (auto it = Running().find(&s); it != Running().end() && bytes > it->second.bytesSeen) {
    it->second.bytesSeen = bytes;
    it->second.lastMovedAt = emscripten_get_now();
  }
  if (f->totalBytes > 0)  // kept below 1 until the bundle is checked and in
    s.progress = std::min(0.99f, float(double(bytes) / double(f->totalBytes)));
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
      if (!s.cacheFile.empty() && !s.cancel) {
        if (Storage::WriteAllText(s.cacheFile, std::string(body.begin(), body.end()), &why)) {
          bundlefetch::DropOtherVersions(s.cacheFile);
        } else {
          s.notes.push_back("Bundle cache: " + why);
        }
      }
      s.Finish(std::move(bundle), "");
    }
  }
  Close(f);
}

void OnError(emscripten_fetch_t* f) {
  State& s = *StateOf(f);
  if (s.done) return;  // aborted: Abort closes it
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
  // No limit on the whole transfer: a slow phone line may take minutes for a
  // large bundle. A stall ends it instead (CheckStall).
  attr.timeoutMSecs = 0;
  const double now = emscripten_get_now();
  emscripten_fetch_t* f = emscripten_fetch(&attr, s.url.c_str());
  if (!s.done) Running()[&s] = {f, now, 0};  // a fetch that failed at once is closed already
}

// Polled with the fetch, once a frame.
void CheckStall(State& s) {
  auto it = Running().find(&s);
  if (s.done || it == Running().end()) return;
  const long seconds = BundleCache::StallSeconds();
  if (emscripten_get_now() - it->second.lastMovedAt > double(seconds) * 1000)
    Abort(s, "the transfer stalled: nothing arrived for " + std::to_string(seconds) + " s");
}

}  // namespace

void bundlefetch::StartTransfer(std::shared_ptr<State> state) { StartDownload(std::move(state)); }

void bundlefetch::Poll(State& state) { CheckStall(state); }

void bundlefetch::Cancel(State& state) { Abort(state, "cancelled"); }

// The browser ends fetches between frames on this one thread: there is
// nothing to wait for, and nobody steps frames here without yielding.
void bundlefetch::NoteEnded() {}
unsigned long long BundleFetch::EndedCount() { return 0; }
void BundleFetch::AwaitEndedBeyond(unsigned long long, std::chrono::milliseconds) {}
// The browser writes a bundle's cache copy before handing it over.
void BundleFetch::AwaitCacheWrites() {}
void BundleFetch::PrepareDownloads() {}  // the browser's own fetch needs no setting up
void BundleFetch::LogLateNotes() {}

}  // namespace tv
