/*
 * Records custom analytics events on the running engine and can also append them to a file. The
 * static calls look up the engine's analytics module each time and keep no state of their own, so
 * the event list and log path last as long as that module. An event goes into memory first and
 * then, if a path is set, to the file.
 */
#include "platform/analytics/analytics.h"

#include <nlohmann/json.hpp>

#include <fstream>

#include "platform/analytics/analytics_system.h"
#include "platform/core/debug.h"

namespace trackway {

namespace {
constexpr const char* kEventMember = "event";
constexpr const char* kEntriesMember = "entries";
constexpr const char* kWriteFailed = "Analytics: the event could not be written to {}";
const std::vector<AnalyticsEvent> kNoEvents;
}  // namespace

AnalyticsSystem* AnalyticsSystem::Of(Engine* engine) {
  return engine ? engine->GetModule<AnalyticsSystem>() : nullptr;
}

void InstallAnalytics(Engine& engine) { engine.AddModule(std::make_unique<AnalyticsSystem>()); }

std::string Analytics::ToJsonLine(const AnalyticsEvent& event) {
  nlohmann::ordered_json entries = nlohmann::ordered_json::object();
  // A repeated key keeps its first place and takes the last value: a=1, b=2, a=3 is written as
  // a=3, b=2.
  for (const auto& [key, value] : event.entries)
    std::visit([&, &k = key](const auto& v) { entries[k] = v; }, value);
  nlohmann::ordered_json line;
  line[kEventMember] = event.name;
  line[kEntriesMember] = std::move(entries);
  // With the default handler, invalid UTF-8 in a name or string would make dump throw; here the
  // bad bytes are replaced.
  return line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

AnalyticsResult Analytics::CustomEvent(const std::string& eventName, AnalyticsEntries entries) {
  AnalyticsSystem* system = AnalyticsSystem::Of(Engine::CurrentOrNull());
  if (!system) return AnalyticsResult::NotInitialized;
  if (eventName.empty()) return AnalyticsResult::InvalidData;
  system->events.push_back({eventName, std::move(entries)});
  if (!system->logFile.empty()) {
    std::ofstream out(system->logFile, std::ios::app | std::ios::binary);
    out << ToJsonLine(system->events.back()) << '\n';
    // A failed write is only logged: the event is already in memory and the result is still Ok.
    if (!out) Debug::LogWarning(fmt::format(fmt::runtime(kWriteFailed), system->logFile));
  }
  return AnalyticsResult::Ok;
}

const std::vector<AnalyticsEvent>& Analytics::events() {
  AnalyticsSystem* system = AnalyticsSystem::Of(Engine::CurrentOrNull());
  return system ? system->events : kNoEvents;
}

void Analytics::SetLogFile(std::string path) {
  if (AnalyticsSystem* system = AnalyticsSystem::Of(Engine::CurrentOrNull()))
    system->logFile = std::move(path);
}

}  // namespace trackway
