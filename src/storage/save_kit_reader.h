#pragma once
// Reads the record image of one storage location (or a byte array): finds records by tag, checks and reads
// headers, decrypts bodies, reads values by type or by what the header says, and copies whole records into
// a writer. Every count and length read from the image is checked against the bytes left, so damaged data
// is SaveKitInvalidDataException, never a hang or a huge allocation.
#include <any>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/math/bounds.h"
#include "platform/math/color.h"
#include "platform/math/gradient.h"
#include "platform/math/matrix4x4.h"
#include "platform/math/quaternion.h"
#include "platform/math/rect.h"
#include "platform/math/vector2.h"
#include "platform/math/vector3.h"
#include "platform/math/vector4.h"
#include "platform/numeric/decimal.h"
#include "platform/render/bone_weight.h"
#include "storage/save_kit_code.h"
#include "storage/save_kit_collections.h"
#include "storage/save_kit_data.h"
#include "storage/save_kit_record_header.h"
#include "storage/save_kit_settings.h"
#include "storage/save_kit_stream.h"
#include "storage/save_kit_tag_index.h"
#include "storage/save_kit_type_registry.h"

namespace trackway {

class SaveKitWriter;
class Texture2D;
class Mesh;
class Material;
class Transform;
class BoxCollider;
class SphereCollider;
class CapsuleCollider;
class MeshCollider;
class AudioClip;
class Sprite;

class SaveKitReader {
 public:
  using SerializerPtr = SaveKitSerializerPtr;

  // Over the settings' location (opened for reading now), with the path's tag index when one is registered.
  explicit SaveKitReader(std::shared_ptr<SaveKitSettings> settings);
  // Over the bytes, without a tag index.
  SaveKitReader(std::vector<uint8_t> bytes, std::shared_ptr<SaveKitSettings> settings);
  ~SaveKitReader();
  SaveKitReader(const SaveKitReader&) = delete;
  SaveKitReader& operator=(const SaveKitReader&) = delete;

  static std::unique_ptr<SaveKitReader> Create(std::shared_ptr<SaveKitSettings> settings);
  static std::unique_ptr<SaveKitReader> Create(std::vector<uint8_t> bytes,
                                               std::shared_ptr<SaveKitSettings> settings);
  static std::unique_ptr<SaveKitReader> Create(const std::string& identifier);
  static std::unique_ptr<SaveKitReader> Create(const std::string& identifier,
                                               const SaveKitSettings& settings);
  void Dispose();

  const std::shared_ptr<SaveKitSettings>& settings() const { return settings_; }
  const SaveKitTagEntry& current() const { return current_; }
  const std::shared_ptr<SaveKitTagIndex>& tagIndex() const { return index_; }
  // The stored image being read.
  const SaveKitByteStream& image() const { return *stream_->Inner; }
  // Whether the body at the position is read as an encrypted block: from the call's settings until a header
  // check, then from each checked record's own header.
  bool bodyEncrypted() const { return bodyEncrypted_; }

  // ---- Scanning ----
  int64_t Length() const { return stream_->Length(); }
  int64_t Position() const { return stream_->Position(); }
  void SetPosition(int64_t p) { stream_->SetPosition(p); }
  void Reset();
  bool NextTag();
  bool ScanToTag(const std::string& tag);
  bool ScanToTag() { return ScanToTag(settings_->tag()); }
  bool TagExists(const std::string& tag);
  bool TagExists() { return TagExists(settings_->tag()); }

