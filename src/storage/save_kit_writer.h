#pragma once
// Builds a new record image for one storage location and stores it in place of the old one. A typed save
// writes its record, then copies every old record of another tag behind it, then stores the whole image.
#include <any>
#include <functional>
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
#include "storage/save_kit_settings.h"
#include "storage/save_kit_stream.h"
#include "storage/save_kit_type_registry.h"

namespace trackway {

namespace storage_detail {
template <class T>
struct IsSharedPtr : std::false_type {};
template <class T>
struct IsSharedPtr<std::shared_ptr<T>> : std::true_type {};

// A value as its serialiser takes it: an enumeration as its 32-bit integer, an engine object (by pointer or
// shared pointer) as a const pointer to its class.
template <class T>
std::any ToAny(const T& value) {
  if constexpr (std::is_pointer_v<T>) {
    return std::any(static_cast<const SaveKitStoredTypeT<T>*>(value));
  } else if constexpr (IsSharedPtr<T>::value) {
    return std::any(static_cast<const SaveKitStoredTypeT<T>*>(value.get()));
  } else if constexpr (std::is_enum_v<T>) {
    if constexpr (!std::is_same_v<std::underlying_type_t<T>, int32_t>)
      throw SaveKitInvalidCastException("only enumerations over a 32-bit integer can be stored");
    else
      return std::any(static_cast<int32_t>(value));
  } else {
    return std::any(value);
  }
}
}  // namespace storage_detail

class SaveKitWriter {
 public:
  using SerializerPtr = SaveKitSerializerPtr;
  using Body = std::function<void(SaveKitWriter&)>;

  // Opens the settings' location for writing; nothing reaches it before Save.
  explicit SaveKitWriter(std::shared_ptr<SaveKitSettings> settings);
  ~SaveKitWriter();
  SaveKitWriter(const SaveKitWriter&) = delete;
  SaveKitWriter& operator=(const SaveKitWriter&) = delete;

  static std::unique_ptr<SaveKitWriter> Create(std::shared_ptr<SaveKitSettings> settings);
  static std::unique_ptr<SaveKitWriter> Create(const std::string& identifier);
  static std::unique_ptr<SaveKitWriter> Create(const std::string& identifier,
                                               const SaveKitSettings& settings);

  const std::shared_ptr<SaveKitSettings>& settings() const { return settings_; }
  SaveKitStream& stream() { return *stream_; }
  const std::set<std::string>& writtenTags() const { return writtenTags_; }
  // Whether a record was refused for want of a serialiser (its tag still counts as written).
  bool refusedRecord() const { return refusedRecord_; }

  // ---- Record pieces ----
  void WriteRaw(const std::vector<uint8_t>& bytes) { WriteRaw(bytes.data(), bytes.size()); }
  void WriteRaw(const uint8_t* data, size_t size);
  void WriteHeader(const std::string& tag, SaveKitCode code, const SaveKitTypeSerializer* value,
                   const SaveKitTypeSerializer* key);
  void WriteHeader(SaveKitCode code, const SaveKitTypeSerializer* value, const SaveKitTypeSerializer* key) {
    WriteHeader(settings_->tag(), code, value, key);
  }
  void WriteTerminator();
  void WriteLength();
  std::unique_ptr<SaveKitWriter> CreateEncryptionWriter() const;
  std::vector<uint8_t> TransformBody(const std::string& password);

  // ---- Saving ----
  // Optionally copies the stored image's records of other tags behind the new ones, then stores the image.
  // A merge whose image is the stored one byte for byte leaves the location as it is (no rewrite, no flush).
  void Save(bool merge = true);
  void MarkTag(const std::string& tag) { writtenTags_.insert(tag); }
  // Copies the old records whose tags were not written. A damaged old image gives up at the damage: the
  // whole records before it are kept, the damaged image is kept beside the location and an error logged.
  bool MergeOldRecords();
  bool RenameTag(const std::string& oldTag, const std::string& newTag);
  bool RenameTag(const std::string& newTag) { return RenameTag(settings_->tag(), newTag); }
  void Dispose();

