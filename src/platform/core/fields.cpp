/*
 * Converts between JSON and the engine's value types: numbers, rotations, colours, rectangles,
 * curves and gradients. The codecs build on shared helpers that check kind and range, and a bad
 * value ends in a ContentError quoting a shortened form of what was found. Curves and gradients
 * are assembled in a local and assigned last, so a refused value leaves the target as it was.
 * Object references are handed to the resolver carried by Fields.
 */
#include "platform/core/fields.h"

#include <cmath>
#include <limits>

namespace trackway::fields_detail {

namespace {
// Appends at most `room` characters of the value's JSON text; deeper than a few levels only "...".
void AppendShort(const Json& j, std::string& out, size_t room, int depth) {
  // room limits the total length of out, not this call's share. It is checked before a value is
  // added, so one long string can overshoot it; ShortText makes the final cut.
  if (out.size() >= room) return;
  if (j.is_array() || j.is_object()) {
    // Four levels are opened and the fifth is abbreviated: [[[[[1]]]]] becomes [[[[[...]]]]].
    if (depth >= 4) {
      out += j.is_array() ? "[...]" : "{...}";
      return;
    }
    out += j.is_array() ? '[' : '{';
    bool first = true;
    for (auto it = j.begin(); it != j.end() && out.size() < room; ++it) {
      if (!first) out += ',';
      first = false;
      // The key goes through dump to get its quotes and escapes.
      if (j.is_object()) out += Json(it.key()).dump() + ':';
      AppendShort(*it, out, room, depth + 1);
    }
    out += j.is_array() ? ']' : '}';
    return;
  }
  out += j.dump();
}
}  // namespace

std::string ShortText(const Json& j, size_t limit) {
  std::string text;
  AppendShort(j, text, limit, 0);
  // The dots count towards the limit: at limit 10, a text of 15 characters keeps 7 and gains
  // "...". A limit of 3 or less leaves only the dots.
  if (text.size() > limit) text = text.substr(0, limit > 3 ? limit - 3 : 0) + "...";
  return text;
}

long long ReadId(const Json& j, const std::string& what) {
  // Tested first because unsigned values also pass is_number_integer, and one above the signed
  // maximum would wrap to a negative id.
  if (j.is_number_unsigned() &&
      j.get<unsigned long long>() > static_cast<unsigned long long>(std::numeric_limits<long long>::max()))
    throw ContentError(what + " " + ShortText(j) + " is beyond the 64-bit range of ids");
  if (!j.is_number_integer()) {
    // Any float is refused here, even 5.0, whereas ReadInteger accepts whole floats.
    if (j.is_number())
      throw ContentError(what + " " + ShortText(j) + " is not a whole number in the 64-bit range");
    throw ContentError(what + " must be an integer, got " + ShortText(j));
  }
  return j.get<long long>();
}

// Always throws; callers rely on this and carry on without a return after it.
void Fail(const std::string& expected, const Json& got) {
  throw ContentError("expected " + expected + ", got " + ShortText(got));
}

double ReadDouble(const Json& j) {
  if (!j.is_number()) Fail("a number", j);
  return j.get<double>();
}

float ReadFloat(const Json& j) {
  double d = ReadDouble(j);
  // The bound is the largest finite float. Converting a finite double beyond the range of float is
  // undefined, so it is refused before the cast.
  if (std::isfinite(d) && std::fabs(d) > 3.4028234663852886e38) Fail("a float in range", j);
  return static_cast<float>(d);
}

// Accepts whole numbers in any JSON number form: 3 and 3.0 both give 3, while 3.5 fails. Both
// bounds are inclusive.
long long ReadInteger(const Json& j, long long lo, long long hi) {
  long long v = 0;
  if (j.is_number_unsigned()) {
    auto u = j.get<unsigned long long>();
    // Compared while still unsigned, since a value above the signed maximum would turn negative in
    // the cast.
    if (u > static_cast<unsigned long long>(hi)) Fail("an integer in range", j);
    v = static_cast<long long>(u);
  } else if (j.is_number_integer()) {
    v = j.get<long long>();
  } else if (j.is_number_float()) {
    double d = j.get<double>();
    // The limits lie just inside the 64-bit range of about 9.22e18, so the cast below is defined.
    if (!std::isfinite(d) || d != std::floor(d) || d < -9.2e18 || d > 9.2e18) Fail("an integer", j);
    v = static_cast<long long>(d);
  } else {
    Fail("an integer", j);
  }
  if (v < lo || v > hi) Fail("an integer in range", j);
  return v;
}

// Takes a list of exactly n numbers or, for up to four, an object with x, y, z, w. Missing members
// become 0, so {"y": 2} read as three gives 0, 2, 0.
void ReadFloats(const Json& j, float* out, size_t n, const char* what) {
  if (j.is_array() && j.size() == n) {
    for (size_t i = 0; i < n; ++i) out[i] = ReadFloat(j[i]);
    return;
  }
  static const char* names[] = {"x", "y", "z", "w"};
  if (j.is_object() && n <= 4) {
    for (size_t i = 0; i < n; ++i) {
      auto it = j.find(names[i]);
      out[i] = it == j.end() ? 0.0f : ReadFloat(*it);
    }
    return;
  }
  Fail(what, j);
}

Json WriteFloats(const float* v, size_t n) {
  Json out = Json::array();
  for (size_t i = 0; i < n; ++i) out.push_back(v[i]);
  return out;
}

Object* ResolveRef(const Json& j, Fields& f, const char* expectedType) {
  // Reading without a resolver is an error, while WriteRef answers the same situation with null.
  if (!f.resolver()) throw ContentError("references cannot be read here");
  return f.resolver()->Resolve(j, expectedType);
}

Json WriteRef(const Object* o, Fields& f) {
  if (!o) return nullptr;
  if (!f.resolver()) return nullptr;
  return f.resolver()->Write(o);
}

}  // namespace trackway::fields_detail

