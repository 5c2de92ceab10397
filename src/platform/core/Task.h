// Resumable tasks: C++20 coroutines resumed by the engine once per frame.
// `co_await NextFrame{}` waits for the next frame; `co_await otherTask` runs
// the other task to its end (across frames if it waits) and then goes on.
#pragma once

#include <coroutine>
#include <exception>
#include <utility>

namespace tv {

class Task {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  // Shared by a task and every task it awaits: which coroutine to resume next.
  struct Chain {
    std::coroutine_handle<> leaf;
    bool done = false;
  };

  struct promise_type {
    Chain ownChain;
    Chain* chain = &ownChain;
    std::coroutine_handle<> continuation;

    Task get_return_object() { return Task(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      std::coroutine_handle<> await_suspend(Handle h) noexcept {
        promise_type& p = h.promise();
        if (p.continuation) {
          p.chain->leaf = p.continuation;
          return p.continuation;
        }
        p.chain->done = true;
        return std::noop_coroutine();
      }
      void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { std::terminate(); }
  };

  Task() = default;
  explicit Task(Handle h) : handle_(h) {}
  Task(Task&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Task& operator=(Task&& o) noexcept {
    if (this != &o) {
      Reset();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  ~Task() { Reset(); }

  bool valid() const { return static_cast<bool>(handle_); }
  bool done() const { return !handle_ || handle_.promise().chain->done; }

  // Runs the task until its next wait (the first call starts it).
  void Resume() {
    if (done()) return;
    Chain& c = *handle_.promise().chain;
    std::coroutine_handle<> next = c.leaf ? c.leaf : std::coroutine_handle<>(handle_);
    next.resume();
  }

  // Awaiting a task from another task.
  bool await_ready() const noexcept { return !handle_; }
  template <class P>
  std::coroutine_handle<> await_suspend(std::coroutine_handle<P> parent) noexcept {
    promise_type& child = handle_.promise();
    child.chain = parent.promise().chain;
    child.continuation = parent;
    child.chain->leaf = handle_;
    return handle_;
  }
  void await_resume() const noexcept {}

 private:
  void Reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  Handle handle_;
};

struct NextFrame {
  bool await_ready() const noexcept { return false; }
  template <class P>
  void await_suspend(std::coroutine_handle<P> h) noexcept {
    h.promise().chain->leaf = h;
  }
  void await_resume() const noexcept {}
};

// Waits the given engine seconds (at least one frame).
Task WaitForSeconds(float seconds);

}  // namespace tv
