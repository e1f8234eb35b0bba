/*
 * Registers two record serialisers with the save storage under their configured type names; the
 * function-local static runs the lambda at the first call, and later calls find it already
 * initialised, even from other threads.
 */
#include "progress/progress_serializers.h"

#include <string>

#include "progress/level_progress_record.h"
#include "progress/transform_state.h"
#include "storage/save_kit_type_registry.h"

namespace trackway {

void RegisterProgressSerializers() {
  static const bool registered = [] {
    SaveKitInit::AddStartupSerializer<TransformState, TransformStateSerializer>(
        std::string(storage_config::kTransformStateTypeName));
    SaveKitInit::AddStartupSerializer<LevelProgressRecord, LevelProgressRecordSerializer>(
        std::string(storage_config::kLevelProgressRecordTypeName));
    return true;
  }();
  (void)registered;
}

}  // namespace trackway
