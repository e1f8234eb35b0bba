/*
 * Converts one recorded avatar frame to and from a flat body in which only the order of the calls
 * tells one field from the next, so Write and Read must go through the same fields in the same
 * sequence.
 */
#include "progress/transform_state.h"

#include "storage/save_kit_reader.h"
#include "storage/save_kit_writer.h"

namespace trackway {

TransformStateSerializer::TransformStateSerializer()
    : SaveKitTypeSerializer(SaveKitType::Of<TransformState>()) {}

void TransformStateSerializer::Write(const std::any& value, SaveKitWriter& writer) const {
  const TransformState* state = &ValueAs<TransformState>(value);
  writer.WriteVector3(state->Position);
  writer.WriteQuaternion(state->Rotation);
  writer.WriteBool(state->AnimatorBoolA);
  writer.WriteBool(state->AnimatorBoolB);
  // The int starts at offset 30, after seven floats (28 bytes) and two one-byte bools. Swapping
  // neighbouring bools would keep the length, so only the meaning would go wrong.
  writer.WriteInt(state->AnimatorInt);
  writer.WriteBool(state->AnimatorBoolC);
  writer.WriteBool(state->AnimatorBoolD);
  writer.WriteBool(state->AnimatorBoolE);
  writer.WriteBool(state->EffectFlagA);
  writer.WriteBool(state->EffectFlagB);
}

std::any TransformStateSerializer::Read(SaveKitReader& reader) const {
  TransformState state;
  // One statement per field keeps the stored order.
  state.Position = reader.ReadVector3();
  state.Rotation = reader.ReadQuaternion();  // as stored, not normalised
  state.AnimatorBoolA = reader.ReadBool();
  state.AnimatorBoolB = reader.ReadBool();
  state.AnimatorInt = reader.ReadInt();
  state.AnimatorBoolC = reader.ReadBool();
  state.AnimatorBoolD = reader.ReadBool();
  state.AnimatorBoolE = reader.ReadBool();
  state.EffectFlagA = reader.ReadBool();
  state.EffectFlagB = reader.ReadBool();
  // The frame leaves wrapped in a std::any, which gives it back only to a cast that names
  // TransformState exactly.
  return state;
}

}  // namespace trackway