  // ---- Headers and untyped values ----
  SaveKitRecordHeader ReadHeader();
  // Scans to the tag and checks its header against what the caller reads; mismatches are logged and the read
  // goes on. An absent tag is logged and raises SaveKitTagNotFoundException.
  void CheckHeader(SaveKitCode expected, const SaveKitTypeSerializer* value, const SaveKitTypeSerializer* key,
                   const std::string& tag);
  void CheckHeader(SaveKitCode expected, const SaveKitTypeSerializer* value,
                   const SaveKitTypeSerializer* key) {
    CheckHeader(expected, value, key, settings_->tag());
  }
  std::any ReadObject();
  std::any ReadObject(const std::string& tag);
  SaveKitData ReadAll();
  std::vector<std::string> ReadTags();
  std::map<std::string, SaveKitRecordHeader> ReadHeaders();
  std::vector<uint8_t> ReadAllBytes();
  std::vector<uint8_t> ReadByteCountedBytes();
  std::vector<uint8_t> DecryptBody();
  std::unique_ptr<SaveKitReader> OpenEncryptedBody();
  void BuildTagIndex();

  // ---- Raw copies into a writer ----
  bool CopyRecordsExcept(const std::set<std::string>& tags, SaveKitWriter& writer);
  bool CopyRecordsExcept(const std::string& tag, SaveKitWriter& writer);
  void CopyCurrentRecord(SaveKitWriter& writer);
  // The bytes from one image position to another, in one piece (in chunks for an image read from a file).
  void CopyRange(int64_t from, int64_t to, SaveKitWriter& writer);
  bool CopyBefore(const std::string& tag, SaveKitWriter& writer);
  bool CopyRest(SaveKitWriter& writer);
  bool RenameRecord(const std::string& oldTag, const std::string& newTag, SaveKitWriter& writer);

  // ---- Typed reads of one body ----
  bool ReadBool() { return ReadByte() != 0; }
  uint8_t ReadByte();
  int8_t ReadSByte() { return static_cast<int8_t>(ReadByte()); }
  char16_t ReadChar();
  int16_t ReadShort() { return static_cast<int16_t>(ReadLittleEndian(2)); }
  uint16_t ReadUShort() { return static_cast<uint16_t>(ReadLittleEndian(2)); }
  int32_t ReadInt() { return static_cast<int32_t>(ReadLittleEndian(4)); }
  uint32_t ReadUInt() { return static_cast<uint32_t>(ReadLittleEndian(4)); }
  int64_t ReadLong() { return static_cast<int64_t>(ReadLittleEndian(8)); }
  uint64_t ReadULong() { return ReadLittleEndian(8); }
  float ReadFloat();
  double ReadDouble();
  Decimal ReadDecimal();
  std::string ReadString();
  Vector2 ReadVector2();
  Vector3 ReadVector3();
  Vector4 ReadVector4();
  Quaternion ReadQuaternion();
  Color ReadColor();
  Color32 ReadColor32();
  Rect ReadRect();
  Bounds ReadBounds();
  Matrix4x4 ReadMatrix4x4();
  GradientAlphaKey ReadGradientAlphaKey();
  GradientColorKey ReadGradientColorKey();
  Gradient ReadGradient();
  BoneWeight ReadBoneWeight();

  // ---- Engine objects: bodies read into existing objects, or made new ----
  // Reads a texture body into the texture. Image bytes that do not decode raise SaveKitInvalidDataException
  // once the whole body is read (the sampler settings are applied all the same).
  Texture2D& ReadTexture2DInto(Texture2D& texture);
  // Reads a mesh body and, once all of it is read, replaces the mesh's data with it.
  Mesh& ReadMeshInto(Mesh& mesh);
  // Reads a material body; its textures are new ones that the material keeps.
  Material& ReadMaterialInto(Material& material);
  void ReadTransformInto(Transform& transform);
  void ReadBoxColliderInto(BoxCollider& collider);
  void ReadSphereColliderInto(SphereCollider& collider);
  void ReadCapsuleColliderInto(CapsuleCollider& collider);
  void ReadMeshColliderInto(MeshCollider& collider);
  // A new clip from its body, or null when the body holds fewer than its five properties.
  std::shared_ptr<AudioClip> ReadAudioClip();
  std::shared_ptr<Sprite> ReadSprite();
  // A texture body into the texture; the decoding error (empty when the image decoded) for the caller to
  // raise once the body that holds the texture is read.
  std::string ReadTexture2DBody(Texture2D& texture);
  // A count of elements that each take at least one byte... or none: it may not exceed the bytes left.
  int32_t ReadCheckedCount();
  // The element count of a one-dimensional array: as ReadCheckedCount, and a negative count (no array can
  // be made of it) is invalid data too.
  int32_t ReadArrayCount();
  // n bytes; fewer than n left is invalid data.
  std::vector<uint8_t> ReadExact(size_t n);
  // A stored string's bytes as they stand (no decoding), and their decoding as the reader reports texts.
  std::string ReadStoredBytes();
  bool NextTagInMemory(const uint8_t* data);
  static std::string DecodeStoredText(const std::string& stored);

