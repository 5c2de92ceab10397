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
  void HoldLater(bool hold) {
    std::lock_guard<std::mutex> lock(mutex_);
    laterHeld_ = hold;
    if (!hold) wake_.notify_all();
  }
  void Hold(bool hold) {
    std::lock_guard<std::mutex> lock(mutex_);
    held_ = hold;
    wake_.notify_all();
  }
  std::uint64_t Submit(std::packaged_task<void()> job, bool hurried) {
    std::lock_guard<std::mutex> lock(mutex_);
    const std::uint64_t number = nextNumber_++;
    queue_.push_back({number, hurried, std::move(job)});
    if (static_cast<int>(queue_.size()) > idle_ && workers_ < kWorkers) {
      try {
        std::thread([this] { Work(); }).detach();
        ++workers_;
      } catch (const std::system_error&) {
        if (workers_ == 0) {
          queue_.pop_back();
          return 0;
        }
      }
    }
    // Every idle worker looks: the one woken might find nothing it may start.
    wake_.notify_all();
    return number;
  }
  void Hurry(std::uint64_t number) {
    std::lock_guard<std::mutex> lock(mutex_);
    for (Job& job : queue_) {
      if (job.number == number && !job.hurried) {
        job.hurried = true;
        wake_.notify_all();
        return;
      }
    }
  }

 private:
  // Leaves a core for the frame loop.
  static constexpr int kWorkers = 3;
  struct Job {
    std::uint64_t number;
    bool hurried;
    std::packaged_task<void()> task;
  };
  // The first hurried job; else the first of all, once no hurried one runs
  // and the later ones are not held. Hurried jobs always start, and whoever
  // waits for a job hurries it, so every wait ends.
  std::deque<Job>::iterator Next() {
    if (held_) return queue_.end();
    for (auto it = queue_.begin(); it != queue_.end(); ++it) {
      if (it->hurried) return it;
    }
    return hurriedRunning_ == 0 && !laterHeld_ ? queue_.begin() : queue_.end();
  }
  void Work() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
      ++idle_;
      wake_.wait(lock, [this] { return Next() != queue_.end(); });
      --idle_;
      auto next = Next();
      const bool hurried = next->hurried;
      std::packaged_task<void()> task = std::move(next->task);
      queue_.erase(next);
      hurriedRunning_ += hurried;
      lock.unlock();
      task();
      lock.lock();
      if (hurried && --hurriedRunning_ == 0) wake_.notify_all();
    }
  }
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<Job> queue_;
  std::uint64_t nextNumber_ = 1;
  int hurriedRunning_ = 0;
  int workers_ = 0;
  int idle_ = 0;
  bool held_ = false;
  bool laterHeld_ = false;
};

}  // namespace

std::uint64_t Workers::Submit(std::packaged_task<void()> job, bool hurried) {
  return Pool::Get().Submit(std::move(job), hurried);
}
void Workers::Hurry(std::uint64_t number) { Pool::Get().Hurry(number); }
void Workers::HoldLater(bool hold) { Pool::Get().HoldLater(hold); }
void Workers::Hold(bool hold) { Pool::Get().Hold(hold); }

}  // namespace tv
