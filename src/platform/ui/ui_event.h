#pragma once
// The events of UI controls (a button's click, a scrollbar's change). Scene data binds them to operations of
// components: each persistent call names a target component, an operation and what it is passed (nothing, a
// fixed int or bool, or the event's own value); the call reaches the target through its OnMessage. Code adds
// listeners that last as long as the EventSubscription it keeps.
#include <any>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/fields.h"

namespace trackway {

struct PersistentCall {
  // What the operation is passed.
  static constexpr int kEventValue = 0;  // the event's own value (a scrollbar's new value)
  static constexpr int kNoArgument = 1;
  static constexpr int kIntArgument = 3;
  static constexpr int kBoolArgument = 6;

  Ref<Component> target;
  std::string method;
  int mode = kNoArgument;
  int intArgument = 0;
  bool boolArgument = false;

  void Reflect(Fields& f) {
    f("target", target);
    f("method", method);
    f("mode", mode);
    f("intArgument", intArgument);
    f("boolArgument", boolArgument);
  }
  // Calls the operation; a target gone is passed over, an operation it does not have is logged.
  void Call(const std::any& eventValue) const;
};

template <class... Args>
class UiEvent {
 public:
  static_assert(sizeof...(Args) <= 1, "a UI event passes at most one value");

  std::vector<PersistentCall> persistentCalls;

  [[nodiscard]] EventSubscription AddListener(typename Event<Args...>::Handler handler) {
    return listeners_.Subscribe(std::move(handler));
  }
  // The persistent calls in order, then the listeners.
  void Invoke(Args... args) const {
    std::any value;
    if constexpr (sizeof...(Args) == 1) value = std::any(args...);
    for (const PersistentCall& call : persistentCalls) call.Call(value);
    listeners_.Invoke(args...);
  }
  size_t listenerCount() const { return listeners_.subscriberCount(); }

 private:
  Event<Args...> listeners_;
};

}  // namespace trackway
