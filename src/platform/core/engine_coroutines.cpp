// The engine's coroutine scheduler and invokes.
#include <algorithm>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/mono_behaviour.h"

namespace trackway {

// ---------------------------------------------------------------------------------------------------------------
// Coroutines

CoroutineHandle Engine::StartCoroutine(MonoBehaviour* owner, Coroutine coroutine) {
  // The state takes over the coroutine frame through release(), and from then on StopCoroutine or
  // Resume destroys it. It is put in the owner's and the engine's lists before the first run, so
  // code in the coroutine can already stop it.
  auto state = std::make_shared<CoroutineState>();
  state->handle = coroutine.release();
  state->owner = owner;
  owner->coroutines_.push_back(state);
  coroutines_.push_back(state);
  Resume(state);  // runs up to its first wait
  return state;
}

// A coroutine may stop itself, and its frame cannot be destroyed while it runs. In that case only
// the flags are set, and Resume destroys the frame once control returns.
void Engine::StopCoroutine(const CoroutineHandle& h) {
  if (!h || h->done) return;
  h->done = true;
  h->stopRequested = true;
  if (h->owner) std::erase(h->owner->coroutines_, h);
  if (!h->running && h->handle) {
    h->handle.destroy();
    h->handle = {};
  }
}

void Engine::Resume(const CoroutineHandle& h) {
  if (!h || h->done || !h->handle) return;
  h->running = true;
  h->handle.resume();
  h->running = false;
  // The promise lives inside the frame, so the error must be read before destroy() below.
  auto& promise = h->handle.promise();
  if (promise.error) {
    try {
      std::rethrow_exception(promise.error);
    } catch (const std::exception& e) {
      Debug::Write(LogType::Exception, fmt::format("Exception in coroutine ({}): {}",
                                                   h->owner ? h->owner->name() : "", e.what()));
    } catch (...) {
      Debug::Write(LogType::Exception,
                   fmt::format("Exception in coroutine ({})", h->owner ? h->owner->name() : ""));
    }
  }
  if (h->stopRequested || h->handle.done() || promise.error) {
    h->done = true;
    if (h->owner) std::erase(h->owner->coroutines_, h);
    h->owner = nullptr;
    h->handle.destroy();
    h->handle = {};
  }
}

void Engine::ResumeCoroutines(CoroutineWait::Kind phase) {
  auto list = coroutines_;  // coroutines started during the pass wait for the next one
  const int frame = time_.frameCount;
  for (const auto& h : list) {
    if (h->done || !h->handle) continue;
    MonoBehaviour* owner = h->owner;
    // An owner that is gone or inactive ends the coroutine for good; it does not continue on
    // reactivation.
    if (!owner || !owner->gameObject() || !owner->gameObject()->activeInHierarchy()) {
      StopCoroutine(h);
      continue;
    }
    const CoroutineWait& w = h->handle.promise().wait;
    bool ready = false;
    using K = CoroutineWait::Kind;
    if (phase == K::Fixed) {
      ready = w.kind == K::Fixed;
    } else if (phase == K::EndOfFrame) {
      ready = w.kind == K::EndOfFrame;
    } else {
      switch (w.kind) {
        case K::None:
        // A wait begun in frame 10 is ready from frame 11 on, so a coroutine does not pass two
        // such waits in one frame.
        case K::Frame: ready = frame > w.frame; break;
        // The small margin absorbs rounding: with until at 2.0, a time of 1.999995 is enough.
        case K::Seconds: ready = frame > w.frame && time_.time + 1e-5 >= w.until; break;
        case K::Realtime: ready = frame > w.frame && time_.unscaledTime + 1e-5 >= w.until; break;
        case K::Until: {
          if (frame > w.frame) {
            bool ok = true;
            if (w.ready) SafeCall(owner, "WaitUntil", [&] { ok = w.ready(); });
            ready = ok;
          }
          break;
        }
        // There is no frame test here, so the outer coroutine can go on in the same pass if the
        // nested one finished earlier in it.
        case K::Nested: ready = !w.nested || w.nested->done; break;
        default: break;
      }
    }
    if (ready) Resume(h);
  }
  // Finished states stay in the engine's list until this point.
  std::erase_if(coroutines_, [](const CoroutineHandle& h) { return h->done; });
}

// ---------------------------------------------------------------------------------------------------------------
// Invokes

void Engine::RunInvokes() {
  double now = time_.time;
  // Index loop over a growing list: an invoke may add invokes (they run from the next frame on).
  size_t count = invokes_.size();
  for (size_t i = 0; i < count; ++i) {
    PendingInvoke& inv = invokes_[i];
    if (inv.cancelled) continue;
    // The owner no longer exists, so the call is dropped.
    if (!inv.owner) {
      inv.cancelled = true;
      continue;
    }
    if (now + 1e-6 < inv.at) continue;
    // The next time is set before the call and counted from the planned time, not from now. With
    // at = 1.0, rate = 0.5 and now = 1.7, it runs once and at becomes 1.5, so the next frame runs
    // it again.
    if (inv.rate > 0)
      inv.at += inv.rate;
    else
      inv.cancelled = true;
    auto fn = inv.fn;  // the list may grow while it runs
    MonoBehaviour* owner = inv.owner.get();
    SafeCall(owner, "Invoke", [&] { fn(); });
  }
  // Cancelled entries are removed only after the loop, which keeps the indexes valid while it
  // runs.
  std::erase_if(invokes_, [](const PendingInvoke& inv) { return inv.cancelled; });
}

}  // namespace trackway
