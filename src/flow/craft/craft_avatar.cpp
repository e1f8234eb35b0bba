/*
 * Plays a recorded run back as a leader moving ahead of the craft. SetupAnimator makes the leader
 * and the end marker and has to run before ShowModel, which loads the drop prefabs and the
 * recording; InitTimeline then shows the leader and fills the pools. Each fixed step looks up the
 * frame at run time plus Lead, copies its animator values, drops a pooled object if it is flagged,
 * and eases the leader toward it. After the last frame the leader shrinks. ResetState rewinds this
 * for a restart or a respawn. LastKey, the frame in use, links the steps.
 */
#include "flow/craft/craft_avatar.h"

#include <exception>

#include "flow/craft/craft_controller.h"
#include "flow/craft/rider.h"
#include "flow/flow_config.h"
#include "flow/run/game_state.h"
#include "flow/run/level_database.h"
#include "flow/run/run_stats.h"
#include "flow/screens/game_flow_manager.h"
#include "platform/anim/animator.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/core/debug.h"
#include "platform/core/fields.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/storage/resources.h"
#include "storage/save_kit.h"

namespace trackway {

namespace {

LevelDatabase::LevelPtr CurrentLevel() {
  LevelDatabase* levels = LevelDatabase::Instance();
  return levels ? levels->CurrentLevel() : nullptr;
}

// The level's own lead when it has one, else the default.
float LevelLead(const LevelDefinition* level) {
  return level && level->AvatarLead > 0.0f ? level->AvatarLead : CraftAvatar::kDefaultLead;
}

float RunTime() {
  RunStats* stats = RunStats::Instance();
  return stats ? stats->RunTime() : 0.0f;
}

// The recording's name among the saved keys: the current level's name, else the active scene's.
std::string SavedRecordingName() {
  GameFlowManager* flow = GameFlowManager::Instance();
  if (flow && !flow->CurrentLevelName.empty()) return flow->CurrentLevelName;
  Scene* scene = SceneManager::GetActiveScene();
  return scene ? scene->name() : std::string();
}

}  // namespace

CraftAvatar::CraftAvatar() {
  // The rider's own parameter names, until SetupAnimator takes the ids from the craft's rider.
  SteerLeftParam = trackway::Animator::StringToHash(flow_config::kRiderSteerLeftParam);
  SteerRightParam = trackway::Animator::StringToHash(flow_config::kRiderSteerRightParam);
  FinishParam = trackway::Animator::StringToHash(flow_config::kRiderFinishParam);
  IdleTimeParam = trackway::Animator::StringToHash(flow_config::kRiderIdleTimeParam);
  StuntParam = trackway::Animator::StringToHash(flow_config::kRiderStuntParam);
  LandParam = trackway::Animator::StringToHash(flow_config::kRiderLandParam);
  RampParam = trackway::Animator::StringToHash(flow_config::kRiderRampParam);
  FollowerParam = trackway::Animator::StringToHash(flow_config::kRiderFollowerParam);
}

void CraftAvatar::Reflect(Fields& f) {
  Super::Reflect(f);
  f("CountA", CountA);
  f("CountB", CountB);
  f("ClipA", ClipA);
  f("ClipB", ClipB);
  f("PrefabA", PrefabA);
  f("PrefabB", PrefabB);
  f("Craft", Craft);
  f("Leader", Leader);
  f("Marker", Marker);
  f("Lead", Lead);
}

// Taking the ids from the craft's rider lets playback write the same parameters on the leader's
// animator. Leader and marker go under the game state's object when there is one, otherwise under
// this object.
void CraftAvatar::SetupAnimator() {
  Craft = Object::FindObjectOfType<CraftController>();
  if (Craft && Craft->Rider) {
    const PlayerRider& rider = *Craft->Rider;
    SteerLeftParam = rider.SteerLeftParam;
    SteerRightParam = rider.SteerRightParam;
    FinishParam = rider.FinishParam;
    IdleTimeParam = rider.IdleTimeParam;
    StuntParam = rider.StuntParam;
    LandParam = rider.LandParam;
    RampParam = rider.RampParam;
    FollowerParam = rider.FollowerParam;
  }
  GameState* state = GameState::Instance();
  Transform* home = state ? state->transform() : transform();

  if (GameObject* prefab = Resources::Load<GameObject>(flow_config::kAvatarLeaderResource))
    Leader = Object::Instantiate(prefab);
  if (GameObject* prefab = Resources::Load<GameObject>(flow_config::kAvatarMarkerResource)) {
    Marker = Object::Instantiate(prefab, home);
    if (Marker) MarkerAnimator = Marker->GetComponentInChildren<trackway::Animator>(true);
  }
  ClipA = Resources::Load<AudioClip>(flow_config::kAvatarClipAResource);
  ClipB = Resources::Load<AudioClip>(flow_config::kAvatarClipBResource);

  if (!Leader) return;
  LeaderAnimator = Leader->GetComponentInChildren<trackway::Animator>(true);
  if (trackway::Animator* animator = LeaderAnimator.get()) {
    // The leader waits in the finish pose with no steering; PlaybackStep clears the finish flag
    // when it takes a frame.
    animator->SetBool(FinishParam, true);
    animator->SetFloat(IdleTimeParam, 1.0f);
    animator->SetBool(SteerLeftParam, false);
    animator->SetBool(SteerRightParam, false);
    const int stuntLayer = animator->GetLayerIndex(flow_config::kRiderStuntLayer);
    if (stuntLayer >= 0) animator->SetLayerWeight(stuntLayer, 0.0f);
  }
  Leader->transform()->SetParent(home);
  LeaderAudio = Leader->GetComponent<AudioSource>();
  // The active flag doubles as the playback switch, since FixedUpdate steps only while the leader
  // is active. InitTimeline turns it on once a usable recording is there.
  Leader->SetActive(false);
}

void CraftAvatar::ShowModel(bool show) {
  if (!show) {
    InitTimeline(false);
    return;
  }
  LevelDatabase::LevelPtr level = CurrentLevel();
  const std::string model = level ? level->AvatarModel : std::string();
  PrefabA = Resources::Load<GameObject>(model.empty() ? flow_config::kAvatarDefaultModelResource : model);
  PrefabB = Resources::Load<GameObject>(flow_config::kAvatarFlashResource);
  // The prefabs have to be loaded by now: InitTimeline neither counts the flagged frames nor fills
  // the pools without PrefabA.
  LoadTimeline();
  // Only a count taken from a recording is a target: without one the level keeps its own default target
  // (the construction value would otherwise be saved as the record's target with the next evaluation).
  const bool counted = !Timeline.empty() && PrefabA && level;
  if (!counted) return;
  // The run statistics hold the level's record once its run begins; until then the target goes to the
  // current level's record, which they take at the start of the run.
  RunStats* stats = RunStats::Instance();
  if (stats && stats->Record())
    stats->SetRecordTarget(CountA);
  else if (level->Record)
    level->Record->RecordTarget = CountA;
}

// With a current level the recording comes from the resources under the level's avatar name, and
// the saved keys are not tried even if it is missing there. The saved recording is used only when
// there is no current level. Both ways, and a failed read, end in InitTimeline, so the leader's
// visibility and the timeline stay in step.
void CraftAvatar::LoadTimeline() {
  LevelDatabase::LevelPtr level = CurrentLevel();
  try {
    if (level) {
      SaveKitSettings settings(SaveKitLocation::Resources);
      const std::string identifier = flow_config::RecordingResourceIdentifier(level->AvatarName);
      if (level->AvatarLead > 0.0f) Lead = level->AvatarLead;
      if (!SaveKit::ExistsWithSettings(identifier, settings)) {
        InitTimeline(false);
        return;
      }
      Timeline = SaveKit::LoadWithSettings<Recording>(identifier, settings);
      InitTimeline(true);
      // InitTimeline empties the timeline when it has no usable frame, so it is tested again
      // before its last entry is read. The marker stands where the recorded run ended.
      if (Marker && !Timeline.empty())
        Marker->transform()->setPosition(Timeline.entries().back().second.Position);
      return;
    }
    const std::string key = flow_config::SaveKey(flow_config::kSavedRecordingPrefix, SavedRecordingName());
    if (!GameState::SaveExists(key)) {
      InitTimeline(false);
      return;
    }
    Timeline = GameState::Load<Recording>(key);
    InitTimeline(true);
  } catch (const std::exception& e) {
    // A damaged recording is no recording: the level plays without its leader.
    Debug::LogError("CraftAvatar: the recording cannot be read: {}", e.what());
    InitTimeline(false);
  }
}

// Without a frame at or after time 0 the leader is hidden and the timeline emptied, so later code
// can take a non-empty timeline as playable. Otherwise the leader is put on that first frame
// before it is shown, and does not appear at its old place.
void CraftAvatar::InitTimeline(bool present) {
  const Recording::Entry* first = present ? FirstEntryAtLeast(0.0f) : nullptr;
  if (present && !first) Debug::LogWarning("CraftAvatar: the recording has no frame at or after time 0");
  if (!first) {
    if (Leader) Leader->SetActive(false);
    Timeline = Recording();
    return;
  }
  if (Leader) {
    PlaceLeader(first->second);
    Leader->SetActive(true);
  }
  if (!PrefabA || !CurrentLevel()) return;
  // One object is prepared for each flagged frame. CountA is also what ShowModel hands to the
  // level's record as its target.
  CountA = 0;
  CountB = 0;
  for (const auto& [time, frame] : Timeline) {
    (void)time;
    if (frame.EffectFlagA) ++CountA;
    if (frame.EffectFlagB) ++CountB;
  }
  PoolA.clear();
  PoolB.clear();
  PoolA.reserve(static_cast<size_t>(CountA));
  PoolB.reserve(static_cast<size_t>(CountB));
  MadeA = 0;
  MadeB = 0;
  FillPools();
}

// The made counters hold how many objects were created and not yet dropped, so a later call
// replaces just those used: with CountA 5 and two dropped, MadeA is 3 and two more are made.
void CraftAvatar::FillPools() {
  auto fill = [this](GameObject* prefab, int count, int& made, std::vector<Ref<GameObject>>& pool) {
    if (!prefab) return;
    while (made < count) {
      // Counted before the object is known to exist, so a failing Instantiate cannot keep the loop
      // running forever.
      ++made;
      GameObject* object = Object::Instantiate(prefab, transform());
      if (!object) continue;
      object->SetActive(false);
      pool.emplace_back(object);
    }
  };
  fill(PrefabA.get(), CountA, MadeA, PoolA);
  fill(PrefabB.get(), CountB, MadeB, PoolB);
}

// Relies on the entries standing in ascending order of time. With frames at 12.0 and 12.5, a time
// of 12.1 gives the one at 12.5.
const CraftAvatar::Recording::Entry* CraftAvatar::FirstEntryAtLeast(float t) const {
  for (const auto& entry : Timeline)
    if (entry.first >= t) return &entry;
  return nullptr;
}

// Null only for an empty timeline; that is why PlaybackStep can use the result unchecked after its
// own empty test.
const CraftAvatar::Recording::Entry* CraftAvatar::LeadEntry(float t) const {
  const Recording::Entry* entry = FirstEntryAtLeast(t);
  return entry || Timeline.empty() ? entry : &Timeline.entries().back();
}

void CraftAvatar::PlaceLeader(const TransformState& frame) {
  if (Leader) Leader->transform()->SetPositionAndRotation(frame.Position, frame.Rotation);
}

// A crash freezes the leader where it is; other game states keep stepping it.
void CraftAvatar::FixedUpdate() {
  GameState* state = GameState::Instance();
  if (Leader && Leader->activeSelf() && !(state && state->State == GameState::kCrashed))
    PlaybackStep(Time::fixedDeltaTime());
}

// Has two phases, told apart by LastKey. Until it equals the last entry's key the leader follows
// frames; from the next step on it stands still, the marker plays and the leader shrinks.
void CraftAvatar::PlaybackStep(float dt) {
  if (Timeline.empty()) return;
  trackway::Animator* animator = LeaderAnimator.get();
  GameState* state = GameState::Instance();
  if (LastKey != Timeline.entries().back().first) {
    const float runTime = RunTime();
    // Past the last frame the leader makes for the last one (and then shrinks away there).
    const float key = LeadEntry(runTime + Lead)->first;
    // Animator values and drops are applied once per frame taken, not once per step; without this
    // test a flagged frame would drop an object on each step it stays current.
    if (key != LastKey) {
      LastKey = key;
      // How far the frame lies ahead of the time looked up: at run time 10.1 with a lead of 2, the
      // frame at 12.5 gives about 0.4.
      TimeOffset = key - runTime - Lead;
      if (const TransformState* frame = Timeline.Find(key)) {
        CurrentFrame = *frame;
        if (animator) {
          // The recorded flags are crossed: B drives steering left and A steering right.
          animator->SetBool(SteerLeftParam, frame->AnimatorBoolB);
          animator->SetBool(SteerRightParam, frame->AnimatorBoolA);
          animator->SetInteger(StuntParam, frame->AnimatorInt);
          animator->SetBool(LandParam, frame->AnimatorBoolC);
          animator->SetBool(RampParam, frame->AnimatorBoolD);
          animator->SetBool(FollowerParam, frame->AnimatorBoolE);
          animator->SetBool(FinishParam, false);
        }
        // A frame with both flags drops kind B alone.
        if (frame->EffectFlagB)
          Drop(kDropB);
        else if (frame->EffectFlagA)
          Drop(kDropA);
      }
    }
    // Whenever the run is not in its running state the leader goes back to the finish pose,
    // overriding what the frame has just set.
    if (animator && !(state && state->State == GameState::kRunning)) {
      animator->SetBool(SteerLeftParam, false);
      animator->SetBool(SteerRightParam, false);
      animator->SetBool(FinishParam, true);
    }
    if (Leader && Timeline.ContainsKey(LastKey)) {
      Transform* t = Leader->transform();
      // The share of the remaining way covered in this step. A frame that lies further ahead
      // raises it a little, and starting from the present pose smooths the jumps between frames.
      const float k = (TimeOffset + kApproachRate) * dt;
      t->SetPositionAndRotation(Vector3::Lerp(t->position(), CurrentFrame.Position, k),
                                Quaternion::Lerp(t->rotation(), CurrentFrame.Rotation, k));
    }
    return;
  }
  // The last frame was reached.
  if (animator) {
    animator->SetBool(SteerLeftParam, false);
    animator->SetBool(SteerRightParam, false);
  }
  // This branch runs on every later step, so the flag keeps the marker's end state from starting
  // over each time. ResetState clears it.
  if (!MarkerPlayed) {
    if (MarkerAnimator) MarkerAnimator->Play(flow_config::kAvatarMarkerEndState, -1, 0.0f);
    MarkerPlayed = true;
  }
  if (Leader) {
    Transform* t = Leader->transform();
    // Takes off a share of the scale left, so the leader dwindles toward zero but stays active;
    // ResetState sets the scale back to one.
    t->setLocalScale(Vector3::Lerp(t->localScale(), Vector3::zero(), dt * kShrinkRate));
  }
}

void CraftAvatar::Drop(int kind) {
  std::vector<Ref<GameObject>>& pool = kind == kDropB ? PoolB : PoolA;
  // Objects destroyed while they waited are passed over; an empty pool drops nothing.
  while (!pool.empty() && !pool.back()) pool.pop_back();
  if (pool.empty()) return;
  GameObject* object = pool.back().get();
  pool.pop_back();
  GameState* state = GameState::Instance();
  // Moved out from under this object, then set at the leader's pose before it is activated, so it
  // first shows where the leader is.
  object->transform()->SetParent(state ? state->transform() : transform());
  if (Leader)
    object->transform()->SetPositionAndRotation(Leader->transform()->position(),
                                                Leader->transform()->rotation());
  object->SetActive(true);
  AudioClip* clip = kind == kDropB ? ClipB.get() : ClipA.get();
  if (clip && LeaderAudio) LeaderAudio->PlayOneShot(clip, 1.0f);
  if (kind == kDropB) {
    Object::Destroy(object, kFlashLifetime);
    // Lowering the counter is what makes FillPools create a replacement at the next reset. Kind B
    // is destroyed after its lifetime, while kind A is left in the level.
    --MadeB;
  } else {
    --MadeA;
  }
}

// Distance levels and a missing leader are left alone. Otherwise playback is rewound and the
// leader placed for the current run time; keepProgress also searches for a lead that brings it
// near the craft.
void CraftAvatar::ResetState(bool keepProgress) {
  Super::ResetState(keepProgress);
  LevelDatabase::LevelPtr level = CurrentLevel();
  if ((level && level->DistanceLevel) || !Leader) return;
  if (Leader->activeSelf() && PrefabA) {
    // With no key in use the next step takes its frame anew, and a leader that had reached the end
    // leaves the shrinking phase.
    LastKey = kNoKey;
    if (LeaderAnimator) LeaderAnimator->SetBool(FinishParam, true);
    FillPools();
    if (MarkerAnimator) MarkerAnimator->Play(flow_config::kAvatarMarkerStartState, -1, 0.0f);
    MarkerPlayed = false;
  }
  if (Timeline.empty()) return;
  Leader->transform()->setLocalScale(Vector3::one());
  // Restored first because an earlier respawn may have shortened it; otherwise the cuts would add
  // up from one respawn to the next.
  Lead = LevelLead(level.get());
  const float runTime = RunTime();
  const Recording::Entry* entry = LeadEntry(runTime + Lead);
  if (keepProgress) {
    // Shortens the lead step by step until its frame lies within kRespawnReach of the craft. At
    // least one step is always taken off, since the cut comes before the test. If no attempt gets
    // near enough, or there is no craft, the last lead tried stays, and playback goes on with it
    // until the next reset.
    for (int attempt = 0; attempt < kRespawnAttempts; ++attempt) {
      Lead -= kLeadStep;
      entry = LeadEntry(runTime + Lead);
      if (entry && Craft &&
          Vector3::Distance(entry->second.Position, Craft->transform()->position()) <= kRespawnReach)
        break;
    }
  }
  // Placed at once; left to PlaybackStep, the leader would glide over from wherever it was before
  // the reset.
  if (entry) PlaceLeader(entry->second);
}

}  // namespace trackway
