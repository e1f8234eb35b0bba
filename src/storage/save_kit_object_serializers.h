#pragma once
// Serialisers of engine objects: textures, meshes, materials, transforms, the four colliders, audio clips,
// sprites, and the bone weights of skinned meshes. A write takes the object by pointer (exactly its class);
// a read into an existing object takes a pointer to it. Objects read as new values are shared pointers for
// assets (textures, meshes, materials, clips, sprites) and components on a new game object of the active
// scene for transforms and colliders.
#include <map>
#include <memory>
#include <string>

#include "platform/audio/audio_clip.h"
#include "platform/core/game_object.h"
#include "platform/physics/mesh_collider.h"
#include "platform/physics/primitive_colliders.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/texture_2d.h"
#include "platform/ui/sprite.h"
#include "storage/save_kit_reader.h"
#include "storage/save_kit_type_registry.h"
#include "storage/save_kit_value_serializers.h"
#include "storage/save_kit_writer.h"

namespace trackway {

TRACKWAY_SAVEKIT_VALUE_SERIALIZER(SaveKitBoneWeightSerializer, BoneWeight, 33, WriteBoneWeight,
                                  ReadBoneWeight)

template <class C>
C* SaveKitTypeSerializer::CreateComponent() {
  GameObject* go = GameObject::Create(std::string(storage_config::kCreatedObjectName));
  if (!go) throw SaveKitNullReferenceException("no scene to make a loaded object in");
  if constexpr (std::is_same_v<C, Transform>) {
    return go->transform();
  } else {
    C* c = go->GetComponent<C>();
    return c ? c : go->AddComponent<C>();
  }
}

// The common part of the engine object serialisers: the checked casts of values and targets.
template <class T>
class SaveKitObjectSerializer : public SaveKitTypeSerializer {
 public:
  explicit SaveKitObjectSerializer(uint8_t key) : SaveKitTypeSerializer(SaveKitType::Of<T>()) { Key = key; }

  void Write(const std::any& value, SaveKitWriter& writer) const override {
    WriteObject(ObjectOf(value), writer);
  }

 protected:
  virtual void WriteObject(const T* object, SaveKitWriter& writer) const = 0;

  // The object a value holds (null allowed: the body raises the null-object error where it should).
  const T* ObjectOf(const std::any& value) const {
    if (auto* p = std::any_cast<const T*>(&value)) return *p;
    if (auto* p = std::any_cast<T*>(&value)) return *p;
    if (auto* p = std::any_cast<std::shared_ptr<T>>(&value)) return p->get();
    if (auto* p = std::any_cast<std::shared_ptr<const T>>(&value)) return p->get();
    throw SaveKitInvalidCastException(storage_detail::Format(storage_config::msg::kInvalidCast,
                                                             SaveKitDemangle(value.type()), Type.fullName()));
  }
  T& TargetOf(const std::any& target) const {
    T* const* p = std::any_cast<T*>(&target);
    if (!p)
      throw SaveKitInvalidCastException(storage_detail::Format(
          storage_config::msg::kInvalidCast, SaveKitDemangle(target.type()), Type.fullName()));
    if (!*p) throw SaveKitNullReferenceException("no object to read into");
    return **p;
  }
};

// A new asset as a read without a target fills it: an empty 0 x 0 texture, a material of the default
// shader, an empty mesh.
template <class T>
std::shared_ptr<T> SaveKitNewAsset() {
  if constexpr (std::is_same_v<T, Texture2D>)
    return std::make_shared<Texture2D>(0, 0);
  else if constexpr (std::is_same_v<T, Material>)
    return std::make_shared<Material>(std::string(storage_config::kDefaultShaderName));
  else
    return std::make_shared<T>();
}

// An asset read as new into a fresh object, then filled by the read-into body.
template <class T, void (SaveKitWriter::*WriteOp)(const T*), auto ReadIntoOp>
class SaveKitAssetSerializer : public SaveKitObjectSerializer<T> {
 public:
  using SaveKitObjectSerializer<T>::SaveKitObjectSerializer;
  std::any Read(SaveKitReader& reader) const override {
    std::shared_ptr<T> object = SaveKitNewAsset<T>();
    (reader.*ReadIntoOp)(*object);
    return object;
  }
  void ReadInto(SaveKitReader& reader, const std::any& target) const override {
    (reader.*ReadIntoOp)(this->TargetOf(target));
  }

