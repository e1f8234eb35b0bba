#pragma once
// The analytics area of one engine: the recorded events and the file they are appended to.
#include <string>
#include <vector>

#include "platform/analytics/analytics.h"
#include "platform/core/engine.h"

namespace trackway {

class AnalyticsSystem final : public EngineModule {
 public:
  static AnalyticsSystem* Of(Engine* engine);
  std::vector<AnalyticsEvent> events;
  std::string logFile;
};

void InstallAnalytics(Engine& engine);

}  // namespace trackway
