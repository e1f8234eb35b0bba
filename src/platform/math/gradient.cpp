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

template <typename Key>
bool IsNormalised(const std::vector<Key>& keys) {
  if (keys.size() > static_cast<std::size_t>(Gradient::kMaxKeys)) return false;
  for (std::size_t i = 0; i < keys.size(); ++i) {
    if (!(keys[i].time >= 0.0f && keys[i].time <= 1.0f)) return false;
    if (i > 0 && keys[i].time < keys[i - 1].time) return false;
  }
  return true;
}

// Evaluates sorted keys: returns (index a, index b, fraction) so the value is lerp(key[a], key[b], f).
template <typename Key>
void Locate(const std::vector<Key>& keys, float t, GradientMode mode, std::size_t& a, std::size_t& b,
            float& f) {
  std::size_t n = keys.size();
  f = 0.0f;
  if (t <= keys.front().time) {
    a = b = 0;
    return;
  }
  if (t >= keys.back().time) {
    a = b = n - 1;
    return;
  }
  std::size_t i = 1;
  while (i < n && keys[i].time < t) ++i;  // keys[i - 1].time < t <= keys[i].time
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

Color Gradient::Evaluate(float t) const {
  if (std::isnan(t)) t = 0.0f;
  t = Mathf::Clamp01(t);
  Color result = Color::white();

  const std::vector<GradientColorKey>* ck = &colorKeys;
  std::vector<GradientColorKey> ckCopy;
  if (!IsNormalised(colorKeys)) {
    ckCopy = Normalised(colorKeys);
    ck = &ckCopy;
  }
  if (!ck->empty()) {
    std::size_t a = 0, b = 0;
    float f = 0.0f;
    Locate(*ck, t, mode, a, b, f);
    Color ca = (*ck)[a].color, cb = (*ck)[b].color;
    result.r = ca.r + (cb.r - ca.r) * f;
    result.g = ca.g + (cb.g - ca.g) * f;
    result.b = ca.b + (cb.b - ca.b) * f;
  }

  const std::vector<GradientAlphaKey>* ak = &alphaKeys;
  std::vector<GradientAlphaKey> akCopy;
  if (!IsNormalised(alphaKeys)) {
    akCopy = Normalised(alphaKeys);
    ak = &akCopy;
  }
  if (!ak->empty()) {
    std::size_t a = 0, b = 0;
    float f = 0.0f;
    Locate(*ak, t, mode, a, b, f);
    result.a = (*ak)[a].alpha + ((*ak)[b].alpha - (*ak)[a].alpha) * f;
  } else {
    result.a = 1.0f;
  }
  return result;
}

}  // namespace trackway
