#pragma once
// How the save storage names a C++ type: its identity (for lookups) and its full name (whose hash tags
// records). The stored formats were defined in terms of another runtime's type names, so the value types
// carry those names ("System.Int32" for int32_t); a game type names itself when it registers.
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <typeinfo>

namespace trackway {

class Decimal;
struct Vector2;
struct Vector3;
struct Vector4;
struct Quaternion;
struct Color;
struct Color32;
struct Rect;
struct Bounds;
struct Matrix4x4;
struct GradientAlphaKey;
struct GradientColorKey;
class Gradient;
struct BoneWeight;
class Texture2D;
class Mesh;
class Material;
class Transform;
class BoxCollider;
class SphereCollider;
class CapsuleCollider;
class MeshCollider;
class Sprite;
class AudioClip;

// The full type name used for hashing and messages. Specialised for every built-in stored type; other types
// fall back to their demangled C++ name, and a serialiser may always be given an explicit name.
template <class T>
struct SaveKitTypeName {
  static std::string Get();
};

std::string SaveKitDemangle(const std::type_info& info);

template <class T>
std::string SaveKitTypeName<T>::Get() {
  return SaveKitDemangle(typeid(T));
}

#define TRACKWAY_SAVEKIT_TYPE_NAME(Type, Name) \
  template <>                                  \
  struct SaveKitTypeName<Type> {               \
    static std::string Get() { return Name; }  \
  };

TRACKWAY_SAVEKIT_TYPE_NAME(bool, "System.Boolean")
TRACKWAY_SAVEKIT_TYPE_NAME(uint8_t, "System.Byte")
TRACKWAY_SAVEKIT_TYPE_NAME(int8_t, "System.SByte")
TRACKWAY_SAVEKIT_TYPE_NAME(char16_t, "System.Char")
TRACKWAY_SAVEKIT_TYPE_NAME(int16_t, "System.Int16")
TRACKWAY_SAVEKIT_TYPE_NAME(uint16_t, "System.UInt16")
TRACKWAY_SAVEKIT_TYPE_NAME(int32_t, "System.Int32")
TRACKWAY_SAVEKIT_TYPE_NAME(uint32_t, "System.UInt32")
TRACKWAY_SAVEKIT_TYPE_NAME(int64_t, "System.Int64")
TRACKWAY_SAVEKIT_TYPE_NAME(uint64_t, "System.UInt64")
TRACKWAY_SAVEKIT_TYPE_NAME(float, "System.Single")
TRACKWAY_SAVEKIT_TYPE_NAME(double, "System.Double")
TRACKWAY_SAVEKIT_TYPE_NAME(Decimal, "System.Decimal")
TRACKWAY_SAVEKIT_TYPE_NAME(std::string, "System.String")
TRACKWAY_SAVEKIT_TYPE_NAME(Vector2, "UnityEngine.Vector2")
TRACKWAY_SAVEKIT_TYPE_NAME(Vector3, "UnityEngine.Vector3")
TRACKWAY_SAVEKIT_TYPE_NAME(Vector4, "UnityEngine.Vector4")
TRACKWAY_SAVEKIT_TYPE_NAME(Quaternion, "UnityEngine.Quaternion")
TRACKWAY_SAVEKIT_TYPE_NAME(Color, "UnityEngine.Color")
TRACKWAY_SAVEKIT_TYPE_NAME(Color32, "UnityEngine.Color32")
TRACKWAY_SAVEKIT_TYPE_NAME(Rect, "UnityEngine.Rect")
TRACKWAY_SAVEKIT_TYPE_NAME(Bounds, "UnityEngine.Bounds")
TRACKWAY_SAVEKIT_TYPE_NAME(Matrix4x4, "UnityEngine.Matrix4x4")
TRACKWAY_SAVEKIT_TYPE_NAME(GradientAlphaKey, "UnityEngine.GradientAlphaKey")
TRACKWAY_SAVEKIT_TYPE_NAME(GradientColorKey, "UnityEngine.GradientColorKey")
TRACKWAY_SAVEKIT_TYPE_NAME(Gradient, "UnityEngine.Gradient")
TRACKWAY_SAVEKIT_TYPE_NAME(BoneWeight, "UnityEngine.BoneWeight")
TRACKWAY_SAVEKIT_TYPE_NAME(Texture2D, "UnityEngine.Texture2D")
TRACKWAY_SAVEKIT_TYPE_NAME(Mesh, "UnityEngine.Mesh")
TRACKWAY_SAVEKIT_TYPE_NAME(Material, "UnityEngine.Material")
TRACKWAY_SAVEKIT_TYPE_NAME(Transform, "UnityEngine.Transform")
TRACKWAY_SAVEKIT_TYPE_NAME(BoxCollider, "UnityEngine.BoxCollider")
TRACKWAY_SAVEKIT_TYPE_NAME(SphereCollider, "UnityEngine.SphereCollider")
TRACKWAY_SAVEKIT_TYPE_NAME(CapsuleCollider, "UnityEngine.CapsuleCollider")
TRACKWAY_SAVEKIT_TYPE_NAME(MeshCollider, "UnityEngine.MeshCollider")
TRACKWAY_SAVEKIT_TYPE_NAME(Sprite, "UnityEngine.Sprite")
TRACKWAY_SAVEKIT_TYPE_NAME(AudioClip, "UnityEngine.AudioClip")

// Engine objects are handled through pointers and shared pointers; the stored type is the object's class, so
// a `Mesh*`, a `const Mesh*` and a `std::shared_ptr<Mesh>` all find the Mesh serialiser.
template <class T>
struct SaveKitStoredType {
  using type = T;
};
template <class T>
struct SaveKitStoredType<T*> {
  using type = std::remove_const_t<T>;
};
template <class T>
struct SaveKitStoredType<std::shared_ptr<T>> {
  using type = std::remove_const_t<T>;
};
template <class T>
using SaveKitStoredTypeT = typename SaveKitStoredType<std::remove_cv_t<T>>::type;

// The common base of enumerations: every enumeration is stored under this one type.
struct SaveKitEnum {};
TRACKWAY_SAVEKIT_TYPE_NAME(SaveKitEnum, "System.Enum")

// A run-time type: identity, full name and whether it is an enumeration.
class SaveKitType {
 public:
  SaveKitType() = default;
  SaveKitType(std::type_index index, std::string fullName, bool isEnum)
      : index_(index), fullName_(std::move(fullName)), isEnum_(isEnum) {}

  template <class T>
  static SaveKitType Of() {
    using Stored = SaveKitStoredTypeT<T>;
    return SaveKitType(typeid(Stored), SaveKitTypeName<Stored>::Get(), std::is_enum_v<Stored>);
  }
  template <class T>
  static SaveKitType Of(std::string fullName) {
    return SaveKitType(typeid(T), std::move(fullName), std::is_enum_v<T>);
  }

  std::type_index index() const { return index_; }
  const std::string& fullName() const { return fullName_; }
  bool isEnum() const { return isEnum_; }
  bool valid() const { return index_ != std::type_index(typeid(void)); }

  friend bool operator==(const SaveKitType& a, const SaveKitType& b) { return a.index_ == b.index_; }

 private:
  std::type_index index_ = typeid(void);
  std::string fullName_;
  bool isEnum_ = false;
};

}  // namespace trackway
