#pragma once
// Events with subscriptions as handles: Subscribe returns an EventSubscription that removes its handler when
// it is destroyed or reset, so an event never calls into a subscriber that has gone. Main thread only.
//
//   EventSubscription sub_ = service.onStopped.Subscribe([this](bool ok) { OnStopped(ok); });
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace trackway {

// A move-only handle; the handler stays subscribed while the handle lives.
class EventSubscription {
 public:
  EventSubscription() = default;
  explicit EventSubscription(std::function<void()> release) : release_(std::move(release)) {}
  EventSubscription(EventSubscription&& o) noexcept : release_(std::exchange(o.release_, {})) {}
  EventSubscription& operator=(EventSubscription&& o) noexcept {
    if (this != &o) {
      reset();
      release_ = std::exchange(o.release_, {});
    }
    return *this;
  }
  EventSubscription(const EventSubscription&) = delete;
  EventSubscription& operator=(const EventSubscription&) = delete;
  ~EventSubscription() { reset(); }

  void reset() {
    if (auto release = std::exchange(release_, {})) release();
  }
  explicit operator bool() const { return static_cast<bool>(release_); }

 private:
  std::function<void()> release_;
};

template <class... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;

  Event() : handlers_(std::make_shared<std::vector<Entry>>()) {}
  Event(const Event&) = delete;
  Event& operator=(const Event&) = delete;

  [[nodiscard]] EventSubscription Subscribe(Handler handler) {
    int id = ++nextId_;
    handlers_->push_back({id, std::move(handler)});
    std::weak_ptr<std::vector<Entry>> weak = handlers_;
    return EventSubscription([weak, id] {
      if (auto list = weak.lock()) std::erase_if(*list, [id](const Entry& e) { return e.id == id; });
    });
  }

  // Calls every handler subscribed now; a handler removed during the call is not called after its removal.
  void Invoke(Args... args) const {
    std::vector<int> ids;
    ids.reserve(handlers_->size());
    for (const Entry& e : *handlers_) ids.push_back(e.id);
    for (int id : ids) {
      for (const Entry& e : *handlers_) {
        if (e.id != id) continue;
        Handler copy = e.handler;  // the handler may unsubscribe itself
        copy(args...);
        break;
      }
    }
  }

  size_t subscriberCount() const { return handlers_->size(); }

 private:
  struct Entry {
    int id;
    Handler handler;
  };
  std::shared_ptr<std::vector<Entry>> handlers_;
  int nextId_ = 0;
};

}  // namespace trackway
