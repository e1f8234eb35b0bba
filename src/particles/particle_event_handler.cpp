/*
 * A published handler list is never changed in place: every edit goes through Swap, which copies
 * the list, edits the copy and puts it in place of the one it copied. Invoke, empty and count load
 * the pointer once and work on that list, which their reference keeps alive.
 */
#include "particles/particle_event_handler.h"

#include <algorithm>
#include <exception>

#include "particles/particle_data.h"
#include "platform/core/debug.h"

namespace trackway {

template <class Edit>
bool ParticleEvent::Swap(State& s, Edit&& edit) {
  std::shared_ptr<const List> old = s.list.load();
  for (;;) {
    auto next = std::make_shared<List>(*old);
    if (!edit(*next)) return false;
    // A failed exchange loads the list now published into old and the edit runs again on a new
    // copy, so edit must give a sound result when called repeatedly.
    if (s.list.compare_exchange_weak(old, std::shared_ptr<const List>(std::move(next)))) return true;
  }
}

void ParticleEvent::Add(ParticleEventHandler handler) {
  if (!handler) return;
  Swap(*state_, [&](List& l) {
    l.push_back(handler);
    return true;
  });
}

bool ParticleEvent::RemoveFrom(State& s, const ParticleEventHandler& handler) {
  return Swap(s, [&](List& l) {
    auto it = std::find(l.rbegin(), l.rend(), handler);
    if (it == l.rend()) return false;
    // base() lies one past the element: for a match at index 2, it.base() is index 3 and
    // std::next(it).base() is index 2.
    l.erase(std::next(it).base());
    return true;
  });
}

bool ParticleEvent::Remove(const ParticleEventHandler& handler) { return RemoveFrom(*state_, handler); }

EventSubscription ParticleEvent::Subscribe(ParticleEventHandler handler) {
  if (!handler) return {};
  Add(handler);
  // A handle that outlives the event finds no state and does nothing.
  std::weak_ptr<State> weak = state_;
  return EventSubscription([weak, handler] {
    if (auto s = weak.lock()) RemoveFrom(*s, handler);
  });
}

bool ParticleEvent::empty() const { return state_->list.load()->empty(); }
int ParticleEvent::count() const { return static_cast<int>(state_->list.load()->size()); }

int ParticleEvent::Invoke(ParticleData& data) const {
  const std::shared_ptr<const List> list = state_->list.load();
  int failures = 0;
  for (const ParticleEventHandler& h : *list) {
    try {
      h(data);
    } catch (const std::exception& e) {
      ++failures;
      Debug::LogError("A particle event handler failed: {}", e.what());
    } catch (...) {
      ++failures;
      Debug::LogError("A particle event handler failed");
    }
  }
  return failures;
}

}  // namespace trackway