namespace trackway {

using namespace fields_detail;

void FieldCodec<Quaternion>::Read(const Json& j, Quaternion& v, Fields&) {
  // The length picks the meaning: three numbers are Euler angles, four are a quaternion.
  if (j.is_array() && j.size() == 3) {
    float e[3];
    ReadFloats(j, e, 3, "[x, y, z]");
    v = Quaternion::Euler(e[0], e[1], e[2]);
  } else if (j.is_array() && j.size() == 4) {
    // Fills all four components through the address of x, which needs x, y, z and w to lie next to
    // each other in that order.
    ReadFloats(j, &v.x, 4, "[x, y, z, w]");
    // Compares the squared length, so anything shorter than about 1e-6 is refused before
    // normalizing would divide by it.
    if (v.x * v.x + v.y * v.y + v.z * v.z + v.w * v.w < 1e-12f) Fail("a non-zero quaternion", j);
    v = v.normalized();
  } else {
    Fail("Euler angles [x, y, z] or a quaternion [x, y, z, w]", j);
  }
}

namespace {
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}
}  // namespace

void FieldCodec<Color>::Read(const Json& j, Color& v, Fields&) {
  if (j.is_string()) {
    std::string s = j.get<std::string>();
    if ((s.size() == 7 || s.size() == 9) && s[0] == '#') {
      // Alpha starts at 1 and keeps that value for the six-digit form.
      float c[4] = {0, 0, 0, 1};
      bool ok = true;
      // Each step reads one pair of digits after the '#': "#FF8000" gives 255, 128 and 0, stored
      // as 1, about 0.502 and 0.
      for (size_t i = 0; i + 1 < s.size(); i += 2) {
        int hi = HexDigit(s[i + 1]), lo = i + 2 < s.size() ? HexDigit(s[i + 2]) : -1;
        if (hi < 0 || lo < 0)
          ok = false;
        else
          c[i / 2] = static_cast<float>(hi * 16 + lo) / 255.0f;
      }
      if (ok) {
        v = Color(c[0], c[1], c[2], c[3]);
        return;
      }
    }
    Fail("a colour", j);
  }
  // Numbers in a list are used as they are, without the division by 255 applied to hex digits.
  if (j.is_array() && j.size() == 3) {
    float c[3];
    ReadFloats(j, c, 3, "[r, g, b]");
    v = Color(c[0], c[1], c[2], 1.0f);
    return;
  }
  if (j.is_array() && j.size() == 4) {
    float c[4];
    ReadFloats(j, c, 4, "[r, g, b, a]");
    v = Color(c[0], c[1], c[2], c[3]);
    return;
  }
  Fail("a colour [r, g, b, a]", j);
}

void FieldCodec<Rect>::Read(const Json& j, Rect& v, Fields&) {
  float r[4];
  ReadFloats(j, r, 4, "[x, y, width, height]");
  v = Rect(r[0], r[1], r[2], r[3]);
}

