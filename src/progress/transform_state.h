#pragma once
// One frame of a shipped avatar recording: the avatar's position and rotation, six animator parameters and
// two one-shot effect flags. A recording is a dictionary from time to these, stored as one record in a
// read-only resource; the game only reads them.
#include <any>
#include <cstdint>
#include <string>

#include "platform/math/quaternion.h"
#include "platform/math/vector3.h"
#include "storage/save_kit_type.h"
#include "storage/save_kit_type_serializer.h"
#include "storage/storage_config.h"

namespace trackway {

class TransformState {
 public:
  Vector3 Position;
  Quaternion Rotation;
  bool AnimatorBoolA = false;
  bool AnimatorBoolB = false;
  int32_t AnimatorInt = 0;
  bool AnimatorBoolC = false;
  bool AnimatorBoolD = false;
  bool AnimatorBoolE = false;
  // With EffectFlagB clear, the playback fires its first one-shot effect.
  bool EffectFlagA = false;
  // The playback fires its second one-shot effect.
  bool EffectFlagB = false;
};

// The frame's body, little-endian: position x, y, z and rotation x, y, z, w (float32 each), animator bools A
// and B (one byte each), the animator int (int32), animator bools C, D, E and the two effect flags (one byte
// each): 39 bytes. The rotation is read as stored, not normalised.
class TransformStateSerializer : public SaveKitTypeSerializer {
 public:
  TransformStateSerializer();
  // A value of another type is refused with SaveKitInvalidCastException naming both types; nothing is
  // written.
  void Write(const std::any& value, SaveKitWriter& writer) const override;
  std::any Read(SaveKitReader& reader) const override;
};

// Records carry the hash of this name in their headers; the shipped recordings were written with it.
TRACKWAY_SAVEKIT_TYPE_NAME(TransformState, std::string(storage_config::kTransformStateTypeName))

}  // namespace trackway
