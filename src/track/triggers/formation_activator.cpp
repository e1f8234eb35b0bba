/*
 * Places cloned riders between two spline positions and switches the whole group as the window
 * opens and closes. Awake fills Members once; later steps and resets only walk that list. Slot 0
 * holds the existing Leader and slot k the k-th clone, so a slot can be null and each loop skips
 * those. Engaged remembers which side of the window was last applied, so members are touched on a
 * change and not on each step.
 */
#include "track/triggers/formation_activator.h"

#include <fmt/format.h>

#include "platform/core/fields.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "track/scenery/fixed_step_motion.h"
#include "track/spline/spline_formation_rider.h"
#include "track/track_config.h"

namespace trackway {

void FormationActivator::Reflect(Fields& f) {
  Super::Reflect(f);
  f("Leader", Leader);
  f("Tail", Tail);
  f("Template", Template);
  f("Count", Count);
  f("ShrinkCount", ShrinkCount);
  f("Extra", Extra);
}

void FormationActivator::Awake() {
  Super::Awake();
  // Cloning comes first, while the template has not yet been switched off.
  MakeMembers();
  if (Template) {
    Template->setEnabled(false);
    Template->gameObject()->SetActive(false);
  }
  if (Tail) Tail->gameObject()->SetActive(false);
  Engaged = true;  // the first step with the window closed switches every member off
}

void FormationActivator::MakeMembers() {
  Members.clear();
  Members.emplace_back(Leader.get());
  // Without copies to make there is nothing to space out (and no step to divide by).
  if (Count <= 0 || !Template || !Leader || !Tail) return;
  Members.resize(static_cast<size_t>(Count) + 1);
  const float a = Leader->InitialPosition.value();
  const float b = Tail->InitialPosition.value();
  const float step = (a - b) / static_cast<float>(Count);
  float sum = 0.0f;
  GameObject* original = Template->gameObject();
  Transform* from = original->transform();
  // Runs from the Leader end towards Tail because sum carries the close-up of earlier copies
  // forward. With start values 100 and 20, Count 4 and ShrinkCount 2, step is 20 and copies 4 to 1
  // land at 80, 60, 45 and 35.
  for (int k = Count; k >= 1; --k) {
    GameObject* clone = Object::Instantiate(original, from->position(), from->rotation());
    clone->transform()->SetParent(from->parent());
    clone->setName(track_config::FormationMemberName(clone->name(), k));
    if (k <= ShrinkCount) {
      // Dividing by ShrinkCount + 1 keeps the factor between 0 and 1: with ShrinkCount 2, copy 2
      // gets 2/3 and copy 1 gets 1/3.
      const float h = static_cast<float>(k) / static_cast<float>(ShrinkCount + 1);
      clone->transform()->setLocalScale(clone->transform()->localScale() * h);
      sum += step * (1.0f - h) * kCloseUp;
    }
    if (auto* spin = clone->GetComponentInChildren<FixedStepTurner>(true))
      spin->Step = {0.0f, 0.0f, static_cast<float>(k) * 0.1f + 1.0f};
    auto* rider = clone->GetComponent<SplineFormationRider>();
    // A clone without a rider leaves its slot null, but its share of sum still counts.
    if (!rider) continue;
    rider->InitialPosition.setValue(sum + step * static_cast<float>(k - 1) + b);
    rider->Leader = k == 1;
    Members[static_cast<size_t>(k)] = rider;
  }
}

void FormationActivator::SetExtra(bool active) {
  if (Extra) Extra->SetActive(active);
}

void FormationActivator::FixedUpdate() {
  // Must run before the tests below, so that a change of the window takes effect in this same
  // step.
  UpdateWindow();
  if (IsActive() && !Engaged) {
    Engaged = true;
    for (const auto& m : Members) {
      if (!m) continue;
      if (!m->enabled()) m->setEnabled(true);
      m->Moving = true;
      m->gameObject()->SetActive(true);
    }
    SetExtra(true);
  } else if (!IsActive() && Engaged) {
    Engaged = false;
    for (const auto& m : Members) {
      if (!m) continue;
      m->Moving = false;
      m->gameObject()->SetActive(false);
    }
    SetExtra(false);
  }
}

void FormationActivator::ResetState(bool keepProgress) {
  Super::ResetState(keepProgress);
  for (const auto& m : Members) {
    if (!m) continue;
    // Members are rewound and hidden here directly, without waiting for a step to see the window
    // close.
    m->ResetToStart();
    m->Moving = false;
    m->gameObject()->SetActive(false);
  }
  SetExtra(false);
  if (Template) Template->setEnabled(false);
}

}  // namespace trackway
