#include "platform/math/gradient.h"

#include <algorithm>
#include <cmath>

namespace trackway {

namespace {

template <typename Key>
std::vector<Key> Normalised(std::vector<Key> keys) {
  if (keys.size() > static_cast<std::size_t>(Gradient::kMaxKeys)) keys.resize(Gradient::kMaxKeys);
  for (Key& k : keys) k.time = std::isnan(k.time) ? 0.0f : Mathf::Clamp01(k.time);
  std::stable_sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) { return a.time < b.time; });
  return keys;
}

// Whether the keys are in SetKeys' form: at most kMaxKeys, times in [0, 1] and in order. Evaluated for every
// call of Evaluate, so the conditions are combined without a branch per key.
template <typename Key>
bool IsNormalised(const std::vector<Key>& keys) {
  const std::size_t n = keys.size();
  if (n > static_cast<std::size_t>(Gradient::kMaxKeys)) return false;
  const Key* k = keys.data();
  bool ok = true;
  float previous = 0.0f;
  for (std::size_t i = 0; i < n; ++i) {
    const float t = k[i].time;
    ok &= (t >= previous) & (t <= 1.0f);
    previous = t;
  }
  return ok;
}

// Evaluates sorted keys: returns (index a, index b, fraction) so the value is lerp(key[a], key[b], f). Inside
// the keys the segment is found by counting the inner keys before t, without a branch per key: t falls at a
// random place for each particle of a system, which a search loop's exit branch cannot predict.
template <typename Key>
void Locate(const Key* keys, std::size_t n, float t, GradientMode mode, std::size_t& a, std::size_t& b,
            float& f) {
  f = 0.0f;
  if (t <= keys[0].time) {
    a = b = 0;
    return;
  }
  if (t >= keys[n - 1].time) {
    a = b = n - 1;
    return;
  }
  // The keys are in order, so those before t are a prefix: keys[i - 1].time < t <= keys[i].time.
  std::size_t i = 1;
  for (std::size_t k = 1; k + 1 < n; ++k) i += keys[k].time < t ? 1u : 0u;
  if (mode == GradientMode::Fixed) {
    a = b = i;
    return;
  }
  a = i - 1;
  b = i;
  float span = keys[b].time - keys[a].time;
  f = span > 0.0f ? (t - keys[a].time) / span : 1.0f;
}

}  // namespace

void Gradient::SetKeys(std::vector<GradientColorKey> colors, std::vector<GradientAlphaKey> alphas) {
  colorKeys = Normalised(std::move(colors));
  alphaKeys = Normalised(std::move(alphas));
}

namespace {

// The value at t of normalised keys (what Evaluate gives once the keys are in SetKeys' form).
Color EvaluateKeys(const std::vector<GradientColorKey>& ck, const std::vector<GradientAlphaKey>& ak,
                   GradientMode mode, float t) {
  Color result = Color::white();
  if (!ck.empty()) {
    std::size_t a = 0, b = 0;
    float f = 0.0f;
    Locate(ck.data(), ck.size(), t, mode, a, b, f);
    const Color ca = ck[a].color, cb = ck[b].color;
    result.r = ca.r + (cb.r - ca.r) * f;
    result.g = ca.g + (cb.g - ca.g) * f;
    result.b = ca.b + (cb.b - ca.b) * f;
  }
  if (!ak.empty()) {
    std::size_t a = 0, b = 0;
    float f = 0.0f;
    Locate(ak.data(), ak.size(), t, mode, a, b, f);
    result.a = ak[a].alpha + (ak[b].alpha - ak[a].alpha) * f;
  } else {
    result.a = 1.0f;
  }
  return result;
}

}  // namespace

bool Gradient::InKeyForm() const { return IsNormalised(colorKeys) && IsNormalised(alphaKeys); }

Color Gradient::Evaluate(float t) const {
  const bool colorsReady = IsNormalised(colorKeys), alphasReady = IsNormalised(alphaKeys);
  if (colorsReady && alphasReady) return EvaluateInKeyForm(t);
  // Keys assigned out of SetKeys' form are read through a normalised copy.
  if (std::isnan(t)) t = 0.0f;
  return EvaluateKeys(colorsReady ? colorKeys : Normalised(colorKeys),
                      alphasReady ? alphaKeys : Normalised(alphaKeys), mode, Mathf::Clamp01(t));
}

Color Gradient::EvaluateInKeyForm(float t) const {
  if (std::isnan(t)) t = 0.0f;
  return EvaluateKeys(colorKeys, alphaKeys, mode, Mathf::Clamp01(t));
}

}  // namespace trackway
