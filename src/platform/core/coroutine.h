#pragma once
// Coroutines of behaviours, as C++20 coroutines:
//   Coroutine Blink() { while (true) { Toggle(); co_await WaitForSeconds{0.2f}; } }
//   StartCoroutine(Blink());
// A coroutine runs at once up to its first co_await; the engine resumes it when its wait is over.
#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

namespace trackway {

// Waits: resume on the next frame (after Update).
struct NextFrame {};
// Scaled seconds.
struct WaitForSeconds {
  float seconds = 0;
};
// Real (unscaled) seconds.
struct WaitForSecondsRealtime {
  float seconds = 0;
};
// After LateUpdate of this frame.
struct WaitForEndOfFrame {};
// After the next fixed step.
struct WaitForFixedUpdate {};
// Every frame after Update until the predicate holds.
struct WaitUntil {
  std::function<bool()> predicate;
};
struct WaitWhile {
  std::function<bool()> predicate;
};

struct CoroutineState;
using CoroutineHandle = std::shared_ptr<CoroutineState>;

// What a suspended coroutine waits for.
struct CoroutineWait {
  enum class Kind { None, Frame, Seconds, Realtime, EndOfFrame, Fixed, Until, Nested };
  Kind kind = Kind::None;
  double until = 0;             // Seconds / Realtime: the time to reach
  int frame = 0;                // frame in which the wait began
  std::function<bool()> ready;  // Until
  CoroutineHandle nested;       // Nested
};

// Anything with isDone() (scene loads, web requests) can be awaited through a shared_ptr.
template <class T>
concept Awaitable = requires(const T& t) {
  { t.isDone() } -> std::convertible_to<bool>;
};

class Coroutine {
 public:
  struct promise_type {
    CoroutineWait wait;
    std::exception_ptr error;

    Coroutine get_return_object() {
      return Coroutine(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }

    struct Waiter {
      promise_type* promise;
      CoroutineWait wait;
      bool await_ready() const noexcept { return false; }
      void await_suspend(std::coroutine_handle<>) { promise->wait = std::move(wait); }
      void await_resume() const noexcept {}
    };
    Waiter await_transform(NextFrame);
    Waiter await_transform(std::nullptr_t) { return await_transform(NextFrame{}); }
    Waiter await_transform(WaitForSeconds w);
    Waiter await_transform(WaitForSecondsRealtime w);
    Waiter await_transform(WaitForEndOfFrame);
    Waiter await_transform(WaitForFixedUpdate);
    Waiter await_transform(WaitUntil w);
    Waiter await_transform(WaitWhile w);
    Waiter await_transform(CoroutineHandle nested);
    template <Awaitable T>
    Waiter await_transform(std::shared_ptr<T> op) {
      return await_transform(WaitUntil{[op] { return !op || op->isDone(); }});
    }
  };

  Coroutine() = default;
  explicit Coroutine(std::coroutine_handle<promise_type> h) : handle_(h) {}
  Coroutine(Coroutine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Coroutine& operator=(Coroutine&& o) noexcept {
    if (this != &o) {
      if (handle_) handle_.destroy();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  ~Coroutine() {
    if (handle_) handle_.destroy();
  }
  std::coroutine_handle<promise_type> release() { return std::exchange(handle_, {}); }
  explicit operator bool() const { return static_cast<bool>(handle_); }

 private:
  std::coroutine_handle<promise_type> handle_;
};

class MonoBehaviour;

// One running coroutine, owned by the engine's scheduler.
struct CoroutineState {
  std::coroutine_handle<Coroutine::promise_type> handle;
  MonoBehaviour* owner = nullptr;  // valid while the coroutine is alive: the owner stops it when it goes
  bool done = false;
  bool running = false;
  bool stopRequested = false;
  ~CoroutineState();
};

}  // namespace trackway
