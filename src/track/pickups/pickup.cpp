/*
 * Drives a collectible from scene load through collection to reset, branching on Kind at each
 * stage. Awake records the rest position and scales, Start removes what was already taken or
 * prepares an effect, and FixedUpdate pulls, spins and finally hides the pickup. OnTriggerEnter
 * pays out the reward and sets Collected, which FixedUpdate turns into Hidden after a short delay.
 * ResetState undoes all this from the values Awake recorded, or destroys the pickup. Started keeps
 * a reset from touching a pickup whose Start has not finished.
 */
#include "track/pickups/pickup.h"

#include <algorithm>
#include <exception>

#include "flow/craft/craft_controller.h"
#include "flow/craft/item_model_applier.h"
#include "flow/craft/stunt_picker.h"
#include "flow/device_settings.h"
#include "flow/run/game_state.h"
#include "flow/run/level_database.h"
#include "flow/run/lives_counter.h"
#include "flow/run/run_stats.h"
#include "flow/run/track_runner.h"
#include "flow/screens/game_flow_manager.h"
#include "flow/screens/scene_transition.h"
#include "platform/core/debug.h"
#include "platform/core/engine.h"
#include "platform/core/fields.h"
#include "platform/core/time.h"
#include "platform/math/mathf.h"
#include "platform/math/saturating.h"
#include "platform/physics/collider.h"
#include "platform/physics/layer_mask.h"
#include "platform/physics/physics.h"
#include "platform/render/camera.h"
#include "platform/render/renderer.h"
#include "platform/storage/resources.h"
#include "progress/goal_tracker.h"
#include "progress/level_progress_record.h"
#include "progress/player_progress.h"
#include "progress/progress_config.h"
#include "storage/save_kit.h"
#include "track/hazards/strike_trap.h"
#include "track/pickups/timed_activator.h"
#include "track/scenery/ground_glider.h"
#include "track/track_config.h"
#include "track/visuals/window_wave_mesh.h"

