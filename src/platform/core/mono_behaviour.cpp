/*
 * Turns a script's requests into work for the current engine, which owns the clock and the list of
 * pending invokes. Coroutines start through the engine, while a co_await inside one goes through
 * an await_transform overload that describes the wait as a CoroutineWait stamped with the current
 * frame. Invokes are matched to their behaviour by its raw pointer and, where given, by name. With
 * no engine alive, requests do nothing and queries give null or false.
 */
#include "platform/core/mono_behaviour.h"

#include <algorithm>

#include "platform/core/engine.h"

namespace trackway {

// Handles kept elsewhere can outlive the behaviour, so their owner pointers have to be cleared
// here.
MonoBehaviour::~MonoBehaviour() { StopAllCoroutines(); }

void MonoBehaviour::HandleEnabledChanged(bool nowActive) {
  Engine* e = Engine::CurrentOrNull();
  // Before Awake no message is sent and enabledSent_ stays false.
  if (!e || !awoken_) return;
  if (nowActive && !enabledSent_) {
    // Set before the callback, so an OnEnable that disables its own behaviour comes back in here
    // and gets its OnDisable.
    enabledSent_ = true;
    e->SafeCall(this, "OnEnable", [&] { OnEnable(); });
    e->OnComponentAdded(this);  // queues Start if it has not run
  } else if (!nowActive && enabledSent_) {
    enabledSent_ = false;
    e->SafeCall(this, "OnDisable", [&] { OnDisable(); });
  }
}

CoroutineHandle MonoBehaviour::StartCoroutine(Coroutine coroutine) {
  Engine* e = Engine::CurrentOrNull();
  if (!e || !coroutine) return nullptr;
  if (!gameObject() || !gameObject()->activeInHierarchy()) {
    Debug::LogError("Coroutine couldn't be started because the game object '{}' is inactive", name());
    return nullptr;
  }
  return e->StartCoroutine(this, std::move(coroutine));
}

void MonoBehaviour::StopCoroutine(const CoroutineHandle& handle) {
  // A handle of another behaviour, or one whose owner was cleared by StopAllCoroutines, is
  // ignored.
  if (!handle || handle->owner != this) return;
  if (Engine* e = Engine::CurrentOrNull()) e->StopCoroutine(handle);
}

void MonoBehaviour::StopAllCoroutines() {
  // The loop walks a local list, so changes to coroutines_ during the StopCoroutine calls cannot
  // invalidate it.
  auto all = std::move(coroutines_);
  coroutines_.clear();
  Engine* e = Engine::CurrentOrNull();
  for (auto& h : all) {
    if (e) e->StopCoroutine(h);
    h->owner = nullptr;
  }
}

void MonoBehaviour::Invoke(const std::string& name, std::function<void()> fn, float delay) {
  // The rate of -1 marks a call that does not repeat.
  InvokeRepeating(name, std::move(fn), delay, -1.0f);
}

void MonoBehaviour::Invoke(const std::string& name, float delay) {
  // The lambda holds its own copy of the name, since the caller's string may be gone when the
  // delay ends.
  Invoke(
      name, [this, name] { OnMessage(name, {}); }, delay);
}

void MonoBehaviour::InvokeRepeating(const std::string& name, std::function<void()> fn, float delay,
                                    float rate) {
  Engine* e = Engine::CurrentOrNull();
  if (!e) return;
  PendingInvoke inv;
  inv.owner = this;
  inv.ownerRaw = this;
  inv.name = name;
  inv.fn = std::move(fn);
  // A negative delay counts as zero: at time 12, a delay of 0.5 is due at 12.5 and one of -3 at
  // 12.
  inv.at = e->time().time + std::max(0.0f, delay);
  inv.rate = rate;
  e->AddInvoke(std::move(inv));
}

void MonoBehaviour::InvokeRepeating(const std::string& name, float delay, float rate) {
  InvokeRepeating(
      name, [this, name] { OnMessage(name, {}); }, delay, rate);
}

void MonoBehaviour::CancelInvoke() {
  // Entries are marked, not erased, so cancelling from inside a running invoke does not shift the
  // engine's list.
  if (Engine* e = Engine::CurrentOrNull())
    for (auto& inv : e->invokes())
      if (inv.ownerRaw == this) inv.cancelled = true;
}

void MonoBehaviour::CancelInvoke(const std::string& name) {
  if (Engine* e = Engine::CurrentOrNull())
    for (auto& inv : e->invokes())
      if (inv.ownerRaw == this && inv.name == name) inv.cancelled = true;
}

// Cancelled entries can still be in the list, so they are passed over.
bool MonoBehaviour::IsInvoking(const std::string& name) const {
  if (Engine* e = Engine::CurrentOrNull())
    for (auto& inv : e->invokes())
      if (inv.ownerRaw == this && !inv.cancelled && inv.name == name) return true;
  return false;
}

bool MonoBehaviour::IsInvoking() const {
  if (Engine* e = Engine::CurrentOrNull())
    for (auto& inv : e->invokes())
      if (inv.ownerRaw == this && !inv.cancelled) return true;
  return false;
}

// ---- coroutine waits ----

using Promise = Coroutine::promise_type;

static int CurrentFrame() {
  Engine* e = Engine::CurrentOrNull();
  return e ? e->time().frameCount : 0;
}

Promise::Waiter Promise::await_transform(NextFrame) {
  CoroutineWait w;
  w.kind = CoroutineWait::Kind::Frame;
  w.frame = CurrentFrame();
  return {this, std::move(w)};
}

Promise::Waiter Promise::await_transform(WaitForSeconds s) {
  CoroutineWait w;
  w.kind = CoroutineWait::Kind::Seconds;
  w.frame = CurrentFrame();
  Engine* e = Engine::CurrentOrNull();
  // The deadline is fixed when the wait begins: 2.5 seconds awaited at time 10 end at 12.5.
  w.until = (e ? e->time().time : 0.0) + s.seconds;
  return {this, std::move(w)};
}

Promise::Waiter Promise::await_transform(WaitForSecondsRealtime s) {
  CoroutineWait w;
  w.kind = CoroutineWait::Kind::Realtime;
  w.frame = CurrentFrame();
  Engine* e = Engine::CurrentOrNull();
  // Measured on the unscaled clock, so the time scale does not move the deadline.
  w.until = (e ? e->time().unscaledTime : 0.0) + s.seconds;
  return {this, std::move(w)};
}

Promise::Waiter Promise::await_transform(WaitForEndOfFrame) {
  CoroutineWait w;
  w.kind = CoroutineWait::Kind::EndOfFrame;
  w.frame = CurrentFrame();
  return {this, std::move(w)};
}

Promise::Waiter Promise::await_transform(WaitForFixedUpdate) {
  CoroutineWait w;
  w.kind = CoroutineWait::Kind::Fixed;
  w.frame = CurrentFrame();
  return {this, std::move(w)};
}

Promise::Waiter Promise::await_transform(WaitUntil u) {
  CoroutineWait w;
  w.kind = CoroutineWait::Kind::Until;
  w.frame = CurrentFrame();
  w.ready = std::move(u.predicate);
  return {this, std::move(w)};
}

Promise::Waiter Promise::await_transform(WaitWhile u) {
  auto pred = std::move(u.predicate);
  // Waits for the opposite condition. An empty predicate counts as ready, so the wait ends instead
  // of calling an empty function.
  return await_transform(WaitUntil{[pred] { return !pred || !pred(); }});
}

// StartCoroutine returns null for an inactive object, so the handle stored here can be null.
Promise::Waiter Promise::await_transform(CoroutineHandle nested) {
  CoroutineWait w;
  w.kind = CoroutineWait::Kind::Nested;
  w.frame = CurrentFrame();
  w.nested = std::move(nested);
  return {this, std::move(w)};
}

CoroutineState::~CoroutineState() {
  // Destroying the frame also destroys the locals of a coroutine stopped halfway.
  if (handle) handle.destroy();
}

}  // namespace trackway
