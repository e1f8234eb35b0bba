#pragma once
// The recorded leader that rides ahead of the player. On levels with an avatar name a recording (a timeline
// from run time to a recorded frame) shipped as a record file in the resources is played back by a second
// rider that always shows the frame a fixed lead ahead of the player's run time. Frames flagged for it drop
// kind-A objects (collectibles left on the track) and kind-B flashes (gone shortly after); the number of
// kind-A drops becomes the level's record target. At the end of the recording the leader shrinks away and a
// marker at the recording's last position plays its end state. Respawns and restarts bring the leader back
// near the player and refill the drop pools.
#include <vector>

#include "flow/run/track_object.h"
#include "progress/transform_state.h"
#include "storage/save_kit_collections.h"

namespace trackway {

class Animator;
class AudioClip;
class AudioSource;
class CraftController;
class Fields;

class CraftAvatar : public TrackObject {
  TRACKWAY_COMPONENT(CraftAvatar, TrackObject)

 public:
  using Recording = SaveKitDictionary<float, TransformState>;

  static constexpr int kDefaultCountA = 40;
  static constexpr int kDefaultCountB = 20;
  static constexpr float kDefaultLead = 1.2f;
  // LastKey before the first frame is reached and after a reset.
  static constexpr float kNoKey = -1.0f;
  // The leader approaches its frame at (TimeOffset + kApproachRate) per second, and shrinks at the end at
  // kShrinkRate per second.
  static constexpr float kApproachRate = 4.0f;
  static constexpr float kShrinkRate = 5.0f;
  // Seconds a kind-B flash stays.
  static constexpr float kFlashLifetime = 0.4f;
  // A respawn shortens the lead by kLeadStep up to kRespawnAttempts times until the leader's frame lies
  // within kRespawnReach of the craft.
  static constexpr float kLeadStep = 0.09f;
  static constexpr int kRespawnAttempts = 10;
  static constexpr float kRespawnReach = 24.0f;

  // The two kinds of drop.
  enum DropKind : int { kDropA = 0, kDropB = 1 };

  int CountA = kDefaultCountA;
  int CountB = kDefaultCountB;
  Ref<AudioClip> ClipA;
  Ref<AudioClip> ClipB;
  Ref<GameObject> PrefabA;
  Ref<GameObject> PrefabB;
  Ref<CraftController> Craft;
  Ref<GameObject> Leader;
  Ref<trackway::Animator> LeaderAnimator;
  Ref<GameObject> Marker;
  Ref<trackway::Animator> MarkerAnimator;
  bool MarkerPlayed = false;
  Recording Timeline;
  TransformState CurrentFrame;
  float TimeOffset = 0.0f;
  float LastKey = kNoKey;
  float Lead = kDefaultLead;
  // Stacks of ready objects: the last entry is the top.
  std::vector<Ref<GameObject>> PoolA;
  std::vector<Ref<GameObject>> PoolB;
  int MadeA = 0;
  int MadeB = 0;
  Ref<AudioSource> LeaderAudio;

  // The leader's Animator parameter ids and stunt layer, taken from the craft's rider (the same names when
  // the craft has none).
  int SteerLeftParam = 0;
  int SteerRightParam = 0;
  int FinishParam = 0;
  int IdleTimeParam = 0;
  int StuntParam = 0;
  int LandParam = 0;
  int RampParam = 0;
  int FollowerParam = 0;

  CraftAvatar();
  void Reflect(Fields& f) override;

  // Finds the craft, makes the leader and the marker under the game state's object and gives the leader's
  // Animator the rider's start parameters; the leader stays hidden.
  void SetupAnimator();
  // true: loads the kind-A and kind-B objects and the recording and, when the recording gave the drop
  // counts, sets the level's record target; false: no recording.
  void ShowModel(bool show);

  void FixedUpdate() override;
  void ResetState(bool keepProgress) override;

  // One playback step of dt seconds.
  void PlaybackStep(float dt);
  // Drops one object of the kind (nothing when its pool is empty).
  void Drop(int kind);

 private:
  // Loads the level's shipped recording, or the saved one without a current level.
  void LoadTimeline();
  // Missing: the leader hidden and the timeline empty. Present: the leader on its first frame at or after
  // time 0, the drop counts from the timeline and the pools filled.
  void InitTimeline(bool present);
  void FillPools();
  // The first entry (in the timeline's order) whose time is at least t, or null.
  const Recording::Entry* FirstEntryAtLeast(float t) const;
  // The frame the leader plays at run time t: the first at least t, the last one past the end (null only
  // for an empty timeline).
  const Recording::Entry* LeadEntry(float t) const;
  void PlaceLeader(const TransformState& frame);
};

}  // namespace trackway
