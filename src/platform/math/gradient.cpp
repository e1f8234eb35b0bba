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

}  // namespace

void Gradient::SetKeys(std::vector<GradientColorKey> colors, std::vector<GradientAlphaKey> alphas) {
  colorKeys = Normalised(std::move(colors));
  alphaKeys = Normalised(std::move(alphas));
}

bool Gradient::InKeyForm() const { return IsNormalised(colorKeys) && IsNormalised(alphaKeys); }

Color Gradient::Evaluate(float t) const {
  const bool colorsReady = IsNormalised(colorKeys), alphasReady = IsNormalised(alphaKeys);
  if (colorsReady && alphasReady) return EvaluateInKeyForm(t);
  // Keys assigned out of SetKeys' form are read through a normalised copy.
  if (std::isnan(t)) t = 0.0f;
  return gradient_detail::EvaluateKeys(colorsReady ? colorKeys : Normalised(colorKeys),
                                       alphasReady ? alphaKeys : Normalised(alphaKeys), mode,
                                       Mathf::Clamp01(t));
}

}  // namespace trackway