  // ---- Typed reads of values: (tag) checks the record's header, () uses T's serialiser at the position,
  // (serialiser) reads with the given one (none: an error and T's default). ----
  template <class T>
  T Read(const std::string& tag) {
    auto s = SaveKitTypeRegistry::Get<T>();
    CheckHeader(SaveKitCode::Single, s.get(), nullptr, tag);
    return Read<T>(s);
  }
  template <class T>
  T Read() {
    return Read<T>(SaveKitTypeRegistry::Get<T>());
  }
  template <class T>
  T Read(const SerializerPtr& s) {
    if (bodyEncrypted_) return InSubReader([&](SaveKitReader& r) { return r.Read<T>(s); });
    if (!s) {
      storage_detail::LogError(storage_config::msg::kNoSerializerForRead, SaveKitTypeName<T>::Get());
      return T{};
    }
    return storage_detail::FromAny<T>(s->Read(*this));
  }

  template <class T>
  void ReadInto(const std::string& tag, T& target) {
    auto s = SaveKitTypeRegistry::Get<T>();
    CheckHeader(SaveKitCode::Single, s.get(), nullptr, tag);
    ReadInto<T>(s, target);
  }
  template <class T>
  void ReadInto(T& target) {
    ReadInto<T>(SaveKitTypeRegistry::Get<T>(), target);
  }
  template <class T>
  void ReadInto(const SerializerPtr& s, T& target) {
    if (bodyEncrypted_) return InSubReader([&](SaveKitReader& r) { r.ReadInto<T>(s, target); });
    if (!s) {
      storage_detail::LogError(storage_config::msg::kNoSerializerForReadInto, SaveKitTypeName<T>::Get());
      return;
    }
    s->ReadInto(*this, std::any(&target));
  }

  template <class T>
  void ReadArrayInto(const std::string& tag, std::vector<T>& target) {
    auto s = SaveKitTypeRegistry::Get<T>();
    CheckHeader(SaveKitCode::Array, s.get(), nullptr, tag);
    ReadArrayInto<T>(s, target);
  }
  template <class T>
  void ReadArrayInto(std::vector<T>& target) {
    ReadArrayInto<T>(SaveKitTypeRegistry::Get<T>(), target);
  }
  template <class T>
  void ReadArrayInto(const SerializerPtr& s, std::vector<T>& target) {
    if (bodyEncrypted_) return InSubReader([&](SaveKitReader& r) { r.ReadArrayInto<T>(s, target); });
    const int32_t count = ReadArrayCount();
    FillInto(s, target, count);
  }
  template <class T>
  void ReadListInto(const std::string& tag, std::vector<T>& target) {
    auto s = SaveKitTypeRegistry::Get<T>();
    CheckHeader(SaveKitCode::List, s.get(), nullptr, tag);
    ReadListInto<T>(s, target);
  }
  template <class T>
  void ReadListInto(std::vector<T>& target) {
    ReadListInto<T>(SaveKitTypeRegistry::Get<T>(), target);
  }
  template <class T>
  void ReadListInto(const SerializerPtr& s, std::vector<T>& target) {
    if (bodyEncrypted_) return InSubReader([&](SaveKitReader& r) { r.ReadListInto<T>(s, target); });
    ReadByte();
    const int32_t count = ReadCheckedCount();
    FillInto(s, target, count);
  }

