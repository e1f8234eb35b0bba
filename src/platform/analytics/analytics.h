#pragma once
// Custom analytics events: a name and a small dictionary of values in insertion order. The local stand-in
// keeps every event of the running engine in memory (tests read them) and, when the engine has an analytics
// file, appends one JSON line per event to it: {"event": NAME, "entries": {KEY: VALUE, ...}}.
#include <cstdint>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace trackway {

using AnalyticsValue = std::variant<bool, std::int64_t, float, double, std::string>;
using AnalyticsEntries = std::vector<std::pair<std::string, AnalyticsValue>>;

struct AnalyticsEvent {
  std::string name;
  AnalyticsEntries entries;
};

enum class AnalyticsResult { Ok, NotInitialized, InvalidData };

class Analytics {
 public:
  // The player's analytics file in the data folder.
  static constexpr const char* kLogFileName = "analytics.jsonl";

  // An event with no name is refused (InvalidData); without a running engine: NotInitialized.
  static AnalyticsResult CustomEvent(const std::string& eventName, AnalyticsEntries entries);
  // The events of the running engine, in the order they were sent.
  static const std::vector<AnalyticsEvent>& events();
  // The file the events are appended to ("" keeps them in memory only).
  static void SetLogFile(std::string path);
  // One event as its JSON line (no newline).
  static std::string ToJsonLine(const AnalyticsEvent& event);
};

}  // namespace trackway
