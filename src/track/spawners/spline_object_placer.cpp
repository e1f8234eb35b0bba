/*
 * Recycles a fixed pool of obstacle groups along the spline. Awake finds the pool, the start
 * routine waits for the spline, puts the slots on their control points and hides the groups, and
 * ResetState fills the first slots. From then on FixedUpdate follows the runner with
 * CurrentSegment and a two-segment SearchWindow, and each step forward hands a list of candidates
 * to the slot ahead. InUse and Size of the groups decide which of them are candidates.
 */
#include "track/spawners/spline_object_placer.h"

#include <cmath>

#include "flow/craft/craft_controller.h"
#include "flow/run/track_runner.h"
#include "platform/core/engine.h"
#include "platform/core/fields.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/math/mathf.h"
#include "platform/math/random.h"
#include "track/spawners/placed_object_slot.h"
#include "track/spawners/random_variant_selector.h"
#include "track/spline/track_width.h"

namespace trackway {

namespace {
std::vector<RandomVariantSelector*> FreeOfClass(const std::vector<Ref<RandomVariantSelector>>& selectors,
                                                int cls) {
  std::vector<RandomVariantSelector*> out;
  for (const Ref<RandomVariantSelector>& s : selectors)
    if (s && !s->InUse && s->Size == cls) out.push_back(s.get());
  return out;
}
}  // namespace

// A distance of 3500 gives class 3; a draw of 81 or more halves it to 1 by integer division, while
// a draw of 80 leaves it at 3.
int SplineObjectPlacer::TargetClass(float totalDistance, int draw) {
  int target = std::min(kMaxClass, Mathf::FloorToInt(totalDistance / kDistancePerClass));
  if (target > 0 && draw > kHalvingDraw) target /= 2;
  return target;
}

std::vector<RandomVariantSelector*> SplineObjectPlacer::Candidates(
    const std::vector<Ref<RandomVariantSelector>>& selectors, int target) {
  std::vector<RandomVariantSelector*> out = FreeOfClass(selectors, target);
  if (target > 0) {
    // Five free groups of the class allow ceil(3.5) = 4 smaller ones, taken in pool order. No free
    // group of the class means no top-up, which leaves the list empty for the searches below.
    const int topUp = Mathf::CeilToInt(kTopUpShare * static_cast<float>(out.size()));
    int added = 0;
    for (const Ref<RandomVariantSelector>& s : selectors) {
      if (added >= topUp) break;
      if (s && !s->InUse && s->Size < target) {
        out.push_back(s.get());
        ++added;
      }
    }
  }
  // The class changes inside the call, so each search starts next to the target and ends at the
  // first class with a free group. With target 2 and only class 1 free, the upward search finds
  // nothing and the downward one succeeds at its first try.
  for (int t = target; out.empty() && t <= kMaxClass;) out = FreeOfClass(selectors, ++t);
  for (int t = target; out.empty() && t >= 0;) out = FreeOfClass(selectors, --t);
  return out;
}

void SplineObjectPlacer::Reflect(Fields& f) {
  Super::Reflect(f);
  f("AttachToSpline", AttachToSpline);
}

void SplineObjectPlacer::Awake() {
  Craft = Object::FindObjectOfType<CraftController>();
  Selectors.clear();
  for (RandomVariantSelector* s : Object::FindObjectsOfType<RandomVariantSelector>()) Selectors.push_back(s);
  Spline = GetComponent<TrackSpline>();
  Runner = Object::FindObjectOfType<TrackRunner>();
}

void SplineObjectPlacer::Start() { StartCoroutine(StartRoutine()); }

Coroutine SplineObjectPlacer::StartRoutine() {
  if (Spline)
    while (!Spline->isInitialized()) co_await nullptr;
  // Without a TrackWidth child the threshold stays at kNoBrake and ControlBrake does nothing.
  if (const auto* width = GetComponentInChildren<TrackWidth>()) BrakeThreshold = width->Width * 0.5f;
  slots_.clear();
  for (PlacedObjectSlot* slot : GetComponentsInChildren<PlacedObjectSlot>(true)) {
    slots_.push_back(slot);
    // Each slot stands on its control point.
    if (Spline && slot->ControlPoint >= 0 && slot->ControlPoint < Spline->controlPointCount())
      slot->transform()->setPosition(Spline->ControlPointPosition(slot->ControlPoint));
  }
  for (const Ref<RandomVariantSelector>& s : Selectors) {
    if (!s) continue;
    s->SetSpline(Spline.get());
    s->CollectChildTrackObjects();
    s->gameObject()->SetActive(false);
  }
  ResetState(false);
}

PlacedObjectSlot* SplineObjectPlacer::SlotAt(int controlPoint) const {
  if (controlPoint < 0) return nullptr;
  for (const Ref<PlacedObjectSlot>& s : slots_)
    if (s && s->ControlPoint == controlPoint) return s.get();
  return nullptr;
}

bool SplineObjectPlacer::Usable() const {
  // A spline of fewer than two segments has no second segment to start from: the placer does nothing.
  return Spline && Spline->isInitialized() && Spline->segmentCount() >= 2;
}

void SplineObjectPlacer::ResetState(bool keepProgress) {
  Super::ResetState(keepProgress);
  if (!Usable()) return;
  Timer = kResetWait;
  CurrentSegment = Spline->Segment(1);
  SearchWindow = {Spline->PreviousSegment(CurrentSegment), CurrentSegment};
  for (const Ref<RandomVariantSelector>& s : Selectors) {
    if (!s) continue;
    s->InUse = false;
    // Hiding a group speeds up its rotating parts, so the rotations are restored after it, not
    // before.
    s->gameObject()->SetActive(false);
    s->RestoreRotations();
  }
  for (const Ref<PlacedObjectSlot>& slot : slots_)
    if (slot) slot->Release();
  // The first two slots take small free groups, drawn for each slot after the one before has taken its own.
  for (int cp : {1, 2}) {
    PlacedObjectSlot* slot = SlotAt(cp);
    if (!slot) continue;
    std::vector<RandomVariantSelector*> small;
    for (const Ref<RandomVariantSelector>& s : Selectors)
      if (s && !s->InUse && s->Size < kFirstSlotClassLimit) small.push_back(s.get());
    slot->Place(small);
  }
}

void SplineObjectPlacer::FixedUpdate() {
  // CurrentSegment is empty until the first ResetState on a usable spline, so updates that come
  // before it do nothing.
  if (!Usable() || !CurrentSegment) return;
  if (Timer > 0.0f) Timer -= Time::fixedDeltaTime();
  if (Timer <= 0.0f && Runner) {
    // Limiting the search to the previous and current segments keeps a distant stretch of the
    // track that passes near the runner from being matched. The current segment alone is searched
    // when there is none before it.
    const SplineSegment& first = SearchWindow[0] ? SearchWindow[0] : CurrentSegment;
    const float t =
        Spline->NearestFraction(Runner->transform()->position(), first.index, CurrentSegment.index);
    float local = 0.0f;
    const SplineSegment next = Spline->NextSegment(Spline->SegmentAt(t, local));
    // The runner has entered CurrentSegment once the segment after its own is a different one.
    // After a reset CurrentSegment is 1: a runner in segment 0 has 1 as its next and nothing
    // happens, while in segment 1 the next is 2 and the window moves on.
    if (next.index != CurrentSegment.index) {
      // Must come before CurrentSegment advances, because the slots ahead and behind are counted
      // from the segment just entered.
      PlaceAhead();
      CurrentSegment = Spline->NextSegment(CurrentSegment);
      SearchWindow = {Spline->PreviousSegment(CurrentSegment), CurrentSegment};
      Timer = kStepWait;
      if (!CurrentSegment) return;
    }
  }
  ControlBrake();
}

void SplineObjectPlacer::PlaceAhead() {
  const SplineSegment after = Spline->NextSegment(CurrentSegment);
  PlacedObjectSlot* ahead = after ? SlotAt(Spline->NextControlPoint(after.index)) : nullptr;
  if (!ahead) return;
  // Both slots release their groups before Candidates reads which groups are in use.
  ahead->Release();
  if (const SplineSegment before = Spline->PreviousSegment(CurrentSegment))
    if (PlacedObjectSlot* behind = SlotAt(Spline->PreviousControlPoint(before.index))) behind->Release();
  const float distance = Runner ? Runner->TotalDistance : 0.0f;
  // The call with draw 0 gives the class before halving, so a random number is used up only from a
  // distance of 1000 on.
  const int draw = TargetClass(distance, 0) > 0 ? Random::Range(0, 100) : 0;
  ahead->Place(Candidates(Selectors, TargetClass(distance, draw)));
}

void SplineObjectPlacer::ControlBrake() {
  if (BrakeThreshold == kNoBrake || !Craft) return;
  const float x = std::fabs(Craft->transform()->localPosition().x);
  // ToggleBrake only flips the state, so each branch checks BrakeEnabled first. A brake switched
  // on elsewhere is also released here while the craft is within the threshold.
  if (x > BrakeThreshold && !Craft->BrakeEnabled)
    Craft->ToggleBrake();
  else if (Craft->BrakeEnabled && x <= BrakeThreshold)
    Craft->ToggleBrake();
}

}  // namespace trackway