  // ---- Typed writes of one body ----
  void WriteBool(bool v) { WriteByte(v ? 1 : 0); }
  void WriteByte(uint8_t v) { WriteRaw(&v, 1); }
  void WriteSByte(int8_t v) { WriteByte(static_cast<uint8_t>(v)); }
  void WriteChar(char16_t v);
  void WriteShort(int16_t v) { WriteLittleEndian(static_cast<uint16_t>(v), 2); }
  void WriteUShort(uint16_t v) { WriteLittleEndian(v, 2); }
  void WriteInt(int32_t v) { WriteLittleEndian(static_cast<uint32_t>(v), 4); }
  void WriteUInt(uint32_t v) { WriteLittleEndian(v, 4); }
  void WriteLong(int64_t v) { WriteLittleEndian(static_cast<uint64_t>(v), 8); }
  void WriteULong(uint64_t v) { WriteLittleEndian(v, 8); }
  void WriteFloat(float v);
  void WriteDouble(double v);
  void WriteDecimal(const Decimal& v);
  void WriteString(const std::string& utf8);
  // The 7-bit length prefix of strings.
  void Write7BitCount(uint32_t n);
  void WriteVector2(const Vector2& v);
  void WriteVector3(const Vector3& v);
  void WriteVector4(const Vector4& v);
  void WriteQuaternion(const Quaternion& q);
  void WriteColor(const Color& c);
  void WriteColor32(const Color32& c);
  void WriteRect(const Rect& r);
  // Centre, then size (not extents).
  void WriteBounds(const Bounds& b);
  // Columns 0 to 3, each as a Vector4 of its rows.
  void WriteMatrix4x4(const Matrix4x4& m);
  void WriteGradientAlphaKey(const GradientAlphaKey& k);
  void WriteGradientColorKey(const GradientColorKey& k);
  // The colour keys, then the alpha keys, each as an inline array body.
  void WriteGradient(const Gradient& g);

  // ---- Generic writes: record by type, record with serialiser(s), body by type, body with serialiser(s)
  // ---- Single values.
  template <class T>
  void Write(const T& value, const std::string& tag) {
    Write(value, tag, SaveKitTypeRegistry::Get<T>());
  }
  template <class T>
  void Write(const T& value, const std::string& tag, const SerializerPtr& serializer) {
    WriteRecordChecked(tag, SaveKitCode::Single, serializer, nullptr, SingleBody(value, serializer));
  }
  template <class T>
  void WriteBody(const T& value) {
    WriteBody(value, SaveKitTypeRegistry::Get<T>());
  }
  template <class T>
  void WriteBody(const T& value, const SerializerPtr& serializer) {
    WriteBodyWith(SingleBody(value, serializer));
  }

  // One-dimensional arrays.
  template <class T>
  void WriteArray(const std::vector<T>& value, const std::string& tag) {
    WriteArray(value, tag, SaveKitTypeRegistry::Get<T>());
  }
  template <class T>
  void WriteArray(const std::vector<T>& value, const std::string& tag, const SerializerPtr& s) {
    WriteRecordChecked(tag, SaveKitCode::Array, s, nullptr,
                       [&value, s](SaveKitWriter& w) { w.WriteArrayPlain(value, s); });
  }
  template <class T>
  void WriteArrayBody(const std::vector<T>& value) {
    WriteArrayBody(value, SaveKitTypeRegistry::Get<T>());
  }
  template <class T>
  void WriteArrayBody(const std::vector<T>& value, const SerializerPtr& s) {
    WriteBodyWith([&value, s](SaveKitWriter& w) { w.WriteArrayPlain(value, s); });
  }

