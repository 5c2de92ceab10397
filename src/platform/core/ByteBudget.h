// A limit on the bytes that jobs running at the same time may hold, such as
// pictures decoding on the workers: each takes its share before it starts
// and gives it back when done. One larger than the whole limit still runs,
// alone, so nothing waits for ever.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <mutex>

namespace tv {

class ByteBudget {
 public:
  explicit ByteBudget(std::size_t limit) : limit_(limit) {}
  // Waits until `bytes` fit beside what is taken (or nothing is).
  void Take(std::size_t bytes) {
    std::unique_lock<std::mutex> lock(mutex_);
    freed_.wait(lock, [&] { return Fits(bytes); });
    taken_ += bytes;
  }
  // Takes `bytes` only when they fit now.
  bool TryTake(std::size_t bytes) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!Fits(bytes)) return false;
    taken_ += bytes;
    return true;
  }
  void Give(std::size_t bytes) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      taken_ -= bytes < taken_ ? bytes : taken_;
    }
    freed_.notify_all();
  }

 private:
  bool Fits(std::size_t bytes) const { return taken_ == 0 || bytes <= limit_ - (taken_ < limit_ ? taken_ : limit_); }
  const std::size_t limit_;
  std::size_t taken_ = 0;
  std::mutex mutex_;
  std::condition_variable freed_;
};

}  // namespace tv
