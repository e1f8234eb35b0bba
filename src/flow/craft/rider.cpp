/*
 * Drives the rider's pose and effects from the game state and, separately, keeps a marker on the
 * ground. PlayerRider's Update picks the step: RunningStep turns the controls into Lean, times the
 * short animation states and passes speed changes to Runner, while FinishStep blends Body over to
 * its anchor. SetAnimState and Fall are called at events and start timers that RunningStep counts
 * down. Effects that end are cut loose from the rider and left to fade, and ResetState brings
 * everything back to the riding pose.
 */
#include "flow/craft/rider.h"

#include "flow/craft/craft_controller.h"
#include "flow/craft/item_model_applier.h"
#include "flow/run/game_state.h"
#include "flow/run/run_controller.h"
#include "flow/run/track_runner.h"
#include "platform/audio/audio_source.h"
#include "platform/core/fields.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/math/mathf.h"
#include "platform/math/random.h"
#include "platform/physics/physics.h"
#include "platform/render/particle_system.h"
#include "platform/render/renderer.h"
#include "track/visuals/fade_and_destroy.h"
#include "track/visuals/material_flash.h"

namespace trackway {

// ---------------------------------------------------------------------------------------------------------------
// PlayerRider

void PlayerRider::Reflect(Fields& f) {
  Super::Reflect(f);
  f("Animator", Animator);
  f("JetObject", JetObject);
  f("SteerObject", SteerObject);
  f("Body", Body);
  f("FinishAnchor", FinishAnchor);
  f("RideAnchor", RideAnchor);
  f("DustEffect", DustEffect);
  f("SprayEffect", SprayEffect);
  f("AttachmentPrefab", AttachmentPrefab);
  f("BoostEffectPrefab", BoostEffectPrefab);
  f("Runner", Runner);
  f("Craft", Craft);
}

// Without a runner or an applier on its object, ItemApplier stays null: both lean bonuses are then
// 0 and the jet is not hidden.
void PlayerRider::Start() {
  if (Animator) StuntLayer = Animator->GetLayerIndex(flow_config::kRiderStuntLayer);
  if (Runner) ItemApplier = Runner->GetComponent<ItemModelApplier>();
}

void PlayerRider::SetBool(int id, bool v) {
  if (Animator) Animator->SetBool(id, v);
}

void PlayerRider::SetEmission(ParticleSystem* ps, float rate) {
  if (ps) ps->setEmissionRate(rate);
}

Transform* PlayerRider::ReleaseParent() const {
  GameState* state = GameState::Instance();
  return state ? state->transform() : nullptr;
}

int PlayerRider::LeanBonus() const { return ItemApplier ? ItemApplier->GetItem().LeanBonus : 0; }

int PlayerRider::LeanLimitBonus() const { return ItemApplier ? ItemApplier->GetItem().LeanLimitBonus : 0; }

void PlayerRider::Update() {
  GameState* state = GameState::Instance();
  if (!state) return;
  switch (state->State) {
    case GameState::kReady: {
      // JetHidden makes the renderer search run once; until then the item's name is tested on each
      // ready frame, so an item set late is still noticed.
      if (JetHidden || !JetObject) break;
      if (ItemApplier &&
          ItemApplier->GetItem().Name.find(flow_config::kSpecialItemText) != std::string::npos) {
        JetHidden = true;
        // Just the renderers go off. JetObject itself still serves as the ray origin in
        // BrakeSurfaceCheck and as the parent of the trail.
        for (Renderer* r : JetObject->GetComponentsInChildren<Renderer>(true)) r->setEnabled(false);
      }
      break;
    }
    case GameState::kCrashed:
    case GameState::kRunOver:
      SetEmission(DustEffect, 0.0f);
      SetEmission(SprayEffect, 0.0f);
      SetTrail(false);
      // This stops the countdown in RunningStep before it clears FallParam, so a fall under way
      // keeps its pose until ResetPose.
      FallTime = 0.0f;
      break;
    case GameState::kRunning: RunningStep(); break;
    case GameState::kFinished: FinishStep(); break;
    default: break;
  }
}

void PlayerRider::FinishStep() {
  // FinishParam doubles as the done flag: the first call runs the block below and sets it, later
  // calls just carry on the blend. MoveBodyTo parents the body to the anchor at the end, which
  // stops these calls.
  if (Animator && Animator->GetBool(FinishParam)) {
    // The body goes on to its finish place over the following frames.
    if (Body && FinishAnchor && Body->transform()->parent() != FinishAnchor->transform())
      MoveBodyTo(FinishAnchor.get(), true);
    return;
  }
  SetEmission(DustEffect, 0.0f);
  SetEmission(SprayEffect, 0.0f);
  if (SteerObject) SteerObject->SetActive(false);
  JetScale.y = Mathf::Min(JetScale.y, 0.6f);
  MoveBodyTo(FinishAnchor.get(), true);
  SetBool(FollowerParam, false);
  SetBool(SteerRightParam, false);
  SetBool(SteerLeftParam, false);
  SetBool(LandParam, false);
  if (Animator) {
    Animator->SetFloat(SpeedParam, Runner ? Runner->Speed : 0.0f);
    Animator->SetFloat(IdleTimeParam, 1.0f);
  }
  SetBool(FinishParam, true);
  ReleaseBoostEffect();
}

void PlayerRider::RunningStep() {
  const float dt = Time::deltaTime();
  RunController* rc = RunController::Instance();
  const bool left = rc && rc->LeftPressed;
  const bool right = rc && rc->RightPressed;
  // The runner's speed is read where each step uses it: the effects and the lean slowdown change it.
  auto speed = [&] { return Runner ? Runner->Speed : 0.0f; };

  EffectsStep();

  // Only states that set a hold time out here; a launch or a follower has 0 and waits for the next
  // SetAnimState. Holding both controls on a jump surface renews the 0.2 s each time it runs out.
  if (StateHold > 0.0f) {
    StateHold -= dt;
    if (StateHold <= 0.0f) {
      if (left && right && RiderState == kOnJumpSurface)
        StateHold = kRampHold;
      else
        SetAnimState(kRiding, 0);
    }
  }

  AttachmentStep(RiderState == kStuntLaunch, speed() > 10.0f && RiderState != kOnFollower);

  if (FallTime > 0.0f) {
    FallTime -= dt;
    if (FallTime <= 0.0f) SetBool(FallParam, false);
  }

  // The Animator gets the idle time only while neither control is held, so a reset to 0 further
  // down reaches it after both are released.
  if (!left && !right) {
    IdleTime += dt;
    if (Animator) Animator->SetFloat(IdleTimeParam, IdleTime);
  }

  const bool reversed = Craft && Craft->Reversed;
  // Exactly one held control counts as steering; both together cancel out, and during a stunt
  // launch neither has an effect on the lean.
  const bool steering = left != right && RiderState != kStuntLaunch;
  const bool nearHeld = reversed ? right : left;
  const bool farHeld = reversed ? left : right;
  if (!steering) {
    if (Runner) Runner->NudgeMaxSpeed(0.0f);
    // BrakeSurfaceCheck uses JetRate as the spray rate, so a rider who is not steering throws no
    // spray on a brake surface.
    JetRate = 0.0f;
    if (left && right) IdleTime = 0.0f;
    if (SteerObject) SteerObject->SetActive(false);
    // Min can only lower the scale: a jet grown by steering drops to 0.6 at once, while one still
    // at its initial 0.5 stays there.
    JetScale.y = Mathf::Min(JetScale.y, 0.6f);
    // Back toward 0; a negative lean may overshoot by one step, which the next frame takes back.
    if (Lean > 0.0f)
      Lean = Mathf::Max(0.0f, Lean - kLeanDecay * dt);
    else if (Lean < 0.0f)
      Lean += kLeanDecay * dt;
    if (Runner) Runner->LeanSlowdown(false, kLeanSlowdownRate);
    SetBool(SteerRightParam, false);
    SetBool(SteerLeftParam, false);
  } else {
    IdleTime = 0.0f;
    if (SteerObject) SteerObject->SetActive(true);
    // From 0.6 the jet takes 0.16 s to grow to full height. JetRate follows it, 116 at a scale of
    // 0.8, and then keeps its last value of 120 or slightly more.
    if (JetScale.y < 1.0f) {
      JetScale.y += 2.5f * dt;
      JetRate = JetScale.y * 20.0f + 100.0f;
    }
    SetBool(SteerRightParam, farHeld);
    SetBool(SteerLeftParam, nearHeld);
    // The bonuses are whole numbers added to the base values: a LeanBonus of 5 makes the rate 30
    // per second.
    const float rate = static_cast<float>(LeanBonus() + static_cast<int>(kLeanRate));
    const float limit = static_cast<float>(LeanLimitBonus() + static_cast<int>(kLeanLimit));
    // The lean of the previous frame decides the slowdown.
    const bool hard = Mathf::Abs(Lean) > kHardLean && !(Craft && Craft->IsOnRecoverJump());
    if (Runner) Runner->LeanSlowdown(hard, kLeanSlowdownRate);
    // The limit is tested before the step is added, so Lean can pass it by one step: at 25 per
    // second and a 0.02 s frame, 19.9 becomes 20.4 and then stops growing. Steering the other way
    // uses the same rate, so going from -20 to 0 takes 0.8 s.
    if (nearHeld && Lean < limit)
      Lean += rate * dt;
    else if (farHeld && Lean > -limit)
      Lean -= rate * dt;
    if (Runner) Runner->NudgeMaxSpeed(2.0f);
  }

  if (Animator) {
    Animator->SetFloat(SpeedParam, speed());
    Animator->SetBool(ReversedParam, reversed);
  }
}

void PlayerRider::EffectsStep() {
  // The random factor makes the jet flicker; it is applied to a copy, so JetScale does not drift
  // from frame to frame.
  if (JetObject) JetObject->transform()->setLocalScale(JetScale * Random::Range(1.0f, 1.25f));
  if (Runner && Runner->Speed > 0.0f) BrakeSurfaceCheck();
  const bool boosting =
      (Craft && Craft->CraftState == CraftController::kBoosted) || (Runner && Runner->IsBoostingAboveMax());
  if (boosting) {
    // The reference tells whether an effect is already showing, which keeps a long boost from
    // making a new one each frame.
    if (!BoostEffect && BoostEffectPrefab)
      BoostEffect = Object::Instantiate(BoostEffectPrefab.get(), transform()->position(),
                                        Quaternion::identity(), transform());
  } else if (BoostEffect) {
    ReleaseBoostEffect();
  }
}

void PlayerRider::ReleaseBoostEffect() {
  GameObject* effect = BoostEffect.get();
  if (!effect) return;
  // Cleared before the fade starts, so a boost that follows soon makes its own effect while this
  // one is still fading.
  BoostEffect = nullptr;
  effect->transform()->SetParent(ReleaseParent(), true);
  if (auto* fade = effect->GetComponent<FadeAndDestroy>()) fade->BeginFade();
}

void PlayerRider::BrakeSurfaceCheck() {
  const float speed = Runner ? Runner->Speed : 0.0f;
  // The origin is shifted along world x in proportion to speed: 1.4 units at speed 20.
  const Vector3 from = (JetObject ? JetObject->transform()->position() : transform()->position()) +
                       Vector3(speed * 0.07f, 0.0f, 0.0f);
  RaycastHit hit;
  if (Physics::Raycast(from, -transform()->up(), hit)) {
    GameObject* surface = hit.gameObject();
    // The cast is given no length, so a brake surface 2 or more units below is still hit but takes
    // the other branch and releases the brake.
    if (surface && surface->CompareTag(flow_config::kBrakeSurfaceTag) && hit.distance < 2.0f) {
      // JetRate and Lean are those of the previous frame, because EffectsStep runs before the
      // steering part of RunningStep.
      SetEmission(SprayEffect, JetRate);
      SetEmission(DustEffect, Mathf::Abs(Lean));
      if (Runner) Runner->Brake(true);
    } else {
      SetEmission(SprayEffect, 0.0f);
      SetEmission(DustEffect, 1.0f);
      if (Runner) Runner->Brake(false);
    }
  } else {
    // Nothing below: the brake keeps its last setting.
    SetEmission(SprayEffect, 0.0f);
    SetEmission(DustEffect, 1.0f);
  }
}

void PlayerRider::AttachmentStep(bool stunt, bool show) {
  if (GameObject* trail = Attachment.get(); trail && (AttachmentStunt != stunt || !show)) {
    AttachmentStunt = stunt;
    // Emptying the reference here lets the block below make the replacement in the same call when
    // the kind changed but the trail should still show.
    Attachment = nullptr;
    trail->transform()->SetParent(ReleaseParent(), true);
    if (auto* flash = trail->GetComponent<MaterialFlash>()) flash->MarkDone();
  }
  if (!Attachment && show && AttachmentPrefab && JetObject) {
    Transform* jet = JetObject->transform();
    Attachment = Object::Instantiate(AttachmentPrefab.get(), jet->position(), jet->rotation(), jet);
    if (Attachment)
      if (auto* flash = Attachment->GetComponent<MaterialFlash>()) flash->SetHidden(!stunt);
  }
}

void PlayerRider::SetTrail(bool on) {
  if (on) {
    if (!Attachment && AttachmentPrefab && JetObject) {
      Transform* jet = JetObject->transform();
      Attachment = Object::Instantiate(AttachmentPrefab.get(), jet->position(), jet->rotation(), jet);
    }
    return;
  }
  GameObject* trail = Attachment.get();
  if (!trail) return;
  Attachment = nullptr;
  trail->transform()->SetParent(ReleaseParent(), true);
  if (auto* flash = trail->GetComponent<MaterialFlash>()) flash->MarkDone();
}

void PlayerRider::DropAttachment() {
  GameObject* trail = Attachment.get();
  if (!trail) return;
  Attachment = nullptr;
  trail->transform()->SetParent(ReleaseParent(), true);
  Object::Destroy(trail);
}

void PlayerRider::SetAnimState(int state, int variant) {
  // A repeated state does not restart its hold: a second kLanding call leaves the 0.6 s running as
  // it was.
  if (state == RiderState) return;
  const int row = state >= kOnJumpSurface && state <= kOnFollower ? state : kRiding;
  trackway::Animator* a = Animator.get();
  auto layerWeight = [&](float w) {
    if (a && StuntLayer >= 0) a->SetLayerWeight(StuntLayer, w);
  };
  switch (row) {
    case kRiding:
      // The jump surface and launch rows raise the stunt layer and the landing row leaves it
      // alone, so its weight lasts through the landing and is dropped here.
      if (RiderState == kLanding) layerWeight(0.0f);
      if (a) a->SetInteger(StuntParam, 0);
      SetBool(RampParam, false);
      SetBool(LandParam, false);
      StateHold = 0.0f;
      break;
    case kOnJumpSurface:
      layerWeight(1.0f);
      if (a) a->SetInteger(StuntParam, 0);
      SetBool(RampParam, true);
      SetBool(LandParam, false);
      SetBool(FollowerParam, false);
      // While the run is on, RunningStep overwrites this parameter from Craft->Reversed at its
      // end.
      SetBool(ReversedParam, variant == 1);
      StateHold = kRampHold;
      break;
    case kStuntLaunch:
      layerWeight(1.0f);
      if (a) a->SetInteger(StuntParam, variant);
      SetBool(RampParam, false);
      SetBool(LandParam, false);
      SetBool(FollowerParam, false);
      StateHold = 0.0f;
      break;
    case kLanding:
      if (a) a->SetInteger(StuntParam, 0);
      SetBool(RampParam, false);
      SetBool(LandParam, true);
      SetBool(FollowerParam, false);
      SetBool(ReversedParam, variant == 1);
      StateHold = kLandHold;
      break;
    case kOnFollower:
      if (a) a->SetInteger(StuntParam, 0);
      SetBool(RampParam, false);
      SetBool(LandParam, false);
      SetBool(FollowerParam, true);
      SetBool(ReversedParam, false);
      // FinishStep reads this parameter as its done flag, so clearing it lets the one-time block
      // run again.
      SetBool(FinishParam, false);
      StateHold = 0.0f;
      break;
  }
  // The code itself is stored, not the row: 9 applies the riding row but RiderState reads 9, so a
  // later kRiding call still goes through.
  RiderState = state;
}

void PlayerRider::Fall() {
  SetBool(FallParam, true);
  // Another fall before the time is up starts the full half second again.
  FallTime = kFallTime;
}

void PlayerRider::ResetPose() {
  Lean = 0.0f;
  // A finished blend leaves its progress at 1 or more; unless it is zeroed, the next gradual move
  // would snap at once.
  BlendProgress = BlendDelay = 0.0f;
  if (Animator) Animator->gameObject()->SetActive(true);
  MoveBodyTo(RideAnchor.get(), false);
  if (Animator && StuntLayer >= 0) Animator->SetLayerWeight(StuntLayer, 0.0f);
  for (int id : {SteerRightParam, SteerLeftParam, FinishParam, ReversedParam, FallParam, FollowerParam})
    SetBool(id, false);
  if (Animator) {
    Animator->SetFloat(SpeedParam, 0.0f);
    Animator->SetBool(LandParam, true);
    Animator->SetFloat(IdleTimeParam, 1.0f);
  }
  // If the rider is already in kRiding this returns at once and the values written above stand;
  // from another state the riding row clears LandParam again.
  SetAnimState(kRiding, 0);
}

void PlayerRider::ResetState(bool keepProgress) {
  Super::ResetState(keepProgress);
  if (GameObject* effect = BoostEffect.get()) Object::Destroy(effect);
  BoostEffect = nullptr;
  SetTrail(false);
  ResetPose();
  Lean = 0.0f;
}

void PlayerRider::MoveBodyTo(GameObject* anchor, bool gradual) {
  if (!Body || !anchor) return;
  Transform* body = Body->transform();
  Transform* to = anchor->transform();
  if (gradual) {
    const float step = Time::fixedDeltaTime();
    if (BlendDelay < 0.33f) BlendDelay += step;
    // With a 0.02 s step the blend starts on the 17th call and adds 0.04 per call. Each Lerp
    // starts from the body's present place, so it closes in faster than linearly: for a still
    // anchor, about 52% of the distance is left after five calls, not 80%.
    if (BlendProgress < 1.0f && BlendDelay > 0.33f) {
      BlendProgress += 2.0f * step;
      body->setPosition(Vector3::Lerp(body->position(), to->position(), BlendProgress));
      body->setRotation(Quaternion::Lerp(body->rotation(), to->rotation(), BlendProgress));
      return;
    }
    // A blend that ends exactly at 1 snaps as well (it would otherwise wait for ever).
    if (BlendProgress < 1.0f) return;
  }
  body->SetPositionAndRotation(to->position(), to->rotation());
  body->SetParent(to, true);
}

// ---------------------------------------------------------------------------------------------------------------
// GroundMarker

void GroundMarker::Reflect(Fields& f) {
  Super::Reflect(f);
  f("StretchObject", StretchObject);
  f("Marker", Marker);
  f("PlaceOnce", PlaceOnce);
  f("MaxDistance", MaxDistance);
  f("Scale", Scale);
}

void GroundMarker::Start() {
  const auto& names = flow_config::kGroundMarkerLayers;
  Layers = LayerMask::GetMask(names[0], names[1], names[2]);
  Timer = Random::Range(0.0f, 0.1f);
  if (Marker && Marker->activeInHierarchy())
    if (auto* source = Marker->GetComponent<AudioSource>()) source->Play();
}

void GroundMarker::FixedUpdate() {
  if (Done) return;
  Timer += Time::fixedDeltaTime();
  // A fixed step of 0.02 s casts on every step; one of 0.004 s casts on every third.
  if (!(Timer > 0.01f)) return;
  Timer = 0.0f;
  const bool hit =
      Physics::Raycast(transform()->position(), -transform()->up(), LastHit, MaxDistance, Layers);
  if (!Marker) return;
  if (hit) {
    if (LastHit.point != Marker->transform()->position()) Place(LastHit);
  } else if (Marker->activeSelf()) {
    Marker->SetActive(false);
  }
}

void GroundMarker::Place(const RaycastHit& hit) {
  if (!Marker->activeSelf()) Marker->SetActive(true);
  // Only y follows the distance: ground 12 units below gives a y scale of 12, while x and z keep
  // their configured values.
  Scale.y = hit.distance;
  if (StretchObject) StretchObject->transform()->setLocalScale(Scale);
  Marker->transform()->setPosition(hit.point);
  Marker->transform()->setUp(hit.normal);
  // Done ends FixedUpdate before its cast, so the marker stays put, even if the ground below
  // changes, until Rearm.
  if (PlaceOnce) Done = true;
}

}  // namespace trackway
