#pragma once
// The handlers of one particle event. A handler takes the particle's record; handlers compare equal when they
// are copies of one handler or bind the same member function to the same object, so a subscriber removes
// its handler by passing an equal one. Adding and removing swap the whole list with a compare-and-swap, so
// either may happen on any thread while the event is raised; a raise calls the list it read at its start,
// in the order of subscription, each call guarded so a throwing handler neither stops the later ones nor
// escapes into the calculation. A subscription taken as a handle (Subscribe) is removed when the handle goes.
#include <atomic>
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/event.h"

namespace trackway {

class ParticleData;

class ParticleEventHandler {
 public:
  using Function = std::function<void(ParticleData&)>;

  ParticleEventHandler() = default;
  // A handler of its own: equal only to its copies.
  template <class F>
  requires std::is_invocable_v<F&, ParticleData&> ParticleEventHandler(F f)
      : call_(std::make_shared<Function>(std::move(f))) {
    key_ = call_.get();
  }
  // obj->*M as a handler: equal to every handler made for the same object and member.
  template <auto M, class T>
  static ParticleEventHandler Bind(T* obj) {
    ParticleEventHandler h;
    h.call_ = std::make_shared<Function>([obj](ParticleData& d) { (obj->*M)(d); });
    h.key_ = obj;
    h.tag_ = &MemberTag<M>;
    return h;
  }

  explicit operator bool() const { return static_cast<bool>(call_); }
  void operator()(ParticleData& d) const { (*call_)(d); }
  friend bool operator==(const ParticleEventHandler& a, const ParticleEventHandler& b) {
    return a.key_ == b.key_ && a.tag_ == b.tag_;
  }

 private:
  template <auto M>
  static inline const char MemberTag = 0;
  std::shared_ptr<Function> call_;
  const void* key_ = nullptr;
  const void* tag_ = nullptr;
};

class ParticleEvent {
 public:
  ParticleEvent() : state_(std::make_shared<State>()) {}
  // A copy shares the handler list: both call the same handlers.
  ParticleEvent(const ParticleEvent&) = default;
  ParticleEvent& operator=(const ParticleEvent&) = default;

  void Add(ParticleEventHandler handler);
  // Removes the last subscription of an equal handler; false when there is none.
  bool Remove(const ParticleEventHandler& handler);
  // Subscribes the handler until the returned handle is destroyed or reset.
  [[nodiscard]] EventSubscription Subscribe(ParticleEventHandler handler);
  void operator+=(ParticleEventHandler handler) { Add(std::move(handler)); }
  void operator-=(const ParticleEventHandler& handler) { Remove(handler); }
  bool empty() const;
  int count() const;
  // Calls every handler of the list as it is now with the record; returns how many threw.
  int Invoke(ParticleData& data) const;

 private:
  using List = std::vector<ParticleEventHandler>;
  struct State {
    std::atomic<std::shared_ptr<const List>> list{std::make_shared<const List>()};
  };
  template <class Edit>
  static bool Swap(State& s, Edit&& edit);
  static bool RemoveFrom(State& s, const ParticleEventHandler& handler);
  std::shared_ptr<State> state_;
};

}  // namespace trackway
