// The bodies of transforms, the primitive colliders, meshes and mesh colliders.
#include <algorithm>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/physics/mesh_collider.h"
#include "platform/physics/primitive_colliders.h"
#include "platform/render/mesh.h"
#include "storage/save_kit_object_bodies.h"
#include "storage/save_kit_reader.h"
#include "storage/save_kit_writer.h"

namespace trackway {

namespace msg = storage_config::msg;
using storage_detail::Format;
using storage_detail::ReadCountedProperties;

// ---- Transform ----
void SaveKitWriter::WriteTransform(const Transform* transform) {
  // The body holds no property names, just this count byte and then the values, so a value's place
  // is what identifies it. The order of the writes below is therefore the stored format and has to
  // agree with the indexes in transform_body that ReadTransformInto switches on. A null transform
  // throws after the count byte has gone out.
  WriteByte(storage_detail::transform_body::kCountByte);
  if (!transform) throw SaveKitNullReferenceException(Format(msg::kNullObject, "Transform"));
  WriteVector3(transform->position());
  WriteQuaternion(transform->rotation());
  WriteVector3(transform->localScale());
  WriteString(transform->gameObject()->tag());
}

// Each value is applied as soon as it is read, so a read that throws halfway leaves the earlier
// properties changed, unlike in ReadMeshInto. A case returns true once it has consumed its value;
// false reports an index that this body does not know.
void SaveKitReader::ReadTransformInto(Transform& transform) {
  namespace body = storage_detail::transform_body;
  ReadCountedProperties(*this, [&](uint8_t i) {
    switch (i) {
      case body::kPosition: transform.setPosition(ReadVector3()); return true;
      case body::kRotation: transform.setRotation(ReadQuaternion()); return true;
      case body::kScale: transform.setLocalScale(ReadVector3()); return true;
      // The tag belongs to the game object, so loading a transform body also retags the object
      // that owns the transform.
      case body::kTag: transform.gameObject()->setTag(ReadString()); return true;
      default: return false;
    }
  });
}

// ---- Primitive colliders ----
void SaveKitWriter::WriteBoxCollider(const BoxCollider* collider) {
  WriteByte(storage_detail::box_body::kCountByte);
  if (!collider) throw SaveKitNullReferenceException(Format(msg::kNullObject, "BoxCollider"));
  WriteVector3(collider->center());
  WriteVector3(collider->size());
  WriteBool(collider->isTrigger());
}

// Each case must read the same kind of value that WriteBoxCollider wrote at that place; another
// width would shift the values after it.
void SaveKitReader::ReadBoxColliderInto(BoxCollider& collider) {
  namespace body = storage_detail::box_body;
  ReadCountedProperties(*this, [&](uint8_t i) {
    switch (i) {
      case body::kCenter: collider.setCenter(ReadVector3()); return true;
      case body::kSize: collider.setSize(ReadVector3()); return true;
      case body::kIsTrigger: collider.setIsTrigger(ReadBool()); return true;
      default: return false;
    }
  });
}

void SaveKitWriter::WriteSphereCollider(const SphereCollider* collider) {
  WriteByte(storage_detail::sphere_body::kCountByte);
  if (!collider) throw SaveKitNullReferenceException(Format(msg::kNullObject, "SphereCollider"));
  WriteVector3(collider->center());
  WriteFloat(collider->radius());
  WriteBool(collider->isTrigger());
}

void SaveKitReader::ReadSphereColliderInto(SphereCollider& collider) {
  namespace body = storage_detail::sphere_body;
  ReadCountedProperties(*this, [&](uint8_t i) {
    switch (i) {
      case body::kCenter: collider.setCenter(ReadVector3()); return true;
      case body::kRadius: collider.setRadius(ReadFloat()); return true;
      case body::kIsTrigger: collider.setIsTrigger(ReadBool()); return true;
      default: return false;
    }
  });
}

void SaveKitWriter::WriteCapsuleCollider(const CapsuleCollider* collider) {
  WriteByte(storage_detail::capsule_body::kCountByte);
  if (!collider) throw SaveKitNullReferenceException(Format(msg::kNullObject, "CapsuleCollider"));
  WriteVector3(collider->center());
  WriteFloat(collider->radius());
  WriteFloat(collider->height());
  // The direction goes out as an integer between the float height and the trigger flag, so
  // ReadCapsuleColliderInto has to take it with ReadInt.
  WriteInt(collider->direction());
  WriteBool(collider->isTrigger());
}

void SaveKitReader::ReadCapsuleColliderInto(CapsuleCollider& collider) {
  namespace body = storage_detail::capsule_body;
  ReadCountedProperties(*this, [&](uint8_t i) {
    switch (i) {
      case body::kCenter: collider.setCenter(ReadVector3()); return true;
      case body::kRadius: collider.setRadius(ReadFloat()); return true;
      case body::kHeight: collider.setHeight(ReadFloat()); return true;
      case body::kDirection: collider.setDirection(ReadInt()); return true;
      case body::kIsTrigger: collider.setIsTrigger(ReadBool()); return true;
      default: return false;
    }
  });
}

// ---- Mesh ----
void SaveKitWriter::WriteMesh(const Mesh* mesh) {
  // The flags lead the body because a section that is switched off leaves no bytes behind. With
  // only SaveNormals on, the body is flags, vertices, triangles, normals. ReadMeshInto takes the
  // first of the eight bytes as the number of flags after it.
  const std::array<uint8_t, 8> flags = settings_->MeshFlagsToBytes();
  WriteRaw(flags.data(), flags.size());
  if (!mesh) throw SaveKitNullReferenceException(Format(msg::kNullObject, "Mesh"));
  const SaveKitSettings& s = *settings_;
  WriteInlineArray(mesh->vertices());
  WriteInlineArray(mesh->triangles());
  if (s.SaveSubmeshes) {
    // The submesh arrays are stored in addition to the triangle array above, not in place of it,
    // and the count tells the reader how many to expect.
    WriteInt(mesh->subMeshCount());
    for (int i = 0; i < mesh->subMeshCount(); ++i) WriteInlineArray(mesh->GetTriangles(i));
  }
  if (s.SaveSkinning) {
    WriteInlineArray(mesh->bindposes());
    WriteInlineArray(mesh->boneWeights());
  }
  if (s.SaveNormals) WriteInlineArray(mesh->normals());
  if (s.SaveUV) WriteInlineArray(mesh->uv());
  if (s.SaveUV2) WriteInlineArray(mesh->uv2());
  if (s.SaveTangents) WriteInlineArray(mesh->tangents());
  if (s.SaveColors) WriteInlineArray(mesh->colors32());
}

Mesh& SaveKitReader::ReadMeshInto(Mesh& mesh) {
  const uint8_t flagCount = ReadByte();
  const std::vector<uint8_t> flags = ReadExact(flagCount);
  // The flags stored with the mesh go into the reader's own settings. The reference s below names
  // that same object, so the sections read are those the image holds and not those the caller had
  // chosen.
  settings_->MeshFlagsFromBytes(flags.data(), flags.size());
  const SaveKitSettings& s = *settings_;
  // Everything is read before the mesh changes, so a body that ends early leaves the mesh as it was.
  std::vector<Vector3> vertices = ReadArray<Vector3>();
  std::vector<int> triangles = ReadArray<int>();
  std::vector<std::vector<int>> submeshes;
  if (s.SaveSubmeshes) {
    const int32_t count = ReadInt();
    // The sign is tested first because the cast to uint64_t below would turn a negative count into
    // a huge one. The product is taken in 64 bits so that it cannot wrap: a count of 3 needs at
    // least 12 bytes left, and an oversized count is refused before the loop starts.
    if (count < 0) throw SaveKitInvalidDataException(Format(msg::kNegativeSubmeshCount, count));
    // Each submesh's array takes at least its four-byte count.
    if (static_cast<uint64_t>(count) * sizeof(int32_t) > static_cast<uint64_t>(image().Remaining()))
      throw SaveKitInvalidDataException();
    for (int32_t i = 0; i < count; ++i) submeshes.push_back(ReadArray<int>());
  }
  std::vector<Matrix4x4> bindposes;
  std::vector<BoneWeight> boneWeights;
  if (s.SaveSkinning) {
    bindposes = ReadArray<Matrix4x4>();
    boneWeights = ReadArray<BoneWeight>();
  }
  // From here on, a part whose flag is off keeps its empty vector, which passes the length check
  // and later clears that part of the mesh.
  std::vector<Vector3> normals;
  if (s.SaveNormals) normals = ReadArray<Vector3>();
  std::vector<Vector2> uv, uv2;
  if (s.SaveUV) uv = ReadArray<Vector2>();
  if (s.SaveUV2) uv2 = ReadArray<Vector2>();
  std::vector<Vector4> tangents;
  if (s.SaveTangents) tangents = ReadArray<Vector4>();
  std::vector<Color32> colors;
  if (s.SaveColors) colors = ReadArray<Color32>();
  // Triangles that name missing vertices and per-vertex parts of another length are damage: the mesh would
  // refuse them and load without them.
  const IndexFormat format = mesh.indexFormat();
  std::string why;
  if (!Mesh::ValidTriangles(triangles, vertices.size(), format, why))
    throw SaveKitInvalidDataException(Format(msg::kStoredMeshInvalid, "triangles", why));
  // Submeshes index the same vertex array as the main triangles, so they are tested against the
  // same vertex count.
  for (size_t i = 0; i < submeshes.size(); ++i)
    if (!Mesh::ValidTriangles(submeshes[i], vertices.size(), format, why))
      throw SaveKitInvalidDataException(Format(msg::kStoredMeshInvalid, Format("submesh {}", i), why));
  // An empty part counts as absent and passes. With 4 vertices, 4 normals or none are accepted,
  // while 3 are refused as "3 entries for 4 vertices". Bind poses are left out of these checks
  // because they do not belong to single vertices. The lambda reads vertices by reference, so it
  // must run before that vector is moved into the mesh.
  const auto checkLength = [&](size_t length, std::string_view part) {
    if (length != 0 && length != vertices.size())
      throw SaveKitInvalidDataException(Format(
          msg::kStoredMeshInvalid, part, Format("{} entries for {} vertices", length, vertices.size())));
  };
  checkLength(boneWeights.size(), "bone weights");
  checkLength(normals.size(), "normals");
  checkLength(uv.size(), "uv");
  checkLength(uv2.size(), "uv2");
  checkLength(tangents.size(), "tangents");
  checkLength(colors.size(), "colours");

  // The checks are over, so the mesh may change now. Vertices go in first because the triangles
  // and the per-vertex parts are only valid against them.
  mesh.Clear();
  mesh.setVertices(std::move(vertices));
  mesh.setTriangles(std::move(triangles));
  if (s.SaveSubmeshes) {
    // The submesh count is set before the loop so that each index given to SetTriangles names an
    // existing submesh.
    mesh.setSubMeshCount(static_cast<int>(submeshes.size()));
    for (size_t i = 0; i < submeshes.size(); ++i)
      mesh.SetTriangles(std::move(submeshes[i]), static_cast<int>(i));
  }
  if (s.SaveSkinning) {
    mesh.setBindposes(std::move(bindposes));
    mesh.setBoneWeights(std::move(boneWeights));
  }
  // Normals that were not stored are computed, which needs the vertices and triangles set above.
  // If the flag is on but the stored array is empty, the empty array is set and nothing is
  // computed.
  if (s.SaveNormals)
    mesh.setNormals(std::move(normals));
  else
    mesh.RecalculateNormals();
  mesh.setUv(std::move(uv));
  mesh.setUv2(std::move(uv2));
  mesh.setTangents(std::move(tangents));
  mesh.setColors32(std::move(colors));
  return mesh;
}

// ---- Mesh collider ----
void SaveKitWriter::WriteMeshCollider(const MeshCollider* collider) {
  namespace body = storage_detail::mesh_collider_body;
  WriteByte(body::kCountByte);
  if (!collider) throw SaveKitNullReferenceException(Format(msg::kNullObject, "MeshCollider"));
  const Mesh* mesh = collider->sharedMesh();
  // A missing mesh is refused here so that the error can name the collider, before WriteMesh puts
  // out any flags.
  if (!mesh) throw SaveKitNullReferenceException(Format(msg::kMeshColliderWithoutMesh, collider->name()));
  // A collider's mesh is stored without tangents; the writer's own flag is put back afterwards, also when the
  // mesh write fails, so later meshes of this writer keep theirs.
  struct TangentsOff {
    SaveKitSettings& s;
    bool kept;
    // The current flag is copied into kept before the body clears it; the destructor depends on
    // that order to restore the right value.
    explicit TangentsOff(SaveKitSettings& settings) : s(settings), kept(settings.SaveTangents) {
      s.SaveTangents = false;
    }
    ~TangentsOff() { s.SaveTangents = kept; }
  } tangentsOff(*settings_);
  // The guard is already active here, so the flag bytes that WriteMesh stores also say that
  // tangents are absent, and the reader does not look for them.
  WriteMesh(mesh);
  WriteBool(collider->convex());
  // This fills the place of kReserved. The reader consumes the value and drops it, so leaving it
  // out would make the trigger flag be read in its place.
  WriteBool(false);
  WriteBool(collider->isTrigger());
}

void SaveKitReader::ReadMeshColliderInto(MeshCollider& collider) {
  namespace body = storage_detail::mesh_collider_body;
  ReadCountedProperties(*this, [&](uint8_t i) {
    switch (i) {
      case body::kMesh: {
        // The new mesh is read whole before it replaces the collider's; the engine keeps it, as it keeps
        // every mesh a scene uses.
        auto mesh = std::make_unique<Mesh>();
        ReadMeshInto(*mesh);
        Engine* engine = Engine::CurrentOrNull();
        // Without an engine nothing would own the mesh. The throw lets the unique_ptr free it, and
        // the collider keeps the mesh it had.
        if (!engine) throw SaveKitNullReferenceException("no running engine to keep a loaded mesh");
        collider.setSharedMesh(engine->KeepAsset(std::move(mesh)));
        return true;
      }
      case body::kConvex: collider.setConvex(ReadBool()); return true;
      case body::kReserved: ReadBool(); return true;
      case body::kIsTrigger: collider.setIsTrigger(ReadBool()); return true;
      default: return false;
    }
  });
}

}  // namespace trackway
