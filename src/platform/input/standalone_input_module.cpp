/*
 * Adds the module's switch to the fields its base class reflects.
 */
#include "platform/input/standalone_input_module.h"

#include "platform/core/fields.h"

namespace trackway {

void StandaloneInputModule::Reflect(Fields& f) {
  Super::Reflect(f);
  f("forceModuleActive", forceModuleActive);
}

}  // namespace trackway