Json FieldCodec<Rect>::Write(const Rect& v, Fields&) { return Json::array({v.x, v.y, v.width, v.height}); }

void FieldCodec<AnimationCurve>::Read(const Json& j, AnimationCurve& v, Fields&) {
  if (!j.is_object()) Fail("a curve {\"keys\": [[time, value, inTangent, outTangent], ...]}", j);
  AnimationCurve curve;
  if (auto it = j.find("keys"); it != j.end()) {
    if (!it->is_array()) Fail("a list of keys", *it);
    for (const auto& k : *it) {
      // A key of two numbers keeps the default tangents of Keyframe; three numbers are refused
      // because the second tangent would be missing.
      if (!k.is_array() || (k.size() != 2 && k.size() != 4))
        Fail("a key [time, value, inTangent, outTangent]", k);
      Keyframe key;
      key.time = ReadFloat(k[0]);
      key.value = ReadFloat(k[1]);
      if (k.size() == 4) {
        key.inTangent = ReadFloat(k[2]);
        key.outTangent = ReadFloat(k[3]);
      }
      curve.AddKey(key);
    }
  }
  // Without this member the curve keeps its default wrap mode.
  if (auto it = j.find("preWrapMode"); it != j.end())
    curve.preWrapMode = static_cast<WrapMode>(ReadInteger(*it, 0, 8));
  if (auto it = j.find("postWrapMode"); it != j.end())
    curve.postWrapMode = static_cast<WrapMode>(ReadInteger(*it, 0, 8));
  v = std::move(curve);
}

Json FieldCodec<AnimationCurve>::Write(const AnimationCurve& v, Fields&) {
  Json keys = Json::array();
  // Writes the four-number form, so the tangents survive being read back.
  for (const auto& k : v.keys) keys.push_back(Json::array({k.time, k.value, k.inTangent, k.outTangent}));
  return Json{{"keys", keys},
              {"preWrapMode", static_cast<int>(v.preWrapMode)},
              {"postWrapMode", static_cast<int>(v.postWrapMode)}};
}

void FieldCodec<Gradient>::Read(const Json& j, Gradient& v, Fields&) {
  if (!j.is_object()) Fail("a gradient {\"colorKeys\": ..., \"alphaKeys\": ...}", j);
  std::vector<GradientColorKey> colors;
  std::vector<GradientAlphaKey> alphas;
  if (auto it = j.find("colorKeys"); it != j.end()) {
    if (!it->is_array()) Fail("a list of colour keys", *it);
    for (const auto& k : *it) {
      float c[4];
      ReadFloats(k, c, 4, "[r, g, b, time]");
      // The fourth number is the key's time, not an alpha; opacity comes from the alpha keys
      // alone.
      colors.push_back(GradientColorKey{Color(c[0], c[1], c[2], 1.0f), c[3]});
    }
  }
  if (auto it = j.find("alphaKeys"); it != j.end()) {
    if (!it->is_array()) Fail("a list of alpha keys", *it);
    for (const auto& k : *it) {
      float a[2];
      ReadFloats(k, a, 2, "[alpha, time]");
      alphas.push_back(GradientAlphaKey{a[0], a[1]});
    }
  }
  Gradient g;
  // With no keys at all the default gradient stays. If only one list is given, the other gets a
  // single key at time 0: white, or alpha 1.
  if (!colors.empty() || !alphas.empty()) {
    if (colors.empty()) colors.push_back(GradientColorKey{Color::white(), 0.0f});
    if (alphas.empty()) alphas.push_back(GradientAlphaKey{1.0f, 0.0f});
    g.SetKeys(colors, alphas);
  }
  if (auto it = j.find("mode"); it != j.end()) g.mode = static_cast<GradientMode>(ReadInteger(*it, 0, 1));
  v = std::move(g);
}

Json FieldCodec<Gradient>::Write(const Gradient& v, Fields&) {
  Json colors = Json::array(), alphas = Json::array();
  // The colour's own alpha is left out, since Read sets it to 1.
  for (const auto& k : v.colorKeys) colors.push_back(Json::array({k.color.r, k.color.g, k.color.b, k.time}));
  for (const auto& k : v.alphaKeys) alphas.push_back(Json::array({k.alpha, k.time}));
  return Json{{"colorKeys", colors}, {"alphaKeys", alphas}, {"mode", static_cast<int>(v.mode)}};
}

}  // namespace trackway
