#pragma once
// The one door for custom analytics events: a name and a small dictionary of entries, handed unchanged to the
// engine's custom analytics.
#include <string>
#include <string_view>

#include "platform/core/mono_behaviour.h"
#include "progress/json_value.h"

namespace trackway {

class AnalyticsEvents : public MonoBehaviour {
  TRACKWAY_COMPONENT(AnalyticsEvents, MonoBehaviour)

 public:
  // The component that woke last, or null (senders skip their event then).
  static AnalyticsEvents* Instance() { return instance_.get(); }

  // Sends one event; no queueing, no retry, no local copy; the engine's result is not looked at.
  void Send(std::string_view eventName, const JsonDictionary& entries);

  // The senders' events, each with a new dictionary, skipped when no instance exists:
  // run result (level, value: the tally's int result, crashes of this run), sent by the result tallies;
  static void SendRunResult(int value);
  // continue used (level, flag: the caller's flag, crashes of this run), sent by the lives counter;
  static void SendContinueUsed(bool flag);
  // level loaded (level, value: the level record's best count as a float), sent by the level catalogue;
  static void SendLevelLoaded(float bestCount);
  // the feed's three events (link: the entry's link).
  static void SendLink(std::string_view eventName, const std::string& url);

  void Awake() override { instance_ = this; }

 private:
  inline static Ref<AnalyticsEvents> instance_;
};

}  // namespace trackway
