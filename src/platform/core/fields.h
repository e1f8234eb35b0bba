#pragma once
// The one declaration of a component's data fields, used both to read scene and prefab data and to write a
// live object's fields when it is cloned:
//   void Reflect(Fields& f) override { Super::Reflect(f); f("StartPosition", StartPosition); f("Spline",
//   Spline); }
// Field types: bool, integers, floats, enums, strings, the math types, colours, curves, gradients, vectors
// and arrays of field types, optional values (null is none), Ref<T> to objects and components, and structs
// that have their own Reflect(Fields&).
#include <array>
#include <cstring>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/core/json_fwd.h"
#include "platform/core/object.h"
#include "platform/math/animation_curve.h"
#include "platform/math/color.h"
#include "platform/math/gradient.h"
#include "platform/math/quaternion.h"
#include "platform/math/rect.h"
#include "platform/math/vector2.h"
#include "platform/math/vector3.h"
#include "platform/math/vector4.h"

namespace trackway {

// Malformed content: the message names what was wrong; loaders add the file and object.
class ContentError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Turns reference data into objects and objects into reference data.
class ReferenceResolver {
 public:
  virtual ~ReferenceResolver() = default;
  // {"ref": id, "type": "Name"?, "index": n?} or {"resource": "path"}; throws ContentError when it names
  // nothing. expectedType is the type name of the field's target (used to pick the asset loader).
  virtual Object* Resolve(const Json& ref, const char* expectedType) = 0;
  virtual Json Write(const Object* object) = 0;
};

class Fields;

template <class T, class Enable = void>
struct FieldCodec;

template <class T>
concept Reflectable = requires(T& t, Fields& f) {
  t.Reflect(f);
};

class Fields {
 public:
  static Fields Reader(const Json& in, ReferenceResolver* resolver) { return Fields(&in, nullptr, resolver); }
  static Fields Writer(Json& out, ReferenceResolver* resolver) { return Fields(nullptr, &out, resolver); }

  // Finds one field by name: Reflect a component through it, then found<T>() is that field when it has the
  // type T (null otherwise). Neither reads nor writes.
  static Fields Finder(const char* name) {
    Fields f(nullptr, nullptr, nullptr);
    f.findName_ = name;
    return f;
  }
  template <class T>
  T* found() const {
    return foundType_ && *foundType_ == typeid(T) ? static_cast<T*>(found_) : nullptr;
  }

  bool reading() const { return in_ != nullptr; }
  bool writing() const { return out_ != nullptr; }
  ReferenceResolver* resolver() const { return resolver_; }
  // Names of the fields read so far (readers report data keys that no field took).
  const std::vector<std::string>& seen() const { return seen_; }

  template <class T>
  Fields& operator()(const char* name, T& value) {
    if (in_) {
      seen_.emplace_back(name);
      auto it = in_->find(name);
      if (it == in_->end()) return *this;
      try {
        FieldCodec<T>::Read(*it, value, *this);
      } catch (const ContentError& e) {
        throw ContentError(std::string("field \"") + name + "\": " + e.what());
      } catch (const Json::exception& e) {
        throw ContentError(std::string("field \"") + name + "\": " + e.what());
      }
    } else if (out_) {
      (*out_)[name] = FieldCodec<T>::Write(value, *this);
    } else if (findName_ && !found_ && std::strcmp(findName_, name) == 0) {
      found_ = &value;
      foundType_ = &typeid(T);
    }
    return *this;
  }

