/*
 * Runs a timed cycle of obstacle patterns while the rider moves along its spline. In the running
 * state Gate calls PatternStep before the move, and the one Countdown paces every phase. EndPause
 * picks the element and sets the carrier going, Choose draws the kind and its counts, and Run
 * alternates between waiting for the carrier's angle and the bursts of SpawnClone. Repeats counts
 * the alignments still to come; the burst that finds none left leads back to the pause.
 */
#include "track/spline/spline_pattern_spawner.h"

#include <algorithm>
#include <cstdint>

#include "flow/run/game_state.h"
#include "flow/run/track_runner.h"
#include "platform/anim/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/core/date_time.h"
#include "platform/core/fields.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/math/mathf.h"
#include "platform/render/renderer.h"
#include "platform/tween/tween_manager.h"
#include "track/scenery/fixed_step_motion.h"
#include "track/spline/pattern_element.h"

namespace trackway {

namespace {

// The pattern kinds an element is drawn from, in draw order.
constexpr int kKindOrder[] = {SplinePatternSpawner::kTurn90, SplinePatternSpawner::kSpawn,
                              SplinePatternSpawner::kTurn45};

// Gives null for an empty reference, which lets SpawnClone skip the copy and still count the burst
// down.
GameObject* ObjectOf(const Ref<PatternElement>& e) { return e ? e->gameObject() : nullptr; }

}  // namespace

void SplinePatternSpawner::Reflect(Fields& f) {
  Super::Reflect(f);
  f("UseCategories", UseCategories);
  f("StartFraction", StartFraction);
  f("Elements", Elements);
  f("Carrier", Carrier);
  f("StartMaterial", StartMaterial);
  f("EndMaterial", EndMaterial);
  f("CloneMaterial", CloneMaterial);
  f("SpawnClip", SpawnClip);
  f("PickClip", PickClip);
  f("EndClip", EndClip);
}

void SplinePatternSpawner::Awake() {
  Super::Awake();
  // Seeded from the injectable generator, so that a seeded engine lays out the same patterns.
  random_.InitState(Random::Range(0, std::numeric_limits<int>::max()));
}

bool SplinePatternSpawner::Initialize() {
  if (!IsReady()) return false;
  Runner = Object::FindObjectOfType<TrackRunner>();
  if (PositionMode == kAlongLength) {
    BindMove(kAlongLength);
    InitialPosition.setBound(Spline->length());
    CurrentPosition = InitialPosition;
  }
  ResetPattern();
  return true;
}

void SplinePatternSpawner::Move() {
  // The runner's speed replaces Speed before each move, so the scene's value counts only without a
  // runner.
  if (Runner) Speed = Runner->CurrentSpeed();
  SplineRider::Move();
}

// The ready state resets on each update, which holds the rider at its start with a full pause
// ahead. Outside the running state the false result stops the move and the countdown together.
bool SplinePatternSpawner::Gate() {
  const int s = GameStateCode();
  if (s == GameState::kReady) ResetPattern();
  if (s != GameState::kRunning) return false;
  PatternStep();
  return true;
}

float SplinePatternSpawner::RunDistance() const { return Runner ? Runner->TotalDistance : 0.0f; }

void SplinePatternSpawner::PlayState(GameObject* object, const std::string& state) {
  if (!object) return;
  if (auto* animator = object->GetComponent<Animator>()) animator->Play(state);
}

void SplinePatternSpawner::SetMaterial(GameObject* object, Material* material) {
  if (!object) return;
  for (Renderer* r : object->GetComponentsInChildren<Renderer>(true)) r->setMaterial(material);
}

void SplinePatternSpawner::PlayClip(AudioClip* clip) {
  if (!clip) return;
  if (auto* source = GetComponent<AudioSource>()) source->PlayOneShot(clip, 1.0f);
}

void SplinePatternSpawner::Punch(float height) {
  if (!Carrier) return;
  TweenParms parms;
  parms.Prop(tween_property::kLocalPosition, Vector3(0.0f, height, 0.0f), true)
      .SetEase(EaseType::Linear, kPunchAmplitude, kPunchPeriod)
      .SetUpdateType(UpdateType::TimeScaleIndependentUpdate);
  TweenManager::PunchFrom(Carrier->transform(), kPunchDuration, parms);
}

void SplinePatternSpawner::SetCarrierTarget(const Vector3& step, float rate) {
  if (Carrier) Carrier->SetTargetStep(step, rate);
}

// Drops a pattern at whatever point it has reached. Kind and MoveClones may keep old values,
// because Choose sets both before Run reads them. Copies already in the world stay until their
// lifetime ends.
void SplinePatternSpawner::ResetPattern() {
  for (const auto& e : Elements)
    if (e) PlayState(e->gameObject(), e->ResetState);
  Repeats = Count = CountReset = 0;
  AnchorSegment = {};
  SegmentLocal = 0.0f;
  Fraction = StartFraction;
  Countdown = kResetPause;
  if (Carrier) Carrier->Step = Vector3::zero();
  Phase = kPause;
  if (IsReady()) PlaceAtFraction();
}

void SplinePatternSpawner::PatternStep() {
  // Each handler sets the countdown for what follows, so one call does at most one phase's work.
  // When EndPause returns early, the countdown stays at or below zero and the next step tries
  // again.
  Countdown -= Time::fixedDeltaTime();
  switch (Phase) {
    case kPause:
      if (Countdown <= 0.0f) EndPause();
      break;
    case kChoose:
      if (Countdown <= 0.0f) Choose();
      break;
    case kRun:
      if (Countdown < 0.0f) Run();
      break;
    default: break;
  }
}

void SplinePatternSpawner::EndPause() {
  // Without an element there is nothing to run: the spawner stays in its pause.
  if (std::none_of(Elements.begin(), Elements.end(), [](const Ref<PatternElement>& e) { return bool(e); }))
    return;
  const float d = RunDistance();
  // Reseeding comes before the first draw of the pattern, so its element, kind and counts all
  // follow from this seed. The cast keeps the low 32 bits of the tick count.
  random_.InitState(static_cast<int>(static_cast<std::uint32_t>(DateTime::NowTicks())));
  // The upper limit grows with the distance: 2.5 at 0, 3.0 at 5000 and 3.5 from 10000 on.
  const float s = random_.Range(1.0f, Mathf::Min(1.0f, d / 10000.0f) + 2.5f);
  const Vector3 dir = random_.Range(0, 2) == 0 ? Vector3::left() : Vector3::right();
  SetCarrierTarget(s * dir, 0.15f);
  Punch(kPunchHeight);
  Countdown = kChooseDelay;
  Phase = kChoose;
  Current = PickElement();
  if (Current) PlayState(Current->gameObject(), Current->StartState);
  PlayClip(PickClip.get());
}

void SplinePatternSpawner::Choose() {
  const float d = RunDistance();
  static const std::vector<int> kNone;
  // ChosenKind stands for the whole pattern, while Kind drops to kSpawn at each alignment and is
  // restored from ChosenKind after the burst.
  Kind = ChosenKind = PickKind(Current ? Current->ExcludedKinds : kNone, random_);
  switch (Kind) {
    case kTurn45: {
      const int variant = Current ? Current->Variant : PatternElement::kFourDoubleBursts;
      if (variant == PatternElement::kFourDoubleBursts) {
        // Four alignments with two copies each make eight: Repeats falls to 3, 2, 1 and 0 as the
        // carrier aligns, and the burst that ends with 0 closes the pattern.
        Repeats = 4;
        Count = CountReset = 2;
      } else if (variant == PatternElement::kRandomRepeats) {
        Repeats = random_.Range(1, 4);
        Count = CountReset = 1;
      } else {
        Repeats = 1;
        Count = CountReset = 1;
      }
      // Drawn once per pattern, so the later 45° turns all go to the same side; the 90° kind draws
      // a side for each turn.
      Side = random_.Range(0, 2);
      break;
    }
    case kTurn90:
      // The upper limit is exclusive: 2 to 4 turns, with 3 to 6 copies after each.
      Repeats = random_.Range(2, 5);
      Count = CountReset = random_.Range(3, 7);
      break;
    // Repeats is not set here because a reset or a finished pattern leaves it at 0, so this single
    // burst of 8 to 17 copies ends the pattern.
    default: Count = random_.Range(8, 18); break;
  }
  const int g = random_.Range(-1, 2);
  const float h = random_.Range(0.0f, d / 1000.0f);
  // No copies move up to a distance of 1000. At 2000, h passes 1 in about half the draws and g is
  // non-zero in two of three, so the flag is set in roughly one pattern of three.
  if (g != 0 && h > 1.0f) {
    MoveClones = true;
    const float s = random_.Range(0.25f, Mathf::Min(1.0f, d / 10000.0f) + 1.5f);
    CloneStep = {static_cast<float>(g) * s, 0.0f, 0.0f};
  } else {
    MoveClones = false;
  }
  if (Current && Current->Tint) SetMaterial(Current->gameObject(), StartMaterial.get());
  Phase = kRun;
  Countdown = kRunDelay;
}

void SplinePatternSpawner::Run() {
  if (Kind == kTurn45 || Kind == kTurn90) {
    // The angle is sampled every 0.04 s, so a multiple is noticed only when a check falls within
    // 5° of it. Once it does, the first copy follows after this same short delay. Without a
    // carrier the angle is 0, which counts as aligned at once.
    Countdown = kAlignCheck;
    const float step = Kind == kTurn45 ? 45.0f : 90.0f;
    const float e = Carrier ? Carrier->transform()->localEulerAngles().x : 0.0f;
    if (AlignedTo(e, step)) {
      SetCarrierTarget(Vector3::zero(), 50.0f);
      Kind = kSpawn;
      Repeats -= 1;
    }
    return;
  }
  SpawnClone();
}

void SplinePatternSpawner::SpawnClone() {
  // The default gap between copies; the branches below replace it when a burst ends in a pause or
  // a turn.
  Countdown = kRunDelay;
  GameObject* element = ObjectOf(Current);
  if (element) {
    Transform* from = element->transform();
    GameObject* clone = Object::Instantiate(element, from->position(), from->rotation());
    if (auto* animator = clone->GetComponent<Animator>()) Object::DestroyImmediate(animator);
    if (GameState* state = GameState::Instance()) clone->transform()->SetParent(state->transform());
    // Set after SetParent, which may itself change the local scale. Using the world scale as the
    // local one keeps the element's size as long as the new parent's scale is one.
    clone->transform()->setLocalScale(from->lossyScale());
    if (ChosenKind != kSpawn && Current->CanMove && MoveClones) {
      auto* motion = clone->AddComponent<FixedStepTranslator>();
      motion->Step = CloneStep;
      SetMaterial(clone, CloneMaterial.get());
    }
    PlayClip(SpawnClip.get());
    Object::Destroy(clone, kCloneLifetime);
  }
  Count -= 1;
  // Until the burst is used up nothing else changes, and the next copy comes after kRunDelay.
  if (Count != 0) return;
  if (Repeats < 1) {
    MoveClones = false;
    // The pause shrinks by one second per 1000 of distance, down to kMinPause: 3 to 5 s at 0, 1 to
    // 3 s at 2000 and always 1 s from 4000 on.
    Countdown = Mathf::Max(kMinPause, random_.Range(3.0f, 5.0f) - RunDistance() / 1000.0f);
    SetCarrierTarget(Vector3::zero(), 0.01f);
    Phase = kPause;
    if (Current && Current->Tint) SetMaterial(element, EndMaterial.get());
    if (Current) PlayState(element, Current->EndState);
    PlayClip(EndClip.get());
    Punch(-kPunchHeight);
    return;
  }
  Kind = ChosenKind;
  if (ChosenKind == kTurn45) {
    const Vector3 dir = Side != 0 ? Vector3::right() : Vector3::left();
    SetCarrierTarget(3.0f * dir, 4.0f);
    // The wait lets the carrier turn away from the multiple it stands at; an immediate check would
    // find it still aligned and start the next burst in the same place.
    Countdown = 0.5f;
    Count = CountReset;
  } else if (ChosenKind == kTurn90) {
    const Vector3 dir = random_.Range(0, 2) == 0 ? Vector3::left() : Vector3::right();
    SetCarrierTarget(3.0f * dir, 0.15f);
    Countdown = random_.Range(0.0f, 100.0f) < 50.0f ? 1.0f : 0.5f;
    Count = CountReset;
  }
}

// With a step of 45, an angle of 268 rounds to the sixth multiple, 270, and is aligned at 2° off.
// An angle of 50 is exactly 5° from 45 and is not, since the comparison is strict.
bool SplinePatternSpawner::AlignedTo(float angle, float step) {
  const int n = Mathf::RoundToInt(angle / step);
  return Mathf::Abs(angle - step * static_cast<float>(n)) < kAlignTolerance;
}

// Without categories the list is copied from Elements once and reused, so later additions to
// Elements are not seen. With categories it is rebuilt for each pick: B in half of the draws, A in
// three of ten, C in the rest, and all elements when the drawn category is empty.
PatternElement* SplinePatternSpawner::PickElement() {
  if (!CandidatesBuilt) {
    Candidates = Elements;
    CandidatesBuilt = true;
  }
  if (UseCategories) {
    const float r = random_.Range(0.0f, 1.0f);
    const int category = r < 0.5f ? PatternElement::kCategoryB
                                  : (r < 0.8f ? PatternElement::kCategoryA : PatternElement::kCategoryC);
    Candidates.clear();
    for (const auto& e : Elements)
      if (e && e->Category == category) Candidates.push_back(e);
    if (Candidates.empty()) Candidates = Elements;
  }
  std::erase_if(Candidates, [](const Ref<PatternElement>& e) { return !e; });
  if (Candidates.empty()) return nullptr;
  return Candidates[static_cast<size_t>(random_.Range(0, static_cast<int>(Candidates.size())))].get();
}

int SplinePatternSpawner::PickKind(const std::vector<int>& excludedKinds, RandomGenerator& random) {
  std::vector<int> kinds;
  for (int k : kKindOrder)
    if (std::find(excludedKinds.begin(), excludedKinds.end(), k) == excludedKinds.end()) kinds.push_back(k);
  if (kinds.empty()) return kSpawn;
  const int count = static_cast<int>(kinds.size());
  const float r = random.Range(0.0f, 1.0f);
  // With three kinds left, r = 0.5 gives 1.5 and so index 1. The clamp covers r = 1, which would
  // otherwise give index 3, past the end.
  return kinds[static_cast<size_t>(
      std::clamp(Mathf::FloorToInt(r * static_cast<float>(count)), 0, count - 1))];
}

}  // namespace trackway
