/*
 * Turns game moments into custom analytics events. Each static sender looks up the live component,
 * gathers its entries in a dictionary and passes them to Send, which converts the values one by
 * one and hands the list to the engine. Level name and crash count are read from the current run
 * at the moment of the call, so a sender has to be called while that run's facts are still in
 * place.
 */
#include "progress/analytics_events.h"

#include "platform/analytics/analytics.h"
#include "progress/json_codec.h"
#include "progress/progress_config.h"
#include "progress/run_facts.h"

namespace trackway {

namespace {
// The engine's analytics takes plain values; other kinds (lists, dictionaries, characters, decimals, null)
// travel as their JSON text.
AnalyticsValue ToAnalyticsValue(const JsonValue& value) {
  switch (value.kind()) {
    case JsonKind::Bool: return value.AsBool();
    case JsonKind::Integer: return value.AsInt64();
    case JsonKind::Float: return value.AsFloat();
    case JsonKind::Double: return value.AsDouble();
    case JsonKind::String: return value.AsString();
    // A kind without its own case above also ends up here, so a newly added one is sent as text
    // until it gets a case.
    default: return JsonCodec::Serialize(value);
  }
}
}  // namespace

void AnalyticsEvents::Send(std::string_view eventName, const JsonDictionary& entries) {
  AnalyticsEntries out;
  for (const auto& [key, value] : entries) out.emplace_back(key, ToAnalyticsValue(value));
  (void)Analytics::CustomEvent(std::string(eventName), std::move(out));
}

}  // namespace trackway

namespace trackway {

namespace event_key = progress_config::analytics;

namespace {
// Without a run or its flow the name is empty, and the event is still sent.
std::string CurrentLevelName() {
  RunFacts* run = RunFacts::Current();
  return run && run->HasFlow() ? run->CurrentLevelName() : std::string();
}
// Zero can mean a run without crashes or no run statistics at all; the event does not tell them
// apart.
int RunCrashes() {
  RunFacts* run = RunFacts::Current();
  return run && run->HasRunStats() ? run->CrashCount() : 0;
}
}  // namespace

void AnalyticsEvents::SendRunResult(int value) {
  AnalyticsEvents* analytics = Instance();
  if (!analytics) return;
  JsonDictionary entries;
  entries.Add(std::string(event_key::kLevelKey), CurrentLevelName());
  entries.Add(std::string(event_key::kValueKey), value);
  entries.Add(std::string(event_key::kCrashesKey), RunCrashes());
  analytics->Send(event_key::kRunResultEvent, entries);
}

void AnalyticsEvents::SendContinueUsed(bool flag) {
  AnalyticsEvents* analytics = Instance();
  if (!analytics) return;
  JsonDictionary entries;
  entries.Add(std::string(event_key::kLevelKey), CurrentLevelName());
  entries.Add(std::string(event_key::kFlagKey), flag);
  entries.Add(std::string(event_key::kCrashesKey), RunCrashes());
  analytics->Send(event_key::kContinueUsedEvent, entries);
}

void AnalyticsEvents::SendLevelLoaded(float bestCount) {
  AnalyticsEvents* analytics = Instance();
  if (!analytics) return;
  JsonDictionary entries;
  entries.Add(std::string(event_key::kLevelKey), CurrentLevelName());
  entries.Add(std::string(event_key::kValueKey), bestCount);
  analytics->Send(event_key::kLevelLoadedEvent, entries);
}

// The caller picks the event name here, and neither level nor crashes are added, so the link is
// the sole entry.
void AnalyticsEvents::SendLink(std::string_view eventName, const std::string& url) {
  AnalyticsEvents* analytics = Instance();
  if (!analytics) return;
  JsonDictionary entries;
  entries.Add(std::string(event_key::kLinkKey), url);
  analytics->Send(eventName, entries);
}

}  // namespace trackway