  // ---- Arrays and collections ----
  template <class T>
  std::vector<T> ReadArray(const std::string& tag) {
    return Checked<T>(SaveKitCode::Array, tag, [&](const SerializerPtr& s) { return ReadArray<T>(s); });
  }
  template <class T>
  std::vector<T> ReadArray() {
    return ReadArray<T>(SaveKitTypeRegistry::Get<T>());
  }
  template <class T>
  std::vector<T> ReadArray(const SerializerPtr& s) {
    if (bodyEncrypted_) return InSubReader([&](SaveKitReader& r) { return r.ReadArray<T>(s); });
    const int32_t n = ReadArrayCount();
    std::vector<T> out;
    for (int32_t i = 0; i < n; ++i) out.push_back(Read<T>(s));
    return out;
  }

  template <class T>
  SaveKitArray2D<T> Read2DArray(const std::string& tag) {
    return Checked<T>(SaveKitCode::Array, tag, [&](const SerializerPtr& s) { return Read2DArray<T>(s); });
  }
  template <class T>
  SaveKitArray2D<T> Read2DArray() {
    return Read2DArray<T>(SaveKitTypeRegistry::Get<T>());
  }
  template <class T>
  SaveKitArray2D<T> Read2DArray(const SerializerPtr& s) {
    if (bodyEncrypted_) return InSubReader([&](SaveKitReader& r) { return r.Read2DArray<T>(s); });
    const auto lengths = ReadBounds(2);
    SaveKitArray2D<T> out(lengths[0], lengths[1]);
    for (auto& e : out.data()) e = Read<T>(s);
    return out;
  }
  template <class T>
  SaveKitArray3D<T> Read3DArray(const std::string& tag) {
    return Checked<T>(SaveKitCode::Array, tag, [&](const SerializerPtr& s) { return Read3DArray<T>(s); });
  }
  template <class T>
  SaveKitArray3D<T> Read3DArray() {
    return Read3DArray<T>(SaveKitTypeRegistry::Get<T>());
  }
  template <class T>
  SaveKitArray3D<T> Read3DArray(const SerializerPtr& s) {
    if (bodyEncrypted_) return InSubReader([&](SaveKitReader& r) { return r.Read3DArray<T>(s); });
    const auto lengths = ReadBounds(3);
    SaveKitArray3D<T> out(lengths[0], lengths[1], lengths[2]);
    for (auto& e : out.data()) e = Read<T>(s);
    return out;
  }

  template <class K, class V>
  SaveKitDictionary<K, V> ReadDictionary(const std::string& tag) {
    auto ks = SaveKitTypeRegistry::Get<K>();
    auto vs = SaveKitTypeRegistry::Get<V>();
    CheckHeader(SaveKitCode::Dictionary, vs.get(), ks.get(), tag);
    return ReadDictionary<K, V>(ks, vs);
  }
  template <class K, class V>
  SaveKitDictionary<K, V> ReadDictionary() {
    return ReadDictionary<K, V>(SaveKitTypeRegistry::Get<K>(), SaveKitTypeRegistry::Get<V>());
  }
  template <class K, class V>
  SaveKitDictionary<K, V> ReadDictionary(const SerializerPtr& ks, const SerializerPtr& vs) {
    if (bodyEncrypted_) return InSubReader([&](SaveKitReader& r) { return r.ReadDictionary<K, V>(ks, vs); });
    ReadByte();
    ReadByte();
    const int32_t n = ReadCheckedCount();
    SaveKitDictionary<K, V> out;
    for (int32_t i = 0; i < n; ++i) {
      K key = Read<K>(ks);
      V value = Read<V>(vs);
      out.Set(key, std::move(value));
    }
    return out;
  }

