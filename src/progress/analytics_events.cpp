#include "progress/analytics_events.h"

#include "platform/core/debug.h"
#include "progress/json_codec.h"
#include "progress/progress_config.h"

namespace trackway {

void AnalyticsEvents::Send(std::string_view eventName, const JsonDictionary& entries) {
  Debug::Log(fmt::format(fmt::runtime(progress_config::msg::kAnalyticsEventSent), eventName,
                         JsonCodec::Serialize(JsonValue(entries))));
}

}  // namespace trackway