  // Two- and three-dimensional arrays.
  template <class T>
  void Write2DArray(const SaveKitArray2D<T>& value, const std::string& tag) {
    Write2DArray(value, tag, SaveKitTypeRegistry::Get<T>());
  }
  template <class T>
  void Write2DArray(const SaveKitArray2D<T>& value, const std::string& tag, const SerializerPtr& s) {
    WriteRecordChecked(tag, SaveKitCode::Array, s, nullptr,
                       [&value, s](SaveKitWriter& w) { w.WriteNDPlain(value, s, 2); });
  }
  template <class T>
  void Write2DArrayBody(const SaveKitArray2D<T>& value, const SerializerPtr& s) {
    WriteBodyWith([&value, s](SaveKitWriter& w) { w.WriteNDPlain(value, s, 2); });
  }
  template <class T>
  void Write3DArray(const SaveKitArray3D<T>& value, const std::string& tag) {
    Write3DArray(value, tag, SaveKitTypeRegistry::Get<T>());
  }
  template <class T>
  void Write3DArray(const SaveKitArray3D<T>& value, const std::string& tag, const SerializerPtr& s) {
    WriteRecordChecked(tag, SaveKitCode::Array, s, nullptr,
                       [&value, s](SaveKitWriter& w) { w.WriteNDPlain(value, s, 3); });
  }
  template <class T>
  void Write3DArrayBody(const SaveKitArray3D<T>& value, const SerializerPtr& s) {
    WriteBodyWith([&value, s](SaveKitWriter& w) { w.WriteNDPlain(value, s, 3); });
  }

  // Dictionaries (SaveKitDictionary, std::map, std::unordered_map): enumeration order.
  template <class D>
  void WriteDictionary(const D& value, const std::string& tag) {
    using K = std::remove_cvref_t<decltype(value.begin()->first)>;
    using V = std::remove_cvref_t<decltype(value.begin()->second)>;
    WriteDictionary(value, tag, SaveKitTypeRegistry::Get<K>(), SaveKitTypeRegistry::Get<V>());
  }
  template <class D>
  void WriteDictionary(const D& value, const std::string& tag, const SerializerPtr& ks,
                       const SerializerPtr& vs) {
    WriteRecordChecked(
        tag, SaveKitCode::Dictionary, vs, ks,
        [&value, ks, vs](SaveKitWriter& w) { w.WriteDictionaryPlain(value, ks, vs); }, true);
  }
  template <class D>
  void WriteDictionaryBody(const D& value) {
    using K = std::remove_cvref_t<decltype(value.begin()->first)>;
    using V = std::remove_cvref_t<decltype(value.begin()->second)>;
    WriteDictionaryBody(value, SaveKitTypeRegistry::Get<K>(), SaveKitTypeRegistry::Get<V>());
  }
  template <class D>
  void WriteDictionaryBody(const D& value, const SerializerPtr& ks, const SerializerPtr& vs) {
    WriteBodyWith([&value, ks, vs](SaveKitWriter& w) { w.WriteDictionaryPlain(value, ks, vs); });
  }

  // Lists, hash sets, queues and stacks: any container of the kind (a std::vector works as a list body).
  template <class C>
  void WriteList(const C& value, const std::string& tag) {
    WriteSequenceRecord(SaveKitCode::List, value, tag, nullptr);
  }
  template <class C>
  void WriteList(const C& value, const std::string& tag, const SerializerPtr& s) {
    WriteSequenceRecord(SaveKitCode::List, value, tag, s);
  }
  template <class C>
  void WriteListBody(const C& value) {
    WriteListBody(value, SaveKitTypeRegistry::Get<typename C::value_type>());
  }
  template <class C>
  void WriteListBody(const C& value, const SerializerPtr& s) {
    WriteBodyWith([&value, s](SaveKitWriter& w) { w.WriteSequencePlain(value, s); });
  }

  template <class C>
  void WriteHashSet(const C& value, const std::string& tag) {
    WriteSequenceRecord(SaveKitCode::HashSet, value, tag, nullptr);
  }
  template <class C>
  void WriteHashSet(const C& value, const std::string& tag, const SerializerPtr& s) {
    WriteSequenceRecord(SaveKitCode::HashSet, value, tag, s);
  }
  template <class C>
  void WriteHashSetBody(const C& value, const SerializerPtr& s) {
    WriteBodyWith([&value, s](SaveKitWriter& w) { w.WriteSequencePlain(value, s); });
  }

