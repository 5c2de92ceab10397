// The decode threads: started as jobs queue up, at most three, never stopped.
#include "platform/core/Workers.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <condition_variable>
#include <deque>
#include <mutex>
#include <system_error>
#include <thread>

#include "platform/SdlThreads.h"

namespace tv {
namespace {

// Never destroyed: pictures and sounds held by statics wait for their jobs
// during exit, after a function-local pool would already be gone.
class Pool {
 public:
  static Pool& Get() {
    static auto* pool = new Pool();
    return *pool;
  }
  Pool() {
    PrepareSdlForThreads();  // before any worker exists
#if defined(__GLIBC__)
    // What is decoded here is freed on the main thread. glibc raises its mmap
    // threshold after each large free, so later pictures would land in the
    // workers' heaps and stay there (80 MB more at the title); a fixed
    // threshold keeps every picture in its own mapping, returned when freed.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
  }
  void Hold(bool hold) {
    std::lock_guard<std::mutex> lock(mutex_);
    held_ = hold;
    wake_.notify_all();
  }
  bool Submit(std::packaged_task<void()> job) {
    std::lock_guard<std::mutex> lock(mutex_);
    queue_.push_back(std::move(job));
    if (static_cast<int>(queue_.size()) > idle_ && workers_ < kWorkers) {
      try {
        std::thread([this] { Work(); }).detach();
        ++workers_;
      } catch (const std::system_error&) {
        if (workers_ == 0) {
          queue_.pop_back();
          return false;
        }
      }
    }
    wake_.notify_one();
    return true;
  }

 private:
  // Leaves a core for the frame loop.
  static constexpr int kWorkers = 3;
  void Work() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
      ++idle_;
      wake_.wait(lock, [this] { return !queue_.empty() && !held_; });
      --idle_;
      std::packaged_task<void()> job = std::move(queue_.front());
      queue_.pop_front();
      lock.unlock();
      job();
      lock.lock();
    }
  }
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::packaged_task<void()>> queue_;
  int workers_ = 0;
  int idle_ = 0;
  bool held_ = false;
};

}  // namespace

bool Workers::Submit(std::packaged_task<void()> job) { return Pool::Get().Submit(std::move(job)); }
void Workers::Hold(bool hold) { Pool::Get().Hold(hold); }

}  // namespace tv