namespace trackway {

namespace {

bool PickupAnimationOn() {
  DeviceSettings* d = DeviceSettings::Instance();
  // Without a DeviceSettings instance the animation counts as switched on.
  return d ? d->PickupAnimation() : true;
}

bool SurfaceFollowOn() {
  DeviceSettings* d = DeviceSettings::Instance();
  return d ? d->PickupSurfaceFollow() : true;
}

bool Running() {
  GameState* s = GameState::Instance();
  return s && s->State == GameState::kRunning;
}

Renderer* RendererOf(const Ref<GameObject>& go) { return go ? go->GetComponent<Renderer>() : nullptr; }

void SetRendererEnabled(const Ref<GameObject>& go, bool enabled) {
  if (Renderer* r = RendererOf(go)) r->setEnabled(enabled);
}

// The trap object's Animator plays a state from its start.
void PlayTrap(const Ref<GameObject>& trap, const char* state, float speed = -1.0f) {
  if (!trap) return;
  auto* animator = trap->GetComponent<Animator>();
  if (!animator) return;
  // The default speed of -1 fails this test and leaves the Animator's speed alone, so the 1.5 that
  // a trap-arming pickup sets before its call stays in force.
  if (speed > 0.0f) animator->setSpeed(speed);
  animator->setEnabled(true);
  animator->Play(state, -1, 0.0f);
}

}  // namespace

void Pickup::Reflect(Fields& f) {
  Super::Reflect(f);
  f("SpinSpeed", SpinSpeed);
  f("PulseSpeed", PulseSpeed);
  f("PulseHeight", PulseHeight);
  f("Visual", Visual);
  f("Shadow", Shadow);
  f("Billboard", Billboard);
  f("ShadowMaterial", ShadowMaterial);
  f("ShadowPulse", ShadowPulse);
  f("ShadowOffset", ShadowOffset);
  f("Kind", Kind);
  f("BoostSpeed", BoostSpeed);
  f("BoostAmount", BoostAmount);
  f("ItemIndex", ItemIndex);
  f("TrapObject", TrapObject);
  f("ReplacementPrefab", ReplacementPrefab);
  f("CoinAmount", CoinAmount);
  f("SpecialClip", SpecialClip);
  f("Hidden", Hidden);
  f("SpawnedAtRunTime", SpawnedAtRunTime);
}

void Pickup::Awake() {
  Sound = GetComponent<AudioSource>();
  Runner = Object::FindObjectOfType<TrackRunner>();
  GroundMask = LayerMask::GetMask(track_config::kGroundLayerA, track_config::kGroundLayerB,
                                  track_config::kGroundLayerC);
  // Must be taken before the magnet can move the pickup: ResetState returns it here, and a coin
  // bundle's saved tag is built from this position.
  StartLocalPosition = transform()->localPosition();
  if (Visual) VisualRestScale = Visual->transform()->localScale();
  if (Shadow) {
    ShadowRestScale = Shadow->transform()->localScale();
    // A pulsing shadow keeps a working scale that FixedUpdate changes. Any other shadow starts
    // switched off, and PlaceOnGround switches it on once it has found ground close enough.
    if (ShadowPulse) {
      ShadowScale = ShadowRestScale;
      ShadowBaseHeight = ShadowScale.y;
    } else {
      SetRendererEnabled(Shadow, false);
    }
  }
}

void Pickup::Start() {
  switch (Kind) {
    case kRunItem:
    case kResetRunItem:
      ChildAnimator = GetComponentInChildren<Animator>();
      if (!PickupAnimationOn())
        for (Animator* a : GetComponentsInChildren<Animator>()) a->setEnabled(false);
      break;
    case kLevelToken: {
      LevelDatabase* levels = LevelDatabase::Instance();
      auto level = levels ? levels->CurrentLevel() : nullptr;
      if (level && level->Record) {
        const auto& flags = level->Record->Flags;
        // A bad index is only logged; the token then stays in the level as an ordinary pickup.
        if (ItemIndex < 0 || ItemIndex >= static_cast<int>(flags.size())) {
          Debug::LogError("Pickup {}: level token index {} is outside the level record's {} flags",
                          gameObject()->name(), ItemIndex, flags.size());
        } else if (flags[static_cast<size_t>(ItemIndex)] != 0) {
          if (ReplacementPrefab) {
            GameObject* copy = Object::Instantiate(ReplacementPrefab.get(), transform()->parent(), false);
            copy->transform()->setLocalPosition(transform()->localPosition());
            copy->SetActive(true);
          }
          Object::Destroy(gameObject());
          return;
        }
      }
      break;
    }
    case kCoinBundle:
      if (BundleTaken()) {
        Object::Destroy(gameObject());
        return;
      }
      MakeEffect();
      break;
    case kSlowMotion:
    case kSoundItem: MakeEffect(); break;
    default: break;
  }
  Started = true;
}

// Makes the collect effect ahead of time and leaves it inactive until OnTriggerEnter shows it. It
// is a sibling of the pickup, not a child, so spin and magnet pull do not move it, and the
// pickup's local position is valid for it too.
void Pickup::MakeEffect() {
  GameObject* prefab = Resources::Load<GameObject>(track_config::kPickupEffectResource);
  if (!prefab) return;  // the load logged what is missing
  GameObject* copy = Object::Instantiate(prefab);
  if (!copy) return;
  Effect = copy->GetComponent<TimedActivator>();
  copy->transform()->SetParent(transform()->parent(), false);
  copy->transform()->setLocalPosition(transform()->localPosition());
  copy->SetActive(false);
}

void Pickup::FixedUpdate() {
  if (Hidden) return;
  const Camera* cam = Camera::main();
  if (cam) {
    const Vector3 vp = cam->WorldToViewportPoint(transform()->position());
    // Off screen, the whole step is skipped: no pull, no spin and no progress of the collect
    // timer. Without a main camera nothing is skipped.
    if (!(vp.x >= 0.0f && vp.x <= 1.0f && vp.y >= 0.0f && vp.y <= 1.0f)) return;
  }
  if (Running() && Kind != kTrapTrigger && Kind != kTrapArming) PullToCraft();
  if (PickupAnimationOn() && Visual) {
    // The angles are per fixed step, not per second. An extra life turns about its z axis at a
    // constant rate and ignores SpinSpeed, so the faster spin after a collect does not show on it.
    VisualTransform()->Rotate(Kind == kExtraLife ? Vector3(0.0f, 0.0f, 1.0f) : Vector3(0.0f, SpinSpeed, 0.0f),
                              Space::Self);
  }
  if (Collected) {
    CollectTimer += Time::fixedDeltaTime();
    if (CollectTimer > kHideDelay) {
      // From the next step on, the test at the top of this method ends the update at once, until
      // ResetState clears the flag.
      Hidden = true;
      if (Kind != kRunItem && Kind != kResetRunItem) SetVisible(false);
    } else if (Renderer* r = RendererOf(Visual); r && !r->enabled()) {
      SetVisible(true);
    }
    return;
  }
  if (Billboard && cam) {
    // LookAt points the forward axis at the camera; the quarter turn about the billboard's own up
    // axis then brings one of its sides to face the camera instead.
    Billboard->transform()->LookAt(cam->transform()->position());
    Billboard->transform()->Rotate(Vector3::up(), 90.0f, Space::Self);
  }
  // A height of zero means no pulse, and it also keeps PingPong from being called with a zero
  // length.
  if (PulseHeight == 0.0f) return;
  const float d = Mathf::PingPong(Time::time() * PulseSpeed, PulseHeight);
  // The shadow widens in x and z and keeps its y scale. With a base of 1 and a PulseHeight of 0.4,
  // d swings between 0 and 0.4 and the width between 1 and 1.2. Once d reaches twice the base, the
  // shadow holds its last size until d falls again.
  if (ShadowPulse && Shadow && ShadowBaseHeight - d / 2.0f > 0.0f) {
    ShadowScale.x = ShadowBaseHeight + d / 2.0f;
    ShadowScale.z = ShadowBaseHeight + d / 2.0f;
    Shadow->transform()->setLocalScale(ShadowScale);
  }
}

Transform* Pickup::VisualTransform() {
  if (!Visual.SameObject(SeenVisual)) {
    SeenVisual = Visual;
    SeenVisualTransform = Visual->transform();
  }
  return SeenVisualTransform;
}

// The strength comes from one of two sources: twice the selected item's statB on an objective
// level, else the current goal count. The flag is handed back because PullToCraft widens the
// radius only on objective levels.
float Pickup::MagnetStrength(bool& objectiveLevel) const {
  LevelDatabase* levels = LevelDatabase::Instance();
  auto level = levels ? levels->CurrentLevel() : nullptr;
  objectiveLevel = level && level->ObjectiveLevel;
  if (objectiveLevel) {
    StuntPicker* picker = StuntPicker::Instance();
    return picker && picker->SelectedItem ? 2.0f * static_cast<float>(picker->SelectedItem->statB) : 0.0f;
  }
  GoalTracker* goals = GoalTracker::Instance();
  return goals ? static_cast<float>(goals->GetCurrentGoalCount()) : 0.0f;
}

void Pickup::PullToCraft() {
  bool objective = false;
  const float s = MagnetStrength(objective);
  // Strength is 0 when its source is absent, so this also covers levels without a magnet.
  if (s < 1.0f) return;
  if (Collected) {
    if (MagnetSpeed > 0.0f) MagnetSpeed = 0.0f;
    return;
  }
  CraftController* craft = Runner ? Runner->Craft.get() : nullptr;
  if (!craft) return;
  const Vector3 target = craft->transform()->position();
  const float dist = Vector3::Distance(transform()->position(), target);
  const float radius = MagnetRadius + (objective ? s : 0.0f);
  if (dist >= radius) {
    // Dropping the speed makes the next pull build up from rest.
    if (MagnetSpeed > 0.0f) MagnetSpeed = 0.0f;
    return;
  }
  const float dt = Time::fixedDeltaTime();
  // Speed grows by 40 per second up to the cap. On an objective level with statB 3 the strength is
  // 6, so with the default settings the radius is 7 + 6 = 13 and the cap 6 * 0.5 + 8 = 11, reached
  // after about 0.28 s. MoveTowards stops at the craft and does not overshoot.
  MagnetSpeed = Mathf::Min(MagnetSpeed + 40.0f * dt, s * 0.5f + MagnetSpeedBase);
  transform()->setPosition(Vector3::MoveTowards(transform()->position(), target, dt * MagnetSpeed));
}

void Pickup::PlaceOnGround() {
  const bool shadowKind = Kind == kRunItem || Kind == kTrapTrigger || Kind == kResetRunItem;
  if (!(shadowKind && Shadow) && Kind != kSlowMotion) return;
  RaycastHit hit;
  // The ray follows the pickup's own down axis, so it also works on tilted track. When nothing is
  // hit, both pickup and shadow stay as they are.
  if (!Physics::Raycast(transform()->position(), -transform()->up(), hit, 999.0f, GroundMask)) return;
  if (Kind == kSlowMotion) {
    // The height is measured from the hit, not added to the current position, so placing the
    // pickup again on flat ground does not raise it further.
    transform()->setPosition(hit.point + hit.normal * kSlowMotionHeight);
    return;
  }
  Renderer* shadowRenderer = RendererOf(Shadow);
  if (hit.distance > kShadowReach) {
    if (shadowRenderer) shadowRenderer->setEnabled(false);
    return;
  }
  if (shadowRenderer) shadowRenderer->setEnabled(true);
  Shadow->transform()->setUp(hit.normal);
  Shadow->transform()->setPosition(hit.point + hit.normal * ShadowOffset);
  Collider* ground = hit.collider();
  // Ground on the right layer but without this tag still gets the shadow, though neither the
  // material change nor the glider.
  if (!ground || !ground->CompareTag(track_config::kGroundTag)) return;
  if (shadowRenderer && ShadowMaterial) shadowRenderer->setSharedMaterial(ShadowMaterial.get());
  // Over moving water the pickup rides the surface; one glider is enough however often it is placed.
  if (SurfaceFollowOn() && ground->GetComponent<WindowWaveMesh>() && !GetComponent<GroundGlider>()) {
    auto* glider = gameObject()->AddComponent<GroundGlider>();
    glider->HeightOffset = 0.1f;
    glider->HeightReference = transform();
  }
}

void Pickup::SetVisible(bool visible) {
  SetRendererEnabled(Shadow, visible);
  if (Billboard) {
    if (Renderer* r = RendererOf(Billboard))
      r->setEnabled(visible);
    else if (visible)
      Billboard->SetActive(true);
  }
  SetRendererEnabled(Visual, visible);
}

void Pickup::ReleaseTrap() {
  if (Kind != kTrapTrigger || !TrapObject) return;
  if (!Runner || !Runner->Craft) return;
  GameState* state = GameState::Instance();
  if (!state) return;
  // ResetState destroys a trap-trigger pickup, and its children go with it. Under the game state's
  // object the released trap outlives the pickup. Enabling the component then runs
  // StrikeTrap::OnEnable, which arms the trap and limits its lifetime.
  TrapObject->transform()->SetParent(state->transform());
  if (auto* trap = TrapObject->GetComponent<StrikeTrap>()) trap->setEnabled(true);
}

bool Pickup::OnMessage(const std::string& name, const std::any& arg) {
  (void)arg;
  if (name == "PlaceOnGroundNow") {
    PlaceOnGroundNow();
    return true;
  }
  if (name == "ReleaseTrap") {
    ReleaseTrap();
    return true;
  }
  return false;
}

void Pickup::EnableCollider(bool enabled) {
  if (auto* c = GetComponent<Collider>()) c->setEnabled(enabled);
}

std::string Pickup::LevelName() const {
  LevelDatabase* levels = LevelDatabase::Instance();
  auto level = levels ? levels->CurrentLevel() : nullptr;
  if (level && !level->Name.empty()) return level->Name;
  Scene* scene = gameObject()->scene();
  return scene ? scene->name() : std::string();
}

// The tag must be built from the same level name and start position as the one TakeBundle writes.
// If the two differ, or the bundle is moved or its level renamed, a bundle already taken is
// offered again.
std::string Pickup::BundleKey() const {
  return std::string(progress_config::stat_key::kCoins) +
         "?tag=" + track_config::CoinBundleTag(LevelName(), StartLocalPosition.ToString());
}

bool Pickup::BundleTaken() const {
  try {
    return GameState::SaveExists(BundleKey());
  } catch (const std::exception& e) {
    const std::string coinsKey(progress_config::stat_key::kCoins);
    std::string kept;
    try {
      kept = GameState::SaveKeepDamaged(coinsKey);
    } catch (const std::exception& aside) {
      // Setting the damaged save aside can fail as well. That error is caught here and its text
      // logged in place of the kept name, so neither failure escapes into Start.
      kept = aside.what();
    }
    Debug::LogError(
        "Pickup {}: the saved coin bundles could not be read ({}); the bundle counts as not taken, "
        "the damaged save was kept as {}",
        gameObject()->name(), e.what(), kept);
    return false;
  }
}

void Pickup::TakeBundle() {
  const std::string coinsKey(progress_config::stat_key::kCoins);
  PlayerProgress* progress = PlayerProgress::Instance();
  // If loading the old balance throws, control leaves before the writer exists, so an unreadable
  // save is not overwritten with the default balance.
  try {
    int coins = progress_config::kDefaultCoins;
    if (progress) {
      progress->Add(PlayerProgress::kCoins, CoinAmount);
      coins = progress->GetCoins();
    } else {
      // No statistics in this scene: the saved balance is raised as the statistics would raise it.
      if (GameState::SaveExists(coinsKey)) coins = GameState::Load<int>(coinsKey);
      // The sum saturates instead of wrapping and cannot end below zero: 50 coins with a
      // CoinAmount of -80 give 0.
      coins = std::max(SaturatingAdd(coins, CoinAmount), 0);
    }
    // One record image holds the balance and the bundle's flag: the write replaces the file as a whole.
    auto writer = SaveKitWriter::Create(coinsKey);
    writer->Write<int32_t>(coins, writer->settings()->tag());
    writer->Write<bool>(true, track_config::CoinBundleTag(LevelName(), StartLocalPosition.ToString()));
    writer->Save(true);
  } catch (const std::exception& e) {
    Debug::LogError("Pickup {}: the coin bundle could not be saved ({})", gameObject()->name(), e.what());
  }
}

void Pickup::OnTriggerEnter(Collider* other) {
  if (!other || !other->gameObject()->CompareTag(track_config::kPlayerTag) || Hidden || !Running()) return;
  // Switched off before the reward is paid, so that a second contact cannot trigger the pickup
  // again.
  EnableCollider(false);
  if (Collected) return;
  RunStats* stats = RunStats::Instance();
  // Read before CollectItem runs, so the pitch of a run item reflects the streak as it stood
  // before this item: 3 gives 1.3.
  const float streak = stats ? stats->Streak() : 0.0f;
  switch (Kind) {
    case kRunItem:
    case kResetRunItem:
      if (ChildAnimator) {
        // Start may have switched this Animator off, and the collect has to play even then.
        ChildAnimator->setEnabled(true);
        ChildAnimator->Play(track_config::kPickupCollectState, -1, 0.0f);
      }
      SetRendererEnabled(Shadow, false);
      if (Sound && !Sound->isPlaying()) {
        Sound->setPitch(streak * 0.1f + 1.0f);
        Sound->Play();
      }
      if (stats) stats->CollectItem();
      Collected = true;
      // Run items have played their own sound and animation, so they skip the effect, faster spin
      // and sound of the common tail.
      return;
    case kBoost:
      if (Runner) Runner->StartBoost(BoostAmount, BoostSpeed);
      break;
    case kSceneExit:
      if (GameFlowManager* flow = GameFlowManager::Instance()) flow->ClearInGame();
      if (SceneTransition* transition = SceneTransition::Instance())
        transition->Begin(track_config::kSceneExitTarget);
      break;
    case kExtraLife:
      if (LivesCounter* lives = LivesCounter::Instance()) lives->AddLife(true);
      break;
    case kCoinBundle: TakeBundle(); break;
    case kSlowMotion:
      if (Runner && Runner->Craft) Runner->Craft->SetSlowMotion(true);
      break;
    // Collected stays false, so the disabled collider is what keeps a second touch from starting
    // the strike again.
    case kTrapTrigger: PlayTrap(TrapObject, track_config::kTrapStrikeState); return;
    case kSoundItem:
      if (stats && stats->ExtraCount() == 5 && SpecialClip && Sound) {
        // PlayOneShot uses the pitch of its source, so the pitch is set to normal first.
        Sound->setPitch(1.0f);
        Sound->PlayOneShot(SpecialClip.get());
      }
      break;
    case kTrapArming:
      if (TrapObject) {
        if (auto* animator = TrapObject->GetComponent<Animator>()) {
          animator->setSpeed(1.5f);
          animator->setEnabled(true);
        }
        if (auto* trap = TrapObject->GetComponent<StrikeTrap>()) trap->Arm();
        PlayTrap(TrapObject, track_config::kTrapStrikeState);
      }
      break;
    default: break;
  }
  // The common tail.
  if (Effect)
    Effect->Show(transform()->localPosition(),
                 Runner ? Runner->transform()->rotation() : Quaternion::identity());
  // Makes the visual spin five times as fast for the short time until it hides.
  SpinSpeed *= 5.0f;
  if (Sound && !Sound->isPlaying()) {
    // A sound item rises in pitch with the extra count, the other kinds with the streak: a value
    // of 4 gives 0.4 + 0.9 = 1.3.
    const float x = Kind == kSoundItem ? (stats ? static_cast<float>(stats->ExtraCount()) : 0.0f) : streak;
    Sound->setPitch(x * 0.1f + 0.9f);
    Sound->Play();
  }
  Collected = true;
}

// The order of the tests matters: kinds that are removed or left alone return first, then those
// with their own way back, and what remains falls through to the full restore at the end.
void Pickup::ResetState(bool keepProgress) {
  if (!Started) return;
  if (Kind == kTrapTrigger || Kind == kResetRunItem) {
    Object::Destroy(gameObject());
    return;
  }
  if (SpawnedAtRunTime) {
    if (!keepProgress) Object::Destroy(gameObject());
    return;
  }
  if (Kind == kSceneExit) return;
  if (Kind == kTrapArming) {
    PlayTrap(TrapObject, track_config::kTrapRestState);
    Collected = false;
    EnableCollider(true);
    SetVisible(true);
    Hidden = false;
    return;
  }
  if (Kind == kRunItem) {
    // An enabled Animator is sent back to its rest state, which undoes the collect animation;
    // otherwise the billboard is given a fixed scale.
    if (ChildAnimator && ChildAnimator->enabled())
      ChildAnimator->Play(track_config::kPickupRestState, -1, 0.0f);
    else if (Billboard)
      Billboard->transform()->setLocalScale(Vector3(0.5f, 0.5f, 0.5f));
  } else if (Kind != kExtraLife && Collected && keepProgress) {
    // On a respawn, a collected pickup remains collected, apart from run items and extra lives,
    // which come back.
    EnableCollider(false);
    SetVisible(false);
    return;  // stays taken
  }
  // Undoes any magnet pull. It has to come before PlaceOnGround, whose ray starts at the pickup's
  // position.
  transform()->setLocalPosition(StartLocalPosition);
  if (Kind == kLevelToken || (Kind == kCoinBundle && Collected)) {
    Object::Destroy(gameObject());
    return;
  }
  Collected = false;
  EnableCollider(true);
  if (Visual) Visual->transform()->setLocalScale(VisualRestScale);
  if (Shadow) {
    Shadow->transform()->setLocalScale(ShadowRestScale);
    ShadowScale = ShadowRestScale;
  }
  SetVisible(true);
  // Follows SetVisible, which switches the shadow on in any case; this call may switch it off
  // again when the ground is more than 5 below.
  PlaceOnGround();
  Hidden = false;
  CollectTimer = 0.0f;
  SpinSpeed = 1.0f;
}

}  // namespace trackway
