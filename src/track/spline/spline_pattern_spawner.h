#pragma once
// A rider that travels its own spline ahead of the player at the runner's speed and, while the run is on,
// drops patterns of obstacles: it turns a carrier, leaves copies of one pattern element behind in the world
// and pauses between patterns. Pauses shorten and copies move more often as the run's distance grows.
//
// Phases: 2 pause → 0 choose → 1 run (spawn bursts, turn to the next multiple of 90° or 45°) → 2 pause.
//
// The spawner draws from a generator of its own, reseeded from the wall clock at every pause's end, so
// that the reseeding leaves the generator every other component draws from alone.
#include <vector>

#include "platform/math/random.h"
#include "track/spline/spline_rider.h"

namespace trackway {

class AudioClip;
class FixedStepTurner;
class GameObject;
class Material;
class PatternElement;
class TrackRunner;

class SplinePatternSpawner : public SplineRider {
  TRACKWAY_COMPONENT(SplinePatternSpawner, SplineRider)

 public:
  enum Phases { kChoose = 0, kRun = 1, kPause = 2 };
  // Pattern kinds: spawn one burst, turn to multiples of 90°, turn to multiples of 45°.
  enum Kinds { kSpawn = 0, kTurn90 = 1, kTurn45 = 2 };

  static constexpr float kFirstCountdown = 5.0f;
  static constexpr float kResetPause = 1.0f;
  static constexpr float kChooseDelay = 3.0f;
  static constexpr float kRunDelay = 0.2f;
  static constexpr float kAlignCheck = 0.04f;
  static constexpr float kAlignTolerance = 5.0f;  // degrees
  static constexpr float kCloneLifetime = 5.0f;
  static constexpr float kMinPause = 1.0f;
  static constexpr float kPunchHeight = 1.5f;
  static constexpr float kPunchDuration = 0.6f;
  static constexpr float kPunchAmplitude = 0.1f;
  static constexpr float kPunchPeriod = 0.12f;

  // ---- fields (scene data up to the clips) ----
  bool UseCategories = false;
  std::vector<Ref<PatternElement>> Elements;
  Ref<FixedStepTurner> Carrier;
  Ref<Material> StartMaterial;
  Ref<Material> EndMaterial;
  Ref<Material> CloneMaterial;
  Ref<AudioClip> SpawnClip;
  Ref<AudioClip> PickClip;
  Ref<AudioClip> EndClip;
  int Phase = kPause;
  int Kind = kSpawn;
  int ChosenKind = kSpawn;
  float Countdown = kFirstCountdown;
  int Count = 0;
  int CountReset = 0;
  int Repeats = 0;
  int Side = 0;
  bool MoveClones = false;
  Vector3 CloneStep = Vector3::zero();
  Ref<PatternElement> Current;
  Ref<TrackRunner> Runner;
  std::vector<Ref<PatternElement>> Candidates;
  bool CandidatesBuilt = false;

  SplinePatternSpawner() { PositionMode = kAlongLength; }
  void Reflect(Fields& f) override;

  bool Initialize() override;
  void Move() override;

  // Start fraction, phase 2 with a 1 s pause, the carrier's step zeroed, the elements' reset states.
  void ResetPattern();
  // One step of the phase machine (once per update in state 4, before the move).
  void PatternStep();
  // The element of the next pattern; null without elements.
  PatternElement* PickElement();
  // A kind from [1, 0, 2] without the excluded ones; 0 when none remains.
  static int PickKind(const std::vector<int>& excludedKinds, RandomGenerator& random);

  // Whether an Euler angle lies within kAlignTolerance of a multiple of the step (the multiple rounded half
  // to even, saturating; a NaN angle rounds to 0 and is never aligned).
  static bool AlignedTo(float angle, float step);

  static void PlayState(GameObject* object, const std::string& state);
  static void SetMaterial(GameObject* object, Material* material);

  // The spawner's own generator.
  RandomGenerator& random() { return random_; }

  void Awake() override;

 protected:
  bool Gate() override;

 private:
  float RunDistance() const;
  void PlayClip(AudioClip* clip);
  void Punch(float height);
  void EndPause();
  void Choose();
  void Run();
  void SpawnClone();
  void SetCarrierTarget(const Vector3& step, float rate);

  RandomGenerator random_;
};

}  // namespace trackway
