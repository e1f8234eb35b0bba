#pragma once
// The optional content of a track segment or obstacle group, re-drawn each time it is shown: objects that
// appear with a chance, pairs of which one shows, and track objects that are reset and appear with a chance.
#include <vector>

#include "flow/run/track_object.h"
#include "platform/core/game_object.h"
#include "platform/math/random.h"

namespace trackway {

class Fields;

struct ChanceObject {
  Ref<GameObject> Target;
  float Chance = 0.5f;

  void Reflect(Fields& f);
};

struct ObjectPair {
  Ref<GameObject> First;
  Ref<GameObject> Second;

  void Reflect(Fields& f);
};

namespace variant_draws {
// Each target active when a draw of 0..1 is at most its chance.
void ShowByChance(const std::vector<ChanceObject>& objects);
// For each pair one integer draw of 0 or 1: 1 shows the first and hides the second, 0 the reverse.
void ShowOneOfEachPair(const std::vector<ObjectPair>& pairs);
// Each set track object reset (keeping nothing), then active when the chance is at least a draw of 0..1.
template <class T>
void ResetAndShowByChance(const std::vector<Ref<T>>& objects, float chance) {
  for (const Ref<T>& o : objects) {
    if (!o) continue;
    o->ResetState(false);
    o->gameObject()->SetActive(chance >= Random::Range(0.0f, 1.0f));
  }
}
// Each set track object reset with the flag.
template <class T>
void Reset(const std::vector<Ref<T>>& objects, bool keepProgress) {
  for (const Ref<T>& o : objects)
    if (o) o->ResetState(keepProgress);
}
// Refs to every component of the type in the object and its children (inactive ones when asked).
template <class T>
std::vector<Ref<T>> Collect(const Component& from, bool includeInactive) {
  std::vector<Ref<T>> out;
  for (T* c : from.template GetComponentsInChildren<T>(includeInactive)) out.push_back(c);
  return out;
}
}  // namespace variant_draws

}  // namespace trackway
