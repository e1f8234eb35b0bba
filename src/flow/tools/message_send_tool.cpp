/*
 * Sends messages to the component's own object, requiring a receiver each time: a bare one at
 * start, then on demand one with a fixed number and one with a text joined from two constants and
 * a separator.
 */
#include "flow/tools/message_send_tool.h"

#include "flow/flow_config.h"
#include "platform/core/game_object.h"

namespace trackway {

void SendMessageTest::Start() {
  gameObject()->SendMessage(flow_config::kMessageTestStart, SendMessageOptions::RequireReceiver);
}

bool SendMessageTest::SendNumber() {
  return gameObject()->SendMessage(flow_config::kMessageTestNumber, flow_config::kMessageTestNumberValue,
                                   SendMessageOptions::RequireReceiver);
}

bool SendMessageTest::SendText() {
  return gameObject()->SendMessage(flow_config::kMessageTestText, JoinedText(),
                                   SendMessageOptions::RequireReceiver);
}

std::string SendMessageTest::JoinedText() {
  return std::string(flow_config::kMessageTestTextA) + flow_config::kMessageTestSeparator +
         flow_config::kMessageTestTextB;
}

}  // namespace trackway