  template <class T, class Cn>
  void WriteQueue(const std::queue<T, Cn>& value, const std::string& tag) {
    WriteSequenceRecord(SaveKitCode::Queue, QueueItems(value), tag, nullptr);
  }
  template <class T, class Cn>
  void WriteQueue(const std::queue<T, Cn>& value, const std::string& tag, const SerializerPtr& s) {
    WriteSequenceRecord(SaveKitCode::Queue, QueueItems(value), tag, s);
  }
  template <class T, class Cn>
  void WriteQueueBody(const std::queue<T, Cn>& value, const SerializerPtr& s) {
    auto items = QueueItems(value);
    WriteBodyWith([&items, s](SaveKitWriter& w) { w.WriteSequencePlain(items, s); });
  }

  template <class T, class Cn>
  void WriteStack(const std::stack<T, Cn>& value, const std::string& tag) {
    WriteSequenceRecord(SaveKitCode::Stack, StackItems(value), tag, nullptr);
  }
  template <class T, class Cn>
  void WriteStack(const std::stack<T, Cn>& value, const std::string& tag, const SerializerPtr& s) {
    WriteSequenceRecord(SaveKitCode::Stack, StackItems(value), tag, s);
  }
  template <class T, class Cn>
  void WriteStackBody(const std::stack<T, Cn>& value, const SerializerPtr& s) {
    auto items = StackItems(value);
    WriteBodyWith([&items, s](SaveKitWriter& w) { w.WriteSequencePlain(items, s); });
  }

  // The record for any stored kind, chosen by the value's C++ type (the facade's typed save).
  template <class T>
  void WriteAny(const T& value, const std::string& tag);

  // Writes the plain body, or with the settings' encrypt flag the encrypted block (count and transformed
  // bytes of the plain body written by a second writer).
  void WriteBodyWith(const Body& plainBody);
  // One value's body through the registry's serialiser of its type (the values inside an object's body).
  template <class T>
  void WriteValue(const T& value) {
    WriteElement(storage_detail::ToAny(value), SaveKitTypeRegistry::Get<T>().get(),
                 SaveKitTypeName<T>::Get());
  }
  // An inline array body (signed 32-bit count, then the elements) through the registry's serialiser.
  template <class T>
  void WriteInlineArray(const std::vector<T>& value) {
    WriteArrayPlain(value, SaveKitTypeRegistry::Get<T>());
  }

  // ---- Engine objects (null objects raise SaveKitNullReferenceException, see each body) ----
  void WriteBoneWeight(const BoneWeight& w);
  void WriteTexture2D(const Texture2D* texture);
  void WriteMesh(const Mesh* mesh);
  void WriteMaterial(const Material* material);
  void WriteTransform(const Transform* transform);
  void WriteBoxCollider(const BoxCollider* collider);
  void WriteSphereCollider(const SphereCollider* collider);
  void WriteCapsuleCollider(const CapsuleCollider* collider);
  void WriteMeshCollider(const MeshCollider* collider);
  void WriteAudioClip(const AudioClip* clip);
  void WriteSprite(const Sprite* sprite);

  // One element through its serialiser; without one, an error naming the type and nothing written.
  void WriteElement(const std::any& value, const SaveKitTypeSerializer* serializer,
                    const std::string& typeName);

 private:
  template <class T>
  static Body SingleBody(const T& value, const SerializerPtr& s) {
    return [&value, s](SaveKitWriter& w) {
      w.WriteElement(storage_detail::ToAny(value), s.get(), SaveKitTypeName<T>::Get());
    };
  }
  // Header, body, terminator and length; without a serialiser an error line, no bytes, and the tag marked.
  void WriteRecordChecked(const std::string& tag, SaveKitCode code, const SerializerPtr& value,
                          const SerializerPtr& key, const Body& plainBody, bool needsKey = false);

