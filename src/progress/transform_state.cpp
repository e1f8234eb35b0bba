#include "progress/transform_state.h"

#include <fmt/format.h>

#include "progress/progress_config.h"
#include "storage/save_kit_reader.h"
#include "storage/save_kit_writer.h"

namespace trackway {

TransformStateSerializer::TransformStateSerializer() : SaveKitTypeSerializer(SaveKitType::Of<TransformState>()) {}

void TransformStateSerializer::Write(const std::any& value, SaveKitWriter& writer) const {
  const auto* state = std::any_cast<TransformState>(&value);
  if (!state)
    throw SaveKitInvalidCastException(fmt::format(fmt::runtime(progress_config::msg::kSerializerWrongType),
                                                  SaveKitDemangle(value.type()), Type.fullName()));
  writer.WriteFloat(state->Position.x);
  writer.WriteFloat(state->Position.y);
  writer.WriteFloat(state->Position.z);
  writer.WriteFloat(state->Rotation.x);
  writer.WriteFloat(state->Rotation.y);
  writer.WriteFloat(state->Rotation.z);
  writer.WriteFloat(state->Rotation.w);
  writer.WriteBool(state->AnimatorBoolA);
  writer.WriteBool(state->AnimatorBoolB);
  writer.WriteInt(state->AnimatorInt);
  writer.WriteBool(state->AnimatorBoolC);
  writer.WriteBool(state->AnimatorBoolD);
  writer.WriteBool(state->AnimatorBoolE);
  writer.WriteBool(state->EffectFlagA);
  writer.WriteBool(state->EffectFlagB);
}

std::any TransformStateSerializer::Read(SaveKitReader& reader) const {
  TransformState state;
  // One statement per field keeps the stored order (function arguments have no evaluation order).
  state.Position.x = reader.ReadFloat();
  state.Position.y = reader.ReadFloat();
  state.Position.z = reader.ReadFloat();
  state.Rotation.x = reader.ReadFloat();
  state.Rotation.y = reader.ReadFloat();
  state.Rotation.z = reader.ReadFloat();
  state.Rotation.w = reader.ReadFloat();
  state.AnimatorBoolA = reader.ReadBool();
  state.AnimatorBoolB = reader.ReadBool();
  state.AnimatorInt = reader.ReadInt();
  state.AnimatorBoolC = reader.ReadBool();
  state.AnimatorBoolD = reader.ReadBool();
  state.AnimatorBoolE = reader.ReadBool();
  state.EffectFlagA = reader.ReadBool();
  state.EffectFlagB = reader.ReadBool();
  return state;
}

}  // namespace trackway