  template <class T>
  SaveKitList<T> ReadList(const std::string& tag) {
    return Checked<T>(SaveKitCode::List, tag, [&](const SerializerPtr& s) { return ReadList<T>(s); });
  }
  template <class T>
  SaveKitList<T> ReadList() {
    return ReadList<T>(SaveKitTypeRegistry::Get<T>());
  }
  template <class T>
  SaveKitList<T> ReadList(const SerializerPtr& s) {
    SaveKitList<T> out;
    ReadSequence<T>(s, [&](T v) { out.push_back(std::move(v)); });
    return out;
  }
  template <class T>
  std::unordered_set<T> ReadHashSet(const std::string& tag) {
    return Checked<T>(SaveKitCode::HashSet, tag, [&](const SerializerPtr& s) { return ReadHashSet<T>(s); });
  }
  template <class T>
  std::unordered_set<T> ReadHashSet(const SerializerPtr& s) {
    std::unordered_set<T> out;
    ReadSequence<T>(s, [&](T v) { out.insert(std::move(v)); });
    return out;
  }
  template <class T>
  std::queue<T> ReadQueue(const std::string& tag) {
    return Checked<T>(SaveKitCode::Queue, tag, [&](const SerializerPtr& s) { return ReadQueue<T>(s); });
  }
  template <class T>
  std::queue<T> ReadQueue(const SerializerPtr& s) {
    std::queue<T> out;
    ReadSequence<T>(s, [&](T v) { out.push(std::move(v)); });
    return out;
  }
  template <class T>
  std::stack<T> ReadStack(const std::string& tag) {
    return Checked<T>(SaveKitCode::Stack, tag, [&](const SerializerPtr& s) { return ReadStack<T>(s); });
  }
  template <class T>
  std::stack<T> ReadStack(const SerializerPtr& s) {
    std::stack<T> out;
    ReadSequence<T>(s, [&](T v) { out.push(std::move(v)); });
    return out;
  }

 private:
  void Open();
  template <class F>
  auto InSubReader(F&& f) {
    std::unique_ptr<SaveKitReader> sub = OpenEncryptedBody();
    return f(*sub);
  }
  template <class T, class F>
  auto Checked(SaveKitCode code, const std::string& tag, F&& f) {
    auto s = SaveKitTypeRegistry::Get<T>();
    CheckHeader(code, s.get(), nullptr, tag);
    return f(s);
  }
  template <class T, class Add>
  void ReadSequence(const SerializerPtr& s, Add&& add) {
    if (bodyEncrypted_) return InSubReader([&](SaveKitReader& r) { r.ReadSequence<T>(s, add); });
    ReadByte();
    const int32_t n = ReadCheckedCount();
    for (int32_t i = 0; i < n; ++i) add(Read<T>(s));
  }
  template <class T>
  void FillInto(const SerializerPtr& s, std::vector<T>& target, int32_t count) {
    for (int32_t i = 0; i < count; ++i) {
      if (static_cast<size_t>(i) >= target.size())
        throw SaveKitArgumentException("the stored count is larger than the target");
      ReadInto<T>(s, target[static_cast<size_t>(i)]);
    }
  }
  // Rank and upper bounds of a multi-dimensional array body, as lengths checked against the bytes left.
  std::vector<size_t> ReadBounds(int rank);
  std::any ReadObjectBody(const SaveKitRecordHeader& header);
  uint64_t ReadLittleEndian(int bytes);

  std::shared_ptr<SaveKitSettings> settings_;
  std::unique_ptr<SaveKitStream> stream_;
  std::shared_ptr<SaveKitTagIndex> index_;
  SaveKitTagEntry current_;
  bool bodyEncrypted_ = false;
  int32_t bodyEncryptionType_ = 0;
};

}  // namespace trackway
