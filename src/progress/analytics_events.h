#pragma once
// The one door for custom analytics events: a name and a small dictionary of entries, passed on unchanged.
// Until the platform's analytics exist, each event is written to the log as it would be sent.
#include <string_view>

#include "platform/core/mono_behaviour.h"
#include "progress/json_value.h"

namespace trackway {

class AnalyticsEvents : public MonoBehaviour {
  TRACKWAY_COMPONENT(AnalyticsEvents, MonoBehaviour)

 public:
  // The component that woke last, or null (senders skip their event then).
  static AnalyticsEvents* Instance() { return instance_.get(); }

  // Sends one event; no queueing, no retry, no local copy.
  void Send(std::string_view eventName, const JsonDictionary& entries);

  void Awake() override { instance_ = this; }

 private:
  inline static Ref<AnalyticsEvents> instance_;
};

}  // namespace trackway