 private:
  Fields(const Json* in, Json* out, ReferenceResolver* r) : in_(in), out_(out), resolver_(r) {}
  const Json* in_;
  Json* out_;
  ReferenceResolver* resolver_;
  std::vector<std::string> seen_;
  const char* findName_ = nullptr;
  void* found_ = nullptr;
  const std::type_info* foundType_ = nullptr;
};

namespace fields_detail {
// The start of a value's JSON text, for error messages: at most `limit` characters, and never a walk down a
// deeply nested value.
std::string ShortText(const Json& j, size_t limit = 60);
// An object id: a whole number in the 64-bit range (a larger one is an error naming it, not a wrapped one).
long long ReadId(const Json& j, const std::string& what);
[[noreturn]] void Fail(const std::string& expected, const Json& got);
float ReadFloat(const Json& j);
double ReadDouble(const Json& j);
long long ReadInteger(const Json& j, long long lo, long long hi);
void ReadFloats(const Json& j, float* out, size_t n, const char* what);
Json WriteFloats(const float* v, size_t n);
Object* ResolveRef(const Json& j, Fields& f, const char* expectedType);
Json WriteRef(const Object* o, Fields& f);
// Finds the object, or a component of it, that is a T.
template <class T>
T* CastRef(Object* o);
}  // namespace fields_detail

template <>
struct FieldCodec<bool> {
  static void Read(const Json& j, bool& v, Fields&) {
    if (j.is_boolean())
      v = j.get<bool>();
    else if (j.is_number_integer() && (j.get<long long>() == 0 || j.get<long long>() == 1))
      v = j.get<long long>() != 0;
    else
      fields_detail::Fail("a bool", j);
  }
  static Json Write(const bool& v, Fields&) { return v; }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
  static void Read(const Json& j, T& v, Fields&) {
    long long lo = static_cast<long long>(std::numeric_limits<T>::min());
    long long hi =
        std::numeric_limits<T>::max() > static_cast<unsigned long long>(std::numeric_limits<long long>::max())
            ? std::numeric_limits<long long>::max()
            : static_cast<long long>(std::numeric_limits<T>::max());
    v = static_cast<T>(fields_detail::ReadInteger(j, lo, hi));
  }
  static Json Write(const T& v, Fields&) { return v; }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_enum_v<T>>> {
  static void Read(const Json& j, T& v, Fields&) {
    using U = std::underlying_type_t<T>;
    v = static_cast<T>(
        fields_detail::ReadInteger(j, std::numeric_limits<U>::min(), std::numeric_limits<U>::max()));
  }
  static Json Write(const T& v, Fields&) { return static_cast<long long>(v); }
};

template <>
struct FieldCodec<float> {
  static void Read(const Json& j, float& v, Fields&) { v = fields_detail::ReadFloat(j); }
  static Json Write(const float& v, Fields&) { return v; }
};
template <>
struct FieldCodec<double> {
  static void Read(const Json& j, double& v, Fields&) { v = fields_detail::ReadDouble(j); }
  static Json Write(const double& v, Fields&) { return v; }
};
template <>
struct FieldCodec<std::string> {
  static void Read(const Json& j, std::string& v, Fields&) {
    if (!j.is_string()) fields_detail::Fail("a string", j);
    v = j.get<std::string>();
  }
  static Json Write(const std::string& v, Fields&) { return v; }
};

template <>
struct FieldCodec<Vector2> {
  static void Read(const Json& j, Vector2& v, Fields&) { fields_detail::ReadFloats(j, &v.x, 2, "[x, y]"); }
  static Json Write(const Vector2& v, Fields&) { return fields_detail::WriteFloats(&v.x, 2); }
};
template <>
struct FieldCodec<Vector3> {
  static void Read(const Json& j, Vector3& v, Fields&) { fields_detail::ReadFloats(j, &v.x, 3, "[x, y, z]"); }
  static Json Write(const Vector3& v, Fields&) { return fields_detail::WriteFloats(&v.x, 3); }
};
template <>
struct FieldCodec<Vector4> {
  static void Read(const Json& j, Vector4& v, Fields&) {
    fields_detail::ReadFloats(j, &v.x, 4, "[x, y, z, w]");
  }
  static Json Write(const Vector4& v, Fields&) { return fields_detail::WriteFloats(&v.x, 4); }
};
// Rotations in data are Euler angles in degrees [x, y, z], or a quaternion [x, y, z, w].
template <>
struct FieldCodec<Quaternion> {
  static void Read(const Json& j, Quaternion& v, Fields& f);
  static Json Write(const Quaternion& v, Fields&) { return fields_detail::WriteFloats(&v.x, 4); }
};
// Colours are [r, g, b] or [r, g, b, a] in 0..1, or "#RRGGBB" / "#RRGGBBAA".
template <>
struct FieldCodec<Color> {
  static void Read(const Json& j, Color& v, Fields& f);
  static Json Write(const Color& v, Fields&) { return fields_detail::WriteFloats(&v.r, 4); }
};
template <>
struct FieldCodec<Rect> {
  static void Read(const Json& j, Rect& v, Fields&);
  static Json Write(const Rect& v, Fields&);
};
// {"keys": [[time, value, inTangent, outTangent], ...], "preWrapMode": 1, "postWrapMode": 1}
template <>
struct FieldCodec<AnimationCurve> {
  static void Read(const Json& j, AnimationCurve& v, Fields&);
  static Json Write(const AnimationCurve& v, Fields&);
};
// {"colorKeys": [[r, g, b, time], ...], "alphaKeys": [[alpha, time], ...], "mode": 0}
template <>
struct FieldCodec<Gradient> {
  static void Read(const Json& j, Gradient& v, Fields&);
  static Json Write(const Gradient& v, Fields&);
};

template <class T>
struct FieldCodec<std::vector<T>> {
  static void Read(const Json& j, std::vector<T>& v, Fields& f) {
    if (!j.is_array()) fields_detail::Fail("a list", j);
    std::vector<T> out(j.size());
    for (size_t i = 0; i < j.size(); ++i) {
      try {
        FieldCodec<T>::Read(j[i], out[i], f);
      } catch (const ContentError& e) {
        throw ContentError("element " + std::to_string(i) + ": " + e.what());
      }
    }
    v = std::move(out);
  }
  static Json Write(const std::vector<T>& v, Fields& f) {
    Json out = Json::array();
    for (const auto& e : v) out.push_back(FieldCodec<T>::Write(const_cast<T&>(e), f));
    return out;
  }
};

// A value or none: null (or an absent key) is none.
template <class T>
struct FieldCodec<std::optional<T>> {
  static void Read(const Json& j, std::optional<T>& v, Fields& f) {
    if (j.is_null()) {
      v.reset();
      return;
    }
    T out{};
    FieldCodec<T>::Read(j, out, f);
    v = std::move(out);
  }
  static Json Write(const std::optional<T>& v, Fields& f) {
    return v ? FieldCodec<T>::Write(const_cast<T&>(*v), f) : Json();
  }
};

template <class T, size_t N>
struct FieldCodec<std::array<T, N>> {
  static void Read(const Json& j, std::array<T, N>& v, Fields& f) {
    if (!j.is_array() || j.size() != N) fields_detail::Fail("a list of " + std::to_string(N), j);
    for (size_t i = 0; i < N; ++i) FieldCodec<T>::Read(j[i], v[i], f);
  }
  static Json Write(const std::array<T, N>& v, Fields& f) {
    Json out = Json::array();
    for (const auto& e : v) out.push_back(FieldCodec<T>::Write(const_cast<T&>(e), f));
    return out;
  }
};

template <class T>
struct FieldCodec<Ref<T>> {
  static void Read(const Json& j, Ref<T>& v, Fields& f) {
    if (j.is_null()) {
      v = nullptr;
      return;
    }
    Object* o = fields_detail::ResolveRef(j, f, T::kTypeName);
    T* t = fields_detail::CastRef<T>(o);
    if (o && !t) throw ContentError("reference " + fields_detail::ShortText(j) + " is not a " + T::kTypeName);
    v = t;
  }
  static Json Write(const Ref<T>& v, Fields& f) { return fields_detail::WriteRef(v.get(), f); }
};

// Plain serialisable structs: an object of their own fields.
template <Reflectable T>
struct FieldCodec<T, std::enable_if_t<!std::is_base_of_v<Object, T>>> {
  static void Read(const Json& j, T& v, Fields& f) {
    if (!j.is_object()) fields_detail::Fail("an object", j);
    Fields inner = Fields::Reader(j, f.resolver());
    v.Reflect(inner);
  }
  static Json Write(const T& v, Fields& f) {
    Json out = Json::object();
    Fields inner = Fields::Writer(out, f.resolver());
    const_cast<T&>(v).Reflect(inner);
    return out;
  }
};

}  // namespace trackway

#include "platform/core/game_object.h"

namespace trackway::fields_detail {
template <class T>
T* CastRef(Object* o) {
  if (!o) return nullptr;
  if (T* t = dynamic_cast<T*>(o)) return t;
  if constexpr (std::is_base_of_v<Component, T>) {
    if (auto* go = dynamic_cast<GameObject*>(o)) return go->GetComponent<T>();
  }
  if constexpr (std::is_same_v<T, GameObject>) {
    if (auto* c = dynamic_cast<Component*>(o)) return c->gameObject();
  }
  return nullptr;
}
}  // namespace trackway::fields_detail
