/*
 * Delivers one stored call: the mode picks the argument, and the target gets it through OnMessage.
 */
#include "platform/ui/ui_event.h"

#include "platform/core/debug.h"
#include "platform/core/game_object.h"
#include "platform/core/mono_behaviour.h"

namespace trackway {

void PersistentCall::Call(const std::any& eventValue) const {
  Component* c = target.get();
  if (!c) return;
  std::any arg;
  switch (mode) {
    case kEventValue: arg = eventValue; break;
    case kIntArgument: arg = intArgument; break;
    case kBoolArgument: arg = boolArgument; break;
    // No argument, or an unknown mode, sends an empty value.
    default: break;
  }
  // A target that is not a MonoBehaviour cannot take messages and is logged like an unknown
  // operation.
  auto* behaviour = dynamic_cast<MonoBehaviour*>(c);
  if (!behaviour || !behaviour->OnMessage(method, arg))
    Debug::LogError("UI event: {} ({}) has no operation {}",
                    c->gameObject() ? c->gameObject()->name() : c->name(), c->typeName(), method);
}

}  // namespace trackway