 protected:
  void WriteObject(const T* object, SaveKitWriter& writer) const override { (writer.*WriteOp)(object); }
};

// A component read as new onto a new game object (CreateComponent), then filled by the read-into body.
template <class T, void (SaveKitWriter::*WriteOp)(const T*), void (SaveKitReader::*ReadIntoOp)(T&)>
class SaveKitComponentSerializer : public SaveKitObjectSerializer<T> {
 public:
  using SaveKitObjectSerializer<T>::SaveKitObjectSerializer;
  std::any Read(SaveKitReader& reader) const override {
    T* component = SaveKitTypeSerializer::CreateComponent<T>();
    (reader.*ReadIntoOp)(*component);
    return component;
  }
  void ReadInto(SaveKitReader& reader, const std::any& target) const override {
    (reader.*ReadIntoOp)(this->TargetOf(target));
  }

 protected:
  void WriteObject(const T* object, SaveKitWriter& writer) const override { (writer.*WriteOp)(object); }
};

class SaveKitTexture2DSerializer : public SaveKitAssetSerializer<Texture2D, &SaveKitWriter::WriteTexture2D,
                                                                 &SaveKitReader::ReadTexture2DInto> {
 public:
  SaveKitTexture2DSerializer() : SaveKitAssetSerializer(17) {}
};

class SaveKitMeshSerializer
    : public SaveKitAssetSerializer<Mesh, &SaveKitWriter::WriteMesh, &SaveKitReader::ReadMeshInto> {
 public:
  SaveKitMeshSerializer() : SaveKitAssetSerializer(15) {}
};

class SaveKitMaterialSerializer : public SaveKitAssetSerializer<Material, &SaveKitWriter::WriteMaterial,
                                                                &SaveKitReader::ReadMaterialInto> {
 public:
  SaveKitMaterialSerializer() : SaveKitAssetSerializer(27) {}
};

class SaveKitTransformSerializer
    : public SaveKitComponentSerializer<Transform, &SaveKitWriter::WriteTransform,
                                        &SaveKitReader::ReadTransformInto> {
 public:
  SaveKitTransformSerializer() : SaveKitComponentSerializer(16) {}
};

class SaveKitBoxColliderSerializer
    : public SaveKitComponentSerializer<BoxCollider, &SaveKitWriter::WriteBoxCollider,
                                        &SaveKitReader::ReadBoxColliderInto> {
 public:
  SaveKitBoxColliderSerializer() : SaveKitComponentSerializer(22) {}
};

class SaveKitSphereColliderSerializer
    : public SaveKitComponentSerializer<SphereCollider, &SaveKitWriter::WriteSphereCollider,
                                        &SaveKitReader::ReadSphereColliderInto> {
 public:
  SaveKitSphereColliderSerializer() : SaveKitComponentSerializer(21) {}
};

class SaveKitCapsuleColliderSerializer
    : public SaveKitComponentSerializer<CapsuleCollider, &SaveKitWriter::WriteCapsuleCollider,
                                        &SaveKitReader::ReadCapsuleColliderInto> {
 public:
  SaveKitCapsuleColliderSerializer() : SaveKitComponentSerializer(23) {}
};

class SaveKitMeshColliderSerializer
    : public SaveKitComponentSerializer<MeshCollider, &SaveKitWriter::WriteMeshCollider,
                                        &SaveKitReader::ReadMeshColliderInto> {
 public:
  SaveKitMeshColliderSerializer() : SaveKitComponentSerializer(24) {}
};

// Clips and sprites are built from the values read; neither can be read into an existing object.
class SaveKitAudioClipSerializer : public SaveKitObjectSerializer<AudioClip> {
 public:
  SaveKitAudioClipSerializer() : SaveKitObjectSerializer(25) {}
  std::any Read(SaveKitReader& reader) const override { return reader.ReadAudioClip(); }

 protected:
  void WriteObject(const AudioClip* clip, SaveKitWriter& writer) const override {
    writer.WriteAudioClip(clip);
  }
};

class SaveKitSpriteSerializer : public SaveKitObjectSerializer<Sprite> {
 public:
  SaveKitSpriteSerializer() : SaveKitObjectSerializer(31) {}
  std::any Read(SaveKitReader& reader) const override { return reader.ReadSprite(); }

 protected:
  void WriteObject(const Sprite* sprite, SaveKitWriter& writer) const override { writer.WriteSprite(sprite); }
};

// The engine object serialisers' factories by the full name of their type.
const std::map<std::string, SaveKitInit::Factory>& SaveKitObjectSerializerFactories();

}  // namespace trackway
