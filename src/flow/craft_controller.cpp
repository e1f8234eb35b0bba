#include "flow/craft_controller.h"

#include "flow/track_runner.h"
#include "platform/core/fields.h"

namespace trackway {

void CraftController::Reflect(Fields& f) {
  Super::Reflect(f);
  f("Runner", Runner);
}

}  // namespace trackway
