#pragma once
// A developer test of message sending for a tool scene: at start it sends one message to its own object;
// its two buttons send a message with a number and one with a joined text. Every send requires a receiver.
#include <string>

#include "platform/core/mono_behaviour.h"

namespace trackway {

class SendMessageTest : public MonoBehaviour {
  TRACKWAY_COMPONENT(SendMessageTest, MonoBehaviour)

 public:
  void Start() override;
  // The two buttons' actions; each answers whether a receiver took the message.
  bool SendNumber();
  bool SendText();
  // The text the second button sends.
  static std::string JoinedText();
};

}  // namespace trackway
