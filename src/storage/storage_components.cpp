#include "storage/storage_components.h"

#include "platform/core/component_registry.h"
#include "storage/save_kit_settings.h"

namespace trackway {

void RegisterStorageComponents(ComponentRegistry& registry) { registry.Register<SaveKitDefaults>(); }

}  // namespace trackway
