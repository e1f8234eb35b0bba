/*
 * Gives bone weights their stored form and collects the factories for the serialisers of engine
 * objects. The writer and reader halves have no field names or markers between them, so the two
 * must keep the same order: four ints, then four floats, 32 bytes in all. The factory map is keyed
 * by each serialiser's full type name.
 */
#include "storage/save_kit_object_serializers.h"

#include "platform/render/material.h"

namespace trackway {

void SaveKitWriter::WriteBoneWeight(const BoneWeight& w) {
  WriteInt(w.boneIndex0);
  WriteInt(w.boneIndex1);
  WriteInt(w.boneIndex2);
  WriteInt(w.boneIndex3);
  WriteFloat(w.weight0);
  WriteFloat(w.weight1);
  WriteFloat(w.weight2);
  WriteFloat(w.weight3);
}

BoneWeight SaveKitReader::ReadBoneWeight() {
  BoneWeight w;
  w.boneIndex0 = ReadInt();
  w.boneIndex1 = ReadInt();
  w.boneIndex2 = ReadInt();
  w.boneIndex3 = ReadInt();
  w.weight0 = ReadFloat();
  w.weight1 = ReadFloat();
  w.weight2 = ReadFloat();
  w.weight3 = ReadFloat();
  return w;
}

namespace {
// A temporary S is built just to ask for its type name; the factory makes a new serialiser on each
// call.
template <class S>
std::pair<std::string, SaveKitInit::Factory> ObjectEntry() {
  return {S().Type.fullName(), [] { return std::make_shared<S>(); }};
}
}  // namespace

const std::map<std::string, SaveKitInit::Factory>& SaveKitObjectSerializerFactories() {
  // Built once, on the first call, and shared by later callers.
  static const std::map<std::string, SaveKitInit::Factory> factories = {
      ObjectEntry<SaveKitBoneWeightSerializer>(),     ObjectEntry<SaveKitTexture2DSerializer>(),
      ObjectEntry<SaveKitMeshSerializer>(),           ObjectEntry<SaveKitMaterialSerializer>(),
      ObjectEntry<SaveKitTransformSerializer>(),      ObjectEntry<SaveKitBoxColliderSerializer>(),
      ObjectEntry<SaveKitSphereColliderSerializer>(), ObjectEntry<SaveKitCapsuleColliderSerializer>(),
      ObjectEntry<SaveKitMeshColliderSerializer>(),   ObjectEntry<SaveKitAudioClipSerializer>(),
      ObjectEntry<SaveKitSpriteSerializer>(),
  };
  return factories;
}

}  // namespace trackway
