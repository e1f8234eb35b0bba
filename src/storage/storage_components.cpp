/*
 * Hands the save storage's three component types to the caller's registry in one call; a new one
 * needs its own line here.
 */
#include "storage/storage_components.h"

#include "platform/core/component_registry.h"
#include "storage/remote_texture_loader.h"
#include "storage/save_kit_auto_save.h"
#include "storage/save_kit_settings.h"

namespace trackway {

void RegisterStorageComponents(ComponentRegistry& registry) {
  registry.Register<SaveKitDefaults>();
  registry.Register<SaveKitAutoSave>();
  registry.Register<RemoteTextureLoader>();
}

}  // namespace trackway
