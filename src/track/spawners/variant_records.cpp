/*
 * Makes the random choices for optional content, with a fresh draw for each entry.
 */
#include "track/spawners/variant_records.h"

#include "platform/core/fields.h"
#include "platform/math/random.h"

namespace trackway {

void ChanceObject::Reflect(Fields& f) {
  f("Target", Target);
  f("Chance", Chance);
}

void ObjectPair::Reflect(Fields& f) {
  f("First", First);
  f("Second", Second);
}

namespace variant_draws {

void ShowByChance(const std::vector<ChanceObject>& objects) {
  for (const ChanceObject& o : objects) {
    // Drawn before the target is checked, so an entry without a target still uses up a draw.
    const bool shown = Random::Range(0.0f, 1.0f) <= o.Chance;
    if (o.Target) o.Target->SetActive(shown);
  }
}

void ShowOneOfEachPair(const std::vector<ObjectPair>& pairs) {
  for (const ObjectPair& p : pairs) {
    // The upper bound 2 is excluded, so both outcomes are equally likely.
    const bool first = Random::Range(0, 2) == 1;
    if (p.First) p.First->SetActive(first);
    if (p.Second) p.Second->SetActive(!first);
  }
}

}  // namespace variant_draws

}  // namespace trackway