  template <class C>
  void WriteSequenceRecord(SaveKitCode code, const C& value, const std::string& tag, SerializerPtr s) {
    if (!s) s = SaveKitTypeRegistry::Get<typename C::value_type>();
    WriteRecordChecked(tag, code, s, nullptr,
                       [&value, s](SaveKitWriter& w) { w.WriteSequencePlain(value, s); });
  }
  template <class T, class Cn>
  static std::vector<T> QueueItems(std::queue<T, Cn> q) {
    std::vector<T> items;
    for (; !q.empty(); q.pop()) items.push_back(q.front());
    return items;
  }
  template <class T, class Cn>
  static std::vector<T> StackItems(std::stack<T, Cn> s) {
    std::vector<T> items;
    for (; !s.empty(); s.pop()) items.push_back(s.top());
    return std::vector<T>(items.rbegin(), items.rend());  // bottom first
  }

  template <class T>
  void WriteArrayPlain(const std::vector<T>& value, const SerializerPtr& s) {
    WriteCount(value.size());
    for (const auto& e : value) WriteElement(storage_detail::ToAny<T>(e), s.get(), SaveKitTypeName<T>::Get());
  }
  template <class A>
  void WriteNDPlain(const A& value, const SerializerPtr& s, int rank) {
    using T = std::remove_cvref_t<decltype(value.data()[0])>;
    WriteInt(rank);
    for (int d = 0; d < rank; ++d) WriteInt(static_cast<int32_t>(value.length(d)) - 1);
    for (const auto& e : value.data())
      WriteElement(storage_detail::ToAny<T>(e), s.get(), SaveKitTypeName<T>::Get());
  }
  template <class C>
  void WriteSequencePlain(const C& value, const SerializerPtr& s) {
    using T = typename C::value_type;
    WriteByte(0);
    WriteCount(value.size());
    for (const auto& e : value) WriteElement(storage_detail::ToAny<T>(e), s.get(), SaveKitTypeName<T>::Get());
  }
  template <class D>
  void WriteDictionaryPlain(const D& value, const SerializerPtr& ks, const SerializerPtr& vs) {
    using K = std::remove_cvref_t<decltype(value.begin()->first)>;
    using V = std::remove_cvref_t<decltype(value.begin()->second)>;
    WriteByte(0);
    WriteByte(0);
    WriteCount(value.size());
    for (const auto& [k, v] : value) {
      WriteElement(storage_detail::ToAny<K>(k), ks.get(), SaveKitTypeName<K>::Get());
      WriteElement(storage_detail::ToAny<V>(v), vs.get(), SaveKitTypeName<V>::Get());
    }
  }
  void WriteCount(size_t n);
  void WriteLittleEndian(uint64_t v, int bytes);

  std::shared_ptr<SaveKitSettings> settings_;
  std::unique_ptr<SaveKitStream> stream_;
  std::set<std::string> writtenTags_;
  int64_t lengthPosition_ = 0;
  bool refusedRecord_ = false;
  // Set by a merge whose image came out equal to the stored one.
  bool imageUnchanged_ = false;
};

template <class T>
void SaveKitWriter::WriteAny(const T& value, const std::string& tag) {
  constexpr SaveKitCode kind = SaveKitKindOf<T>::value;
  if constexpr (kind == SaveKitCode::Single) {
    Write(value, tag);
  } else if constexpr (kind == SaveKitCode::Array) {
    if constexpr (SaveKitIs2D<T>::value)
      Write2DArray(value, tag);
    else if constexpr (SaveKitIs3D<T>::value)
      Write3DArray(value, tag);
    else
      WriteArray(value, tag);
  } else if constexpr (kind == SaveKitCode::Dictionary) {
    WriteDictionary(value, tag);
  } else if constexpr (kind == SaveKitCode::List) {
    WriteList(value, tag);
  } else if constexpr (kind == SaveKitCode::HashSet) {
    WriteHashSet(value, tag);
  } else if constexpr (kind == SaveKitCode::Queue) {
    WriteQueue(value, tag);
  } else {
    WriteStack(value, tag);
  }
}

}  // namespace trackway
