#include "platform/render/light.h"

#include "platform/core/fields.h"

namespace trackway {

void Light::Reflect(Fields& f) {
  Super::Reflect(f);
  f("lightType", type_);  // "type" names the component in scene data
  f("color", color_);
  f("intensity", intensity_);
}

}  // namespace trackway
