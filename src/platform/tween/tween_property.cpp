/*
 * Resolves a property name on a target into a getter and setter pair, and does the arithmetic on
 * the values that pass through them. The kind of target decides the lookup: fixed names on a
 * transform, shader properties on a material, reflected fields on other components. Tweener
 * resolves its properties once, when it is built, then uses TweenAdd to find relative ends and
 * TweenLerp, TweenSub and TweenOffset to work out what it writes. Numbers, vectors and colours
 * share one path through Numeric; texts are handled apart.
 */
#include "platform/tween/tween_property.h"

#include <algorithm>

#include "platform/core/component.h"
#include "platform/core/fields.h"
#include "platform/core/transform.h"
#include "platform/math/mathf.h"
#include "platform/render/material.h"

namespace trackway {

namespace {

template <class T>
TweenProperty Accessors(std::function<T()> get, std::function<void(const T&)> set) {
  return TweenProperty{[get] { return TweenValue(get()); },
                       [set](const TweenValue& v) {
                         // A value of another kind is dropped here without an error, so the
                         // property keeps what it had.
                         if (const T* t = std::get_if<T>(&v)) set(*t);
                       }};
}

TweenProperty TransformProperty(Transform* t, const std::string& name) {
  namespace p = tween_property;
  if (name == p::kPosition)
    return Accessors<Vector3>([t] { return t->position(); }, [t](const Vector3& v) { t->setPosition(v); });
  if (name == p::kLocalPosition)
    return Accessors<Vector3>([t] { return t->localPosition(); },
                              [t](const Vector3& v) { t->setLocalPosition(v); });
  if (name == p::kLocalScale)
    return Accessors<Vector3>([t] { return t->localScale(); },
                              [t](const Vector3& v) { t->setLocalScale(v); });
  // Euler angles are blended as plain numbers, so a tween from 350 to 10 turns back through 180
  // rather than on over 360.
  if (name == p::kRotation)
    return Accessors<Vector3>([t] { return t->eulerAngles(); },
                              [t](const Vector3& v) { t->setEulerAngles(v); });
  if (name == p::kLocalRotation)
    return Accessors<Vector3>([t] { return t->localEulerAngles(); },
                              [t](const Vector3& v) { t->setLocalEulerAngles(v); });
  return {};
}

TweenProperty MaterialProperty(Material* m, const std::string& name) {
  if (name == tween_property::kColor)
    return Accessors<Color>([m] { return m->color(); }, [m](const Color& c) { m->setColor(c); });
  // The name is captured by copy because the accessors outlive this call.
  if (m->HasColor(name))
    return Accessors<Color>([m, name] { return m->GetColor(name); },
                            [m, name](const Color& c) { m->SetColor(name, c); });
  if (m->HasFloat(name))
    return Accessors<float>([m, name] { return m->GetFloat(name); },
                            [m, name](const float& v) { m->SetFloat(name, v); });
  return {};
}

// Runs the component's own Reflect with a finder that looks for the name, and keeps a pointer to
// the field it found. That pointer leads into the component, so the accessors must not be used
// once the component is gone.
template <class T>
TweenProperty FieldProperty(Component* c, const std::string& name) {
  Fields finder = Fields::Finder(name.c_str());
  c->Reflect(finder);
  T* field = finder.found<T>();
  if (!field) return {};
  return Accessors<T>([field] { return *field; }, [field](const T& v) { *field = v; });
}

// Byte length of the first n characters of a UTF-8 text.
size_t CharacterBytes(const std::string& s, size_t n) {
  size_t i = 0;
  for (size_t count = 0; i < s.size() && count < n; ++count) {
    // Steps over the lead byte, then over its continuation bytes (10xxxxxx), so a cut never splits
    // a character. An n past the end gives the whole length.
    ++i;
    while (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) ++i;
  }
  return i;
}

size_t CharacterCount(const std::string& s) {
  return static_cast<size_t>(std::count_if(
      s.begin(), s.end(), [](char ch) { return (static_cast<unsigned char>(ch) & 0xC0) != 0x80; }));
}

// Counts in characters, not bytes: "abcd" toward "WXYZ" at k 0.5 shows 2 of 4 characters and gives
// "WXcd". k is clamped here, so an ease that overshoots can't ask for more characters than there
// are.
TweenValue TextLerp(const std::string& a, const std::string& b, float k) {
  const size_t total = CharacterCount(b);
  const int shown = Mathf::RoundToInt(Mathf::Clamp01(k) * static_cast<float>(total));
  const size_t n = static_cast<size_t>(std::max(shown, 0));
  std::string out = b.substr(0, CharacterBytes(b, n));
  const size_t rest = CharacterBytes(a, n);
  if (rest < a.size()) out += a.substr(rest);
  return out;
}

template <class F>
TweenValue Numeric(const TweenValue& a, const TweenValue& b, F&& f) {
  // With equal indices the std::get below can't throw.
  if (a.index() != b.index()) return a;
  return std::visit(
      [&](const auto& x) -> TweenValue {
        using T = std::decay_t<decltype(x)>;
        // Has to be decided at compile time: f multiplies or subtracts, which would not compile
        // for strings.
        if constexpr (std::is_same_v<T, std::string>) {
          return x;
        } else {
          return f(x, std::get<T>(b));
        }
      },
      a);
}

}  // namespace

TweenProperty ResolveTweenProperty(Object* target, const std::string& name) {
  if (!target) return {};
  if (auto* t = dynamic_cast<Transform*>(target)) return TransformProperty(t, name);
  if (auto* m = dynamic_cast<Material*>(target)) return MaterialProperty(m, name);
  if (auto* c = dynamic_cast<Component*>(target)) {
    // Tries one kind after another, each with its own Reflect pass; the field's declared type thus
    // decides which kind of value the tween must give.
    if (auto p = FieldProperty<float>(c, name)) return p;
    if (auto p = FieldProperty<std::string>(c, name)) return p;
    if (auto p = FieldProperty<Vector3>(c, name)) return p;
    if (auto p = FieldProperty<Color>(c, name)) return p;
  }
  return {};
}

TweenValue TweenAdd(const TweenValue& a, const TweenValue& b) {
  if (const auto* s = std::get_if<std::string>(&a)) {
    const auto* t = std::get_if<std::string>(&b);
    // Appending makes a relative text tween end at the present text followed by the given one.
    return t ? *s + *t : *s;
  }
  return Numeric(a, b, [](const auto& x, const auto& y) { return x + y; });
}

TweenValue TweenSub(const TweenValue& a, const TweenValue& b) {
  return Numeric(a, b, [](const auto& x, const auto& y) { return x - y; });
}

TweenValue TweenOffset(const TweenValue& start, const TweenValue& change, float k) {
  return Numeric(start, change, [k](const auto& x, const auto& y) { return x + y * k; });
}

TweenValue TweenLerp(const TweenValue& a, const TweenValue& b, float k) {
  if (const auto* s = std::get_if<std::string>(&a)) {
    const auto* t = std::get_if<std::string>(&b);
    return t ? TextLerp(*s, *t, k) : a;
  }
  return Numeric(a, b, [k](const auto& x, const auto& y) { return x + (y - x) * k; });
}

}  // namespace trackway
